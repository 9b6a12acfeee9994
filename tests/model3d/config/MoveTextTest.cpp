// MOVE text utilities: lines under the selection, merging group lines,
// MOVE24 rewriting, comments and mirror channels.
#include "model3d/MoveText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "QtPrint.h"

using namespace robo3D;

namespace {

// Forty numbered lines "L1" .. "L40", CR-ended, and the position of line n's start.
struct Numbered {
    QString text;
    // Entry n - 1 holds the offset of line n, so the first entry belongs to L1.
    std::vector<int> start;
    Numbered() {
        for (int n = 1; n <= 40; ++n) {
            start.push_back(int(text.size()));
            text += QString("L%1\r").arg(n);
        }
    }
    // Builds the expected text for an inclusive range of lines, apart from the stored text, so the
    // table can name its results by line number.
    QString lines(int from, int to) const {
        QString r;
        for (int n = from; n <= to; ++n) r += QString("L%1\r").arg(n);
        return r;
    }
    // Takes a line number from 1 to 40; there is no range check.
    int pos(int line) const { return start[line - 1]; }
};

TEST(ReadMoveData, SelectionTable) {
    const Numbered t;
    struct Row {
        const char* what;
        int selStart, selLength;
        QString expected;
    };
    const Row rows[] = {
        {"caret in line 5", t.pos(5) + 1, 0, t.lines(5, 5)},
        {"lines 3 to 30: only the last 11", t.pos(3), t.pos(30) + 1 - t.pos(3), t.lines(20, 30)},
        {"lines 1 to 21: all 21", t.pos(1), t.pos(21) + 1 - t.pos(1), t.lines(1, 21)},
        {"ends right after a line end: the next line too", t.pos(2), t.pos(4) - t.pos(2), t.lines(2, 4)},
    };
    for (const Row& r : rows) EXPECT_EQ(ReadMoveData(t.text, r.selStart, r.selLength), r.expected) << r.what;
}

TEST(ReadMoveData, RewritesMove24AndAcceptsOtherLineEnds) {
    const QString text = "SPEED 5\r\nmove24 100,90\r\nWAIT";
    // "SPEED 5" and its CR LF take 9 characters, so position 10 lies inside the move24 line. The
    // keyword is rewritten, but the values stay as typed and are not filled up to 24.
    EXPECT_EQ(ReadMoveData(text, 10, 0), "MOVE G24,100,90\r");
    // CR LF comes back as a single CR, and the last line gets a CR although the input has none
    // there.
    EXPECT_EQ(ReadMoveData(text, 0, int(text.size())), "SPEED 5\rMOVE G24,100,90\rWAIT\r");
    // Positions beyond the text are held to its end.
    EXPECT_EQ(ReadMoveData(text, 1000, 50), "WAIT\r");
}

// Empty entries become adjacent commas, so a channel without a value still keeps its place in the
// line.
QString g24(const QStringList& values) { return "MOVE G24," + values.join(','); }

TEST(ArrangeMoveData, MergeTable) {
    const QString a = "MOVE G6A,1,2,3,4,5,6";
    // The blanks around 30 and 80 must be gone in the merged line; allB below expects the bare
    // numbers in fields 6 and 7.
    const QString b = "MOVE G6B, 30 , 80 ,9,10,11,12";
    const QString c = "MOVE G6C,13,14,15,16,17,18";
    const QString d = "MOVE G6D,19,20,21,22,23,24";
    QStringList all;
    for (int i = 1; i <= 24; ++i) all << QString::number(i);
    QStringList allB = all;
    allB[6] = "30";
    allB[7] = "80";
    // Group A fills fields 0 to 5. The 18 fields of the other groups stay empty rather than
    // getting a default.
    QStringList onlyA = all.mid(0, 6);
    for (int i = 0; i < 18; ++i) onlyA << "";

    struct Row {
        const char* what;
        QString text;
        bool stop;
        QString expected;
    };
    // Without stop, a G8A line or a GOSUB to a name containing MOVE empties the whole result. With
    // stop, gathering ends there and the fields found so far are kept. Empty fields of a MOVE24
    // line become 100, whereas those of a G24 line stay empty.
    const Row rows[] = {
        {"one G6A line", a, false, g24(onlyA)},
        {"four groups in order", a + "\r" + b + "\r" + c + "\r" + d, false, g24(allB)},
        {"four groups shuffled, CR LF", d + "\r\n" + b + "\r\n" + a + "\r\n" + c, false, g24(allB)},
        {"text before MOVE dropped", "LABEL: " + a, false, g24(onlyA)},
        {"no MOVE", "SPEED 5\rWAIT", false, ""},
        {"G8A line", a + "\rMOVE G8A,1,2,3,4,5,6,7,8", false, ""},
        {"GOSUB to a MOVE label", a + "\rGOSUB MOVEUP", false, ""},
        {"G8A after a group, stop", a + "\rMOVE G8A,1,2,3,4,5,6,7,8\r" + b, true, g24(onlyA)},
        {"first G24 ends with stop", "MOVE G24,1\rMOVE G24,2", true,
         g24(QStringList{"1"} + QStringList(23, ""))},
        {"later G24 overwrites", "MOVE G24,1,5\rMOVE G24,2", false, g24(QStringList{"2", "5"} + QStringList(22, ""))},
        {"MOVE24 line", "MOVE24 90,,80", false,
         g24(QStringList{"90", "100", "80"} + QStringList(21, "100"))},
    };
    for (const Row& r : rows) EXPECT_EQ(ArrangeMoveData(r.text, r.stop), r.expected) << r.what;
}

// A MOVE line that has been commented out is not part of the pose.
TEST(ArrangeMoveData, CommentedOutMoveLinesAreNotGathered) {
    const QString a = "MOVE G6A,1,2,3,4,5,6";
    QStringList onlyA = QStringList{"1", "2", "3", "4", "5", "6"} + QStringList(18, "");
    // Gathered by mistake, the G6B values would show up in fields 6 to 11, which onlyA expects to
    // be empty.
    EXPECT_EQ(ArrangeMoveData(a + "\r'MOVE G6B,7,8,9,10,11,12", false), g24(onlyA));
    EXPECT_EQ(ArrangeMoveData("  ' MOVE G6A,9,9,9,9,9,9\r" + a, false), g24(onlyA));
    // REMARK lines are skipped here too, although IsComment answers false for them.
    EXPECT_EQ(ArrangeMoveData("REMARK MOVE G6B,7\r" + a, false), g24(onlyA));
    // A comment that merely mentions "move" does not spoil the pose either.
    EXPECT_EQ(ArrangeMoveData("' now we Move\r" + a, false), g24(onlyA));
    // With nothing but a commented-out line the result is empty, the same as for text without a
    // MOVE.
    EXPECT_EQ(ArrangeMoveData("'MOVE G6A,1,2", false), "");
}

TEST(ArrangeMoveData, GuessedEncoding) {
    EXPECT_EQ(ArrangeMoveDataGuessed(QByteArray("MOVE G6A,1,2,3,4,5,6"), false),
              g24(QStringList{"1", "2", "3", "4", "5", "6"} + QStringList(18, "")));
}

TEST(ChangeMove24ToG24, CarriesValuesAndKeepsOtherLines) {
    const QString r = ChangeMove24ToG24("MOVE24 90,,80\rmove24 ,95\r'MOVE24 1,2\rSPEED 5\rLBL: MOVE24 70");
    const QStringList lines = r.split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    // Three values plus 21 times 100 make 24, and the last one is followed by a comma as well.
    EXPECT_EQ(lines[0], "MOVE G24,90,100,80," + QString("100,").repeated(21));
    // Fields left empty take the value of the previous MOVE24 line: 90 and 80 are carried over and
    // 95 replaces the 100.
    EXPECT_EQ(lines[1], "MOVE G24,90,95,80," + QString("100,").repeated(21));
    // The 1 and 2 of this commented-out line do not enter the carried values either, as the last
    // line shows.
    EXPECT_EQ(lines[2], "'MOVE24 1,2");
    EXPECT_EQ(lines[3], "SPEED 5");
    // The label stays in front of the first value, which therefore reads as 0.
    EXPECT_EQ(lines[4], "MOVE G24,90,95,80," + QString("100,").repeated(21));
    // The input is split at CR and joined again with CR LF, with none added after the last line.
    EXPECT_FALSE(r.endsWith("\r\n"));
}

TEST(IsComment, Table) {
    // The first character after blanks, tabs and line ends decides, and it must be an apostrophe.
    // One further along the line does not count.
    const std::pair<const char*, bool> rows[] = {
        {"   ' text", true}, {"\t'x", true}, {"'", true},          {"\r\n'x", true},
        {"REMARK x", false}, {"", false},    {"MOVE G6A,1 'x", false}, {"x'", false}};
    for (const auto& [line, comment] : rows) EXPECT_EQ(IsComment(line), comment) << line;
}

TEST(MirrorChannels, Table) {
    // Channels 0 to 5 pair with 18 to 23 (add 18) and 6 to 11 with 12 to 17 (add 6), so mirroring
    // twice leads back to the start. Outside 0 to 23 the answer is -1.
    const std::pair<int, int> rows[] = {{0, 18},  {5, 23}, {6, 12},   {11, 17}, {12, 6},
                                        {17, 11}, {18, 0}, {23, 5},   {24, -1}, {-1, -1}};
    for (const auto& [channel, mirror] : rows) EXPECT_EQ(GetOtherSideMotorNum(channel), mirror) << channel;

    QStringList v;
    // The value 100 + i tells which channel was read: 118 can come from channel 18 alone.
    for (int i = 0; i < 24; ++i) v << QString::number(100 + i);
    const QString line = "MOVE G24," + v.join(',');
    EXPECT_EQ(GetOtherSideMotorAngle(line, 0), 118);
    // Channel 20 mirrors to 2, which holds 102.
    EXPECT_EQ(GetOtherSideMotorAngle(line, 20), 102);
    EXPECT_EQ(GetOtherSideMotorAngle(line, 24), -1);
    EXPECT_EQ(GetOtherSideMotorAngle("MOVE G6A,1,2,3,4,5,6", 0), -1);
    // The line is accepted in lower case, and channel 18 lies beyond its two values.
    EXPECT_EQ(GetOtherSideMotorAngle("move g24,1,2", 0), 0);  // an empty field gives 0
    EXPECT_EQ(GetMoveG24Value(line, 7), 107);
    EXPECT_EQ(GetMoveG24Value(line, 24), -1);
    EXPECT_EQ(GetMoveG24Value(line, -1), -1);
}

}  // namespace
