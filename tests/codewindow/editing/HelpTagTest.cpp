/*
 * Checks how a pointer position in a program line becomes the text of a help tag. ResolveHelpTag
 * turns the line and an offset into a target with a kind, a number and a line text; HelpTagName
 * names that target, and ComposeHelpTag builds the tag from name, number, line text, options and
 * servo limits. The stages are tested one at a time and then chained in the last test. Motor names
 * and default limits come from global tables, whose entries the tests set before reading and do
 * not restore.
 */
#include "codewindow/editing/HelpTag.h"

#include "app/core/MotorNames.h"
#include "model3d/robo3D.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

// The offset of the n-th occurrence of `mark` in the line (the pointer there).
int at(const QString& line, const QString& mark, int n = 1) {
    // Starting at -1 makes the first search begin at offset 0, and p + 1 moves on from the
    // previous hit. A mark that is not in the line gives -1, which the table test catches before
    // it uses the offset.
    int p = -1;
    for (int i = 0; i < n; ++i) p = int(line.indexOf(mark, p + 1));
    return p;
}

struct TagCase {
    const char* name;
    const char* line;
    const char* mark;  // the pointer is on the first character of this text
    // Which occurrence is meant: in the g24_25th_hidden row the first "24" belongs to the word
    // G24, so the value needs 2.
    int nth;
    HelpTagTarget::Kind kind;
    // Motor or jump index, counted from 0. Hidden rows hold -1, which is not compared.
    int number;
};

// Behind a group word the motor number is the offset of the group plus the commas before the
// pointer, less one. G6D starts at 18, so its first value is motor 18; G8B starts at 8, so its
// second is 9. In the MOVEPOS row L1 takes a place too, and 6 + 2 gives 8. A number past 23 is
// hidden, as with the first value of G6E.
const TagCase kCases[] = {
    {"g6a_first_value", "MOVE G6A,100,76,145", "100", 1, HelpTagTarget::Motor, 0},
    {"g6a_second_value", "MOVE G6A,100,76,145", "76", 1, HelpTagTarget::Motor, 1},
    {"g6a_on_head_hidden", "MOVE G6A,100,76,145", "G6A", 1, HelpTagTarget::Hidden, -1},
    {"g6a_comma_after_head_hidden", "MOVE G6A,100,76,145", ",", 1, HelpTagTarget::Hidden, -1},
    {"g6b_offset", "MOVE G6B,100", "100", 1, HelpTagTarget::Motor, 6},
    {"g6d_offset", "MOVE G6D,100", "100", 1, HelpTagTarget::Motor, 18},
    {"g8b_offset", "MOVE G8B,1,2", "2", 1, HelpTagTarget::Motor, 9},
    {"g6e_out_of_range_hidden", "MOVE G6E,100", "100", 1, HelpTagTarget::Hidden, -1},
    {"lower_case", "move g6b,1,2", "2", 1, HelpTagTarget::Motor, 7},
    {"g24_last", "MOVE G24,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", "23", 1, HelpTagTarget::Motor, 23},
    {"g24_25th_hidden", "MOVE G24,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", "24", 2, HelpTagTarget::Hidden, -1},
    {"move24_first_value", "MOVE24 100,76,145", "100", 1, HelpTagTarget::Motor, 0},
    {"move24_third_value", "MOVE24 100,76,145", "145", 1, HelpTagTarget::Motor, 2},
    {"move24_head_hidden", "MOVE24 100,76,145", "24", 1, HelpTagTarget::Hidden, -1},
    {"gyrodir_not_dir", "GYRODIR G6B,1,0", "0", 1, HelpTagTarget::Motor, 7},
    {"dir_group", "DIR G6C,1,0", "0", 1, HelpTagTarget::Motor, 13},
    {"movepos_through_pos", "MOVEPOS G6B,L1,1,2", "2", 1, HelpTagTarget::Motor, 8},
    {"on_goto_second_label", "ON A GOTO L1,L2,L3", "L2", 1, HelpTagTarget::JumpIndex, 1},
    {"on_goto_third_label", "ON A GOTO L1,L2,L3", "L3", 1, HelpTagTarget::JumpIndex, 2},
    {"on_goto_first_field_hidden", "ON A GOTO L1,L2,L3", "L1", 1, HelpTagTarget::Hidden, -1},
    {"on_without_goto_hidden", "ON A GOSUB L1,L2", "L2", 1, HelpTagTarget::Hidden, -1},
    {"no_keyword_hidden", "PRINT 1,2,3", "2", 1, HelpTagTarget::Hidden, -1},
    {"comment_commas_count", "MOVE G6A,100 'a,b", "b", 1, HelpTagTarget::Motor, 1},
};

