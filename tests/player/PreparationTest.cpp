// Source preparation and the operations the parse and the executor share.
#include <gtest/gtest.h>

#include "platform/UiSink.h"
#include "player/PlayerHarness.h"

namespace {

struct PrepRow {
    const char* source;
    QStringList prepared;  // all with the number of the source line
};

// Every row is line 3 of a source that declares CONST LIMIT = &H1F and CONST N = 3.
const PrepRow kPrepRows[] = {
    {"A=LIMIT+1 ' add one", {"A = 31 + 1"}},
    {"MOVE24 100, 90,-5", {"MOVE G24 , 100 , 90 , - 5"}},
    {"MOVE G6A,100,  -5", {"MOVE G6A , 100 , - 5"}},
    {"IF A<>B THEN GOTO MAIN", {"IF A <> B THEN", "GOTO MAIN", "ENDIF"}},
    {"IF A>=N THEN", {"IF A >= 3 THEN"}},
    // The statement behind a label is read like any line, a one-line IF too.
    {"L1: IF A = 1 THEN GOTO L2", {"L1:", "IF A = 1 THEN", "GOTO L2", "ENDIF"}},
    {"IF A=>N THEN", {"IF A >= 3 THEN"}},
    {"IF A =< 2 THEN", {"IF A <= 2 THEN"}},
    {"X = AD (5)", {"X = AD( 5 )"}},
    {"X = AD(5)", {"X = AD( 5 )"}},
    {"A=B>>2", {"A = B >> 2"}},
    {"'<--FOOTGROUNDING RIGHT-->", {"FOOTGROUNDING RIGHT"}},
    {"'<--FOOTGROUNDING FREE 10, 20, 0, 0.0, -5.0, 0.0-->", {"FOOTGROUNDING FREE 10 , 20 , 0 , 0.0 , - 5.0 , 0.0"}},
    {"PRINT \"A = \", FORMAT(X, DEC)", {"PRINT \"A = \",FORMAT(X,DEC)"}},
    {"MAIN:", {"MAIN:"}},
    {"A=N N", {"A = 3 N"}},
    // A statement before a colon stays that statement (a second one behind it is refused).
    {"A = A + 1:", {"A = A + 1"}},
    {"IF A = 4 THEN B = 1:", {"IF A = 4 THEN", "B = 1", "ENDIF"}},
    {"MY LABEL: B = 2", {"MY LABEL:", "B = 2"}},
    {"'<--FOOTGROUNDING -->", {"FOOTGROUNDING FREE"}},
    {"'<--BODYSTATE LEFT 1,2,3,0,0,0-->", {"BODYSTATE LEFT 1 , 2 , 3 , 0 , 0 , 0"}},
    // Only an IF has a statement behind THEN, as the compiler reads it.
    {"ELSEIF A = 2 THEN GOTO L3", {"ELSEIF A = 2 THEN GOTO L3"}},
    {"\tA\t=  N", {"A = 3"}},
    // Signs join across blanks, as the compiler joins them.
    {"IF A < > B THEN", {"IF A <> B THEN"}},
    {"REMARK", {"REMARK"}},
    {"A = 1 REMARK the rest", {"A = 1"}},
    {"if a>n then goto main", {"if a > 3 THEN", "goto main", "ENDIF"}},
    {"GOTO N", {"GOTO 3"}},
    // Quoted text is text: no colon, apostrophe, THEN or spacing rule applies inside it.
    {"PRINT \"A:B\"", {"PRINT \"A:B\""}},
    {"PRINT \"IT'S\"", {"PRINT \"IT'S\""}},
    {"PRINT \"IF THEN X\"", {"PRINT \"IF THEN X\""}},
    {"IF K=\",\" THEN", {"IF K = \",\" THEN"}},
    {"ETX 9600,\"=\"", {"ETX 9600 , \"=\""}},
    // A directive behind a statement becomes a line of its own.
    {"A = 1 '<--FOOTGROUNDING LEFT-->", {"A = 1", "FOOTGROUNDING LEFT"}},
    {"L5: '<--FOOTGROUNDING LEFT-->", {"L5:", "FOOTGROUNDING LEFT"}},
    // THEN is a word: a name that holds it is no one-line IF.
    {"ATHENS = 1", {"ATHENS = 1"}},
    // Directives the player does not act on are comments.
    {"'<--DRENNIX SPEECH RECOGNITION-->", {}},
    {"'<--ACCELEROMETER PITCH AD 6,40,60,80-->", {}},
    {"", {}},
    {"DIM X AS BYTE", {}},
};

TEST(PlayerPreparation, LinesOfTheTableAndTheMendedRows) {
    for (const PrepRow& row : kPrepRows) {
        PlayerHarness h;
        // A lone IF line does not link; its prepared lines are there all the same.
        h.player.Start(PlayerHarness::Source({"CONST LIMIT = &H1F", "CONST N = 3", QString::fromUtf8(row.source)}));
        QStringList expected;
        for (const QString& p : row.prepared) expected.append("3: " + p);
        expected.append("4: END");
        EXPECT_EQ(h.player.DumpLines(), expected) << row.source;
    }
}

TEST(PlayerPreparation, NumbersLinesAndAlwaysEndsWithEnd) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"' comment", "", "A = 1", "CONST K = 2", "END", ""}));
    // The source's own END is followed by the appended one; the trailing line end
    // starts an empty piece of its own.
    EXPECT_EQ(h.player.DumpLines(), (QStringList{"3: A = 1", "5: END", "7: END"}));
}

