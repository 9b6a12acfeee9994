#pragma once
// Reading numbers from source text the way the compiler does everywhere:
// blanks around the number are ignored, reading stops at the first character
// that cannot continue the number, and a text without a number reads as 0.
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

// The number the text begins with (decimal, optional sign, fraction, exponent); 0 when none.
double LeadingNumber(const QString& text);
double LeadingNumber(QStringView text);
// LeadingNumber with the fraction dropped, saturated to the int range.
int LeadingInt(const QString& text);
int LeadingInt(QStringView text);
// True when the whole trimmed text reads as one number; *value gets it.
bool IsNumber(const QString& text, double* value = nullptr);
bool IsNumber(QStringView text, double* value = nullptr);
// The line normaliser sets every sign apart ("-5" becomes "- 5"); this joins a
// leading sign to the digits again so that such a text reads as one number.
QString JoinSign(const QString& text);
// IsNumber(JoinSign(text)) without building the joined text.
bool IsSignedNumber(QStringView text, double* value = nullptr);
// Integer part of a value, saturated to the int range.
int ToInt(double value);
// A whole number written as dazaRORIR writes it: decimal with an optional
// sign, or "&H" hexadecimal, "&O" octal, "&B" binary (prefix in any case).
// Blanks around it are ignored; the whole text must be the number. The
// compiler's constants and the source player read numbers through this one
// reader, so a program means the same thing in both. False (and *value
// untouched) when the text is no such number or does not fit 64 bits.
bool ReadIntegerText(QStringView text, qint64* value);

}  // namespace codegen
