/*
 * Checks the tables and text fields that describe what a run reads: the target rows, the address,
 * the interval and the automatic stop. The row number is the key between TargetRows and
 * RequestForRow, so the first test derives the expected request from the text of each row and
 * catches the two drifting apart. The remaining tests feed typed texts to the parsers, including
 * ones that hold no usable number.
 */
#include "monitor/MonitorTargets.h"

#include <gtest/gtest.h>

using namespace monitor;

static QByteArray req(int a, int b) { return QByteArray().append(char(a)).append(char(b)).append(char(0)); }

TEST(MonitorTargets, EveryRowGivesTheRequestOfItsText) {
    const QStringList rows = TargetRows();
    ASSERT_EQ(rows.size(), 100);
    for (int r = 0; r < 100; ++r) {
        SCOPED_TRACE(r);
        const TargetRequest t = RequestForRow(r);
        const QString text = rows[r];
        if (text == QLatin1String("-")) {
            // The separators take up row numbers too, so adding or removing one shifts the rows
            // after it.
            EXPECT_TRUE(r == 8 || r == 26 || r == 35);
            EXPECT_FALSE(t.selectable);
            continue;
        }
        EXPECT_TRUE(t.selectable);
        if (text.startsWith(QLatin1String("AD "))) {
            EXPECT_TRUE(t.controllerData);
            // An AD channel goes into the request as it is, while the BYTEIN and IN numbers below
            // are sent one higher.
            EXPECT_EQ(t.cmd, req(0xE2, text.mid(3).toInt()));
            EXPECT_EQ(t.maxValue, 255);
        } else if (text == QLatin1String("SRAM ADDRESS")) {
            EXPECT_EQ(r, 25);
            EXPECT_FALSE(t.controllerData);
            EXPECT_TRUE(t.usesAddressField);
        } else if (text.startsWith(QLatin1String("SRAM 0x"))) {
            EXPECT_FALSE(t.controllerData);
            // An SRAM row has no ready command bytes; its address is carried as a number instead.
            EXPECT_TRUE(t.cmd.isEmpty());
            EXPECT_EQ(t.address, text.mid(7).toInt(nullptr, 16));
            EXPECT_EQ(t.maxValue, 255);
        } else if (text.startsWith(QLatin1String("BYTEIN "))) {
            EXPECT_EQ(t.cmd, req(0xE1, text.mid(7).toInt() + 1));
            EXPECT_EQ(t.maxValue, 255);
        } else {
            ASSERT_TRUE(text.startsWith(QLatin1String("IN "))) << text.toStdString();
            // IN 0 is row 36, so the last row, 99, is IN 63 and asks for 63 + 1 = 0x40.
            EXPECT_EQ(r, 36 + text.mid(3).toInt());
            EXPECT_EQ(t.cmd, req(0xE0, text.mid(3).toInt() + 1));
            EXPECT_EQ(t.maxValue, 1);
        }
    }
    EXPECT_EQ(rows[9], QStringLiteral("SRAM 0x0140"));
    // Rows 9 to 24 are sixteen neighbouring addresses, 0x0140 to 0x014F.
    EXPECT_EQ(rows[24], QStringLiteral("SRAM 0x014F"));
    EXPECT_EQ(RequestForRow(99).cmd, req(0xE0, 0x40));
    EXPECT_EQ(RequestForRow(34).cmd, req(0xE1, 0x08));
}

TEST(MonitorTargets, AddressTexts) {
    const struct { const char* text; qint64 value; } cases[] = {
        {"0x0530", 1328}, {"&h530", 1328}, {"05 30", 1328}, {"530", 1328}, {"&h1F", 31},
        {"1 F", 31},      {"0X1F", 31},    {"&H1f", 31},    {"", 0},       {"zz", 0}, {"1fg", 31},
    };
    // This parser is lenient: it drops blanks, knows both prefixes in either case, stops at the
    // first wrong letter (1fg gives 0x1F = 31) and gives 0 when nothing can be read.
    for (const auto& c : cases) EXPECT_EQ(HexAddressToNum(QString::fromUtf8(c.text)), c.value) << c.text;
    // What a run may start with: the whole text one hexadecimal number.
    const struct { const char* text; std::optional<qint64> value; } addresses[] = {
        {"0x0530", 1328}, {"&h1F", 31}, {"1 F", 31}, {"abc", 0xABC}, {"0x12345", 0x12345},
        {"", std::nullopt}, {"-5", std::nullopt}, {"1fg", std::nullopt}, {"zz", std::nullopt}, {"0x", std::nullopt},
    };
    // AddressValue tells a real 0 from an unreadable text by returning no value. It does not check
    // the range: 0x12345 passes here.
    for (const auto& a : addresses) EXPECT_EQ(AddressValue(QString::fromUtf8(a.text)), a.value) << a.text;
    const struct { const char* from; bool up; const char* to; } arrows[] = {
        {"0x00FF", true, "0x0100"}, {"0x0FFF", true, "0x1000"}, {"0xFFFF", true, "0xFFFF"},
        {"0x0530", true, "0x0531"}, {"0x0100", false, "0xFF"},  {"0x0000", false, "0x00"},
        {"0x0FF", true, "0x0100"},
    };
    // Up stops at 0xFFFF and pads to four digits; down stops at 0 and pads to two, so 0x0100
    // becomes 0xFF.
    for (const auto& a : arrows) {
        const QString from = QString::fromLatin1(a.from);
        EXPECT_EQ(a.up ? AddressUp(from) : AddressDown(from), QString::fromLatin1(a.to)) << a.from;
    }
    EXPECT_EQ(PresetAddressText(AddressPresets()[3]), QStringLiteral("0x04D4"));
    EXPECT_EQ(AddressPresets()[5], QStringLiteral("0x04EF: Highspeed flag"));
}

TEST(MonitorTargets, IntervalAndAutoStopTexts) {
    // The field holds milliseconds, with or without the unit, and fractions count: 0.5 gives 500
    // µs. Unreadable text gives 0.
    EXPECT_EQ(IntervalMicroseconds(QStringLiteral("500")), 500000);
    EXPECT_EQ(IntervalMicroseconds(QStringLiteral("2000ms")), 2000000);
    EXPECT_EQ(IntervalMicroseconds(QStringLiteral("0.5")), 500);
    EXPECT_EQ(IntervalMicroseconds(QStringLiteral("abc")), 0);
    EXPECT_EQ(IntervalMicroseconds(QString()), 0);
    EXPECT_EQ(AutoStopCount(QStringLiteral("10")), 10u);
    EXPECT_EQ(AutoStopCount(QStringLiteral("2147483647")), 2147483647u);
    // 2147483647 is the highest count taken. Anything above it, below 1 or unreadable means no
    // automatic stop.
    for (const char* none : {"none", "0", "-3", "2147483648", "4294967295", ""})
        EXPECT_EQ(AutoStopCount(QString::fromLatin1(none)), kNoAutoStop) << none;
    // Each bracket becomes a blank, which leaves two blanks before the 3 and one after it.
    EXPECT_EQ(TargetNameOf(QStringLiteral("AD (3)")), QStringLiteral("AD  3 "));
    EXPECT_EQ(IntervalPresets().size(), 14);
    EXPECT_EQ(AutoStopPresets().first(), QStringLiteral("none"));
}
