#pragma once
// What kv7c does with its options; the exit code comes back.
#include "Kv7cOptions.h"

#include <QTextStream>

enum Kv7cExit { kKv7cOk = 0, kKv7cErrors = 1, kKv7cUsage = 2 };

// Compiles options.sourceFile, prints the result list to out ("LINE<TAB>MESSAGE",
// errors first, then cautions) and file problems to err.
int RunKv7cCompile(const Kv7cOptions& options, QTextStream& out, QTextStream& err);
