// Statement classification, motor-group parsing and linking.
#include <gtest/gtest.h>

#include "platform/UiSink.h"
#include "player/PlayerHarness.h"

namespace {

// Gives a record as one line to compare. Operands start at index 1 of mPrm, so entry 0 is left
// out, and a marker gets a colon behind its word. The blank is written even without operands,
// which is why the table expects "END " and "MAIN: ".
QString Record(const rbLinePlayerClass& r) {
    return r.mCmd + (r.mMarker ? ":" : "") + " " + r.mPrm.mid(1).join('|');
}

struct ClassRow {
    QStringList source;
    const char* first;  // the first record: word, then its operands joined by |
};

// Each source is loaded by itself and only its first record is compared. Rows with IF or FOR carry
// their ENDIF or NEXT because an unbalanced program does not start. "END " as the first record, as
// for GYROSET, means that the statement left no record of its own. DELAY A + 10 keeps just the
// first operand.
const ClassRow kClassRows[] = {
    {{"X = AD(5)"}, "AD( X|=|AD(|5|)"},
    {{"X = 2 + AD(5)"}, "CALC X|=|2|+|AD(|5|)"},
    {{"GYROSET G6A, 1"}, "END "},
    {{"IF A <> 1 THEN", "ENDIF"}, "IF A|<>|1|THEN"},
    {{"FOR I = 1 TO 10", "NEXT I"}, "FOR I|=|1|TO|10"},
    {{"ON K GOTO L1, L2, L3"}, "ON L1|L2|L3"},
    {{"OUT 52, 1"}, "OUT 52|1"},
    {{"ERX 9600, A, L1"}, "ERX 9600|A|L1"},
    {{"DELAY A + 10"}, "DELAY A"},
    {{"DELAY -5"}, "DELAY -5"},
    {{"PRINT \"A\",B"}, "PRINT \"A\" , B"},  // the text as the compiler reads it
    {{"goto main"}, "goto main"},
    {{"GOTOAUTO"}, "GOTO AUTO"},
    {{"MOVEPOS G6A, P1"}, "MOVEPOS P1"},
    {{"MOVEPOS P1"}, "MOVEPOS P1"},
    {{"MAIN :"}, "MAIN: "},  // the label MAIN, as the compiler reads it
    {{"WAIT 100"}, "DELAY 100"},        // the compiler's DELAY
    {{"WAIT"}, "WAIT "},
    {{"BEEP:"}, "BEEP: "},
    {{"INIT"}, "INIT "},
    {{"MUSIC \"CDE\""}, "MUSIC \"CDE\""},
    {{"HIGHSPEED SETON"}, "HIGHSPEED SETON"},
    {{"X = Y + 1"}, "CALC X|=|Y|+|1"},
    // A sign where an operand is expected belongs to its number.
    {{"A = -5"}, "CALC A|=|-5"},
    {{"A = B - 5"}, "CALC A|=|B|-|5"},
    {{"A = B * -2 - -1"}, "CALC A|=|B|*|-2|-|-1"},
    {{"IF A > -1 THEN", "ENDIF"}, "IF A|>|-1|THEN"},
    {{"FOR I = -5 TO -1", "NEXT I"}, "FOR I|=|-5|TO|-1"},
    {{"OUT -1, -2"}, "OUT -1|-2"},
    {{"X = AD( -1 )"}, "AD( X|=|AD(|-1|)"},
};

TEST(PlayerClassification, FormsOfTheTable) {
    for (const ClassRow& row : kClassRows) {
        PlayerHarness h;
        ASSERT_TRUE(h.Start(row.source)) << row.first << " " << h.player.mParseError.toStdString();
        // Statements are numbered from 1 in mCmd, so two entries are the least that makes at(1)
        // valid; a source that leaves no record still has the END there.
        ASSERT_GE(h.player.mCmd.size(), 2);
        EXPECT_EQ(Record(*h.player.mCmd.at(1)), row.first) << row.source.join(" / ").toStdString();
    }
}

TEST(PlayerClassification, LoopVariablesAndLineNumbers) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIM J, I, K", "FOR I = 1 TO 10", "NEXT I", "ON K GOTO L1", "FOR Q = 1 TO 2", "NEXT Q"}));
    EXPECT_EQ(h.player.mCmd.at(1)->mVarNum, 2);
    EXPECT_EQ(h.player.mCmd.at(1)->mLine, 2);
    EXPECT_EQ(h.player.mCmd.at(2)->mVarNum, 2);
    EXPECT_EQ(h.player.mCmd.at(3)->mSelector, (QStringList{QString(), QStringLiteral("K")}));  // evaluated when it runs
    EXPECT_EQ(h.player.mCmd.at(4)->mVarNum, -1);  // undeclared: the statement fails when it runs
}

