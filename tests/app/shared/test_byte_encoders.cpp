// Byte encoders, hexadecimal text and the program-info block.
#include <gtest/gtest.h>

#include "app/core/dazaRorirUtil.h"
#include "platform/Clock.h"

using namespace dazaRorirUtil;

namespace {
// Checks pure helper functions by value: integers packed low byte first, a compact form that opens
// with a tag byte, splicing and filling of byte strings, hexadecimal text in both directions,
// small text tests, and the 16-byte program-info block. The encoder results sit in one table
// beside the bytes wanted, built by bytes(), and are compared as spaced hex so that a failure
// prints something readable. The block carries the date and time, so its tests run in a fixture
// that holds platform::Clock at one moment.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v) b.append(static_cast<char>(x));
    return b;
}

// The encoder has already run when a row is built, so the comparison loop sees bytes alone; what
// is the text that tells which row failed.
struct EncodeCase {
    const char* what;
    QByteArray got;
    QByteArray want;
};
}  // namespace

// IntTo2Chr keeps the low 16 bits, so 65536 gives 00 00. rbVChr holds 0 and 1 in the tag itself
// (10, 11), takes one byte after 12 up to 255, and two after 13 from 256, which becomes 13 00 01.
// ReplaceAtB counts positions from 1 and lets the result grow: at position 5 of five bytes the
// last is replaced and one more added.
TEST(ByteEncoders, IntegerAndCompactEncodings) {
    // In the HexStrToAscStr rows blanks and line ends go before the digits are paired, so "0\n1"
    // is the single byte 01. A last digit without a partner is a byte of its own (ABC gives AB
    // 0C), and a pair counts up to its first wrong digit: 1G, G1, ff give 01, 00, FF.
    const EncodeCase cases[] = {
        {"IntTo2Chr 0x1234", IntTo2Chr(0x1234), bytes({0x34, 0x12})},
        {"IntTo2Chr 65536", IntTo2Chr(65536), bytes({0, 0})},
        {"IntTo2Chr -1", IntTo2Chr(-1), bytes({0xFF, 0xFF})},
        {"IntTo3Chr 65536", IntTo3Chr(65536), bytes({0, 0, 1})},
        {"IntTo4Chr -2", IntTo4Chr(-2), bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"rbVChr 0", rbVChr(0), bytes({0x10})},
        {"rbVChr 1", rbVChr(1), bytes({0x11})},
        {"rbVChr 2", rbVChr(2), bytes({0x12, 0x02})},
        {"rbVChr 255", rbVChr(255), bytes({0x12, 0xFF})},
        {"rbVChr 256", rbVChr(256), bytes({0x13, 0x00, 0x01})},
        {"rbVChr 65535", rbVChr(65535), bytes({0x13, 0xFF, 0xFF})},
        {"rbVChr 65536", rbVChr(65536), bytes({0x13, 0x00, 0x00})},
        {"ReplaceAtB pos 2", ReplaceAtB(bytes({1, 2, 3, 4, 5}), 2, bytes({0xAA, 0xBB})), bytes({1, 0xAA, 0xBB, 4, 5})},
        {"ReplaceAtB pos 5", ReplaceAtB(bytes({1, 2, 3, 4, 5}), 5, bytes({0xAA, 0xBB})),
         bytes({1, 2, 3, 4, 0xAA, 0xBB})},
        {"ReplaceAtB pos 9", ReplaceAtB(bytes({1, 2, 3, 4, 5}), 9, bytes({0xAA, 0xBB})),
         bytes({1, 2, 3, 4, 5, 0xAA, 0xBB})},
        {"NewString 3 zero", NewString(3), bytes({0, 0, 0})},
        {"NewString 2 AB", NewString(2, "AB"), QByteArray("ABAB")},
        {"NewString 0", NewString(0), QByteArray()},
        {"HexStrToAscStr spaced", HexStrToAscStr(QStringLiteral("4A 3c\r\n01")), bytes({0x4A, 0x3C, 0x01})},
        {"HexStrToAscStr odd", HexStrToAscStr(QStringLiteral("ABC")), bytes({0xAB, 0x0C})},
        {"HexStrToAscStr LF only", HexStrToAscStr(QStringLiteral("0\n1")), bytes({0x01})},
        {"HexStrToAscStr tabs are blanks", HexStrToAscStr(QStringLiteral("F2\t0E\t\t00 \t00")), bytes({0xF2, 0x0E, 0x00, 0x00})},
        {"HexStrToAscStr digits as far as they go", HexStrToAscStr(QStringLiteral("1GG1ff")), bytes({0x01, 0x00, 0xFF})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.toHex(' '), c.want.toHex(' ')) << c.what;
    // rbVChr drops the bits above 16, as its 65536 row shows, so the range 0 to 65535 is a
    // separate question for FitsVChr.
    EXPECT_FALSE(FitsVChr(-1));
    EXPECT_FALSE(FitsVChr(65536));
    EXPECT_TRUE(FitsVChr(65535));
}

TEST(ByteEncoders, TextTests) {
    EXPECT_EQ(BetweenChr("AD(3)", "(", ")"), "3");
    EXPECT_EQ(BetweenChr("IN( 5 )", "(", ")"), "5");
    // A second opening mark ends the result just as a closing one does, hence "A" and not "A(1)".
    EXPECT_EQ(BetweenChr("PEEK(A(1))", "(", ")"), "A");
    EXPECT_EQ(BetweenChr("RND", "(", ")"), "");
    EXPECT_EQ(BetweenChr("IN(5", "(", ")"), "5");
    EXPECT_TRUE(CheckRoboFunc("peek(3)", "PEEK("));
    EXPECT_FALSE(CheckRoboFunc("PE", "PEEK("));
    EXPECT_TRUE(CheckRoboFunc("anything", ""));
    // A lone quote mark is both the first and the last character, so it counts as quoted.
    EXPECT_TRUE(IsQuoted(QStringLiteral("\"")));
    EXPECT_TRUE(IsQuoted(QStringLiteral("\"A\"")));
    EXPECT_FALSE(IsQuoted(QStringLiteral("\"A")));
    EXPECT_FALSE(IsQuoted(QString()));
}

TEST(ByteEncoders, HexStrOfEveryByteValue) {
    QByteArray all;
    QString want;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
        want += QString::asprintf("%02X", i);
    }
    EXPECT_EQ(HexStr(all), want);
    EXPECT_EQ(HexStrToAscStr(want), all);
    EXPECT_EQ(HexStr(QByteArray()), "");
    EXPECT_EQ(HexStr(bytes({0x00, 0x0F, 0xA5, 0xFF})), "000FA5FF");
    EXPECT_EQ(FormatHex(5), "05");
    EXPECT_EQ(FormatHex(255), "FF");
}

