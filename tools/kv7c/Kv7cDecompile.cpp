#include "Kv7cDecompile.h"

#include "Kv7cCompile.h"
#include "decompiler/rbDecompile.h"

#include <QFile>

bool IsKv7cDecompile(const QStringList& args) { return args.contains(QStringLiteral("--decompile")); }

int RunKv7cDecompile(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2 || args.at(0) != QLatin1String("--decompile")) {
        err << "usage: kv7c --decompile FILE.obj|BLOCK.bin\n";
        return kKv7cUsage;
    }
    const QString path = args.at(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "kv7c: cannot read " << path << "\n";
        return kKv7cErrors;
    }
    const QByteArray bytes = file.readAll();
    const QString reason = rbDecompile::NotAProgramReason(bytes);
    if (!reason.isEmpty()) {
        err << "kv7c: " << path << " is not a program: " << reason << "\n";
        return kKv7cErrors;
    }
    QString text = rbDecompile(bytes).SourceText();
    out << text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.flush();
    return kKv7cOk;
}
