/*
 * Checks, with fixed pairs of input and output, the conversions between integers, raw bytes and
 * hex text in both byte orders, and the lookup from a type name to its byte.
 */
#include <gtest/gtest.h>

#include "btmodule/RbtModule.h"

using namespace btmodule;

TEST(RbtHex, ValToHexTable) {
    struct Case { int value, bytes; bool le; const char* want; };
    // The byte count is a minimum width, so -1 keeps all eight digits. For little-endian output
    // the digits are cut into pairs from the left and the pairs reversed: 123 gives 12 and 3,
    // hence 312.
    const Case cases[] = {
        {10, 1, false, "0A"},     {0x1234, 2, false, "1234"}, {0x1234, 2, true, "3412"},
        {5, 2, true, "0500"},     {0x123, 1, false, "123"},   {0x123, 1, true, "312"},
        {0, 1, false, "00"},      {-1, 1, false, "FFFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValToHex(c.value, c.bytes, c.le), QLatin1String(c.want)) << c.value;
}

TEST(RbtHex, StrToHexMatchesTerminalHexView) {
    EXPECT_EQ(StrToHex(QByteArray("\x02\x52", 2)), "0252");
    EXPECT_EQ(StrToHex(QByteArray()), "");
    EXPECT_EQ(StrToHex(QByteArray("\xff\x0a", 2)), "FF0A");
}

TEST(RbtHex, ReadersTable) {
    // The low byte comes first unless the second argument is true: 3412 is 0x34 + 0x12 * 256 =
    // 4660.
    EXPECT_EQ(HexToVal("3412"), 4660);
    EXPECT_EQ(HexToVal("0002"), 512);
    EXPECT_EQ(HexToVal("ff"), 255);
    EXPECT_EQ(HexToVal("ABC"), 3243);
    EXPECT_EQ(HexToVal(""), 0);
    EXPECT_EQ(HexToVal("3412", true), 13330);
    EXPECT_EQ(HexToVal("ABC", true), 0xABC);
    EXPECT_EQ(HexToVal("00000080"), int(0x80000000u));  // wraps to negative
    EXPECT_EQ(HexToVal("0102030405"), 0x04030201);       // a fifth piece adds nothing
    EXPECT_EQ(HexToStr("4142"), "AB");
    EXPECT_EQ(HexToStr("E9"), QString(QChar(0xE9)));    // Latin-1
    // Each byte becomes its own decimal number, joined without a separator: 10 and 20.
    EXPECT_EQ(HexToValStr("0A14"), "1020");
    EXPECT_EQ(HexToValStr("FF"), "255");
    EXPECT_EQ(HexToValStr("00"), "0");
}

TEST(RbtHex, PairsReadUpToFirstNonHexDigit) {
    EXPECT_EQ(RbtHexPairs("1G"), std::vector<int>{1});
    EXPECT_EQ(RbtHexPairs("G1"), std::vector<int>{0});
    EXPECT_EQ(RbtHexPairs("ABC"), (std::vector<int>{0xAB, 0x0C}));
}

TEST(RbtHex, TypeStrToVal) {
    EXPECT_EQ(RbtTypeStrToVal("REQ"), 82);
    EXPECT_EQ(RbtTypeStrToVal("CFM"), 67);
    EXPECT_EQ(RbtTypeStrToVal("IND"), 105);
    EXPECT_EQ(RbtTypeStrToVal("RES"), 114);
    // The name must match exactly, so a leading blank gives 0.
    EXPECT_EQ(RbtTypeStrToVal(" REQ"), 0);
    EXPECT_EQ(RbtTypeStrToVal(""), 0);
}
