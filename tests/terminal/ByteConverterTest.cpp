// The byte converter's arithmetic: exact 64-bit reading, the complement of
// the low eight bits, padding, and every row's conversion.
#include "terminal/ByteConverter.h"

#include <QList>
#include <gtest/gtest.h>

using namespace terminal;

namespace {

// Marks the field that was read. The leading control character keeps it apart from any text a
// conversion could produce.
constexpr const char* kOwn = "\x01own";

// Expected fields stand in row order: binary, its complement, decimal, its complement, hex, its
// complement, ASCII. Only the low eight bits are inverted: 300 is 12C, 2C turns into D3, so the
// reversed fields show 1D3 and 467. Reading 1D3 from the reversed hex row leads back to 300. The
// ASCII row works on UTF-8 bytes instead and inverts each one, so "Hi" gives 4869 and B796.
TEST(ByteConverter, RowsConvertIntoTheOtherFields) {
    struct Row {
        int row;
        QString input;
        std::array<const char*, 7> expected;  // kOwn: the input as typed; nullptr: empty
    };
    const QList<Row> rows = {
        {kCnvBin, "1010", {kOwn, "11110101", "10", "245", "A", "F5", nullptr}},
        {kCnvDecRvrs, "1", {"11111110", "1", "254", kOwn, "FE", "1", nullptr}},
        {kCnvDec, "300", {"100101100", "111010011", kOwn, "467", "12C", "1D3", nullptr}},
        {kCnvDec, "255", {"11111111", "0", kOwn, "0", "FF", "0", nullptr}},
        {kCnvDec, "0", {"0", "11111111", kOwn, "255", "0", "FF", nullptr}},
        {kCnvDec, "4294967296",
         {"100000000000000000000000000000000", "100000000000000000000000011111111", kOwn, "4294967551",
          "100000000", "1000000FF", nullptr}},
        {kCnvDec, "2147483648",
         {"10000000000000000000000000000000", "10000000000000000000000011111111", kOwn, "2147483903",
          "80000000", "800000FF", nullptr}},
        {kCnvDec, "18446744073709551615",
         {"1111111111111111111111111111111111111111111111111111111111111111",
          "1111111111111111111111111111111111111111111111111111111100000000", kOwn, "18446744073709551360",
          "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFF00", nullptr}},
        {kCnvBin, "011", {kOwn, "11111100", "3", "252", "3", "FC", nullptr}},
        {kCnvHex, "ff", {"11111111", "0", "255", "0", kOwn, "0", nullptr}},
        {kCnvHexRvrs, "1D3", {"100101100", "111010011", "300", "467", "12C", kOwn, nullptr}},
        {kCnvBinRvrs, "0", {"11111111", kOwn, "255", "0", "FF", "0", nullptr}},
        {kCnvAscii, "Hi", {nullptr, nullptr, nullptr, nullptr, "4869", "B796", kOwn}},
        {kCnvAscii, QString::fromUtf8("é"), {nullptr, nullptr, nullptr, nullptr, "C3A9", "3C56", kOwn}},
        {kCnvAscii, "", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kOwn}},
    };
    for (const Row& r : rows) {
        const CnvResult result = ConvertCnvRow(r.row, r.input);
        EXPECT_TRUE(result.ok) << r.input.toStdString();
        for (int i = 0; i < kCnvRows; ++i) {
            QString want = r.expected[i] ? QString::fromLatin1(r.expected[i]) : QString();
            // The row that was read must come back exactly as typed: "011" keeps its leading zero
            // and "ff" its lower case, though the other fields are written without either.
            if (i == r.row) want = r.input;
            else if (want == QLatin1String(kOwn)) want = QString();  // only the read row is "own"
            EXPECT_EQ(result.fields[i], want) << r.input.toStdString() << " field " << i;
        }
    }
}