TEST(PlayerPreparation, ConstantDeclaredBelowItsUseAndChainedConstants) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"A = K", "CONST K = M", "CONST M = 7"}));
    EXPECT_EQ(h.player.DumpLines().first(), "1: A = 7");
}

TEST(PlayerPreparation, DeclarationsOfEveryDeclarator) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIM A AS BYTE,B AS BYTE", "DIM C ,D", "DIM E,F AS INTEGER", "dim g",
                         "CONST H1 = &H1F", "CONST B5 = &b101", "CONST O = &o17", "CONST T = 12",
                         "CONST S = ABC", "CONST E2"}));
    EXPECT_EQ(h.player.mVarName, (QStringList{"", "A", "B", "C", "D", "E", "F", "g"}));
    EXPECT_EQ(h.player.mVarValue, (QList<qint32>(8, 0)));
    EXPECT_EQ(h.player.mConstName, (QStringList{"", "H1", "B5", "O", "T", "S", "E2"}));
    EXPECT_EQ(h.player.mConstValue, (QStringList{"", "31", "5", "15", "12", "ABC", ""}));
}

TEST(PlayerPreparation, LargestPrefixedConstantKeepsItsDigits) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"CONST BIG = &H7FFFFFFFFFFFFFFF", "CONST OVER = &H10000000000000000", "CONST PART = &H1FZ"}));
    EXPECT_EQ(h.player.mConstValue, (QStringList{"", "9223372036854775807", "0", "31"}));
}

TEST(PlayerPreparation, ConstantChainThatGrowsWithoutEndFailsTheParse) {
    PlayerHarness h;
    QStringList src{"A = C0"};
    for (int i = 0; i < 40; ++i) src.append(QStringLiteral("CONST C%1 = C%2 x C%2 x C%2").arg(i).arg(i + 1));
    EXPECT_FALSE(h.Start(src));
    EXPECT_FALSE(h.player.mParseError.isEmpty());
}

