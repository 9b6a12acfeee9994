/*
 * Checks how one source line becomes a record. The constructor normalises the text as
 * DataLineAdjust does and splits off a label, the command, its parameter and a second statement.
 * CheckIFTHEN and SetElement work on the finished record: the first moves the statement behind
 * THEN into a record of its own, the second cuts the text into tokens. Tables cover spacing and
 * tokens, single tests the fields.
 */
#include "FrontendFixture.h"

namespace {
struct AdjustCase {
    const char* source;
    const char* normalised;
};

class DataLineAdjustTable : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(DataLineAdjustTable, Normalises) {
    EXPECT_EQ(rbSrcLineClass::DataLineAdjust(QString::fromUtf8(GetParam().source)),
              QString::fromUtf8(GetParam().normalised));
}

// Operators and commas get one blank on both sides, and the result ends in a blank. Reversed or
// split pairs are put right, => to >= and < > to <>, while >< stays two operators. Text in closed
// quotes is kept as it is; an opening quote without a partner protects nothing, so open=1 is
// spaced out.
INSTANTIATE_TEST_SUITE_P(
    Examples, DataLineAdjustTable,
    ::testing::Values(AdjustCase{"a=b+1", "a = b + 1 "}, AdjustCase{"IF X>=10 THEN", "IF X >= 10 THEN "},
                      AdjustCase{"Y=-1", "Y = - 1 "}, AdjustCase{"A=>B", "A >= B "},
                      AdjustCase{"A< >B", "A <> B "}, AdjustCase{"A<  >B", "A <> B "},
                      AdjustCase{"A><B", "A > < B "}, AdjustCase{"V MOD 3", "V % 3 "},
                      AdjustCase{"V mod 3", "V % 3 "}, AdjustCase{"A<<2", "A << 2 "},
                      AdjustCase{"A=<B", "A <= B "}, AdjustCase{"DIM A,B AS BYTE", "DIM A , B AS BYTE "},
                      AdjustCase{"X\t=\t\t1", "X = 1 "},
                      AdjustCase{"PRINT \"a=b,  c\"", "PRINT \"a=b,  c\" "},
                      AdjustCase{"PRINT \"x+1\"+\"  y\"", "PRINT \"x+1\" + \"  y\" "},
                      AdjustCase{"PRINT \"open=1", "PRINT \"open = 1 "}));

TEST(SrcLine, CommandAndParameter) {
    const rbSrcLineClass line(3, QStringLiteral("MOVE G6A,100,  90"));
    EXPECT_EQ(line.mNum, 3);
    EXPECT_EQ(line.mData, QStringLiteral("MOVE G6A , 100 , 90 "));
    EXPECT_EQ(line.mCmd, QStringLiteral("MOVE"));
    // The parameter is trimmed, while mData above keeps the trailing blank of the normalised text.
    EXPECT_EQ(line.mParam, QStringLiteral("G6A , 100 , 90"));
    EXPECT_FALSE(line.mHasMarker);
}

TEST(SrcLine, WaitWithParameterBecomesDelay) {
    const rbSrcLineClass wait(1, QStringLiteral("WAIT"));
    EXPECT_EQ(wait.mCmd, QStringLiteral("WAIT"));
    EXPECT_TRUE(wait.mParam.isEmpty());
    const rbSrcLineClass delay(1, QStringLiteral("wait 100"));
    EXPECT_EQ(delay.mCmd, QStringLiteral("DELAY"));
    EXPECT_EQ(delay.mParam, QStringLiteral("100"));
    EXPECT_EQ(delay.mData, QStringLiteral("DELAY 100"));
}

TEST(SrcLine, LabelIsUpperCasedAndStatementTrimmed) {
    const rbSrcLineClass line(2, QStringLiteral("main: GOTO main"));
    EXPECT_TRUE(line.mHasMarker);
    EXPECT_EQ(line.mMarker, QStringLiteral("MAIN"));
    // Only the label is upper-cased; the jump target keeps its case, so matching the two has to
    // ignore case.
    EXPECT_EQ(line.mData, QStringLiteral("GOTO main"));
    EXPECT_EQ(line.mCmd, QStringLiteral("GOTO"));
    const rbSrcLineClass only(4, QStringLiteral("Loop:"));
    EXPECT_TRUE(only.mHasMarker);
    EXPECT_EQ(only.mMarker, QStringLiteral("LOOP"));
    EXPECT_TRUE(only.mData.isEmpty());
    EXPECT_TRUE(only.mCmd.isEmpty());
    EXPECT_TRUE(only.mExtraText.isEmpty());
}

TEST(SrcLine, ColonInsideQuotesMakesNoLabel) {
    const rbSrcLineClass line(1, QStringLiteral("PRINT \"A:B\""));
    EXPECT_FALSE(line.mHasMarker);
    EXPECT_EQ(line.mCmd, QStringLiteral("PRINT"));
    EXPECT_EQ(line.mParam, QStringLiteral("\"A:B\""));
}

TEST(SrcLine, SecondStatementIsKeptForTheReport) {
    const rbSrcLineClass line(1, QStringLiteral("L1: OUT 1, 1: OUT 2, 1"));
    EXPECT_EQ(line.mMarker, QStringLiteral("L1"));
    EXPECT_EQ(line.mData, QStringLiteral("OUT 1 , 1"));
    EXPECT_EQ(line.mExtraText, QStringLiteral("OUT 2 , 1"));
    // Here the text before the first colon is a statement, so it must not be taken for a label;
    // the rest still goes to mExtraText.
    const rbSrcLineClass noLabel(1, QStringLiteral("OUT 1, 1: OUT 2, 1"));
    EXPECT_FALSE(noLabel.mHasMarker);
    EXPECT_EQ(noLabel.mData, QStringLiteral("OUT 1 , 1"));
    EXPECT_EQ(noLabel.mCmd, QStringLiteral("OUT"));
    EXPECT_EQ(noLabel.mExtraText, QStringLiteral("OUT 2 , 1"));
}

TEST(SrcLine, OneLineIfSplitsBehindThen) {
    rbSrcLineClass line(7, QStringLiteral("IF A=1 THEN OUT 1,1"));
    // The returned record belongs to the caller and keeps line number 7, so both halves name the
    // same source line; the original is cut behind THEN.
    std::unique_ptr<rbSrcLineClass> statement = line.CheckIFTHEN();
    ASSERT_TRUE(statement);
    EXPECT_EQ(line.mData, QStringLiteral("IF A = 1 THEN"));
    EXPECT_EQ(line.mParam, QStringLiteral("A = 1 THEN"));
    EXPECT_EQ(line.mCmd, QStringLiteral("IF"));
    EXPECT_EQ(statement->mNum, 7);
    EXPECT_EQ(statement->mCmd, QStringLiteral("OUT"));
    EXPECT_EQ(statement->mParam, QStringLiteral("1 , 1"));

    // Null means there was nothing to split: a block IF ends at its THEN, and OUT is no IF at all.
    rbSrcLineClass block(8, QStringLiteral("IF A=1 THEN"));
    EXPECT_FALSE(block.CheckIFTHEN());
    rbSrcLineClass other(9, QStringLiteral("OUT 1, 1"));
    EXPECT_FALSE(other.CheckIFTHEN());
}

struct TokenCase {
    const char* statement;
    std::vector<const char*> tokens;
};

class SetElementTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(SetElementTable, Tokens) {
    rbSrcLineClass line(1, QString::fromUtf8(GetParam().statement));
    line.SetElement();
    EXPECT_TRUE(line.mHasElement);
    // Slot 0 of mElement is an empty string, so tokens count from 1.
    QStringList expected{QString()};
    for (const char* t : GetParam().tokens) expected << QString::fromUtf8(t);
    EXPECT_EQ(line.mElement, expected) << GetParam().statement;
}

// An assignment puts its = first, then the target: A = B + 1 gives =, A, B, +, 1. In IF and FOR
// the = stays in its place. Tokens follow the normalised text, so -5 is two of them and mod
// arrives as %, while AD (3) is joined to one token and GOSUB shares a token with its label.
INSTANTIATE_TEST_SUITE_P(
    Examples, SetElementTable,
    ::testing::Values(TokenCase{"IF A = 1 THEN", {"IF", "A", "=", "1", "THEN"}},
                      TokenCase{"IF X>=10 THEN", {"IF", "X", ">=", "10", "THEN"}},
                      TokenCase{"ELSEIF B <> 2 THEN", {"ELSEIF", "B", "<>", "2", "THEN"}},
                      TokenCase{"ELSE IF B <> 2 THEN", {"ELSE", "IF", "B", "<>", "2", "THEN"}},
                      TokenCase{"FOR I = 1 TO 10", {"FOR", "I", "=", "1", "TO", "10"}},
                      TokenCase{"NEXT I", {"NEXT", "I"}},
                      TokenCase{"A = B + 1", {"=", "A", "B", "+", "1"}},
                      TokenCase{"a=b+1", {"=", "a", "b", "+", "1"}},
                      TokenCase{"C = A AND 3", {"=", "C", "A", "AND", "3"}},
                      TokenCase{"C = A mod 3", {"=", "C", "A", "%", "3"}},
                      TokenCase{"X = AD (3)", {"=", "X", "AD(3)"}},
                      TokenCase{"A = -5", {"=", "A", "-", "5"}},
                      TokenCase{"A = B << 2", {"=", "A", "B", "<<", "2"}},
                      TokenCase{"GOSUB SUB1", {"GOSUB SUB1"}},
                      TokenCase{"ENDIF X", {"END", "IF", "X"}},
                      TokenCase{"WAIT", {"WAIT"}}));
}  // namespace
