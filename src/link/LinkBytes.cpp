/*
 * Builds the protocol's size and block bytes; the delete block gets its padding and checksum from
 * the same function as uploaded data.
 */
#include "link/LinkBytes.h"

#include "app/core/dazaRorirUtil.h"

namespace dazaRorirUtil {

QByteArray IntToChrLow(int value) { return QByteArray(1, static_cast<char>(value & 0xFF)); }

QByteArray IntToChrHigh(int value) {
    return QByteArray(1, static_cast<char>((static_cast<unsigned>(value) >> 8) & 0xFF));
}

QByteArray MakeSendData129(const QByteArray& data) {
    QByteArray out = data;
    if (out.size() < kUploadBlockData) out.append(kUploadBlockData - out.size(), '\0');
    // Only the low byte is kept: 128 bytes of FF sum to 0x7F80 and give 80.
    unsigned sum = 0;
    for (int i = 0; i < kUploadBlockData; ++i) sum += static_cast<quint8>(out[i]);
    out += IntToChrLow(static_cast<int>(sum));
    return out;
}

QByteArray MakeDeleteData(const QString& name) {
    return MakeSendData129(Header_PROGRAMINFO(kDeleteProgramCode, name) + kDeleteProgramCode);
}

}  // namespace dazaRorirUtil
