// The test window's computations: the command list and its placeholders,
// numbers in a base, MOVE groups, the dump, the converter and the port line.
#include "link/tools/TestCommands.h"

#include "app/core/dazaRorirUtil.h"

#include <gtest/gtest.h>

using namespace linktools;

namespace {

TEST(TestCommands, ListRowsAndTheirBytes) {
    const QStringList& rows = TestCommandList();
    ASSERT_EQ(rows.size(), 33);
    EXPECT_EQ(rows[0], "Extrnal EEPROM Read = F2 Lo Hi 00");
    EXPECT_EQ(rows[15], "Motor G6A read = D7 00 00 00 00 00 00 ");
    EXPECT_EQ(rows[32], "Reset = FC");
    for (int empty : {6, 13, 22, 29}) EXPECT_TRUE(rows[empty].isEmpty()) << empty;
    EXPECT_EQ(CommandRowBytes(rows[32]), "FC");
    EXPECT_EQ(CommandRowBytes(rows[4]), "B4 4B Lo Hi Da Da");
    EXPECT_EQ(CommandRowBytes(rows[19]), "DB 00 00 00 00 00 00 ") << "the closing blank stays";
    EXPECT_EQ(CommandRowBytes(QString()), QString());
}

TEST(TestCommands, RowsWithPlaceholdersAreRecognisedAndTypedBytesAreNot) {
    struct Row {
        const char* text;
        QStringList found;
    };
    const Row rows[] = {
        {"F2 Lo Hi 00", {"Lo", "Hi"}},
        {"B4 4B Lo Hi Da Da", {"Lo", "Hi", "Da"}},
        {"E5 No Va", {"No", "Va"}},
        {"EB No Nm An An An An An An", {"No", "Nm", "An"}},
        {"E3 01 Bi", {"Bi"}},
        {"E4 01 By", {"By"}},
        {"E9 Sp", {"Sp"}},
        {"F4LoHi", {"Lo", "Hi"}},  // run together, as the sender reads it
        {"B4 4B 0A 00 DA DA", {}},
        {"b4 4b 0a 00 da da", {}},
        {"F2 0E 00 00 F2 0F 00 00 ", {}},
        {"FC", {}},
        {"", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(PlaceholdersIn(QString::fromLatin1(r.text)), r.found);
    }
    int withPlaceholders = 0;
    for (const QString& row : TestCommandList()) {
        if (!PlaceholdersIn(CommandRowBytes(row)).isEmpty()) ++withPlaceholders;
    }
    EXPECT_EQ(withPlaceholders, 19) << "every row with Lo/Hi/Da/No/An/Sp/Nm/Bi/By/Va words";
}

TEST(TestCommands, NumbersInTheirBase) {
    struct Row {
        const char* text;
        const char* caption;
        int value;
    };
    const Row rows[] = {
        {"1F", "Hex", 31}, {"1f", "Hex", 31}, {"101", "Bin", 5},  {"17", "Oct", 15}, {"abc", "Dec", 0},
        {"12ab", "Dec", 12}, {"", "Dec", 0}, {" 42", "Dec", 42}, {"19", "Oct", 1},   {"10", "anything", 10},
        {"99999999999", "Dec", INT_MAX},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " " + r.caption);
        EXPECT_EQ(ParseInBase(QString::fromLatin1(r.text), BaseOfCaption(QString::fromLatin1(r.caption))), r.value);
    }
    EXPECT_EQ((QStringList{CaptionOfBaseRow(0), CaptionOfBaseRow(1), CaptionOfBaseRow(2), CaptionOfBaseRow(3)}),
              (QStringList{"Bin", "Oct", "Dec", "Hex"}));
}

TEST(TestCommands, MoveGroupsAndLines) {
    struct Row {
        const char* name;
        int first, count;
    };
    for (const Row r : {Row{"MOVE G8A", 0, 8}, Row{"MOVE G8D", 24, 8}, Row{"MOVE G6B", 6, 6}, Row{"MOVE G6E", 24, 6},
                        Row{"MOVE G12", 0, 12}, Row{"MOVE G16", 0, 16}, Row{"MOVE G24", 0, 24}}) {
        const auto g = LookupMoveGroup(QString::fromLatin1(r.name));
        ASSERT_TRUE(g) << r.name;
        EXPECT_EQ(g->first, r.first) << r.name;
        EXPECT_EQ(g->count, r.count) << r.name;
    }
    EXPECT_FALSE(LookupMoveGroup("MOVE G7X"));
    EXPECT_FALSE(LookupMoveGroup("move g6b")) << "matched as written";
    const MoveLine withComma = SplitMoveLine("MOVE G6B,190,  10, 75");
    EXPECT_EQ(withComma.group, "MOVE G6B");
    EXPECT_EQ(withComma.positions, "190,  10, 75");
    const MoveLine bare = SplitMoveLine("MOVE G6B");
    EXPECT_EQ(bare.group, "MOVE G6B");
    EXPECT_EQ(bare.positions, "MOVE G6B");
}

TEST(TestCommands, DumpGroupsBytesInLinesEndedByCR) {
    EXPECT_EQ(ResultDump(QByteArray()), "");
    EXPECT_EQ(ResultDump(QByteArray::fromHex("0a")), "0A      \r");
    EXPECT_EQ(ResultDump(QByteArray::fromHex("0102030405060708090a")), "01020304 05060708 090A    \r");
    QByteArray twenty;
    for (int i = 0; i < 20; ++i) twenty += char(0xF0 + (i % 16));
    EXPECT_EQ(ResultDump(twenty), "F0F1F2F3 F4F5F6F7 F8F9FAFB FCFDFEFF\rF0F1F2F3\r");
    EXPECT_EQ(HexDump(QByteArray::fromHex("abcd"), 2, 1, "[", "]\n", "-", "."), "[AB]\n[CD]\n");
}

// A number past 2^31 - 1 came out as 7FFFFFFF or 2147483647 without a
// word: every number is shown as it is, up to 64 bits, or refused.
TEST(TestCommands, ConverterShowsEveryNumberRightlyOrRefusesIt) {
    struct Row {
        bool fromDecimal;
        const char* in;
        const char* out;  // null: refused
    };
    const Row rows[] = {
        {true, "255", "FF"},
        {true, "10", "0A"},
        {true, "0", "00"},
        {true, "", "00"},
        {true, "256", "0100"},
        {true, "4095", "0FFF"},
        {true, "2147483648", "80000000"},
        {true, "4294967296", "0100000000"},
        {true, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
        {true, "18446744073709551616", nullptr},
        {true, "99999999999999999999999", nullptr},
        {true, "-5", nullptr},
        {true, " 12 ", "0C"},
        {false, "ff", "255"},
        {false, "FF", "255"},
        {false, "1G", "1"},
        {false, "", "0"},
        {false, "80000000", "2147483648"},
        {false, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {false, "10000000000000000", nullptr},
        {false, "-1", nullptr},
    };
    for (const Row& r : rows) {
        const QString in = QString::fromLatin1(r.in);
        const Conversion c = r.fromDecimal ? DecimalToHex(in) : HexToDecimal(in);
        if (r.out) {
            EXPECT_EQ(c.text, QString::fromLatin1(r.out)) << r.in;
            EXPECT_TRUE(c.refusal.isEmpty()) << r.in;
        } else {
            EXPECT_TRUE(c.text.isEmpty()) << r.in;
            EXPECT_TRUE(c.refusal.startsWith(QLatin1Char('"') + in.trimmed() + QStringLiteral("\" is out of the converter's range")))
                << c.refusal.toStdString();
        }
    }
}

TEST(TestCommands, TheFirstWordThatIsNoHexadecimalIsNamed) {
    const struct {
        const char* text;
        const char* word;
    } rows[] = {{"F2 0E 00 00", ""}, {"f20e0000\tF20F", ""}, {"F2 0x0E 00", "0x0E"}, {"F2,0E", "F2,0E"},
                {"F2 G1 ZZ", "G1"}, {"   ", ""}, {"FF\r\nFÉ", "FÉ"}};
    for (const auto& r : rows)
        EXPECT_EQ(FirstNonHexWord(QString::fromUtf8(r.text)), QString::fromUtf8(r.word)) << r.text;
}

TEST(TestCommands, PortLine) {
    const SerialPortInfo a{"A", "/dev/A", "/dev/A"};
    EXPECT_EQ(PortLine(a, 0), "A");
    EXPECT_EQ(PortLine(a, 1), "A / Wirelessly");
    EXPECT_EQ(PortLine(a, 2), "A / BlueSMiRF");
    EXPECT_EQ(PortLine(a, 7), "A");
    EXPECT_EQ(PortLine(std::nullopt, 2), "");
}

}  // namespace