class HelpTagTable : public ::testing::TestWithParam<TagCase> {};

TEST_P(HelpTagTable, TargetUnderPointer) {
    const TagCase& c = GetParam();
    const QString line = QString::fromUtf8(c.line);
    const int o = at(line, QString::fromUtf8(c.mark), c.nth);
    ASSERT_GE(o, 0);
    const HelpTagTarget t = ResolveHelpTag(line + u'\r', o);
    EXPECT_EQ(t.kind, c.kind);
    if (c.kind != HelpTagTarget::Hidden) {
        EXPECT_EQ(t.number, c.number);
    }
    // A jump target carries no line text, so there is no move in it to take limits or another
    // servo's value from.
    if (c.kind == HelpTagTarget::JumpIndex) {
        EXPECT_TRUE(t.lineText.isEmpty());
    }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, HelpTagTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpTag, Move24LineTextIsRewritten) {
    // Offset 8 is the second digit of 100. The rewritten text gains the "MOVE G" that the limits
    // depend on, and a comma after the group word as in a G24 line.
    const HelpTagTarget t = ResolveHelpTag(QStringLiteral("MOVE24 100,76"), 8);
    EXPECT_EQ(t.lineText, QStringLiteral("MOVE G24, 100,76"));
}

// The limits vary with the servo, so the tag shows which one was asked for: type 1 and servo 2
// give 10 + 1 + 2 = 13 and 190 - 2 = 188.
ServoLimits testLimits() {
    return {[](int type, int s) { return 10 + type + s; }, [](int type, int s) { return 190 - s; }};
}

TEST(HelpTag, ComposeTable) {
    // Index 18 holds 19, the value shown for the other side of motor 0. Index 19 holds -20, and a
    // negative value keeps the other side of motor 1 out of the tag.
    const QString g24 = QStringLiteral("MOVE G24,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,-20,21,22,23,24");
    const struct {
        const char* name;
        // The three switches are, in order, the name, the limits and the value of the servo on the
        // other side.
        HelpTagOptions opt;
        const char* nameText;
        int number;
        QString line;
        const char* first;
        const char* second;
    } rows[] = {
        {"name_only", {true, false, false}, "#0: R hip", 0, QStringLiteral("MOVE G6A,1"), "#0: R hip", ""},
        {"number_only", {false, false, false}, "#0: R hip", 0, QStringLiteral("MOVE G6A,1"), "#0", ""},
        {"limits", {false, true, false}, "#2: X", 2, QStringLiteral("MOVE G6A,1,2,3"), "#2 (13/188)", ""},
        {"no_limits_without_move", {true, true, false}, "#2: X", 2, QStringLiteral("DIR G6A,1,0,1"), "#2: X", ""},
        {"other_side", {true, false, true}, "#0: R", 0, g24, "#0: R", "#18=19"},
        {"other_side_negative_hidden", {true, false, true}, "#1: R", 1, g24, "#1: R", ""},
        {"other_side_missing_field_zero", {true, false, true}, "#0: R", 0, QStringLiteral("MOVE G24,1"), "#0: R", "#18=0"},
        {"other_side_needs_g24", {true, false, true}, "#0: R", 0, QStringLiteral("MOVE G6A,1"), "#0: R", ""},
        {"jump_index_alone", {false, true, true}, "#1", 1, QString(), "#1", ""},
    };
    for (const auto& r : rows) {
        const HelpTagText t = ComposeHelpTag(QString::fromUtf8(r.nameText), r.number, r.line, r.opt, 1, testLimits());
        EXPECT_EQ(t.first, QString::fromUtf8(r.first)) << r.name;
        EXPECT_EQ(t.second, QString::fromUtf8(r.second)) << r.name;
    }
}

