// kv7c: compile a dazaRORIR source from the shell.
#include "Kv7cCompile.h"
#include "Kv7cDecompile.h"
#include "Kv7cOptions.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (IsKv7cDecompile(app.arguments().mid(1))) return RunKv7cDecompile(app.arguments().mid(1), out, err);
    Kv7cOptions options;
    QString error;
    if (!ParseKv7cOptions(app.arguments().mid(1), options, error)) {
        err << error << "\n" << Kv7cUsage() << "\n";
        return kKv7cUsage;
    }
    return RunKv7cCompile(options, out, err);
}