// A GOTO record is put before each ELSEIF and ELSE, so that a branch that was taken jumps to the
// ENDIF instead of running into the next one. Here a false IF goes to 4 and a false ELSEIF to 6,
// while the GOTOs at 3 and 5 both lead to 8. The added records shift the numbers of all behind
// them, so record numbers and source lines differ.
TEST(PlayerClassification, PlaceholdersBeforeElseAndElseif) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"IF A = 1 THEN", "B = 1", "ELSEIF A = 2 THEN", "ELSE", "B = 2", "ENDIF"}));
    EXPECT_EQ(h.player.DumpCommands(),
              (QStringList{"1 IF(A|=|1|THEN)->4", "2 CALC(B|=|1)", "3 GOTO->8", "4 ELSEIF(A|=|2|THEN)->6",
                           "5 GOTO->8", "6 ELSE", "7 CALC(B|=|2)", "8 ENDIF", "9 END"}));
    EXPECT_EQ(h.player.mCmd.at(3)->mLine, 2);  // the line of the record before it
    EXPECT_EQ(h.player.mCmd.at(5)->mLine, 3);
}

std::vector<double> Angles(const rbLinePlayerClass& r) { return {r.mAngle.begin(), r.mAngle.end()}; }

// Each six-motor group has its own place in the 24 channels: G6A from 0, G6B from 6, G6C from 12
// and G6D from 18. Motors without a value get 0, as the last three of G6B do here. The joined
// record keeps the line of the first MOVE.
TEST(PlayerMotorGroups, FourGroupLinesJoinIntoOneMove) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"MOVE G6A, 1, 2, 3, 4, 5, 6", "MOVE G6B, 7, 8, 9", "MOVE G6C, 10, 11, 12",
                         "MOVE G6D, 13, 14, 15, 16, 17, 18", "WAIT"}));
    EXPECT_EQ(h.player.DumpCommands().size(), 3);  // MOVE, WAIT, END
    const rbLinePlayerClass& m = *h.player.mCmd.at(1);
    EXPECT_EQ(m.mLine, 1);
    EXPECT_EQ(Angles(m), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 0, 0, 0, 13, 14, 15,
                                               16, 17, 18}));
}

