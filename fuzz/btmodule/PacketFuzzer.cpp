// Arbitrary bytes cut into chunks by their own first byte and fed to the
// packet framer, a millisecond apart and then with the line idle until every
// waiting packet is given up, and every packet it cuts decoded with the shipped command
// reference: no crash or hang, every packet is whole and lies within the
// input, and what is listed and still buffered never comes to more than it.
// The raw input is decoded as packet text too, so that the decoder meets
// texts that no framer would make.
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "btmodule/RbtDecode.h"
#include "btmodule/RbtPacket.h"

namespace {

QByteArray shipped(const char* name) {
    QFile f(QStringLiteral(KV7_SOURCE_RESOURCES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const btmodule::RbtTables& tables() {
    static const btmodule::RbtTables t = [] {
        btmodule::RbtTables loaded;
        loaded.load(shipped("RbtCmdRef2.txt"), shipped("RbtOpcode.txt"), shipped("RbtGenericErrorCodes.txt"));
        loaded.loadAclErrors(shipped("RbtACLErrorCodes.txt"));
        if (loaded.gRbtCmd.size() < 2) std::abort();  // a fuzzer without tables tests nothing
        return loaded;
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 64 + 1;
    btmodule::RbtPacketFramer framer;
    qsizetype listed = 0;
    qint64 now = 0;
    const auto check = [&](const std::vector<btmodule::RbtPacketFramer::Packet>& packets) {
        for (const auto& p : packets) {
            const QByteArray bytes = QByteArray::fromHex(p.text.toLatin1());
            if (bytes.size() < 7 || bytes[0] != 0x02) std::abort();
            if (bytes.size() != (uchar(bytes[3]) | uchar(bytes[4]) << 8) + 7) std::abort();
            if (btmodule::SetCmdLst(0, p.text).text != p.text) std::abort();
            listed += bytes.size();
            if (const auto view = btmodule::AnalizeRbtPacket(tables(), p.text)) {
                if (view->dataLength.toInt() != bytes.size() - 7) std::abort();
            }
        }
    };
    for (size_t at = 1; at < size; at += step) {
        const QByteArray chunk(reinterpret_cast<const char*>(data + at), qsizetype(std::min(step, size - at)));
        check(framer.SetReceiveData(chunk, ++now));
    }
    if (framer.buffered() > 0) {
        check(framer.LineIdle(framer.giveUpAt() + 1'000'000'000));
        if (framer.buffered() != 0) std::abort();  // the line idle gives up every start
    }
    if (listed + framer.buffered() > qsizetype(size)) std::abort();
    (void)btmodule::AnalizeRbtPacket(tables(), QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
