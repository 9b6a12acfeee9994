/*
 * Pins the exact text produced for numbers, by pattern and by default. Each test walks a table of
 * values with their expected texts and prints the value on a mismatch, so a failing row can be
 * told from its neighbours.
 */
#include <gtest/gtest.h>

#include "platform/NumberFormat.h"

namespace {

struct PatternCase {
    double value;
    const char16_t* pattern;
    const char* text;
};

TEST(NumberFormat, PatternsWriteNoDigitBeforeThePointBelowOneAndRoundHalvesAway) {
    // Rounding follows the decimal value as written: 0.145 gives .15 although the nearest double
    // lies slightly below it. A negative value that rounds to zero loses its sign, as -0.04 does,
    // and a carry may add a digit, as 9.9996 becoming 10.000 does.
    const PatternCase cases[] = {
        {0.5, u"-#.0", ".5"},      {-1.25, u"-#.0", "-1.3"},   {1.25, u"-#.0", "1.3"},
        {0.0, u"-#.0", ".0"},      {-0.04, u"-#.0", ".0"},     {90.0, u"-#.0", "90.0"},
        {3.0, u"-#.0", "3.0"},     {100.0, u"#", "100"},       {99.6, u"#", "100"},
        {0.0, u"#", "0"},          {-2.5, u"#", "-3"},         {12.3, u"#.000", "12.300"},
        {-30.0, u"-#.000", "-30.000"}, {0.0, u"#.000", ".000"}, {12.8, u"#.00", "12.80"},
        {0.0, u"#.00", ".00"},     {0.503, u"#.000", ".503"},  {1.0045, u"#.000", "1.005"},
        {0.145, u"#.00", ".15"},   {1.0, u"000", "001"},       {128.0, u"000", "128"},
        {9.9996, u"#.000", "10.000"}, {73.5968, u"#.0", "73.6"}, {127.5, u"#.0", "127.5"},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(platform::FormatNumber(c.value, QStringView(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(NumberFormat, DefaultRealTextIsFixedWithoutTrailingZerosOrMinusZero) {
    // Rounded fractions keep seven digits, counting a zero before the point: 123.456789 gives
    // 123.4568 and 0.1234567 gives 0.123457. Large values are written out in full without an
    // exponent.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},     {0.0, "0"},          {-2.0, "-2"},          {1.01, "1.01"},
        {-10.0, "-10"},   {0.3, "0.3"},        {-0.0, "0"},           {1e-9, "0"},
        {-1e-9, "0"},     {2.5, "2.5"},        {1234567.8, "1234568"}, {0.1234567, "0.123457"},
        {123.456789, "123.4568"}, {1e20, "100000000000000000000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(platform::RealToText(value), QString::fromUtf8(text)) << value;
    }
}

}  // namespace