TEST(PlayerSharedOperations, OperandValues) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIM A, B"}));
    ASSERT_TRUE(h.player.SetVal(5, 1));
    ASSERT_TRUE(h.player.SetVal(-1, 2));  // an INTEGER keeps 16 bits: 65535
    const struct {
        const char* operand;
        int value;
    } rows[] = {
        {"12", 12},     {"-3", -3},   {"\"A\"", 65}, {"A.0", 1},       {"A.1", 0},       {"a.2", 1},
        {"B.15", 1},    {"B.16", 0},  {"B.64", 0},   {"B.1e300", 0},   {"&HFF", 255},    {"&hff", 255},    {"&B101", 5},
        {"&O17", 15},   {"1.9", 1},   {"-1.9", -1},  {"4294967297", 1}, {"A", 5},        {"b", 65535},
        {"", 0},        {"\"", 0},  // a double quote alone is the compiler's 0
    };
    for (const auto& row : rows) EXPECT_EQ(h.player.GetVal(row.operand), row.value) << row.operand;
    for (const char* bad : {"C", "C.1", "A B"}) EXPECT_THROW(h.player.GetVal(bad), PlayerFault) << bad;
    EXPECT_FALSE(h.player.SetVal(1, 3));
    EXPECT_FALSE(h.player.SetVal(1, -1));
}

TEST(PlayerSharedOperations, LookupsOfVariablesAndLabels) {
    PlayerHarness h;
    ASSERT_TRUE(h.Start({"DIM A, B, A", "L1:", "L2:", "l1:"}));
    EXPECT_EQ(h.player.FindVarNum("a"), 1);
    EXPECT_EQ(h.player.FindVarNum("B"), 2);
    EXPECT_EQ(h.player.FindVarNum("X"), -1);
    EXPECT_EQ(h.player.FindVarNum(""), -1);
    EXPECT_EQ(h.player.GotoLabel("L1"), 1);  // the first of two
    EXPECT_EQ(h.player.GotoLabel("L2"), 2);
    EXPECT_EQ(h.player.GotoLabel("L3"), -1);
    EXPECT_EQ(h.player.GotoLabel(""), -1);
}

TEST(PlayerSharedOperations, BodyStates) {
    rbLinePlayerClass r(0, "FOOTGROUNDING", "RIGHT");
    r.SetBodyState("10 , 20 , 30 , 90 , 0 , 180");
    ASSERT_EQ(r.mBody.size(), 7);
    const double expected[] = {10, 20, 30, 1.57075, 0, 3.1415, 1};
    for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(r.mBody.at(k), expected[k]) << k;

    rbLinePlayerClass shortText(0, "BODYSTATE", "left");
    shortText.SetBodyState("1,2");
    EXPECT_EQ(shortText.mBody, (QList<double>{1, 2, 0, 0, 0, 0, 2}));

    rbSrcPlayerClass p;
    p.DefaultBodyState(2);
    ASSERT_TRUE(p.mBodyState);
    EXPECT_EQ(p.mBodyState->mCmd, "FOOTGROUNDING");
    EXPECT_EQ(p.mBodyState->mPrm, (QStringList{"", "LEFT"}));
    EXPECT_EQ(p.mBodyState->mBody, (QList<double>{0, 0, 0, 0, 0, 0, 2}));
}

TEST(PlayerSharedOperations, RecordConstructors) {
    EXPECT_EQ(rbLinePlayerClass(4).mLine, 4);
    EXPECT_EQ(rbLinePlayerClass(4, "X", " a ").mPrm, (QStringList{"", "a"}));
    EXPECT_EQ(rbLinePlayerClass(4, "X", "a , b,,c", ",").mPrm, (QStringList{"", "a", "b", "", "c"}));
    EXPECT_EQ(rbLinePlayerClass(4, "X", "", ",").PrmCount(), 0);
    EXPECT_THROW(rbLinePlayerClass(4, "X").Prm(1), PlayerFault);
}

TEST(PlayerStart, EmptySourceBeforeAnyParseBeepsAndChangesNothing) {
    platform::recordingUiSink().reset();
    PlayerHarness h;
    EXPECT_FALSE(h.player.Start(""));
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    EXPECT_EQ(h.player.mStatus, 0);
    EXPECT_EQ(h.player.Mode, rbSrcPlayerClass::TimerMode::Off);
}

}  // namespace
