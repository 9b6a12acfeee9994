#include "FrontendFixture.h"

#include "compiler/codegen/MotorLimit.h"

namespace {
struct CommentCase {
    int state;  // conditional state before the line
    const char* line;
    const char* code;
};

class RemoveCommentTable : public ::testing::TestWithParam<CommentCase> {};

TEST_P(RemoveCommentTable, CodePart) {
    rbDataClass doc;
    doc.mConditionalCompilation = GetParam().state;
    EXPECT_EQ(doc.RemoveComment(QString::fromUtf8(GetParam().line)), QString::fromUtf8(GetParam().code))
        << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RemoveCommentTable,
    ::testing::Values(
        CommentCase{0, "OUT 1, 1 ' lamp on", "OUT 1, 1 "}, CommentCase{0, "' only a comment", ""},
        CommentCase{0, "PRINT \"it's\" ' note", "PRINT \"it's\" "},
        CommentCase{0, "PRINT \"REMARK here\"", "PRINT \"REMARK here\""},
        CommentCase{0, "OUT 1, 1 REMARK x", "OUT 1, 1 "}, CommentCase{0, "REMARK x", ""},
        CommentCase{0, "OUT 1, 1 REMARK", "OUT 1, 1 REMARK"}, CommentCase{0, "OUT 1, 1 remark x", "OUT 1, 1 "},
        CommentCase{0, "XREMARK y", "X"}, CommentCase{0, "PRINT \"a\" REMARK b", "PRINT \"a\" "},
        CommentCase{0, "MOVE G6A, 100 '$LIMIT 0, 20, 30", "MOVE G6A, 100 "},
        CommentCase{0, "  '#IF X", "  "},  // not from the first column: an ordinary comment
        CommentCase{0, "'#IF", ""},
        // A directive behind code on a line with quotes is a comment; the code stays.
        CommentCase{0, "PRINT \"a\" '#IF X", "PRINT \"a\" "},
        CommentCase{1, "OUT 1, 1", ""}, CommentCase{1, "'#ENDIF", ""},
        CommentCase{2, "'OUT 1, 1", "OUT 1, 1"}, CommentCase{2, "  'OUT 1, 1", "  OUT 1, 1"},
        // In a chosen branch an ordinary line keeps its trailing comment a comment.
        CommentCase{2, "OUT 1, 1 'note", "OUT 1, 1 "}, CommentCase{2, "''still a comment", ""},
        CommentCase{2, "'#comment", ""}));

TEST_F(FrontendTest, LimitDirectiveReachesTheLimits) {
    rbDataClass doc;
    doc.mMotorLimit = std::make_shared<rbMotorLimitClass>();
    EXPECT_EQ(doc.RemoveComment(QStringLiteral("'$LIMIT 2, 30, 150")), QString());
    EXPECT_EQ(doc.mMotorLimit->mMin[2], 30);
    EXPECT_EQ(doc.mMotorLimit->mMax[2], 150);
    EXPECT_EQ(doc.RemoveComment(QStringLiteral("PRINT \"x\" '$LIMIT 3, 40, 140")), QStringLiteral("PRINT \"x\" "));
    EXPECT_EQ(doc.mMotorLimit->mMin[3], 40);
    // In a skipped branch the directive still counts.
    doc.mConditionalCompilation = 1;
    EXPECT_EQ(doc.RemoveComment(QStringLiteral("'$LIMIT 4, 50, 130")), QString());
    EXPECT_EQ(doc.mMotorLimit->mMax[4], 130);
    // A second directive on the line ends the first one's text and is not applied.
    doc.mConditionalCompilation = 0;
    EXPECT_EQ(doc.RemoveComment(QStringLiteral("'$limit 5, 60, 120 '$LIMIT 6, 70, 110")), QString());
    EXPECT_EQ(doc.mMotorLimit->mMin[5], 60);
    EXPECT_EQ(doc.mMotorLimit->mMax[5], 120);
    EXPECT_EQ(doc.mMotorLimit->mMin[6], 10);
    EXPECT_EQ(entriesOf(doc), Entries());
}

TEST_F(FrontendTest, DirectivesDriveTheConditionalState) {
    rbDataClass doc;
    doc.mCONST.emplace_back(QStringLiteral("DBG = 1"), 1);
    doc.mCONST.emplace_back(QStringLiteral("OFF = 0"), 2);
    doc.RemoveComment(QStringLiteral("'#IF OFF"));
    EXPECT_EQ(doc.mConditionalCompilation, 1);
    doc.RemoveComment(QStringLiteral("'#elseif dbg"));
    EXPECT_EQ(doc.mConditionalCompilation, 2);
    EXPECT_TRUE(doc.mConditionalCompHit);
    doc.RemoveComment(QStringLiteral("'#ELSE"));
    EXPECT_EQ(doc.mConditionalCompilation, 1);
    doc.RemoveComment(QStringLiteral("'#ENDIF"));
    EXPECT_EQ(doc.mConditionalCompilation, 0);
    EXPECT_FALSE(doc.mConditionalCompHit);
    doc.RemoveComment(QStringLiteral("'#IF  DBG"));  // two blanks: an empty name
    EXPECT_EQ(doc.mConditionalCompilation, 1);
    doc.RemoveComment(QStringLiteral("'#ELSEIF"));
    EXPECT_EQ(doc.mConditionalCompilation, 1);
    doc.RemoveComment(QStringLiteral("'#ELSEX"));  // handed over, no effect
    EXPECT_EQ(doc.mConditionalCompilation, 1);
    doc.RemoveComment(QStringLiteral("'#ELSE"));
    EXPECT_EQ(doc.mConditionalCompilation, 2);
}
}  // namespace
