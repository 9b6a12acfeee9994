#pragma once
// Reading numbers from source text: the one reader of the compiler and the
// source player, so that a number means one value in both. A number is
// decimal (digits with an optional fraction and exponent) or a whole number
// written "&H" hexadecimal, "&O" octal or "&B" binary (prefix in any case),
// either with an optional sign, which may stand apart from its digits as the
// line normaliser sets it ("- 5"). Blanks around the number are ignored,
// reading stops at the first character that cannot continue the number, and
// a text without a number reads as 0.
#include <QString>
#include <QStringView>

namespace codegen {

// text.trimmed() without a call for the usual case: blanks at the ends and
// plain characters behind them. Any other end takes the general rule.
inline QStringView Trimmed(QStringView text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
    if (b == e) return text.mid(b, 0);
    const auto plain = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    return plain(text.at(b)) && plain(text.at(e - 1)) ? text.mid(b, e - b) : text.trimmed();
}

// The number the text begins with; 0 when none.
double LeadingNumber(const QString& text);
double LeadingNumber(QStringView text);
// LeadingNumber with the fraction dropped, saturated to the int range.
int LeadingInt(const QString& text);
int LeadingInt(QStringView text);
// How many characters of the text (without blanks before it) the number it
// begins with takes; 0 when it begins with none.
qsizetype NumberLength(QStringView text);
// True when the whole trimmed text reads as one number (a sign set apart
// from its digits too); *value gets it.
bool IsNumber(const QString& text, double* value = nullptr);
bool IsNumber(QStringView text, double* value = nullptr);
// Integer part of a value, saturated to the int range.
int ToInt(double value);
// A whole number exactly, as 64 bits: decimal with an optional sign joined
// to it, or "&H", "&O", "&B". Blanks around it are ignored; the whole text
// must be the number. False (and *value untouched) when the text is no such
// number or does not fit 64 bits.
bool ReadIntegerText(QStringView text, qint64* value);

}  // namespace codegen
