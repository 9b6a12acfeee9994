// Random and mutated sources through the file cleaning and every pass of the
// compiler: the line scanners read only inside their text, and every source
// gives code or a list of messages, never a crash or a hang.
#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reserved words, as the program and kv7c read them at start-up.
    dazaRorirUtil::SetCmdAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    rbDataClass doc;
    // A check only: the build writes no file and picks no default one.
    doc.mFile = QStringLiteral("/nonexistent/FUZZ.bas");
    doc.mKeepFile = true;
    doc.mErrChk = true;
    doc.MakeObject(rbDataClass::LoadBytes(bytes));
    return 0;
}
