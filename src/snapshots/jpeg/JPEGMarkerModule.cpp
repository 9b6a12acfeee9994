/*
 * Finds markers in raw bytes, cuts out one segment at a time and builds new ones. A caller finds a
 * start with FindJPEGMarker, then calls PickupJPEGMarker repeatedly with the same pos, which moves
 * on by each segment's extent.
 */
#include "snapshots/jpeg/JPEGMarkerModule.h"

namespace JPEGMarkerModule {

namespace {
// QByteArray holds char, which may be signed; without the cast 0xFF could compare as -1.
int At(const QByteArray& data, qint64 i) { return quint8(data[qsizetype(i)]); }
bool RunsToNextMarker(int code) { return code == 0xDA || (code >= 0xD0 && code <= 0xD7); }
}  // namespace

qint64 FindJPEGMarker(const QByteArray& data, qint64 start, quint8 code) {
    const qint64 size = data.size();
    for (qint64 p = std::max<qint64>(start, 0); p + 1 < size;) {
        const int b0 = At(data, p), b1 = At(data, p + 1);
        if (b0 == 0xFF && b1 != 0x00 && b1 != 0xFF && (code == 0 || code == b1)) return p;
        // A fill byte can itself start the next marker.
        p += b1 == 0xFF ? 1 : 2;
    }
    return -1;
}

std::optional<JPEGMarkerClass> PickupJPEGMarker(const QByteArray& data, qint64& pos) {
    const qint64 size = data.size();
    if (pos < 0 || pos + 2 > size) return std::nullopt;
    const int code = At(data, pos + 1);
    if (At(data, pos) != 0xFF || code == 0x00 || code == 0xFF) return std::nullopt;
    JPEGMarkerClass m;
    m.mID = quint8(code);
    m.mPos = pos;
    if (code == 0xD8 || code == 0xD9) {
        m.mLen = 2;
    } else if (RunsToNextMarker(code)) {
        // Scan data cut short before any later marker is kept whole.
        const qint64 next = FindJPEGMarker(data, pos + 2, 0);
        m.mLen = (next < 0 ? size : next) - pos;
    } else {
        if (pos + 4 > size) return std::nullopt;
        // The length field counts itself but not the marker: bytes 00 10 give 16 + 2 = 18.
        m.mLen = qint64(At(data, pos + 2)) * 256 + At(data, pos + 3) + 2;
    }
    m.mData = data.mid(qsizetype(pos), qsizetype(std::min(m.mLen, size - pos)));
    // For a cut segment this puts pos past the end of the data.
    pos += m.mLen;
    return m;
}

QByteArray MakeSegment(quint8 code, const QByteArray& payload) {
    // A payload of 5 bytes stores length 7 and makes a segment of 9 bytes.
    const qsizetype length = payload.size() + 2;
    QByteArray b;
    b.reserve(length + 2);
    b += char(0xFF);
    b += char(code);
    b += char(length >> 8 & 0xFF);
    b += char(length & 0xFF);
    return b + payload;
}

}  // namespace JPEGMarkerModule
