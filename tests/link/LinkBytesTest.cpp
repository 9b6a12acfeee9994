// Byte builders and the information formatter.
#include "link/ControllerInfoFormat.h"
#include "link/LinkBytes.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace dazaRorirUtil;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a blank inside a literal does
// no harm.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

TEST(LinkBytes, LowAndHighBytes) {
    struct Row { int value; quint8 low, high; };
    // Only the low 16 bits count: 300 is 0x012C and splits into 2C and 01, 65536 leaves two zero
    // bytes, and -1 gives FF twice.
    const Row rows[] = {{300, 0x2C, 0x01}, {65535, 0xFF, 0xFF}, {-1, 0xFF, 0xFF}, {0, 0, 0},
                        {0x1234, 0x34, 0x12}, {65536, 0x00, 0x00}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(IntToChrLow(r.value), QByteArray(1, char(r.low)));
        EXPECT_EQ(IntToChrHigh(r.value), QByteArray(1, char(r.high)));
    }
}

TEST(LinkBytes, SendData129) {
    struct Row { int size; int expectedSize; };
    // The sizes lie on both sides of 128. Up to there the block is always 129 bytes, zeros
    // included; beyond it the block is the data plus one byte.
    for (const Row r : {Row{3, 129}, Row{128, 129}, Row{129, 130}, Row{200, 201}, Row{0, 129}}) {
        SCOPED_TRACE(r.size);
        QByteArray data;
        // Neighbouring bytes differ by 37, so a shifted or swapped byte shows up in the
        // comparison.
        for (int i = 0; i < r.size; ++i) data += char((i * 37 + 11) & 0xFF);
        const QByteArray block = MakeSendData129(data);
        ASSERT_EQ(block.size(), r.expectedSize);
        unsigned sum = 0;
        // The sum covers the first 128 bytes only, even when the data is longer and is sent whole.
        for (int i = 0; i < 128; ++i) sum += i < r.size ? quint8(data[i]) : 0;
        EXPECT_EQ(quint8(block.back()), sum & 0xFF);
        EXPECT_EQ(block.left(qMin(r.size, 128)), data.left(128));
        if (r.size < 128) {
            EXPECT_EQ(block.mid(r.size, 128 - r.size), QByteArray(128 - r.size, '\0'));
        }
        if (r.size > 128) {
            EXPECT_EQ(block.chopped(1), data) << "longer data comes back whole";
        }
    }
    // 97 + 98 + 99 is 294, or 0x126, and its low byte 26 ends the block.
    EXPECT_EQ(MakeSendData129("abc"), QByteArray("abc") + QByteArray(125, '\0') + H("26"));
}

TEST(LinkBytes, DeleteBlockAtFixedClock) {
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QByteArray block = MakeDeleteData(QStringLiteral("NoData!!"));
    // The fixed time is shared by the whole process, so the real clock returns as soon as the
    // block is built.
    platform::Clock::setFixed(std::nullopt);
    // After the name come year less 2000, month, day, hour, minute and second as plain binary
    // bytes; 2026 gives 1a.
    const QByteArray head = QByteArray("NoData!!") + H("1a0304050607" "1600" "c41000c41300");
    QByteArray expected = head + QByteArray(128 - head.size(), '\0');
    unsigned sum = 0;
    for (char c : expected) sum += quint8(c);
    expected += char(sum & 0xFF);
    EXPECT_EQ(block.size(), 129);
    EXPECT_EQ(block.toHex(), expected.toHex());
}

TEST(LinkBytes, DeleteBlockPadsAndCutsTheName) {
    // The name always fills eight bytes: a short one is padded with 0x14, a long one is cut.
    EXPECT_EQ(MakeDeleteData(QStringLiteral("abc")).left(8), QByteArray("abc") + QByteArray(5, '\x14'));
    EXPECT_EQ(MakeDeleteData(QStringLiteral("abcdefghij")).left(8), QByteArray("abcdefgh"));
}

TEST(ControllerInfoFormatting, FieldTexts) {
    // Eight bytes of name are followed by six of date and time and two of size, low byte first. 07
    // 06 17 reads as 2007/06/23, 0c 3a 22 as 12:58:34, and 00 01 as 256.
    const QByteArray prog = QByteArray("Walk") + QByteArray(4, '\x14') + H("07061 70c3a22" "0001");
    const auto f = FormatControllerInformation(H("01020540be05"), H("3fed"), prog);
    const QStringList expected = {"1", "2.5", "64K Byte", "190 Byte", "5", "3FED",
                                  QStringLiteral("Walk") + QString(4, QChar(0x14)), "2007/06/23", "12:58:34",
                                  "256 Byte"};
    for (int i = 0; i < ControllerInfoFields::kCount; ++i) EXPECT_EQ(f[i], expected[i]) << "field " << i;
}