// Shows when a MOVE line joins the record before it and when it starts another. Going back to G6A
// after G6D starts a new one, but a repeated G6B joins and replaces just the values it gives:
// 10,20 and then 30 leave 30,20. Another command or a label between the lines also ends the run. A
// value beyond the group's width is dropped, a gap or a variable reads as 0, and numbers such as
// 250 or -5 are kept unclamped.
TEST(PlayerMotorGroups, RunsAndTheirEnds) {
    const struct {
        QStringList source;
        int statements;  // before END
        std::vector<std::pair<int, double>> firstChannels;  // channel, value of the first statement
    } rows[] = {
        {{"MOVE G6A,1,1,1,1,1,1", "MOVE G6D,2,2,2,2,2,2", "MOVE G6A,3"}, 2, {{0, 1}, {18, 2}, {23, 2}}},
        {{"MOVE G6A,100", "MOVE G6B,10,20", "MOVE G6B,30"}, 1, {{0, 100}, {6, 30}, {7, 20}}},
        {{"MOVE G6A,1,2,3,4,5,6,7"}, 1, {{5, 6}, {6, 0}}},
        {{"MOVE G6A,100,,80"}, 1, {{0, 100}, {1, 0}, {2, 80}}},
        {{"MOVE G6A,A,100"}, 1, {{0, 0}, {1, 100}}},
        {{"MOVE G6A,100,250,-5"}, 1, {{0, 100}, {1, 250}, {2, -5}}},
        // G24 stands alone, after a group line too, so no motion is lost.
        {{"MOVE G6A,1", "MOVE G24,5,6"}, 2, {{0, 1}, {1, 0}}},
        {{"MOVE24 7,8", "MOVE G6A,1"}, 2, {{0, 7}, {1, 8}}},
        {{"MOVE G6A,1", "DIR G6B,1"}, 2, {{0, 1}}},
        {{"MOVE G6A,1", "L:", "MOVE G6B,1"}, 3, {{0, 1}, {6, 0}}},
        // The wider groups of the compiler fill their channels below 24.
        {{"MOVE G8B,1,2,3,4,5,6,7,8,9"}, 1, {{7, 0}, {8, 1}, {15, 8}, {16, 0}}},
        {{"MOVE G12,1,2,3,4,5,6,7,8,9,10,11,12"}, 1, {{11, 12}, {12, 0}}},
        {{"MOVE G16,1", "MOVE G6D,9"}, 1, {{0, 1}, {18, 9}}},
        {{"MOVE G6E,1,2", "MOVE G6A,4"}, 1, {{0, 4}, {1, 0}}},
    };
    for (const auto& row : rows) {
        PlayerHarness h;
        ASSERT_TRUE(h.Start(row.source));
        // mCmdCnt includes the END, hence one more than the statements of the row.
        EXPECT_EQ(h.player.mCmdCnt, row.statements + 1) << row.source.join(" / ").toStdString();
        const rbLinePlayerClass& m = *h.player.mCmd.at(1);
        ASSERT_EQ(m.mAngle.size(), 24) << row.source.join(" / ").toStdString();
        for (auto [c, v] : row.firstChannels) EXPECT_EQ(m.mAngle.at(c), v) << row.source.join(" / ").toStdString() << " #" << c;
    }
}

TEST(PlayerMotorGroups, Moves30ValuesOf24AndTheUntouchedCommands) {
    PlayerHarness h;
    QStringList values;
    for (int i = 1; i <= 30; ++i) values.append(QString::number(i));
    // The values are 1 to 30, so channel c should hold c + 1; those after the 24th have no
    // channel.
    ASSERT_TRUE(h.Start({"MOVE G24," + values.join(","), "MOTOR G6A", "MOVE 90,91"}));
    EXPECT_EQ(h.player.mCmd.at(1)->mAngle.at(23), 24);
    EXPECT_TRUE(h.player.mCmd.at(2)->mAngle.isEmpty());  // no channel table
    // Without a group the values go to the motors from 0 on, as the compiler writes them.
    ASSERT_EQ(h.player.mCmd.at(3)->mAngle.size(), 24);
    EXPECT_EQ(h.player.mCmd.at(3)->mAngle.at(0), 90);
    EXPECT_EQ(h.player.mCmd.at(3)->mAngle.at(1), 91);
    EXPECT_EQ(h.player.mCmd.at(3)->mAngle.at(2), 0);
}

