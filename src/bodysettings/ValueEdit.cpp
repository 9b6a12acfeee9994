/*
 * Formats, reads and rounds the popup's number, going through text so that what is compared is
 * what the field shows.
 */
#include "bodysettings/ValueEdit.h"

#include "bodysettings/BodyValues.h"
#include "model3d/TextValue.h"
#include "platform/NumberFormat.h"

namespace bodysettings {

QString EditValueText(double value) { return platform::FormatNumber(value, u"-#.000"); }

double ReadEditValue(const QString& text) { return robo3D::LeadingNumber(text); }

std::optional<QString> ThreeDecimalText(const QString& text) {
    const double v = ReadEditValue(text);
    const double w = ReadEditValue(EditValueText(v));
    // Equal once the text has three decimals, so putting the returned text back into the field
    // ends after one more pass.
    if (w == v) return std::nullopt;
    return platform::RealToText(w);
}

double DigitStep(int arrowIndex) {
    static const double kSteps[] = {1, 0.1, 0.01, 0.001};
    return arrowIndex >= 0 && arrowIndex < 4 ? kSteps[arrowIndex] : 0;
}

int EditSliderValue(double value) { return RoundedWhole(value * 10); }

}  // namespace bodysettings
