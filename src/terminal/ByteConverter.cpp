#include "terminal/ByteConverter.h"

#include "platform/Localization.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace terminal {

namespace {

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'z') return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    return 99;
}

QString padded(QString digits, int width) {
    if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}

int baseOf(int row) {
    switch (row) {
    case kCnvBin:
    case kCnvBinRvrs: return 2;
    case kCnvHex:
    case kCnvHexRvrs: return 16;
    default: return 10;
    }
}

// Why a number row's text was not converted. Digits of the row's base
// alone (blanks aside) ran past 64 bits, and behind a minus sign make a
// negative number: both are out of range. Anything else holds no number of
// the row's base.
QString CnvProblem(const QString& text, int base) {
    const QString shown = text.trimmed();
    QString digits = shown;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    if (digits.startsWith(QLatin1Char('-'))) digits.remove(0, 1);
    const bool allDigits =
        !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [&](QChar c) { return digitValue(c) < base; });
    if (allDigits)
        return KV7_TEXT("BinDecHexWin.kOutOfRange",
                        "\"%1\" is out of the converter's range: it takes whole numbers from 0 to "
                        "18446744073709551615 (hexadecimal FFFFFFFFFFFFFFFF).")
            .arg(shown);
    const QString kind = base == 2    ? KV7_TEXT("BinDecHexWin.kBinary", "binary")
                         : base == 16 ? KV7_TEXT("BinDecHexWin.kHexadecimal", "hexadecimal")
                                      : KV7_TEXT("BinDecHexWin.kDecimal", "decimal");
    return KV7_TEXT("BinDecHexWin.kNoNumber", "\"%1\" is no %2 number.").arg(shown, kind);
}

}  // namespace

bool ReadCnvNumber(const QString& text, int base, quint64* n) {
    constexpr quint64 kMax = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    bool anyDigit = false;
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        const int d = digitValue(c);
        if (d >= base) return false;
        if (value > (kMax - static_cast<quint64>(d)) / static_cast<quint64>(base)) return false;
        value = value * static_cast<quint64>(base) + static_cast<quint64>(d);
        anyDigit = true;
    }
    if (!anyDigit) return false;
    if (n) *n = value;
    return true;
}

quint64 CnvComplement(quint64 n) { return n ^ 0xFFu; }

QString FillHex(quint64 value, int bytes) { return padded(QString::number(value, 16).toUpper(), 2 * bytes); }

QString FillBin(quint64 value, int bytes) { return padded(QString::number(value, 2), 8 * bytes); }

CnvResult ConvertCnvRow(int row, const QString& text) {
    CnvResult r;
    if (row < 0 || row >= kCnvRows) return r;
    r.fields[row] = text;
    if (row == kCnvAscii) {
        QString hex, rvrs;
        for (const char b : text.toUtf8()) {
            const quint64 k = static_cast<quint8>(b);
            hex += FillHex(k, 1);
            rvrs += FillHex(CnvComplement(k), 1);
        }
        r.fields[kCnvHex] = hex;
        r.fields[kCnvHexRvrs] = rvrs;
        r.ok = true;
        return r;
    }
    quint64 n = 0;
    if (!ReadCnvNumber(text, baseOf(row), &n)) {
        r.problem = CnvProblem(text, baseOf(row));
        return r;
    }
    const bool complementRow = row == kCnvBinRvrs || row == kCnvDecRvrs || row == kCnvHexRvrs;
    const quint64 v = complementRow ? CnvComplement(n) : n;
    const quint64 c = complementRow ? n : CnvComplement(n);
    const CnvFields shown = {QString::number(v, 2), QString::number(c, 2), QString::number(v),
                             QString::number(c), QString::number(v, 16).toUpper(),
                             QString::number(c, 16).toUpper(), QString()};
    for (int i = 0; i < kCnvAscii; ++i)
        if (i != row) r.fields[i] = shown[i];
    r.ok = true;
    return r;
}

}  // namespace terminal
