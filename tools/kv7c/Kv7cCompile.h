#pragma once
// What kv7c does with its options; the exit code comes back.
#include "Kv7cOptions.h"

#include <QTextStream>
#include <memory>

class rbDataClass;

enum Kv7cExit { kKv7cOk = 0, kKv7cErrors = 1, kKv7cUsage = 2 };

// Compiles options.sourceFile, prints the result list to out ("LINE<TAB>MESSAGE",
// errors first, then cautions) and file problems to err. With keep set, the
// compiled document is handed to it instead of being torn down here.
int RunKv7cCompile(const Kv7cOptions& options, QTextStream& out, QTextStream& err,
                   std::unique_ptr<rbDataClass>* keep = nullptr);
