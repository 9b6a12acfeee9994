#include "Kv7cDecompile.h"

#include "Kv7cCompile.h"
#include "Kv7cOptions.h"
#include "app/core/TextUtilModule.h"
#include "decompiler/rbDecompile.h"
#include "platform/FileIdentity.h"
#include "platform/SaveFile.h"

#include <QFile>

bool IsKv7cDecompile(const QStringList& args) { return args.contains(QStringLiteral("--decompile")); }

namespace {
// The file and -o OUT of the decompile form; false with what is wrong.
bool ParseDecompile(const QStringList& args, QString& path, QString& outFile, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--decompile")) {
            if (i != 0) {
                error = args.at(0) == QLatin1String("--decompile")
                            ? QStringLiteral("kv7c: only one --decompile")
                            : QStringLiteral("kv7c: %1 does not go with --decompile").arg(args.at(0));
                return false;
            }
        } else if (arg == QLatin1String("-o")) {
            if (!outFile.isEmpty()) {
                error = QStringLiteral("kv7c: only one -o");
                return false;
            }
            if (i + 1 >= args.size()) {
                error = QStringLiteral("kv7c: -o needs a file name");
                return false;
            }
            // Stepping i past the name keeps it from being read as the input file, and lets it
            // begin with a dash.
            outFile = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("kv7c: %1 does not go with --decompile").arg(arg);
            return false;
        } else if (!path.isEmpty()) {
            error = QStringLiteral("kv7c: only one file to decompile, not also %1").arg(arg);
            return false;
        } else {
            path = arg;
        }
    }
    if (path.isEmpty()) {
        error = QStringLiteral("kv7c: --decompile needs an object file or a transmit block");
        return false;
    }
    return true;
}
}  // namespace

int RunKv7cDecompile(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString path, outFile, error;
    if (!ParseDecompile(args, path, outFile, error)) {
        err << error << "\n" << Kv7cUsage() << "\n";
        return kKv7cUsage;
    }
    // Two different names can mean one file, so this asks the platform rather than comparing the
    // strings.
    if (!outFile.isEmpty() && platform::SameFile(outFile, path)) {
        err << SameFileRefusal(outFile, path) << "\n";
        return kKv7cUsage;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "kv7c: cannot read " << path << ": " << file.errorString() << "\n";
        return kKv7cErrors;
    }
    const QByteArray bytes = file.readAll();
    const QString reason = rbDecompile::NotAProgramReason(bytes);
    if (!reason.isEmpty()) {
        err << "kv7c: " << path << " is not a program: " << reason << "\n";
        return kKv7cErrors;
    }
    QString text = rbDecompile(bytes).SourceText();
    if (outFile.isEmpty()) {
        out << text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        out.flush();
        return kKv7cOk;
    }
    // As the program saves a source: Shift-JIS with CR LF.
    const TextUtilModule::FileBytes sjis = TextUtilModule::UTF8toSJISWinEOL(text);
    // The conversion is checked before the save, so text that does not fit leaves an existing
    // outFile as it was.
    if (!sjis.ok) {
        err << "kv7c: Shift-JIS cannot hold " << sjis.badChars << "; " << outFile << " is not written\n";
        return kKv7cErrors;
    }
    QString why;
    if (!platform::SaveFileAtomically(outFile, sjis.bytes, &why)) {
        err << "kv7c: cannot write " << outFile << ": " << why << "\n";
        return kKv7cErrors;
    }
    return kKv7cOk;
}