// The compiled DIR writes a direction for every motor of its group, 0 where
// no value is given: the model turns them as the robot does.
TEST(PlayerMotorGroups, DirSetsEveryDirectionOfItsGroups) {
    // The two DIR lines become one record, which with the END makes two. mAngleGiven tells a 0
    // that belongs to a named group from the 0 of a motor no line named: G6D gives only two
    // values, yet all of 18 to 23 are marked, and 6 to 17 are not.
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIR G6A,1,0,1,0,1,0", "DIR G6D,0,1"}));
    EXPECT_EQ(h.player.mCmdCnt, 2);
    const rbLinePlayerClass& d = *h.player.mCmd.at(1);
    QList<bool> named(24, false);
    for (int c : {0, 1, 2, 3, 4, 5, 18, 19, 20, 21, 22, 23}) named[c] = true;
    EXPECT_EQ(d.mAngleGiven, named);
    EXPECT_EQ(d.mAngle.mid(0, 6), (QList<double>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(d.mAngle.mid(18, 6), (QList<double>{0, 1, 0, 0, 0, 0}));
}

}  // namespace

namespace {

// The number behind the arrow is the record a statement is linked to. FOR and NEXT point at each
// other, a false condition leads to the next ELSEIF or ELSE, and the added GOTOs lead to the
// ENDIF.
TEST(PlayerLinking, BlocksLoopsAndPlaceholders) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIM I, A", "FOR I = 1 TO 3", "IF A = 1 THEN", "A = 2", "ELSEIF A = 2 THEN", "A = 3", "ELSE",
                         "A = 1", "ENDIF", "NEXT I"}));
    EXPECT_EQ(h.player.DumpCommands(),
              (QStringList{"1 FOR(I|=|1|TO|3)->11", "2 IF(A|=|1|THEN)->5", "3 CALC(A|=|2)", "4 GOTO->10",
                           "5 ELSEIF(A|=|2|THEN)->8", "6 CALC(A|=|3)", "7 GOTO->10", "8 ELSE", "9 CALC(A|=|1)",
                           "10 ENDIF", "11 NEXT(I)->1", "12 END"}));
    EXPECT_EQ(h.player.mCmdCnt, 12);
    // The block's number, not a record number: the IF it belongs to is record 2.
    EXPECT_EQ(h.player.mCmd.at(10)->mIfID, 1);
}

TEST(PlayerLinking, NestedBlocksAndLoopsLinkPairwise) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"IF A = 1 THEN", "IF B = 1 THEN", "ENDIF", "IF C = 1 THEN", "ENDIF", "ELSE", "ENDIF",
                         "FOR I = 1 TO 2", "FOR J = 1 TO 2", "NEXT J", "NEXT I"}));
    EXPECT_EQ(h.player.DumpCommands(),
              (QStringList{"1 IF(A|=|1|THEN)->7", "2 IF(B|=|1|THEN)->3", "3 ENDIF", "4 IF(C|=|1|THEN)->5",
                           "5 ENDIF", "6 GOTO->8", "7 ELSE", "8 ENDIF", "9 FOR(I|=|1|TO|2)->12",
                           "10 FOR(J|=|1|TO|2)->11", "11 NEXT(J)->10", "12 NEXT(I)->9", "13 END"}));
}

// Labels are found wherever they stand, before or behind the jump. L1 is there twice, at 3 and 6,
// and the first one counts. AUTO links a GOSUB to its own record. A missing label does not stop
// the start: it shows as 0 in the list of ON, as -1 for ERX and as no link for GOTO.
TEST(PlayerLinking, JumpsLabelsAndErx) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"GOTO L2", "GOSUB AUTO", "L1:", "ON K GOTO L1, NONE, L2", "L2:", "L1:", "ERX 9600, A, L2",
                         "ERX 9600, A, NONE", "GOTO NONE"}));
    EXPECT_EQ(h.player.DumpCommands(),
              (QStringList{"1 GOTO(L2)->5", "2 GOSUB(AUTO)->2", "3 L1:", "4 ON(L1|NONE|L2)", "5 L2:", "6 L1:",
                           "7 ERX(9600|A|L2)->5", "8 ERX(9600|A|NONE)->-1", "9 GOTO(NONE)", "10 END"}));
    EXPECT_EQ(h.player.mCmd.at(4)->mLabel, (QList<int>{3, 0, 5}));
}

