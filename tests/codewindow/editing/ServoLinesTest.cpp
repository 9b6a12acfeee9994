/*
 * Checks the byte formats behind the servo commands with neither a controller nor an editor. A
 * motor name goes into ServoReadRequest to give the bytes to write, and the same name goes with
 * the answer into MoveTextFromReply to give MOVE text. In the other direction a source line and
 * the servo limits go into MoveCommandFromLine, which yields bytes to send, nothing to send, or an
 * error message.
 */
#include "codewindow/editing/ServoLines.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

ServoLimits wide() { return {[](int, int) { return 0; }, [](int, int) { return 255; }}; }

TEST(ServoRead, Requests) {
    EXPECT_EQ(ServoReadRequest(QStringLiteral("MOTOR G6A")), hex("D7000000000000"));
    EXPECT_EQ(ServoReadRequest(QStringLiteral("MOTOR G6D")), hex("DA000000000000"));
    EXPECT_EQ(ServoReadRequest(QStringLiteral("MOTOR G6")),
              hex("D7000000000000D8000000000000D9000000000000DA000000000000"));
    EXPECT_EQ(ServoReadRequest(QStringLiteral("MOTOR G24")), ServoReadRequest(QStringLiteral("MOTOR G6")));
    EXPECT_TRUE(ServoReadRequest(QStringLiteral("MOTOR G7")).isEmpty());
}

// Four groups of one lead byte and six positions. The position is b * 10 + k, so 23 in the text is
// the fourth servo of the third group, and an 85 (0x55) would show a lead byte taken for a
// position.
QByteArray reply4() {
    QByteArray r;
    for (int b = 0; b < 4; ++b) {
        r.append(char(0x55));
        for (int k = 0; k < 6; ++k) r.append(char(b * 10 + k));
    }
    return r;
}

TEST(ServoRead, ReplyToMoveText) {
    EXPECT_EQ(MoveTextFromReply(QStringLiteral("MOTOR G24"), reply4()).text,
              QStringLiteral("MOVE G24,0,1,2,3,4,5,10,11,12,13,14,15,20,21,22,23,24,25,30,31,32,33,34,35\r"));
    // The same reply gives one line of 24 values for G24 but a line per group for G6.
    EXPECT_EQ(MoveTextFromReply(QStringLiteral("MOTOR G6"), reply4()).text,
              QStringLiteral("MOVE G6A,0,1,2,3,4,5\rMOVE G6B,10,11,12,13,14,15\rMOVE G6C,20,21,22,23,24,25\r"
                             "MOVE G6D,30,31,32,33,34,35\r"));
    // Eight bytes where one group's answer has seven, so no text is made.
    EXPECT_EQ(MoveTextFromReply(QStringLiteral("MOTOR G6A"), hex("0064004C915D3764")).text, QString());
    // The lead byte FF is dropped and 64 4C 91 5D 37 00 reads 100, 76, 145, 93, 55, 0. A single
    // group gets two blanks after each comma, unlike the four-group form above.
    EXPECT_EQ(MoveTextFromReply(QStringLiteral("MOTOR G6A"), hex("FF644C915D3700")).text,
              QStringLiteral("MOVE G6A,  100,  76,  145,  93,  55,  0\r"));
    EXPECT_EQ(MoveTextFromReply(QStringLiteral("MOTOR G6C"), hex("FF644C915D3700")).text.left(9), QStringLiteral("MOVE G6C,"));
}

TEST(ServoRead, ReplyOfAnotherLengthIsRefused) {
    // G6 expects 28 bytes. Seven bytes that would do for one group are refused as a whole, with an
    // error and no partial text.
    const MoveText t = MoveTextFromReply(QStringLiteral("MOTOR G6"), hex("FF644C915D3700"));
    EXPECT_FALSE(t.ok);
    EXPECT_TRUE(t.text.isEmpty());
    EXPECT_FALSE(t.error.isEmpty());
}

TEST(ServoPower, AllOffAndOn) {
    const QByteArray off = ServoPowerCommand(false);
    ASSERT_EQ(off.size(), 48);
    EXPECT_EQ(off.left(6), hex("E800E801E802"));
    EXPECT_EQ(off.right(2), hex("E817"));
    EXPECT_EQ(ServoPowerCommand(true).left(4), hex("E700E701"));
}

