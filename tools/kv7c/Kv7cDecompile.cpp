#include "Kv7cDecompile.h"

#include "Kv7cCompile.h"
#include "Kv7cOptions.h"
#include "app/core/TextUtilModule.h"
#include "decompiler/rbDecompile.h"
#include "platform/SaveFile.h"

#include <QFile>

bool IsKv7cDecompile(const QStringList& args) { return args.contains(QStringLiteral("--decompile")); }

int RunKv7cDecompile(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString path, outFile;
    bool usage = args.isEmpty() || args.at(0) != QLatin1String("--decompile");
    for (qsizetype i = 1; !usage && i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-o") && i + 1 < args.size() && outFile.isEmpty())
            outFile = args.at(++i);
        else if (!args.at(i).startsWith(QLatin1Char('-')) && path.isEmpty())
            path = args.at(i);
        else
            usage = true;
    }
    if (usage || path.isEmpty()) {
        err << Kv7cUsage() << "\n";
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