TEST(HelpTag, NameFromMotorNameTable) {
    dazaRorirUtil::gMotorName[2][6] = QStringLiteral("#6: L shoulder");
    // The second argument picks the first index of the name table and the motor number the second.
    // A jump index does not use the table: 3 simply becomes "#3".
    EXPECT_EQ(HelpTagName({HelpTagTarget::Motor, 6, QStringLiteral("MOVE G6B,1")}, 2), QStringLiteral("#6: L shoulder"));
    EXPECT_EQ(HelpTagName({HelpTagTarget::JumpIndex, 3, QString()}, 2), QStringLiteral("#3"));
}

TEST(HelpTag, LimitsOfTheRobotType) {
    robo3D::gDefaultLimitMin[1][3] = 42;
    robo3D::gDefaultLimitMax[1][3] = 171;
    const ServoLimits l = RobotTypeLimits();
    EXPECT_EQ(l.min(1, 3), 42);
    EXPECT_EQ(l.max(1, 3), 171);
    EXPECT_EQ(l.max(7, 3), 255);  // no such robot type
}

// The whole road from the pointer to the tag's text: (line, pointer) -> tag.
TEST(HelpTag, LineAndColumnToTagText) {
    dazaRorirUtil::gMotorName[0][0] = QStringLiteral("#0: R hip");
    dazaRorirUtil::gMotorName[0][7] = QStringLiteral("#7: L arm");
    dazaRorirUtil::gMotorName[0][20] = QStringLiteral("#20: L knee");
    const ServoLimits limits{[](int, int s) { return 10 + s; }, [](int, int s) { return 190 - s; }};
    // In the G24 row the value 25 stands at index 20. The other side of motor 20 is motor 2, whose
    // value is 7, and text() puts that part on a second line.
    const struct {
        const char* line;
        const char* mark;
        HelpTagOptions opt;
        const char* tag;  // "" : hidden
    } rows[] = {
        {"MOVE G6A,100,76", "100", {true, false, false}, "#0: R hip"},
        {"MOVE G6A,100,76", "100", {false, true, false}, "#0 (10/190)"},
        {"MOVE G6A,100,76", "100", {true, true, false}, "#0: R hip (10/190)"},
        {"MOVE G6B,1,2", "2", {true, true, false}, "#7: L arm (17/183)"},
        {"move g6b,1,2", "2", {false, false, false}, "#7"},
        {"DIR G6B,1,0", "0", {true, true, false}, "#7: L arm"},
        {"GYRODIR G6B,1,0", "0", {false, true, false}, "#7"},
        {"MOVEPOS G6B,L1,1,2", "2", {true, true, false}, "#8: L arm2"},  // no "MOVE G": no limits
        {"MOVE24 100,76,145", "100", {true, true, false}, "#0: R hip (10/190)"},
        {"MOVE G24,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25", "25", {true, false, true},
         "#20: L knee\n#2=7"},
        {"ON A GOTO L1,L2,L3", "L3", {false, true, true}, "#2"},
        {"MOVE G6A,100,76", "G6A", {true, true, true}, ""},
    };
    // The rows hold just the expected text, so this name can be set after them, but it must be
    // there before the loop looks up motor 8.
    dazaRorirUtil::gMotorName[0][8] = QStringLiteral("#8: L arm2");
    for (const auto& r : rows) {
        const QString line = QString::fromUtf8(r.line);
        const HelpTagTarget t = ResolveHelpTag(line + u'\r', int(line.indexOf(QString::fromUtf8(r.mark))));
        // A hidden target stops here, before its number reaches the name lookup; the empty string
        // stands for no tag.
        const QString tag = t.kind == HelpTagTarget::Hidden
                                ? QString()
                                : ComposeHelpTag(HelpTagName(t, 0), t.number, t.lineText, r.opt, 0, limits).text();
        EXPECT_EQ(tag, QString::fromUtf8(r.tag)) << r.line;
    }
}

}  // namespace