class ProgramInfo : public testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7))); }
    // The fixed time belongs to the whole process; without this reset later tests would run at it
    // too.
    void TearDown() override { platform::Clock::setFixed(std::nullopt); }
};

TEST_F(ProgramInfo, BlockLayout) {
    // The name is filled up to 8 bytes with 0x14, then come year less 2000 (2012 is 0c), month,
    // day, hour, minute, second. The last two bytes are the length with the block included, low
    // byte first: 100 + 16 = 116 = 0x74.
    EXPECT_EQ(Header_PROGRAMINFO(QByteArray(100, 'x'), "a.bas").toHex(' '),
              QByteArray("61 2e 62 61 73 14 14 14 0c 03 04 05 06 07 74 00"));
    EXPECT_EQ(Header_PROGRAMINFO({}, "").left(8), QByteArray(8, '\x14'));
    EXPECT_EQ(Header_PROGRAMINFO({}, "mywalking.bas").left(8), QByteArray("mywalkin"));
    EXPECT_EQ(Header_PROGRAMINFO({}, "").size(), 16);
}

TEST_F(ProgramInfo, LengthThatDoesNotFitIsRefusedNotWrapped) {
    // 65519 + 16 = 65535 is the largest length two bytes hold; one byte more and the result is
    // empty.
    EXPECT_EQ(Header_PROGRAMINFO(QByteArray(65519, 'x'), "a").mid(14).toHex(), QByteArray("ffff"));
    EXPECT_TRUE(Header_PROGRAMINFO(QByteArray(65520, 'x'), "a").isEmpty());
}

TEST_F(ProgramInfo, NameNeverCutsAMultiByteCharacter) {
    // "歩行.bas": 歩 and 行 take three bytes each in UTF-8; a third character
    // would need bytes 7 to 9, so only whole characters are kept.
    const QByteArray name = ProgramInfoName(QStringLiteral("歩行歩.bas"));
    EXPECT_EQ(name.size(), 8);
    EXPECT_EQ(name.left(6), QStringLiteral("歩行").toUtf8());
    EXPECT_EQ(name.mid(6), QByteArray(2, '\x14'));
    // Two single bytes and two characters of three bytes make exactly 8, so nothing is cut and no
    // fill is added.
    EXPECT_EQ(ProgramInfoName(QStringLiteral("ab歩行")), QStringLiteral("ab歩行").toUtf8());
}
