#pragma once
// The object-file header and the transmit block (program-info block + code).
#include <QByteArray>
#include <QString>

namespace MRC3024_OBJECT_CODE {

constexpr int kHeaderSize = 125;  // 25 x 0x00, then 100 x 0x20

QByteArray Header_HEADER();
// Program-info block for name, then the code; empty when the block would not
// fit its 16-bit length field.
QByteArray Header_OBJINFO(const QByteArray& code, const QString& name);

}  // namespace MRC3024_OBJECT_CODE
