/*
 * Checks edits that keep lines of a program whole: toggling comments, shifting by a tab, inserting
 * statements and placing a dropped text, and beside them the stepping of a selected number. The
 * comment, shift and insert tables put a text and a selection into a StringBuffer, run the edit
 * and compare both the text and the selection it leaves. PlaceDrop works differently: it answers
 * with a place and a text, and the test does the insertion itself.
 */
#include "codewindow/editing/LineEdits.h"

#include <QList>

#include <gtest/gtest.h>

using namespace editing;

namespace {

// The replacement keeps the length, so offsets in the tables count a line end as one character.
QString crs(const char* s) { return QString::fromUtf8(s).replace(u'\n', u'\r'); }

struct CommentCase {
    const char* name;
    const char* before;
    int selStart, selLength;
    const char* after;
    // Number of lines altered, which is also the number of recolour calls expected.
    int changed;
    int newStart, newLength;
};

// The first selected line decides for all: if it is a statement, the lines without a mark get one,
// otherwise the marks are taken away. In the first mixed row two marks are added. The first falls
// before the selection, which moves from 0 to 1, and the second falls inside it, so 6 characters
// become 7. A tab before the apostrophe makes the line count as a statement.
const CommentCase kComment[] = {
    {"caret_in_statement", "A=1\nB=2", 1, 0, "'A=1\nB=2", 1, 2, 0},
    {"caret_in_comment_keeps_offset", "'A=1\nB=2", 0, 0, "A=1\nB=2", 1, 0, 0},
    {"mixed_three_lines_first_statement", "A\n'B\nC", 0, 6, "'A\n'B\n'C", 2, 1, 7},
    {"mixed_three_lines_first_comment", "'A\nB\nC", 0, 6, "A\nB\nC", 1, 0, 5},  // clamped to the text
    {"tab_then_mark_counts_as_statement", "\t'A", 0, 0, "'\t'A", 1, 1, 0},
    {"empty_lines_are_commented", "A\n\nB", 0, 4, "'A\n'\n'B", 3, 1, 6},
    {"selection_ending_at_line_start_leaves_that_line", "A\nB\nC", 0, 2, "'A\nB\nC", 1, 1, 2},
};

class CommentTable : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentTable, Toggle) {
    const CommentCase& c = GetParam();
    StringBuffer b(crs(c.before));
    QList<int> queued;
    // Set before the edit, so that the calls made during it are collected.
    b.onRecolour = [&](int l) { queued << l; };
    b.setSelection(c.selStart, c.selLength);
    EXPECT_EQ(CommentUncomment(b), c.changed);
    EXPECT_EQ(b.text(), crs(c.after));
    EXPECT_EQ(b.selStart(), c.newStart);
    EXPECT_EQ(b.selLength(), c.newLength);
    // A line left as it was, such as 'B in the first mixed row, is not queued.
    EXPECT_EQ(queued.size(), c.changed);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommentTable, ::testing::ValuesIn(kComment),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShiftCase {
    const char* name;
    // True puts a tab in front of the lines, false takes one away where there is one.
    bool indent;
    const char* before;
    int selStart, selLength;
    const char* after;
    int newStart, newLength;
};

// A selection from inside one line to inside another keeps its characters: "ABC\nDEF" with 2, 3
// holds C, the line end and D. After the indent C stands at 3 and the second tab lies inside,
// giving 3, 4. A selection of whole lines is widened to take in the first tab. One that ends just
// behind a line end takes the next line along, unlike the comment toggle, which leaves that line
// alone.
const ShiftCase kShift[] = {
    {"indent_caret_three_in", true, "ABCD", 3, 0, "\tABCD", 4, 0},
    {"indent_caret_one_in_selects_first_char", true, "ABCD", 1, 0, "\tABCD", 1, 1},
    {"indent_selection_from_line_start_takes_tab", true, "AB\nCD", 0, 4, "\tAB\n\tCD", 0, 6},
    {"outdent_only_middle_has_tab_keeps_whole_lines", false, "A\n\tB\nC", 0, 5, "A\nB\nC", 0, 5},
    {"selection_ending_with_line_end_takes_next_and_keeps_whole_lines", true, "A\nB\nC", 0, 2, "\tA\n\tB\nC", 0, 5},
    {"whole_lines_to_the_last_line_end", true, "AB\nCD\nEF", 0, 5, "\tAB\n\tCD\nEF", 0, 7},
    {"outdent_line_without_tab_unchanged", false, "AB", 1, 0, "AB", 1, 0},
    {"indent_mid_line_to_mid_line", true, "ABC\nDEF\nG", 2, 3, "\tABC\n\tDEF\nG", 3, 4},
    {"outdent_mid_line_to_mid_line", false, "\tABC\n\tDEF\nG", 3, 4, "ABC\nDEF\nG", 2, 3},
};

class ShiftTable : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTable, Shift) {
    const ShiftCase& c = GetParam();
    StringBuffer b(crs(c.before));
    b.setSelection(c.selStart, c.selLength);
    ShiftLines(b, c.indent);
    EXPECT_EQ(b.text(), crs(c.after));
    EXPECT_EQ(b.selStart(), c.newStart);
    EXPECT_EQ(b.selLength(), c.newLength);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShiftTable, ::testing::ValuesIn(kShift),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeLinesCase {
    const char* name;
    const char* text;
    int selStart, selLength;
    bool whole;
};

// Whole lines means a selection that is not empty, starts at a line's start and ends at a line's
// end, with or without the line end itself. "AB\nCD" from 0 counts with length 2, 3 or 5, but not
// with 1.
const WholeLinesCase kWholeLines[] = {
    {"caret_only", "AB\nCD", 1, 0, false},
    {"caret_at_line_start", "AB\nCD", 3, 0, false},
    {"part_of_a_line", "AB\nCD", 0, 1, false},
    {"from_inside_a_line", "AB\nCD", 1, 4, false},
    {"one_line_to_its_end", "AB\nCD", 0, 2, true},
    {"one_line_with_its_line_end", "AB\nCD", 0, 3, true},
    {"two_lines_to_the_text_end", "AB\nCD", 0, 5, true},
    {"last_line_alone", "AB\nCD", 3, 2, true},
    {"ends_inside_the_last_line", "AB\nCD\nEF", 0, 4, false},
};

class WholeLinesTable : public ::testing::TestWithParam<WholeLinesCase> {};

TEST_P(WholeLinesTable, Selection) {
    const WholeLinesCase& c = GetParam();
    StringBuffer b(crs(c.text));
    b.setSelection(c.selStart, c.selLength);
    EXPECT_EQ(SelectionIsWholeLines(b), c.whole);
}

INSTANTIATE_TEST_SUITE_P(Lines, WholeLinesTable, ::testing::ValuesIn(kWholeLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoIndent, LeadingTabsOnly) {
    EXPECT_EQ(LeadingTabs(u"\t\tMOVE"), QStringLiteral("\t\t"));
    EXPECT_EQ(LeadingTabs(u"  MOVE"), QString());
    // Reading stops at the first character that is no tab, so the tab behind the blank does not
    // count.
    EXPECT_EQ(LeadingTabs(u"\t \tX"), QStringLiteral("\t"));
}

// A long run of digits used to overflow the conversion to int (undefined
// behaviour); the value is now clamped before it is converted.
TEST(WheelStep, NumberTable) {
    // The fraction is dropped and the result is held between 0 and 2147483647: 12.7 and a step of
    // 1 give 13, and -4 and 1 give 0 instead of -3. 1e999 stays at the upper bound even with a
    // step down.
    const struct {
        const char* selected;
        int step;
        const char* result;  // "" : not a number, the editor scrolls
    } rows[] = {
        {"100", 1, "101"},  {"100", -3, "97"},  {"0", -1, "0"},           {"12.7", 1, "13"},
        {" 5 ", 1, "6"},    {"-4", 1, "0"},     {"abc", 1, ""},           {"", 1, ""},
        {"G6A", 1, ""},     {"99999999999999999999", 1, "2147483647"},    {"1e999", -1, "2147483647"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(WheelStepNumber(QString::fromUtf8(r.selected), r.step), QString::fromUtf8(r.result)) << r.selected;
}

}  // namespace

// The music editor's Apply wrote its statements into the middle of the
// caret's line ("WAITTEMPO 130"), after a selection instead of at it, and
// then split the caret's statement in two ("GOSUB" / ... / " WALK1").
TEST(InsertStatements, StandOnLinesOfTheirOwnAtTheCaret) {
    // The statements go below the line of the caret, or above it when the caret is at the start of
    // a line with text; an empty line is filled instead. They copy the tabs and blanks that the
    // line begins with. The caret ends behind the last inserted statement: for "WAIT" that is 4 +
    // 1 + 2 + 1 + 2 = 10. A selection counts by its start and its text stays.
    const struct {
        const char* what;
        const char* before;
        int selStart, selLength;
        const char* after;
        int caret;
    } rows[] = {
        {"caret at the end of a line", "WAIT\nEND", 4, 0, "WAIT\nS1\nS2\nEND", 10},
        {"caret inside a line", "WAIT 10", 4, 0, "WAIT 10\nS1\nS2", 13},
        {"caret inside a line, lines after it", "GOSUB WALK1\nEND", 5, 0, "GOSUB WALK1\nS1\nS2\nEND", 17},
        {"caret at a line's start", "WAIT", 0, 0, "S1\nS2\nWAIT", 5},
        {"an empty line", "A\n\nB", 2, 0, "A\nS1\nS2\nB", 7},
        {"an empty text", "", 0, 0, "S1\nS2", 5},
        {"a selection: at its start, kept", "ABC\nDEF", 4, 3, "ABC\nS1\nS2\nDEF", 9},
        {"a selection inside a line", "WAIT 10", 2, 3, "WAIT 10\nS1\nS2", 13},
        // Lines applied inside an indented block went to its left margin.
        {"an indented line", "IF A THEN\n\tWAIT\nENDIF", 14, 0, "IF A THEN\n\tWAIT\n\tS1\n\tS2\nENDIF", 23},
        {"an indented line's start", "\t \tWAIT", 0, 0, "\t \tS1\n\t \tS2\n\t \tWAIT", 11},
        {"blanks before a statement", "  WAIT 10", 4, 0, "  WAIT 10\n  S1\n  S2", 19},
    };
    for (const auto& r : rows) {
        StringBuffer b(crs(r.before));
        b.setSelection(r.selStart, r.selLength);
        // The two statements are parted by a carriage return and have none at the end; the edit
        // adds the line ends around them.
        InsertStatements(b, QStringLiteral("S1\rS2"));
        EXPECT_EQ(b.text(), crs(r.after)) << r.what;
        EXPECT_EQ(b.selStart(), r.caret) << r.what;
        EXPECT_EQ(b.selLength(), 0) << r.what;
    }
}

// A statement dropped at the start of a line was glued to the line's first
// word ("MOVE G6A,100END"), one dropped after a line's last word to that word
// ("WAITEND"), lines dropped inside a line split it, and lines dropped below
// an unended last line were glued to it.
TEST(PlaceDrop, ADroppedTextIsNeverGluedToAWordAndWholeLinesStayWhole) {
    // A dropped text with a line end in it goes in as whole lines, moved to the start of the line
    // it was dropped on. A text without one stays at its place and gets what keeps it apart: a
    // line end at the start or right after the end of a statement, a blank next to a word inside
    // one. Where a tab or a comma already parts the two, nothing is added, as in "WAIT\tEND" and
    // "G6A,50,100".
    const struct {
        const char* what;
        const char* before;
        int at;
        const char* dropped;
        const char* after;
        int selStart;
        // The offset alone cannot tell the two cases apart: "WAIT\n" dropped at 5 into "A\nEND"
        // lands above END without this flag and below it with the flag.
        bool below = false;  // dropped below the text
    } rows[] = {
        {"a statement at a line's start", "WAIT\nEND", 5, "MOVE G6A,100", "WAIT\nMOVE G6A,100\nEND", 5},
        {"a statement after a line's tabs", "\tWAIT", 1, "SPEED 5", "\tSPEED 5\n\tWAIT", 1},
        {"a statement before a line's tabs", "\tWAIT", 0, "SPEED 5", "SPEED 5\n\tWAIT", 0},
        {"a statement on an empty line", "A\n\nB", 2, "WAIT", "A\nWAIT\nB", 2},
        {"a statement on a line of blanks", "A\n\t\nB", 3, "WAIT", "A\n\tWAIT\nB", 3},
        {"a value inside a statement", "MOVE G6A,100", 9, "50,", "MOVE G6A,50,100", 9},
        {"lines inside a line", "MOVE G6A,100\nEND", 6, "WAIT\n", "WAIT\nMOVE G6A,100\nEND", 0},
        {"lines at a line's end", "MOVE G6A,100\nEND", 12, "WAIT\nDELAY 5\n", "WAIT\nDELAY 5\nMOVE G6A,100\nEND", 0},
        {"lines at the end of the last line", "A\nEND", 5, "WAIT\n", "A\nWAIT\nEND", 2},
        {"lines after the last line end", "END\n", 4, "WAIT\n", "END\nWAIT\n", 4},
        {"lines from another program", "A\nEND", 3, "WAIT\r\nDELAY 5\r\n", "A\nWAIT\nDELAY 5\nEND", 2},
        {"a statement right after the last word", "\tWAIT\nB", 5, "END", "\tWAIT\n\tEND\nB", 7},
        {"a statement after the last word of the last line", "WAIT", 4, "END", "WAIT\nEND", 5},
        {"a statement after the last word and blanks", "WAIT\t", 5, "END", "WAIT\tEND", 5},
        {"a statement right before a word", "MOVE G6A,100", 5, "X", "MOVE X G6A,100", 5},
        {"a statement right after a word", "MOVE G6A,100", 4, "X", "MOVE X G6A,100", 5},
        {"a statement inside a word", "MOVE G6A", 2, "X", "MO X VE G6A", 3},
        {"a word right before a value", "MOVE G6A,100", 9, "X", "MOVE G6A,X 100", 9},
        {"a value after a comma at a line's end", "MOVE G6A,", 9, "100", "MOVE G6A,100", 9},
        {"lines below an unended last line", "A\nEND", 5, "WAIT\n", "A\nEND\nWAIT\n", 6, true},
        {"lines below an ended last line", "A\nEND\n", 6, "WAIT\n", "A\nEND\nWAIT\n", 6, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        StringBuffer b(crs(r.before));
        const DropPlace place = PlaceDrop(b, r.at, QString::fromUtf8(r.dropped), r.below);
        // The returned place can differ from the drop offset: lines dropped at 6 inside the first
        // line go in at 0.
        b.setSelection(place.at, 0);
        b.replaceSelection(place.text);
        EXPECT_EQ(b.text(), crs(r.after));
        // lead counts the characters added in front of the dropped text. END dropped at 5 behind
        // "\tWAIT" gets a line end and a tab first, so the lead is 2 and the text itself starts at
        // 7.
        EXPECT_EQ(place.at + place.lead, r.selStart);
        QString dropped = QString::fromUtf8(r.dropped);
        // The pairs are replaced first; turning \n into \r at once would make two line ends out of
        // each \r\n.
        dropped.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
        EXPECT_EQ(b.text().mid(place.at + place.lead, place.length), dropped) << "the dropped text is what is selected";
    }
}
