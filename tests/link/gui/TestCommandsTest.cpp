// The test window's computations: the command list and its placeholders,
// numbers in a base, MOVE groups, the dump, the converter and the port line.
#include "link/tools/TestCommands.h"

#include "app/core/dazaRorirUtil.h"

#include <gtest/gtest.h>

using namespace linktools;

namespace {

// Checks the text functions behind the test window, with no controller and no window. A typed
// number goes through BaseOfCaption and ReadTypedNumber, which sorts it into number, empty,
// negative, too large or no number; NumberRefusal then turns that and a range into a message, or
// into empty text when the number is accepted. A MOVE line is split by SplitMoveLine and its
// positions are read by ReadMovePositions. The tests are mostly tables of input and expected
// output, share no changing state and can run in any order.
TEST(TestCommands, ListRowsAndTheirBytes) {
    const QStringList& rows = TestCommandList();
    ASSERT_EQ(rows.size(), 33);
    EXPECT_EQ(rows[0], "Extrnal EEPROM Read = F2 Lo Hi 00");
    EXPECT_EQ(rows[15], "Motor G6A read = D7 00 00 00 00 00 00 ");
    EXPECT_EQ(rows[32], "Reset = FC");
    // These rows are blank in the list. They still take up an index, so removing one would shift
    // the rows that are picked by number, here and in the session tests.
    for (int empty : {6, 13, 22, 29}) EXPECT_TRUE(rows[empty].isEmpty()) << empty;
    EXPECT_EQ(CommandRowBytes(rows[32]), "FC");
    // The bytes are what follows the equals sign, without the blank after it. Placeholder words
    // are passed on unchanged.
    EXPECT_EQ(CommandRowBytes(rows[4]), "B4 4B Lo Hi Da Da");
    EXPECT_EQ(CommandRowBytes(rows[19]), "DB 00 00 00 00 00 00 ") << "the closing blank stays";
    EXPECT_EQ(CommandRowBytes(QString()), QString());
}

TEST(TestCommands, RowsWithPlaceholdersAreRecognisedAndTypedBytesAreNot) {
    struct Row {
        const char* text;
        QStringList found;
    };
    // Each placeholder is reported once, in order of first appearance, so Da Da gives a single Da.
    // Case decides: Da is a placeholder, while DA and da are the byte 218.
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
    // Counting over the whole list catches a row whose placeholder is spelt in a way
    // PlaceholdersIn does not know.
    int withPlaceholders = 0;
    for (const QString& row : TestCommandList()) {
        if (!PlaceholdersIn(CommandRowBytes(row)).isEmpty()) ++withPlaceholders;
    }
    EXPECT_EQ(withPlaceholders, 19) << "every row with Lo/Hi/Da/No/An/Sp/Nm/Bi/By/Va words";
}

// "abc", "12ab", "", "19" in octal and "-5" were read as their leading
// digits (0, 12, 0, 1, 0): a field that is no number of its base is none.
TEST(TestCommands, NumbersInTheirBase) {
    using Kind = TypedNumber::Kind;
    struct Row {
        const char* text;
        const char* caption;
        Kind kind;
        quint64 value;
    };
    // The largest number taken is 2^64 - 1, and one more is TooLarge. A minus sign outweighs size,
    // so the long negative number is Negative and not TooLarge, but -0 is the number 0 and a lone
    // minus is no number. An unknown caption means base 10.
    const Row rows[] = {
        {"1F", "Hex", Kind::Number, 31},
        {"1f", "Hex", Kind::Number, 31},
        {"101", "Bin", Kind::Number, 5},
        {"17", "Oct", Kind::Number, 15},
        {" 42 ", "Dec", Kind::Number, 42},
        {"10", "anything", Kind::Number, 10},
        {"-0", "Dec", Kind::Number, 0},
        {"18446744073709551615", "Dec", Kind::Number, 18446744073709551615ull},
        {"abc", "Dec", Kind::NoNumber, 0},
        {"12ab", "Dec", Kind::NoNumber, 0},
        {"19", "Oct", Kind::NoNumber, 0},
        {"102", "Bin", Kind::NoNumber, 0},
        {"1G", "Hex", Kind::NoNumber, 0},
        {"1 2", "Dec", Kind::NoNumber, 0},
        {"0x12", "Hex", Kind::NoNumber, 0},
        {"+5", "Dec", Kind::NoNumber, 0},
        {"-", "Dec", Kind::NoNumber, 0},
        {"\xd9\xa3", "Dec", Kind::NoNumber, 0},  // an Arabic-Indic three is no digit here
        {"", "Dec", Kind::Empty, 0},
        {" \t", "Hex", Kind::Empty, 0},
        {"-5", "Dec", Kind::Negative, 0},
        {"-FF", "Hex", Kind::Negative, 0},
        {"18446744073709551616", "Dec", Kind::TooLarge, 0},
        {"-99999999999999999999", "Dec", Kind::Negative, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " " + r.caption);
        // The text is decoded as UTF-8 because the Arabic-Indic digit in the table is a two-byte
        // sequence.
        const TypedNumber n = ReadTypedNumber(QString::fromUtf8(r.text), BaseOfCaption(QString::fromLatin1(r.caption)));
        EXPECT_EQ(n.kind, r.kind);
        // The value counts for Kind::Number alone; for the other kinds it is not checked.
        if (r.kind == Kind::Number) {
            EXPECT_EQ(n.value, r.value);
        }
    }
    // The order of the base rows is fixed: a stored or selected row number stands for the base at
    // that place.
    EXPECT_EQ((QStringList{CaptionOfBaseRow(0), CaptionOfBaseRow(1), CaptionOfBaseRow(2), CaptionOfBaseRow(3)}),
              (QStringList{"Bin", "Oct", "Dec", "Hex"}));
}

TEST(TestCommands, ARefusedNumberSaysWhyInTheFieldsBase) {
    // The limits are plain values, but the message writes them in the field's own base: 65535
    // appears as FFFF in base 16, and 3 as 11 in base 2. The quoted text is trimmed, so " FG " is
    // named as FG.
    const struct {
        const char* text;
        int base;
        quint64 min, max;
        const char* said;  // empty: taken
    } rows[] = {
        {"7", 10, 0, 65535, ""},
        {"0", 10, 1, 10, "The field \"0\" is out of range: type a number from 1 to 10."},
        {"abc", 10, 0, 65535, "The field \"abc\" is not a decimal number: type only the digits 0 to 9."},
        {"19", 8, 0, 65535, "The field \"19\" is not an octal number: type only the digits 0 to 7."},
        {"12", 2, 0, 65535, "The field \"12\" is not a binary number: type only the digits 0 and 1."},
        {" FG ", 16, 0, 65535,
         "The field \"FG\" is not a hexadecimal number: type only the digits 0 to 9 and A to F."},
        {"", 16, 0, 65535, "The field is empty."},
        {"10000", 16, 0, 65535, "The field \"10000\" is out of range: type a number from 0 to FFFF."},
        {"-1", 2, 0, 3, "The field \"-1\" is out of range: type a number from 0 to 11."},
        {"99999999999999999999999", 10, 0, 65535,
         "The field \"99999999999999999999999\" is out of range: type a number from 0 to 65535."},
    };
    for (const auto& r : rows) {
        const QString text = QString::fromLatin1(r.text);
        // Negative and too large numbers are both reported as out of range, since their digits are
        // valid. The message about digits is kept for text that is no number in that base.
        EXPECT_EQ(NumberRefusal(ReadTypedNumber(text, r.base), "The field", text, r.base, r.min, r.max).toStdString(),
                  r.said);
    }
}

TEST(TestCommands, MoveGroupsAndLines) {
    struct Row {
        const char* name;
        int first, count;
    };
    // For the lettered groups the first servo is the letter's place, counted from 0, times the
    // group size: G8D gives 3 * 8 = 24 and G6B gives 1 * 6 = 6. G12, G16 and G24 start at servo 0.
    for (const Row r : {Row{"MOVE G8A", 0, 8}, Row{"MOVE G8D", 24, 8}, Row{"MOVE G6B", 6, 6}, Row{"MOVE G6E", 24, 6},
                        Row{"MOVE G12", 0, 12}, Row{"MOVE G16", 0, 16}, Row{"MOVE G24", 0, 24}}) {
        const auto g = LookupMoveGroup(QString::fromLatin1(r.name));
        // This has to stop the test, because the next lines dereference the result.
        ASSERT_TRUE(g) << r.name;
        EXPECT_EQ(g->first, r.first) << r.name;
        EXPECT_EQ(g->count, r.count) << r.name;
    }
    EXPECT_FALSE(LookupMoveGroup("MOVE G7X"));
    EXPECT_FALSE(LookupMoveGroup("move g6b")) << "matched as written";
    // The line is cut at its first comma and the rest is kept as typed, blanks included. Tidying
    // the positions is left to ReadMovePositions.
    const MoveLine withComma = SplitMoveLine("MOVE G6B,190,  10, 75");
    EXPECT_EQ(withComma.group, "MOVE G6B");
    EXPECT_EQ(withComma.positions, "190,  10, 75");
    const MoveLine bare = SplitMoveLine("MOVE G6B");
    EXPECT_EQ(bare.group, "MOVE G6B");
    EXPECT_EQ(bare.positions, "");
}

// "MOVE G6B,300" moved servo 6 to 44 (the low byte), "-5" to 251, "1.5"
// and "12ab" to their leading digits: a position that is no number of 0 to
// 255 is refused, naming it.
TEST(TestCommands, MovePositionsAreDecimalBytesOrRefused) {
    // Positions left off the end are filled with 0 and those past the count are dropped, so a
    // seventh value for six servos disappears. A blank remainder counts as no positions at all,
    // but a gap between two commas is refused. Positions are numbered from 1 in the messages.
    const struct {
        const char* line;
        const char* text;  // empty: refused
        const char* said;
    } rows[] = {
        {"MOVE G6B,190,  10, 75, 100, 100, 100", "190,10,75,100,100,100", ""},
        {"MOVE G6B,0,255", "0,255,0,0,0,0", ""},
        {"MOVE G6B", "0,0,0,0,0,0", ""},
        {"MOVE G6B, ", "0,0,0,0,0,0", ""},
        {"MOVE G6B,1,2,3,4,5,6,7", "1,2,3,4,5,6", ""},
        {"MOVE G6B,300", "", "Position 1 \"300\" is out of range: type a number from 0 to 255."},
        {"MOVE G6B,100,-5", "", "Position 2 \"-5\" is out of range: type a number from 0 to 255."},
        {"MOVE G6B,100,1.5", "", "Position 2 \"1.5\" is not a decimal number: type only the digits 0 to 9."},
        {"MOVE G6B,12ab", "", "Position 1 \"12ab\" is not a decimal number: type only the digits 0 to 9."},
        {"MOVE G6B,100,,100", "", "Position 2 is empty."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        // The 6 is the servo count that LookupMoveGroup gives for MOVE G6B; it is passed by hand,
        // so this test does not depend on the lookup.
        const MovePositions p = ReadMovePositions(SplitMoveLine(QString::fromLatin1(r.line)), 6);
        // Text and refusal are both compared, so one bad position must also discard the good ones
        // before it: 100,-5 leaves no text.
        EXPECT_EQ(p.text.toStdString(), r.text);
        EXPECT_EQ(p.refusal.toStdString(), r.said);
    }
}

TEST(TestCommands, DumpGroupsBytesInLinesEndedByCR) {
    EXPECT_EQ(ResultDump(QByteArray()), "");
    // A group holds four bytes, or eight characters, and a short last group is filled up with
    // blanks: 0A is followed by six. Groups that would be wholly empty are not filled in.
    EXPECT_EQ(ResultDump(QByteArray::fromHex("0a")), "0A      \r");
    EXPECT_EQ(ResultDump(QByteArray::fromHex("0102030405060708090a")), "01020304 05060708 090A    \r");
    QByteArray twenty;
    // Twenty bytes run over the line length of sixteen, so the last four, F0 to F3, start a second
    // line. Their group is full and gets no blanks.
    for (int i = 0; i < 20; ++i) twenty += char(0xF0 + (i % 16));
    EXPECT_EQ(ResultDump(twenty), "F0F1F2F3 F4F5F6F7 F8F9FAFB FCFDFEFF\rF0F1F2F3\r");
    // With one byte to a line, the opening and closing texts surround each byte, and neither "-"
    // nor "." appears.
    EXPECT_EQ(HexDump(QByteArray::fromHex("abcd"), 2, 1, "[", "]\n", "-", "."), "[AB]\n[CD]\n");
}

// A number past 2^31 - 1 came out as 7FFFFFFF or 2147483647 without a
// word: every number is shown as it is, up to 64 bits, or refused.
TEST(TestCommands, ConverterShowsEveryNumberRightlyOrRefusesIt) {
    struct Row {
        bool fromDecimal;
        const char* in;
        const char* out;  // null: out of range; empty: no number
    };
    // Hex output is padded to whole bytes, so 4095 becomes 0FFF and 2^32 becomes 0100000000. In
    // the other direction sixteen F digits are the largest input; a 1 followed by sixteen zeros is
    // 2^64 and is refused.
    const Row rows[] = {
        {true, "255", "FF"},
        {true, "10", "0A"},
        {true, "0", "00"},
        {true, "", ""},
        {true, "12ab", ""},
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
        {false, "1G", ""},
        {false, "", ""},
        {false, "0x1F", ""},
        {false, "80000000", "2147483648"},
        {false, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {false, "10000000000000000", nullptr},
        {false, "-1", nullptr},
    };
    for (const Row& r : rows) {
        const QString in = QString::fromLatin1(r.in);
        const Conversion c = r.fromDecimal ? DecimalToHex(in) : HexToDecimal(in);
        // The pointer is tested before its first character, since out is null in the rows that
        // expect a range refusal.
        if (r.out && *r.out) {
            EXPECT_EQ(c.text, QString::fromLatin1(r.out)) << r.in;
            EXPECT_TRUE(c.refusal.isEmpty()) << r.in;
        } else if (r.out) {
            EXPECT_TRUE(c.text.isEmpty()) << r.in;
            EXPECT_TRUE(c.refusal.startsWith(QStringLiteral("The number to convert "))) << c.refusal.toStdString();
        } else {
            // Negative input ends up here as well: -5 is refused for its range and not as
            // something that is no number. The refusal quotes the trimmed input.
            EXPECT_TRUE(c.text.isEmpty()) << r.in;
            EXPECT_TRUE(c.refusal.startsWith(QLatin1Char('"') + in.trimmed() + QStringLiteral("\" is out of the converter's range")))
                << c.refusal.toStdString();
        }
    }
}

TEST(TestCommands, TheFirstWordThatIsNoHexadecimalIsNamed) {
    // Words end at blanks, tabs and line breaks but not at commas, so F2,0E is named as one word.
    // The 0x prefix is not accepted either. An empty answer means that every word is hexadecimal,
    // or that there are none.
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
    // A connect type without a label of its own shows the bare port name.
    EXPECT_EQ(PortLine(a, 7), "A");
    EXPECT_EQ(PortLine(std::nullopt, 2), "");
}

}  // namespace
