#pragma once
// Byte builders of the controller protocol: address and size bytes, the
// 129-byte upload block and the block of the empty program that a delete
// writes. One byte per QByteArray element, no text encoding.
#include <QByteArray>
#include <QString>

namespace dazaRorirUtil {

// Bits 0-7 of value.
QByteArray IntToChrLow(int value);
// Bits 8-15 of value's two's-complement form (-1 gives FF).
QByteArray IntToChrHigh(int value);
// data padded with 00 to 128 bytes, then the low 8 bits of the sum of the
// first 128 bytes. Longer data comes back whole with that sum appended.
QByteArray MakeSendData129(const QByteArray& data);
// The 129-byte block of a program that only ends (two self-jumps), named
// `name`, stamped with the current clock.
QByteArray MakeDeleteData(const QString& name);

// The 6 code bytes of that program: GOTO 16, GOTO 19 (each jumps to itself).
inline const QByteArray kDeleteProgramCode = QByteArray::fromHex("c41000c41300");
constexpr int kUploadBlockData = 128;

}  // namespace dazaRorirUtil
