/*
 * Checks the label list, the jump history, the go-to-line field and the label name under the
 * caret. LabelScan reads a buffer in steps and rewrites the rows of a LabelSink in place. DataJump
 * moves the caret and records the jump in a JumpHistory, which GoBackForward then walks. The
 * target passed to record counts lines from 0, while the line left, the history entries and the
 * label rows count from 1.
 */
#include "codewindow/editing/Labels.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

// Lets the tests write line ends as \n, while the buffer parts its lines by a carriage return.
QString crs(const char* s) { return QString::fromUtf8(s).replace(u'\n', u'\r'); }

TEST(Labels, LabelOfLineTable) {
    // A label is the text before the first colon outside a comment, without tabs and outer blanks:
    // "MA\tIN:" gives MAIN, while the blank inside MY LABEL stays. An empty result means that the
    // line declares none.
    const struct {
        const char* line;
        const char* label;
    } rows[] = {
        {"MAIN:", "MAIN"},         {"\tLOOP1: 'x", "LOOP1"}, {"A:B:", "A"},         {"'X:", ""},
        {":", ""},                 {"MA\tIN:", "MAIN"},      {"  L2:  ", "L2"},
        {"PRINT 'a:b", ""},        {"", ""},                 {"MY LABEL:", "MY LABEL"},
        // A statement before the colon is read as that statement, not as a label.
        {"A = 1 : B", ""},         {"A = A + 1:", ""},       {"IF A = 4 THEN B = 1:", ""},
        {"PRINT \"X\":", ""},      {"A = A + 1 : 'c", ""},   {"GOSUB S1:", ""},
        {"DIM Q AS BYTE:", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(LabelOfLine(QString::fromUtf8(r.line)), QString::fromUtf8(r.label)) << r.line;
}

// Runs a whole scan and counts its batches.
int scanAll(LabelScan& scan, const EditBuffer& b, LabelSink& sink) {
    scan.start();
    // Starts at 1 because the step that returns true ends the loop without being counted there.
    int batches = 1;
    while (!scan.step(b, sink)) ++batches;
    return batches;
}

TEST(LabelScan, BatchesOfTenLines) {
    QStringList lines;
    for (int i = 1; i <= 25; ++i) lines << (i % 5 == 0 ? QStringLiteral("L%1:").arg(i) : QStringLiteral("X"));
    StringBuffer b(lines.join(u'\r'));
    VectorLabelSink sink;
    LabelScan scan;
    // 25 lines take 10 + 10 + 5, and the third step meets the end of the text. With exactly 20
    // lines the second step does not yet report the end, so the count is 3 again.
    EXPECT_EQ(scanAll(scan, b, sink), 3);
    ASSERT_EQ(sink.rows.size(), 5);
    EXPECT_EQ(sink.rows[0], (LabelRow{QStringLiteral("L5"), 5}));
    EXPECT_EQ(sink.rows[4], (LabelRow{QStringLiteral("L25"), 25}));

    StringBuffer twenty(QStringList(lines.mid(0, 20)).join(u'\r'));
    EXPECT_EQ(scanAll(scan, twenty, sink), 3);  // the last batch only trims
}

TEST(LabelScan, ListStaysFilledDuringRescanAndShrinksAtTheEnd) {
    StringBuffer b(crs("A:\nB:\nC:\nD:\nE:"));
    VectorLabelSink sink;
    LabelScan scan;
    scanAll(scan, b, sink);
    ASSERT_EQ(sink.rows.size(), 5);
    b.setSelection(0, b.textLength());
    b.replaceSelection(crs("X:\nY:\n\n\n\n\n\n\n\n\n\nZ:"));
    scan.start();
    EXPECT_FALSE(scan.step(b, sink));
    EXPECT_EQ(sink.rows.size(), 5);  // rewritten in place, not cleared
    EXPECT_EQ(sink.rows[0].name, QStringLiteral("X"));
    EXPECT_EQ(sink.rows[2].name, QStringLiteral("C"));
    EXPECT_TRUE(scan.step(b, sink));
    ASSERT_EQ(sink.rows.size(), 3);
    EXPECT_EQ(sink.rows[2], (LabelRow{QStringLiteral("Z"), 12}));
}

TEST(LabelScan, EmptyTextRemovesEveryRow) {
    VectorLabelSink sink;
    sink.rows = {{QStringLiteral("OLD"), 1}};
    StringBuffer b;
    LabelScan scan;
    scanAll(scan, b, sink);
    EXPECT_TRUE(sink.rows.isEmpty());
}

TEST(JumpHistory, JumpBackForward) {
    JumpHistory h;
    EXPECT_FALSE(h.canGoBack());
    h.record(39, 10);  // from line 10 to line 40
    EXPECT_EQ(h.entries(), (QList<int>{10, 40}));
    EXPECT_EQ(h.pointer(), 1);
    EXPECT_TRUE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
    EXPECT_EQ(h.go(0), 10);
    EXPECT_TRUE(h.canGoForward());
    EXPECT_EQ(h.go(0), 10);  // at the first entry it stays
    EXPECT_EQ(h.go(1), 40);
    EXPECT_EQ(h.go(1), 40);
}

TEST(JumpHistory, NewJumpDropsForwardEntries) {
    JumpHistory h;
    h.record(9, 1);
    h.record(19, 10);
    h.record(29, 20);
    h.go(0);
    h.go(0);  // on 10
    h.record(99, 12);
    EXPECT_EQ(h.entries(), (QList<int>{1, 12, 100}));
    EXPECT_FALSE(h.canGoForward());
}

TEST(JumpHistory, BackSelectsLineUpToThreeHundredCharacters) {
    QStringList lines;
    for (int i = 0; i < 120; ++i) lines << QStringLiteral("L%1").arg(i);
    lines[99] = QString(400, u'x');
    StringBuffer b(lines.join(u'\r'));
    JumpHistory h;
    h.record(99, 3);
    h.go(0);
    h.go(1);
    GoBackForward(b, h, 0);
    EXPECT_EQ(b.selStart(), b.lineStart(2));
    // Five lines are kept above the target where possible; line index 2 would give -3, so the view
    // stays at the top.
    EXPECT_EQ(b.firstVisible, 0);
    GoBackForward(b, h, 1);
    EXPECT_EQ(b.selStart(), b.lineStart(99));
    EXPECT_EQ(b.selLength(), 300);
    EXPECT_EQ(b.firstVisible, 94);  // the sixth visible line
}

TEST(GoToLine, FieldValidation) {
    for (const char* bad : {"0", "-3", "abc", "", "12abc", " "}) EXPECT_FALSE(GoToLineAccepts(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(GoToLineAccepts(QStringLiteral("12")));
    // The fraction is dropped, and text that is no number gives 0, which cannot be a line because
    // lines count from 1.
    EXPECT_EQ(GoToLineNumber(QStringLiteral("12.5")), 12);
    EXPECT_EQ(GoToLineNumber(QStringLiteral("abc")), 0);
}

TEST(GoToLine, JumpToFortyOfHundred) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("line %1").arg(i);
    StringBuffer b(lines.join(u'\r'));
    b.setSelection(b.lineStart(6), 0);  // caret on line 7
    JumpHistory h;
    DataJump(b, h, 40);
    EXPECT_EQ(b.selStart(), b.lineStart(39));
    EXPECT_EQ(b.firstVisible, 35);  // line 40 is the fifth visible line
    EXPECT_EQ(h.entries(), (QList<int>{7, 40}));
    GoBackForward(b, h, 0);
    EXPECT_EQ(b.selectedText(), QStringLiteral("line 7"));
}

TEST(GoToLine, BeyondTheLastLineLandsAtTheEnd) {
    StringBuffer b(crs("a\nb"));
    JumpHistory h;
    DataJump(b, h, 50);
    EXPECT_EQ(b.selStart(), b.textLength());
}

TEST(JumpLabel, NameUnderAnAltDoubleClick) {
    // AUTO is refused with a beep and an empty name, while a GOTO inside a comment or a string
    // gives an empty name without a beep. The list behind ON ... GOTO is split at its commas and
    // the caret picks one label; the list behind ON ... GOSUB comes back whole.
    const struct {
        const char* text;
        const char* caretAt;  // the caret stands before this text
        bool beep;
        const char* name;
    } rows[] = {
        {"\tGOTO MAIN", "MAIN", false, "MAIN"},
        {"IF A THEN GOSUB SUB1", "SUB1", false, "SUB1"},
        {"GOTO\t\tLOOP1", "LOOP1", false, "LOOP1"},
        {"GOTO AUTO", "AUTO", true, ""},
        {"WAIT 'GOTO MAIN", "MAIN", false, ""},
        {"PRINT \"GOTO MAIN\"", "MAIN", false, ""},
        {"ON A GOTO L1,L2,L3", "L2", false, "L2"},
        {"ON A GOTO L1, L2, L3", "L3", false, "L3"},
        {"ON A GOSUB S1,S2", "S2", false, "S1,S2"},
        {"A:\rGOTO B\rB:", "B\r", false, "B"},
        {"SPEED 5", "5", false, ""},
    };
    for (const auto& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        const int caret = int(text.indexOf(QString::fromUtf8(r.caretAt)));
        ASSERT_GE(caret, 0) << r.text;
        const JumpName j = JumpLabelName(text, caret);
        EXPECT_EQ(j.beep, r.beep) << r.text;
        EXPECT_EQ(j.name, QString::fromUtf8(r.name)) << r.text;
    }
}

}  // namespace
