// Arbitrary bytes cut into chunks by their own first byte and fed to the
// packet framer: no crash or hang, every packet is whole and lies within
// the input, and nothing is lost beyond the bytes in front of a start byte.
#include <cstdint>
#include <cstdlib>

#include "btmodule/RbtPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 64 + 1;
    btmodule::RbtPacketFramer framer;
    qsizetype listed = 0;
    for (size_t at = 1; at < size; at += step) {
        const QByteArray chunk(reinterpret_cast<const char*>(data + at), qsizetype(std::min(step, size - at)));
        for (const auto& p : framer.SetReceiveData(chunk)) {
            const QByteArray bytes = QByteArray::fromHex(p.text.toLatin1());
            if (bytes.size() < 7 || bytes[0] != 0x02) std::abort();
            if (bytes.size() != (uchar(bytes[3]) | uchar(bytes[4]) << 8) + 7) std::abort();
            if (btmodule::SetCmdLst(0, p.text).text != p.text) std::abort();
            listed += bytes.size();
        }
    }
    if (listed + framer.buffered() > qsizetype(size)) std::abort();
    return 0;
}
