// kv7c: compile a dazaRORIR source from the shell.
#include "Kv7cCompile.h"
#include "Kv7cDecompile.h"
#include "Kv7cOptions.h"

#include "compiler/frontend/rbDataClass.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

int main(int argc, char** argv) {
    // A compile makes and drops many small texts and a few large tables, and
    // the process ends right after: keep the large blocks on the heap and the
    // freed memory in the process rather than mapping and faulting pages in
    // again and again.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (IsKv7cHelp(app.arguments().mid(1))) {
        out << Kv7cUsage() << "\n";
        return kKv7cOk;
    }
    if (IsKv7cDecompile(app.arguments().mid(1))) return RunKv7cDecompile(app.arguments().mid(1), out, err);
    Kv7cOptions options;
    QString error;
    if (!ParseKv7cOptions(app.arguments().mid(1), options, error)) {
        err << error << "\n" << Kv7cUsage() << "\n";
        return kKv7cUsage;
    }
    // The compiled tables are many small blocks; the process ends here, so
    // they go back with it instead of being freed one by one.
    std::unique_ptr<rbDataClass> document;
    const int code = RunKv7cCompile(options, out, err, &document);
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
