#pragma once
// JPEG segments at byte level: the marker search and the reader of one
// segment. JPEGClass parses and rewrites whole files with them.
#include <QByteArray>
#include <QString>
#include <optional>

// One marker segment: its code, where it stood, and a copy of its bytes
// (both marker bytes included).
struct JPEGMarkerClass {
    quint8 mID = 0;
    qint64 mPos = 0;  // offset of its 0xFF byte (after ResetMarkerPosition: as written)
    qint64 mLen = 0;  // byte count from the 0xFF byte on, by the extent rules
    QByteArray mData;
    bool mDel = false;  // left out when the data is written
    QString mName;
    QString mDesc;
};

namespace JPEGMarkerModule {

// Offset of the first marker at or behind start whose code is `code` (any
// marker for 0); -1 when none. 0xFF 0x00 is a stuffed byte and 0xFF 0xFF a
// fill byte, never a marker.
qint64 FindJPEGMarker(const QByteArray& data, qint64 start, quint8 code);

// The segment whose marker starts exactly at pos, with pos moved behind it;
// nothing (pos unchanged) when no marker starts there or its length bytes
// are missing. SOS and RSTn run to the next marker, or to the end of the
// data when none follows; a length that reaches past the end is cut there.
std::optional<JPEGMarkerClass> PickupJPEGMarker(const QByteArray& data, qint64& pos);

// A length-carrying segment: 0xFF, code, the big-endian length (payload
// plus its own two bytes), payload. The payload must fit (65533 bytes).
QByteArray MakeSegment(quint8 code, const QByteArray& payload);

}  // namespace JPEGMarkerModule
