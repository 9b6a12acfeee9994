#pragma once
// Reading numbers from source text the way the compiler does everywhere:
// blanks around the number are ignored, reading stops at the first character
// that cannot continue the number, and a text without a number reads as 0.
#include <QString>

namespace codegen {

// The number the text begins with (decimal, optional sign, fraction, exponent); 0 when none.
double LeadingNumber(const QString& text);
// LeadingNumber with the fraction dropped, saturated to the int range.
int LeadingInt(const QString& text);
// True when the whole trimmed text reads as one number; *value gets it.
bool IsNumber(const QString& text, double* value = nullptr);
// Integer part of a value, saturated to the int range.
int ToInt(double value);

}  // namespace codegen
