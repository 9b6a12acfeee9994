#pragma once
// The value rules shared by the settings file and the MOVE text readers: a
// field's value is the decimal number at its start once the blanks at both
// ends are removed (optional sign, digits, optional point and fraction), 0
// when it does not start with a number; integers drop the fraction.
#include <QString>

#include <optional>

namespace robo3D {

double LeadingNumber(const QString& text);
// The same number, or none when the text does not start with one (or holds
// no finite value), for readers that must tell "0" from no number at all.
std::optional<double> LeadingNumberIfAny(const QString& text);
// Fraction dropped; values beyond the 32-bit range saturate.
int LeadingInt(const QString& text);
// Piece n (from 1) of the text cut at every comma; empty when there are fewer pieces.
QString CommaField(const QString& text, int n);
// Number of comma-separated pieces (1 for a text without a comma).
int CommaFieldCount(const QString& text);

}  // namespace robo3D