// With send false, bytes must be empty. These rows also expect no error, which separates a line
// without a usable MOVE from a refused one.
struct MoveCase {
    const char* name;
    const char* line;
    bool send;
    const char* bytes;
};

// Missing and empty fields count as 0: "MOVE G6A,100" sends 64 to servo 0 and 00 to servos 1 to 5.
// One blank must stand between MOVE and the group, and the comma must follow the group directly,
// so "MOVE  G6A,1" and "MOVE G6A ,1" send nothing.
const MoveCase kMoves[] = {
    {"indented_with_comment", "\tMOVE G6B, 100, 76, 145, 93, 55, 100 'pose",
     true, "E706E60664E707E6074CE708E60891E709E6095DE70AE60A37E70BE60B64"},
    {"first_column_lower_case", "move g6a,1,2,3,4,5,6", true, "E700E60001E701E60102E702E60203E703E60304E704E60405E705E60506"},
    {"empty_fields_then_value", "MOVE G6A,,,,,,100", true, "E700E60000E701E60100E702E60200E703E60300E704E60400E705E60564"},
    {"single_value", "MOVE G6A,100", true, "E700E60064E701E60100E702E60200E703E60300E704E60400E705E60500"},
    {"no_values", "MOVE G6A", true, "E700E60000E701E60100E702E60200E703E60300E704E60400E705E60500"},
    {"blank_before_comma", "MOVE G6A ,1", false, ""},
    {"two_blanks", "MOVE  G6A,1", false, ""},
    {"no_move", "SPEED 5", false, ""},
    {"move_only_in_comment", "SPEED 5 'MOVE G6A,1,2,3,4,5,6", false, ""},
    {"move_only_in_remark", "REMARK MOVE G6A,1", false, ""},
    {"apostrophe_in_string_is_not_comment", "PRINT \"'\": MOVE G6A,1,2,3,4,5,6", true,
     "E700E60001E701E60102E702E60203E703E60304E704E60405E705E60506"},
};

class MoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTable, Bytes) {
    const MoveCase& c = GetParam();
    const MoveCommand m = MoveCommandFromLine(QString::fromUtf8(c.line), 0, wide());
    EXPECT_EQ(m.send, c.send);
    EXPECT_EQ(m.bytes.toHex().toUpper(), QByteArray(c.bytes));
    EXPECT_TRUE(m.error.isEmpty()) << m.error.toStdString();
}

// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, MoveTable, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveCommand, OutsideLimitsIsRefusedWithAMessage) {
    // The lower limit is 50 for servo 2 and 0 for the others, so the 40 in the third field is
    // refused although it would pass elsewhere.
    const ServoLimits limits{[](int, int s) { return s == 2 ? 50 : 0; }, [](int, int) { return 200; }};
    MoveCommand m = MoveCommandFromLine(QStringLiteral("MOVE G6A,100,100,40,100,100,100"), 0, limits);
    EXPECT_FALSE(m.send);
    EXPECT_TRUE(m.bytes.isEmpty());
    EXPECT_TRUE(m.error.contains(QStringLiteral("40")));
    // 300 lies above the upper limit of 255 and would not fit in the one byte a position gets; -1
    // below lies under the lower limit of 0.
    m = MoveCommandFromLine(QStringLiteral("MOVE G6A,100,100,100,100,100,300"), 0, wide());
    EXPECT_FALSE(m.send);
    m = MoveCommandFromLine(QStringLiteral("MOVE G6A,-1"), 0, wide());
    EXPECT_FALSE(m.send);
}

TEST(MoveCommand, ChannelsBeyondTheRobotAreRefused) {
    // G6A to G6D cover servos 0 to 23, so G6E would start at 24. The limits are wide here, so the
    // refusal comes from the group and not from a position.
    const MoveCommand m = MoveCommandFromLine(QStringLiteral("MOVE G6E,100,100,100,100,100,100"), 0, wide());
    EXPECT_FALSE(m.send);
    EXPECT_FALSE(m.error.isEmpty());
}

}  // namespace
