/*
 * Writes real numbers as text by rounding their decimal digits instead of doing binary arithmetic.
 * RealToText() picks a pattern from the number's size and leaves the rest to FormatNumber(), which
 * has roundFixed() produce the digits, then trims or pads them as the pattern asks and adds the
 * sign last.
 */
#include "platform/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Fixed {
    QString whole;  // without leading zeros, may be empty
    QString frac;   // exactly the asked decimals
};

// |value| rounded half away from zero to `decimals` places. The rounding
// works on the shortest decimal text that reads back as the value, so 1.25
// and 0.145 round as the numbers the user typed, not as their binary
// neighbours.
Fixed roundFixed(double magnitude, int decimals) {
    // The shortest text of 0.145 is "0.145", so two decimals give 0.15, though the stored double
    // is not exactly 0.145.
    const QString text = QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString digits = point < 0 ? text : text.left(point);
    const qsizetype wholeLen = digits.size();
    QString frac = point < 0 ? QString() : text.mid(point + 1);
    while (frac.size() < decimals + 1) frac.append(QLatin1Char('0'));
    const bool up = frac.at(decimals) >= QLatin1Char('5');
    // Whole and decimal digits form one string, so a carry runs across the point: 9.96 to one
    // decimal is "99", rounds up to "00", gets a "1" in front and splits after two digits into
    // "10" and "0".
    digits += frac.left(decimals);
    qsizetype extra = 0;
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            extra = 1;
        }
    }
    Fixed f;
    f.whole = digits.left(wholeLen + extra);
    f.frac = digits.mid(wholeLen + extra);
    qsizetype lead = 0;
    while (lead < f.whole.size() && f.whole.at(lead) == QLatin1Char('0')) ++lead;
    f.whole = f.whole.mid(lead);
    return f;
}

}  // namespace

QString RealToText(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    const double magnitude = std::fabs(value);
    // 1234.5 has 4 whole digits, which leaves 3 decimals and the pattern "0.###". Below 1 the
    // count is 1, which also keeps log10 away from zero.
    const int wholeDigits = magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    const int decimals = std::clamp(7 - wholeDigits, 0, 6);
    static const QString pattern = QStringLiteral("0.######");
    return FormatNumber(value, decimals > 0 ? QStringView(pattern).left(2 + decimals) : QStringView(u"0"));
}

QString FormatNumber(double value, QStringView pattern) {
    if (!std::isfinite(value)) return QString::number(value);
    if (pattern.startsWith(QLatin1Char('-'))) pattern = pattern.mid(1);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView intPart = point < 0 ? pattern : pattern.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int decimals = int(fracPart.size());
    qsizetype minWhole = intPart.count(QLatin1Char('0'));
    if (point < 0 && minWhole == 0) minWhole = 1;
    int required = 0;
    while (required < fracPart.size() && fracPart.at(required) == QLatin1Char('0')) ++required;

    Fixed f = roundFixed(std::fabs(value), decimals);
    // Judged on the rounded digits: -0.04 with "#.0" becomes ".0", without a minus sign.
    const bool zero = f.whole.isEmpty() && !f.frac.contains(QRegularExpression(QStringLiteral("[1-9]")));
    while (f.frac.size() > required && f.frac.endsWith(QLatin1Char('0'))) f.frac.chop(1);
    while (f.whole.size() < minWhole) f.whole.prepend(QLatin1Char('0'));

    QString text = f.whole;
    if (!f.frac.isEmpty()) text += QLatin1Char('.') + f.frac;
    // A pattern such as "#.##" leaves no digit at all for zero.
    if (text.isEmpty()) text = QStringLiteral("0");
    if (value < 0 && !zero) text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace platform
