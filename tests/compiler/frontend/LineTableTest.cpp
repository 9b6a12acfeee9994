/*
 * Feeds short sources to MakeLineData and checks the tables it fills: statement records,
 * variables, constants and the list of faults. A test sets mData, makes the call and reads the
 * tables back through the fixture's helpers, which pair a statement or a message with its source
 * line. MakeLineData returns true when it found a fault, so a clean source is expected to give
 * false. The later tests follow the '#IF blocks, whose state has to start afresh with each build.
 */
#include "FrontendFixture.h"

namespace {
TEST_F(FrontendTest, LineTableKeepsStatementsAndTables) {
    rbDataClass doc;
    doc.mData = lines({"' walk", "L0: DIM A,B AS BYTE", "CONST N = 5", "", "start:", "IF A=1 THEN OUT 1,1",
                       "IF B=2 THEN", "ENDIF"});
    EXPECT_FALSE(doc.MakeLineData());
    EXPECT_EQ(numberedStatements(doc), QStringList({"5:", "6:IF A = 1 THEN", "6:OUT 1 , 1 ", "6:ENDIF ",
                                            "7:IF B = 2 THEN ", "8:ENDIF "}));
    EXPECT_EQ(doc.Line(1).mMarker, QStringLiteral("START"));
    EXPECT_EQ(doc.FindLabelLine(QStringLiteral("Start")), 1);
    EXPECT_EQ(doc.FindLabelLine(QStringLiteral("L0")), 0);  // a DIM line gives no record
    // Variables and constants are counted from 1 as well; slot 0 is not part of the count.
    ASSERT_EQ(doc.DimCount(), 2);
    EXPECT_EQ(doc.mDIM[1].GetName(), QStringLiteral("A"));
    EXPECT_EQ(doc.mDIM[1].mType, rbDimClass::kTypeByte);
    EXPECT_EQ(doc.mDIM[2].GetName(), QStringLiteral("B"));
    EXPECT_EQ(doc.mDIM[2].mType, rbDimClass::kTypeByte);
    ASSERT_EQ(doc.ConstCount(), 1);
    EXPECT_EQ(doc.mCONST[1].Value(), 5);
    EXPECT_EQ(doc.mCONST[1].mLineNum, 3);
}

TEST_F(FrontendTest, LineEndsDoNotChangeLineNumbers) {
    rbDataClass cr, crlf;
    cr.mData = QStringLiteral("OUT 1, 1\r\rEND");
    crlf.mData = QStringLiteral("OUT 1, 1\r\n\r\nEND");
    cr.MakeLineData();
    crlf.MakeLineData();
    EXPECT_EQ(numberedStatements(cr), numberedStatements(crlf));
    EXPECT_EQ(numberedStatements(cr).last(), QStringLiteral("3:END "));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. Empty entries mark a source that must pass.
struct ErrorCase {
    const char* name;
    QString source;
    Entries entries;
};

class LineTableErrors : public FrontendTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LineTableErrors, ReportsWithLine) {
    rbDataClass doc;
    doc.mData = GetParam().source;
    EXPECT_EQ(doc.MakeLineData(), !GetParam().entries.isEmpty());
    EXPECT_EQ(entriesOf(doc), GetParam().entries);
}

using D = rbDataClass;
INSTANTIATE_TEST_SUITE_P(
    Messages, LineTableErrors,
    ::testing::Values(
        ErrorCase{"badVariable", lines({"OUT 1, 1", "DIM 1X AS BYTE"}),
                  {{QStringLiteral("Trouble is found in the variable definition..."), 2}}},
        ErrorCase{"variableWithBlank", lines({"DIM MY VAR AS BYTE"}), {{D::k変数定義に不具合があります(), 1}}},
        ErrorCase{"badConstant", lines({"CONST X = Y"}),
                  {{QStringLiteral("Trouble is found in the constant definition..."), 1}}},
        ErrorCase{"constantWithoutValue", lines({"CONST X"}), {{D::k定数定義に不具合があります(), 1}}},
        ErrorCase{"sameVariableThrice", lines({"DIM A AS BYTE", "DIM A AS INTEGER", "DIM a"}),
                  {{QStringLiteral("The same variable identifier exists..."), 2},
                   {D::k同一の変数名が存在します(), 3},
                   {D::k同一の変数名が存在します(), 3}}},
        ErrorCase{"sameConstant", lines({"CONST C = 1", "CONST c = 2"}),
                  {{QStringLiteral("The same constant name exists..."), 2}}},
        ErrorCase{"variableAndConstant", lines({"CONST N = 3", "DIM N"}),
                  {{QStringLiteral("The same one exists in the variable identifier and the constant name..."), 2}}},
        ErrorCase{"reservedVariable", lines({"DIM speed AS BYTE"}),
                  {{QStringLiteral("The variable \"<--speed--> is a reserved word..."), 1}}},
        ErrorCase{"reservedConstant", lines({"", "CONST For = 2"}),
                  {{QStringLiteral("The constant \"<--For--> is a reserved word..."), 2}}},
        ErrorCase{"secondStatement", lines({"OUT 1, 1: OUT 2, 1"}),
                  {{QStringLiteral("Only one statement can be written on a line..."), 1}}},
        ErrorCase{"sameLabel", lines({"A:", "OUT 1, 1", "a: END"}),
                  {{QStringLiteral("The same label exists..."), 3}}},
        ErrorCase{"nestedConditional", lines({"CONST X = 1", "'#IF X", "'#IF X", "'#ENDIF"}),
                  {{QStringLiteral("An '#IF block cannot be written inside another '#IF block..."), 3}}},
        ErrorCase{"unclosedConditional", lines({"CONST X = 1", "'#IF X", "'OUT 1, 1"}),
                  {{QStringLiteral("The '#IF block is not closed by '#ENDIF..."), 2}}},
        ErrorCase{"constantTooLarge", lines({"CONST BIG = 70000"}),
                  {{QStringLiteral("The value is out of range..."), 1}}},
        ErrorCase{"clean", lines({"DIM A AS BYTE", "CONST HALF = 2", "CONST NEG = -5", "CONST 1X = 5"}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontendTest, ChosenConditionalBranchIsCompiled) {
    rbDataClass doc;
    doc.mData = lines({"CONST DBG = 1", "'#IF NONE", "'OUT 9, 1", "'#ELSEIF DBG", "'OUT 1, 1", "OUT 3, 1 'lamp",
                       "'#ELSE", "'OUT 2, 1", "'#ENDIF", "END"});
    EXPECT_FALSE(doc.MakeLineData());
    EXPECT_EQ(numberedStatements(doc), QStringList({"5:OUT 1 , 1 ", "6:OUT 3 , 1 ", "10:END "}));
}

TEST_F(FrontendTest, ConstantDeclaredLaterDoesNotChooseTheBranch) {
    rbDataClass doc;
    doc.mData = lines({"'#IF DBG", "'OUT 1, 1", "'#ELSE", "'OUT 2, 1", "'#ENDIF", "CONST DBG = 1"});
    doc.MakeLineData();
    EXPECT_EQ(numberedStatements(doc), QStringList({"4:OUT 2 , 1 "}));
}

// An unclosed '#IF must not comment out the first lines of the next build.
TEST_F(FrontendTest, ConditionalStateResetsForEveryBuild) {
    rbDataClass doc;
    doc.mData = lines({"CONST DBG = 0", "'#IF DBG", "'OUT 1, 1"});
    EXPECT_TRUE(doc.MakeLineData());
    // Lines, constants and errors are emptied by hand, keeping slot 0 of the tables. The
    // conditional state is set to stale values instead, so the second build passes only if
    // MakeLineData resets it.
    doc.mLine.resize(1);
    doc.mCONST.resize(1);
    doc.ClearErrors();
    doc.mErrBoo = false;
    doc.mConditionalCompilation = 2;  // as an older build may have left it
    doc.mConditionalCompHit = true;
    doc.mData = lines({"OUT 1, 1", "'OUT 2, 1"});
    EXPECT_FALSE(doc.MakeLineData());
    EXPECT_EQ(numberedStatements(doc), QStringList({"1:OUT 1 , 1 "}));
}
}  // namespace
