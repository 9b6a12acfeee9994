#include "link/ControllerInfoFormat.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

#include <QStringDecoder>

namespace {

// Byte `pos` (1-based) as a number, or -1 when the string is shorter.
int at(const QByteArray& b, int pos) { return pos <= b.size() ? static_cast<quint8>(b[pos - 1]) : -1; }

QString dec(int v) { return v < 0 ? QString() : QString::number(v); }

QString twoDigits(int v) { return v < 0 ? QString() : QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The program name as stored: the writer stores UTF-8; other bytes are shown
// one character per byte. Padding bytes stay.
QString nameText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

}  // namespace

ControllerInfoFields FormatControllerInformation(const QByteArray& c, const QByteArray& sum,
                                                 const QByteArray& p) {
    const QString unit = KV7_TEXT("CntlrInfoWindow.kSバイト", " Byte");
    ControllerInfoFields f;
    auto& t = f.text;
    t[ControllerInfoFields::kControllerId] = dec(at(c, 1));
    if (at(c, 2) >= 0) t[ControllerInfoFields::kFirmware] = dec(at(c, 2)) + QStringLiteral(".") + dec(at(c, 3));
    if (at(c, 4) >= 0) t[ControllerInfoFields::kMemorySize] = dec(at(c, 4)) + QStringLiteral("K") + unit;
    if (at(c, 5) >= 0) t[ControllerInfoFields::kVariable] = dec(at(c, 5)) + unit;
    t[ControllerInfoFields::kStack] = dec(at(c, 6));
    t[ControllerInfoFields::kChecksum] = dazaRorirUtil::HexStr(sum.left(2));
    t[ControllerInfoFields::kFile] = nameText(p.left(8));
    if (at(p, 9) >= 0)
        t[ControllerInfoFields::kDate] = QStringLiteral("20") + twoDigits(at(p, 9)) + QStringLiteral("/") +
                                         twoDigits(at(p, 10)) + QStringLiteral("/") + twoDigits(at(p, 11));
    if (at(p, 12) >= 0)
        t[ControllerInfoFields::kTime] = twoDigits(at(p, 12)) + QStringLiteral(":") + twoDigits(at(p, 13)) +
                                         QStringLiteral(":") + twoDigits(at(p, 14));
    if (at(p, 16) >= 0) t[ControllerInfoFields::kSize] = dec(at(p, 15) + 256 * at(p, 16)) + unit;
    return f;
}