// Only a directive directly before a MOVE is folded into it. RIGHT is followed by another
// directive, so it stays a record of its own, while the BODYSTATE behind it goes into record 3. In
// mBody the six body values come first and the grounding is entry 6, 2 for LEFT.
TEST(PlayerLinking, DirectiveFoldsIntoTheMoveBehindIt) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"'<--FOOTGROUNDING LEFT-->", "MOVE G6A,100", "'<--FOOTGROUNDING RIGHT-->",
                         "'<--BODYSTATE FREE 1,2,3,0,90,0-->", "MOVE G6A,90", "MOVE G6A,80", "GOTO X", "X:"}));
    EXPECT_EQ(h.player.DumpCommands(),
              (QStringList{"1 MOVE(G6A|100)", "2 FOOTGROUNDING(RIGHT)", "3 MOVE(G6A|90)", "4 MOVE(G6A|80)",
                           "5 GOTO(X)->6", "6 X:", "7 END"}));
    const auto& cmd = h.player.mCmd;
    EXPECT_TRUE(cmd.at(1)->mGroundingON);
    EXPECT_EQ(cmd.at(1)->mBody.value(6), 2);
    EXPECT_TRUE(cmd.at(3)->mGroundingON);
    EXPECT_EQ(cmd.at(3)->mBody.mid(0, 3), (QList<double>{1, 2, 3}));
    // Angles are given in degrees and kept in radians, with 3.1415 for pi: 90 * 3.1415 / 180 =
    // 1.57075.
    EXPECT_DOUBLE_EQ(cmd.at(3)->mBody.at(4), 1.57075);
    EXPECT_FALSE(cmd.at(4)->mGroundingON);
    EXPECT_EQ(cmd.at(4)->mBody, QList<double>(7, 0.0));  // every MOVE has seven body entries
}

// Here no directive and no earlier MOVE could have supplied the entries.
TEST(PlayerLinking, FirstMoveGetsSevenBodyEntries) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"MOVE G6A,100"}));
    EXPECT_EQ(h.player.mCmd.at(1)->mBody.size(), 7);
}

TEST(PlayerLinking, UnbalancedProgramsFailAndNothingRuns) {
    const QStringList bad[] = {
        {"IF A = 1 THEN", "B = 1"},
        {"ENDIF"},
        {"FOR I = 1 TO 2", "NEXT J"},
        {"NEXT I"},
        {"ERX 9600, A"},
    };
    for (const QStringList& source : bad) {
        // The sink is shared by all rows, so its beeps must be counted afresh for each.
        platform::recordingUiSink().reset();
        PlayerHarness h;
        int ticks = 0;
        h.player.CURRENT_ANGLE = [&](rbSrcPlayerClass&, int) { return ++ticks, 100; };
        // A good program goes first, so that the checks below prove that the failed load cleared
        // its state and did not just find the initial values.
        ASSERT_TRUE(h.Start({"A = 1"}));
        EXPECT_TRUE(h.player.mSrcOK);
        EXPECT_FALSE(h.Start(source)) << source.join(" / ").toStdString();
        EXPECT_FALSE(h.player.mSrcOK);
        EXPECT_FALSE(h.player.mParseError.isEmpty());
        EXPECT_EQ(h.player.Mode, rbSrcPlayerClass::TimerMode::Off);
        EXPECT_EQ(h.player.mCmdCnt, 0);
        // An empty source runs the loaded program again; after a failed load it must not fall back
        // to the good one. The three starts together give one beep.
        EXPECT_FALSE(h.player.Start(""));
        EXPECT_EQ(platform::recordingUiSink().beeps, 1);
        EXPECT_EQ(ticks, 24);  // only the good start asked for the angles
    }
}

}  // namespace
