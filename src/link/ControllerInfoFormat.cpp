#include "link/ControllerInfoFormat.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

#include <QDate>
#include <QStringDecoder>
#include <QTime>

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

// Shows `read` unless it is out of range; then says so and keeps it aside.
void setChecked(ControllerInfoFields& f, int field, const QString& read, bool valid) {
    if (valid) {
        f.text[static_cast<size_t>(field)] = read;
        return;
    }
    f.text[static_cast<size_t>(field)] = KV7_TEXT("CntlrInfoWindow.kOutOfRange", "Out of range");
    f.asRead[static_cast<size_t>(field)] = read;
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
    if (at(p, 9) >= 0) {
        const QString read = QStringLiteral("20") + twoDigits(at(p, 9)) + QStringLiteral("/") + twoDigits(at(p, 10)) +
                             QStringLiteral("/") + twoDigits(at(p, 11));
        // The year is stored less 2000 in a byte; past 99 it reads as no year ("20111").
        const bool complete = at(p, 11) >= 0;
        setChecked(f, ControllerInfoFields::kDate, read,
                   !complete || (at(p, 9) <= 99 && QDate::isValid(2000 + at(p, 9), at(p, 10), at(p, 11))));
    }
    if (at(p, 12) >= 0) {
        const QString read = twoDigits(at(p, 12)) + QStringLiteral(":") + twoDigits(at(p, 13)) + QStringLiteral(":") +
                             twoDigits(at(p, 14));
        const bool complete = at(p, 14) >= 0;
        setChecked(f, ControllerInfoFields::kTime, read, !complete || QTime::isValid(at(p, 12), at(p, 13), at(p, 14)));
    }
    if (at(p, 16) >= 0) t[ControllerInfoFields::kSize] = dec(at(p, 15) + 256 * at(p, 16)) + unit;
    return f;
}