// Spaces are dropped before reading, so "1 000" is 1000, while a text of spaces alone has no
// digits left and is refused. Signs, prefixes and digits outside the base refuse the whole text;
// nothing is read up to the first bad character.
TEST(ByteConverter, ReadingIsExactInSixtyFourBits) {
    struct Row { const char* text; int base; bool ok; quint64 value; };
    const QList<Row> rows = {
        {"18446744073709551615", 10, true, 18446744073709551615ull},
        {"9007199254740993", 10, true, 9007199254740993ull},  // 2^53 + 1: no double rounds it
        {"18446744073709551616", 10, false, 0},
        {"99999999999999999999999", 10, false, 0},
        {"FFFFFFFFFFFFFFFF", 16, true, 0xFFFFFFFFFFFFFFFFull},
        {"1FFFFFFFFFFFFFFFF", 16, false, 0},
        {"1 000", 10, true, 1000},
        {"  12ab", 10, false, 0},  // was 12: a text that is no number of the base is none
        {"12ab", 16, true, 0x12AB},
        {"1012", 2, false, 0},
        {"0x1F", 16, false, 0},  // was 0 without a word
        {"1111 0000", 2, true, 0xF0},
        {"abc", 10, false, 0},
        {"", 10, false, 0},
        {"   ", 2, false, 0},
        {"-5", 10, false, 0},
        {"\xD9\xA3", 10, false, 0},  // an Arabic-Indic digit is no decimal digit here
    };
    for (const Row& r : rows) {
        // A start value that no row expects, so a successful read that forgot to store its result
        // would show. After a refusal the content of n is not checked.
        quint64 n = 12345;
        EXPECT_EQ(ReadCnvNumber(QString::fromUtf8(r.text), r.base, &n), r.ok) << r.text;
        if (r.ok) EXPECT_EQ(n, r.value) << r.text;
    }
}

// A refused text stays in its own field for the user to correct, and the other six are emptied so
// no older result stands beside it. An empty decimal field counts as refused, unlike the empty
// ASCII row above.
TEST(ByteConverter, NoNumberEmptiesTheOtherFields) {
    for (const char* text : {"abc", "18446744073709551616", ""}) {
        const CnvResult r = ConvertCnvRow(kCnvDec, text);
        EXPECT_FALSE(r.ok) << text;
        for (int i = 0; i < kCnvRows; ++i) EXPECT_EQ(r.fields[i], i == kCnvDec ? QString(text) : QString()) << text;
    }
}

// "-1" and a number past 64 bits converted to nothing and said nothing.
TEST(ByteConverter, ARefusedNumberSaysWhyNamingTheText) {
    // Two kinds of refusal: digits valid for the base but negative or past 64 bits are out of
    // range, anything else is no number of that base. "-102" is therefore no binary number despite
    // its sign, since 2 is not a binary digit. The quoted text loses its outer spaces, so " - 5"
    // is named as "- 5".
    const struct {
        int row;
        const char* text;
        const char* says;
    } rows[] = {
        {kCnvDec, "-1", "\"-1\" is out of the converter's range"},
        {kCnvDec, "99999999999999999999", "\"99999999999999999999\" is out of the converter's range"},
        {kCnvDecRvrs, " - 5", "\"- 5\" is out of the converter's range"},
        {kCnvHex, "1FFFFFFFFFFFFFFFF", "is out of the converter's range"},
        {kCnvBin, "2", "\"2\" is no binary number."},
        {kCnvDec, "abc", "\"abc\" is no decimal number."},
        {kCnvHexRvrs, "-", "\"-\" is no hexadecimal number."},
        {kCnvDec, "", "\"\" is no decimal number."},
        {kCnvDec, "12ab", "\"12ab\" is no decimal number."},
        {kCnvHex, "0x1F", "\"0x1F\" is no hexadecimal number."},
        {kCnvBin, "-102", "\"-102\" is no binary number."},
    };
    for (const auto& r : rows) {
        const CnvResult c = ConvertCnvRow(r.row, QString::fromUtf8(r.text));
        EXPECT_FALSE(c.ok) << r.text;
        // A part of the message is enough, which lets the long hex row leave out the quoted text.
        EXPECT_TRUE(c.problem.contains(QString::fromUtf8(r.says))) << r.text << ": " << c.problem.toStdString();
    }
    // The largest 64-bit value is still in range and must carry no complaint.
    EXPECT_TRUE(ConvertCnvRow(kCnvDec, "18446744073709551615").problem.isEmpty());
}

// The second argument counts bytes, each worth two hex or eight binary digits: AB over four bytes
// is padded to eight digits. It is a minimum, so 1FF over one byte keeps its nine binary digits,
// and a count of 0 pads nothing.
TEST(ByteConverter, FillPadsToTheByteCountAndKeepsLongerTexts) {
    EXPECT_EQ(FillHex(0, 1), "00");
    EXPECT_EQ(FillHex(0xA, 1), "0A");
    EXPECT_EQ(FillHex(0xABC, 1), "ABC");
    EXPECT_EQ(FillHex(0xAB, 4), "000000AB");
    EXPECT_EQ(FillBin(5, 1), "00000101");
    EXPECT_EQ(FillBin(0x1FF, 1), "111111111");
    EXPECT_EQ(FillBin(1, 0), "1");
}

}  // namespace
