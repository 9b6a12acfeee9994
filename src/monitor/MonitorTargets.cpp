/*
 * Turns the choices and texts of the data monitor's fields into what a run needs: a request for
 * the target row, an address, an interval in microseconds and a sample count. TargetRows and
 * RequestForRow share one row numbering and must change together. The address functions parse
 * through readAddress, leniently for the arrows and live edits, strictly for the check at Start.
 * The two number fields share leadingNumber, which reads as far as a number goes and yields 0 when
 * there is none.
 */
#include "monitor/MonitorTargets.h"

#include "platform/Localization.h"

#include <cmath>

namespace monitor {

QString kNone() { return KV7_TEXT("ADINControlWindow.kしない", "none"); }

// The order fixes the row numbers RequestForRow tests: 0 to 7 AD, 8 a separator, 9 to 24 SRAM, 25
// the address row, 26 a separator, 27 to 34 BYTEIN, 35 a separator and 36 to 99 IN.
QStringList TargetRows() {
    QStringList rows;
    for (int i = 0; i < 8; ++i) rows << QStringLiteral("AD %1").arg(i);
    rows << QStringLiteral("-");
    for (int a = 0x140; a <= 0x14F; ++a) rows << QStringLiteral("SRAM 0x") + QString::number(a, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    rows << QStringLiteral("SRAM ADDRESS") << QStringLiteral("-");
    for (int i = 0; i < 8; ++i) rows << QStringLiteral("BYTEIN %1").arg(i);
    rows << QStringLiteral("-");
    for (int i = 0; i < 64; ++i) rows << QStringLiteral("IN %1").arg(i);
    return rows;
}

static QByteArray bytes3(int a, int b) {
    QByteArray out;
    out.append(char(a)).append(char(b)).append(char(0));
    return out;
}

TargetRequest RequestForRow(int row) {
    TargetRequest r;
    if (row < 0 || row >= kTargetRowCount || row == 8 || row == 26 || row == 35) {
        r.selectable = false;
        return r;
    }
    if (row <= 7) {
        r.controllerData = true;
        r.cmd = bytes3(0xE2, row);
    } else if (row <= 24) {
        // Row 9 reads 0x140 and row 24 reads 0x14F.
        r.address = 0x140 + (row - 9);
    } else if (row == kSramAddressRow) {
        r.usesAddressField = true;
    } else if (row <= 34) {
        r.controllerData = true;
        r.cmd = bytes3(0xE1, row - 27 + kInputWireOffset);
    } else {
        r.controllerData = true;
        // Row 36 asks for wire number 1 and row 99 for 64. The value is a single bit, hence the
        // maximum of 1, which scales the line graph.
        r.cmd = bytes3(0xE0, row - 36 + kInputWireOffset);
        r.maxValue = 1;
    }
    return r;
}

QStringList AddressPresets() {
    return {KV7_TEXT("ADINControlWindow.kPreset0300", "0x0300: #0 Motor specified angle"),
            KV7_TEXT("ADINControlWindow.kPreset0320", "0x0320: #0 Motor present angle"),
            KV7_TEXT("ADINControlWindow.kPreset03C0", "0x03C0: #0 Motor passing speed"),
            KV7_TEXT("ADINControlWindow.kPreset04D4", "0x04D4: Speed value"),
            KV7_TEXT("ADINControlWindow.kPreset04DE", "0x04DE: Delay flag"),
            KV7_TEXT("ADINControlWindow.kPreset04EF", "0x04EF: Highspeed flag"),
            KV7_TEXT("ADINControlWindow.kPreset0530", "0x0530: #1 Gyro Input Pulse"),
            KV7_TEXT("ADINControlWindow.kPreset0574", "0x0574: #0 Motor apply value")};
}

QString PresetAddressText(const QString& preset) {
    const int at = preset.indexOf(QLatin1String(": "));
    return at < 0 ? preset : preset.left(at);
}

namespace {
// The address text's hexadecimal digits and their value: *whole is false when
// anything but digits follows them, or when there are none.
qint64 readAddress(const QString& text, bool* whole) {
    QString t = text;
    t.remove(QLatin1String("0x"), Qt::CaseInsensitive);
    t.remove(QLatin1String("&h"), Qt::CaseInsensitive);
    t.remove(QLatin1Char(' '));
    qint64 v = 0;
    qsizetype digits = 0;
    for (QChar c : t) {
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) ? c.toLower().unicode() - 'a' + 10
                                                                                           : -1;
        if (d < 0) break;
        ++digits;
        // Capping at each digit keeps v * 16 within 64 bits however long the text is; a capped
        // value stays at the cap, since further digits cannot lower it.
        v = std::min<qint64>(v * 16 + d, 0x7FFFFFFF);  // far past any address: Start refuses it
    }
    *whole = digits > 0 && digits == t.size();
    return v;
}
}  // namespace

qint64 HexAddressToNum(const QString& text) {
    bool whole = false;
    return readAddress(text, &whole);
}

std::optional<qint64> AddressValue(const QString& text) {
    bool whole = false;
    const qint64 v = readAddress(text, &whole);
    return whole ? std::optional<qint64>(v) : std::nullopt;
}

QString AddressText(qint64 value) {
    QString digits = QString::number(value, 16).toUpper();
    // An odd count gets a leading zero: 0x530 becomes 0x0530, and 0 becomes 0x00.
    if (digits.size() % 2) digits.prepend(QLatin1Char('0'));
    return QStringLiteral("0x") + digits;
}

// The arrows stop at the ends: up from 0xFFFF stays there, and down from 0 gives 0x00. A text
// without leading digits counts as 0, so up makes it 0x01.
QString AddressUp(const QString& text) { return AddressText(std::min(HexAddressToNum(text) + 1, kMaxAddress)); }
QString AddressDown(const QString& text) { return AddressText(std::max<qint64>(HexAddressToNum(text) - 1, 0)); }

// The decimal number at the start of a text: sign, digits, fraction.
static double leadingNumber(const QString& text) {
    int i = 0;
    QString n;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) n += text[i++];
    bool any = false;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) { n += text[i++]; any = true; }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        n += text[i++];
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) { n += text[i++]; any = true; }
    }
    // A sign or point without a digit gives 0; "1.5ms" gives 1.5 and ".5" gives 0.5.
    return any ? n.toDouble() : 0.0;
}

double IntervalMicroseconds(const QString& text) { return leadingNumber(text) * 1000.0; }

std::uint32_t AutoStopCount(const QString& text) {
    // The fraction is dropped before the test, so 2.9 stops after 2 samples, while 0.5 becomes 0
    // and, like the word "none", means no automatic stop.
    const double n = std::trunc(leadingNumber(text));
    if (n <= 0 || n > 2147483647.0) return kNoAutoStop;
    return static_cast<std::uint32_t>(n);
}

QStringList IntervalPresets() {
    QStringList rows;
    for (int ms : {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000, 3000, 4000, 5000})
        rows << QStringLiteral("%1ms").arg(ms);
    return rows;
}

QStringList AutoStopPresets() {
    return {kNone(), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"),
            QStringLiteral("10000")};
}

QString TargetNameOf(const QString& rowText) {
    QString t = rowText;
    // One character replaces one, so the length stays the same, and a second pair of brackets is
    // left as it is.
    int at = t.indexOf(QLatin1Char('('));
    if (at >= 0) t[at] = QLatin1Char(' ');
    at = t.indexOf(QLatin1Char(')'));
    if (at >= 0) t[at] = QLatin1Char(' ');
    return t;
}

}  // namespace monitor
