// The value-edit popup's numbers: the three-decimal text, reading typed
// text, the correction of a fourth decimal and the digit steps.
#include "bodysettings/ValueEdit.h"

#include <gtest/gtest.h>

using namespace bodysettings;

TEST(ValueEditText, ThreeDecimalsAndNoDigitBeforeThePointBelowOne) {
    // The sign stays when the zero before the point is dropped, so -0.25 gives "-.250". The sum
    // 9.999 + 0.001 must carry into a second whole digit.
    const struct { double v; const char* text; } rows[] = {
        {12.3, "12.300"}, {0.5, ".500"}, {-0.25, "-.250"}, {0, ".000"}, {-30, "-30.000"}, {9.999 + 0.001, "10.000"},
        {-1, "-1.000"}};
    for (const auto& r : rows) EXPECT_EQ(EditValueText(r.v), r.text) << r.v;
}

TEST(ValueEditText, ReadingAndTheFourthDecimalTakenBack) {
    const struct { const char* text; double value; const char* fixed; } rows[] = {
        {"12.345", 12.345, nullptr}, {"1.23456", 1.23456, "1.235"}, {"-", 0, nullptr}, {"", 0, nullptr},
        {"abc", 0, nullptr},         {"3.5", 3.5, nullptr},         {".000", 0, nullptr}, {"-2.0004", -2.0004, "-2"},
        {"0.50001", 0.50001, "0.5"}};
    for (const auto& r : rows) {
        // Text that is no number, such as a lone "-" or nothing at all, reads as 0.
        EXPECT_DOUBLE_EQ(ReadEditValue(QString::fromLatin1(r.text)), r.value) << r.text;
        // A result comes back only past three decimals: "1.23456" rounds to "1.235", and "-2.0004"
        // loses its trailing zeros to become "-2".
        const auto fixed = ThreeDecimalText(QString::fromLatin1(r.text));
        if (r.fixed) {
            // Stops here on an empty optional, which the next line would dereference.
            ASSERT_TRUE(fixed.has_value()) << r.text;
            EXPECT_EQ(*fixed, r.fixed);
            EXPECT_FALSE(ThreeDecimalText(*fixed).has_value()) << "a corrected text stands";
        } else {
            EXPECT_FALSE(fixed.has_value()) << r.text;
        }
    }
}

TEST(ValueEditText, DigitStepsAndSliderPositions) {
    EXPECT_DOUBLE_EQ(DigitStep(0), 1);
    EXPECT_DOUBLE_EQ(DigitStep(1), 0.1);
    EXPECT_DOUBLE_EQ(DigitStep(2), 0.01);
    EXPECT_DOUBLE_EQ(DigitStep(3), 0.001);
    // Past the third decimal there is no digit to step.
    EXPECT_DOUBLE_EQ(DigitStep(4), 0);
    EXPECT_EQ(EditSliderValue(12.345), 123);
    EXPECT_EQ(EditSliderValue(-1), -10);
    // Slider positions are tenths: -0.05 scales to -0.5 and lands on -1, where plain truncation
    // would give 0.
    EXPECT_EQ(EditSliderValue(-0.05), -1);
    // Capped within int range, since converting 1e301 directly would be undefined.
    EXPECT_EQ(EditSliderValue(1e300), 1000000000);
}
