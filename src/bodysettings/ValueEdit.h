#pragma once
// The numbers of the value-edit popup: one body value with three decimals,
// read from what the user types and stepped by the digit arrows.
#include <QString>

#include <optional>

namespace bodysettings {

// The field text of a value: "-#.000" (12.3 -> "12.300", -0.25 -> "-.250").
QString EditValueText(double value);
// The number at the start of the text; 0 when it does not start with one.
double ReadEditValue(const QString& text);
// A text with more than three decimals comes back as the nearest
// three-decimal value in its shortest form ("1.23456" -> "1.235"); none when
// the text may stand (and the apply is armed).
std::optional<QString> ThreeDecimalText(const QString& text);
// The step of digit arrow pair i: 1, 0.1, 0.01, 0.001.
double DigitStep(int arrowIndex);
// The slider position for an applied value.
int EditSliderValue(double value);

}  // namespace bodysettings
