// Random and mutated transmit blocks and object files through the whole
// decoder and the source text: no read outside the input, no hang.
#include "decompiler/rbDecompile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    rbDecompile decoded(bytes);
    (void)decoded.SourceText();
    (void)rbDecompile::NotAProgramReason(bytes);
    rbDecompile header;
    header.SetHeaderData(bytes);
    return 0;
}