TEST(ControllerInfoFormatting, EdgeBytes) {
    const auto ff = FormatControllerInformation(H("ffffffffffff"), H("000a"), QByteArray(16, '\xff'));
    EXPECT_EQ(ff[ControllerInfoFields::kChecksum], "000A");
    // The year is written as "20" and the byte, with at least two digits, so 255 becomes 20255.
    EXPECT_EQ(ff.asRead[ControllerInfoFields::kDate], "20255/255/255");
    EXPECT_EQ(ff.asRead[ControllerInfoFields::kTime], "255:255:255");
    EXPECT_EQ(ff[ControllerInfoFields::kSize], "65535 Byte");
    EXPECT_EQ(ff[ControllerInfoFields::kFile], QString(8, QChar(0xFF)));
    const auto zero = FormatControllerInformation(QByteArray(6, '\0'), QByteArray(2, '\0'), QByteArray(16, '\0'));
    // Month 0 is no date, so the text is found in asRead; 00:00:00 is a valid time and stays in
    // the field itself.
    EXPECT_EQ(zero.asRead[ControllerInfoFields::kDate], "2000/00/00");
    EXPECT_EQ(zero[ControllerInfoFields::kTime], "00:00:00");
    EXPECT_EQ(FormatControllerInformation({}, {}, H("00000000000000000000000000001000"))[ControllerInfoFields::kSize],
              "16 Byte");
}

// A controller answering with junk showed Date "20111/127/190" and Time
// "128:162:70" as if they were a date and a time.
TEST(ControllerInfoFormatting, DateOrTimeOutOfRangeSaysSo) {
    const struct {
        const char* bytes;  // bytes 9 to 14: year less 2000, month, day, hour, minute, second
        const char* date;   // as read; shown unless out of range
        bool dateValid;
        const char* time;
        bool timeValid;
    } rows[] = {
        {"0706170c3a22", "2007/06/23", true, "12:58:34", true},
        {"6f7fbe80a246", "20111/127/190", false, "128:162:70", false},
        {"000000000000", "2000/00/00", false, "00:00:00", true},
        {"18021d173b3b", "2024/02/29", true, "23:59:59", true},
        {"17021d183c00", "2023/02/29", false, "24:60:00", false},
        {"630c1f000000", "2099/12/31", true, "00:00:00", true},
        {"640101000000", "20100/01/01", false, "00:00:00", true},
        {"ffffffffffff", "20255/255/255", false, "255:255:255", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes);
        // The eight filler bytes take the place of the name and put the tested six at bytes 9 to
        // 14.
        const auto f = FormatControllerInformation({}, {}, QByteArray(8, 'a') + H(r.bytes) + H("1000"));
        EXPECT_EQ(f[ControllerInfoFields::kDate], r.dateValid ? QString(r.date) : QString("Out of range"));
        // asRead is filled only for a value out of range; for a valid one it stays empty.
        EXPECT_EQ(f.asRead[ControllerInfoFields::kDate], r.dateValid ? QString() : QString(r.date));
        EXPECT_EQ(f[ControllerInfoFields::kTime], r.timeValid ? QString(r.time) : QString("Out of range"));
        EXPECT_EQ(f.asRead[ControllerInfoFields::kTime], r.timeValid ? QString() : QString(r.time));
    }
}

TEST(ControllerInfoFormatting, ShortInputsDoNotFail) {
    // A field whose bytes are missing becomes empty text, and a short name shows the characters
    // that did arrive.
    const auto f = FormatControllerInformation(H("01"), QByteArray(), QByteArray("Ab"));
    EXPECT_EQ(f[ControllerInfoFields::kControllerId], "1");
    EXPECT_EQ(f[ControllerInfoFields::kFirmware], "");
    EXPECT_EQ(f[ControllerInfoFields::kChecksum], "");
    EXPECT_EQ(f[ControllerInfoFields::kFile], "Ab");
    EXPECT_EQ(f[ControllerInfoFields::kDate], "");
    EXPECT_EQ(f[ControllerInfoFields::kSize], "");
}

}  // namespace
