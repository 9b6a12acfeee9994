#include "codewindow/editing/LineColoring.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

// Runs written as "start:length:Key" separated by blanks.
QString show(const QList<ColorRun>& runs) {
    QStringList parts;
    for (const ColorRun& r : runs) parts << QStringLiteral("%1:%2:%3").arg(r.start).arg(r.length).arg(ColorKeyName(r.key));
    return parts.join(u' ');
}

struct ClassifyCase {
    const char* name;
    const char* line;
    const char* runs;
};

const ClassifyCase kCases[] = {
    {"keywords_numbers_commas", "MOVE G6A,100,76", "0:4:Keyword 4:1:Plain 5:3:Keyword 8:1:Plain 9:3:Number 12:1:Plain 13:2:Number"},
    {"keywords_lower_case", "move g6a", "0:4:Keyword 4:1:Plain 5:3:Keyword"},
    {"label_colon_plain", "MAIN:", "0:4:Marker 4:1:Plain"},
    {"label_repaints_before_colon", "A = 1 : B", "0:6:Marker 6:3:Plain"},
    {"tabs_keep_base_style", "\t\tLOOP1: 'x", "2:5:Marker 7:2:Plain 9:2:Comment"},
    {"string_with_apostrophe_then_comment", "PRINT \"it's\" 'c", "0:5:Keyword 5:1:Plain 6:6:String 12:1:Plain 13:2:Comment"},
    {"apostrophe_comment_whole_line", "'MOVE G6A", "0:9:Comment"},
    {"remark_blank_is_comment", "REMARK move 1", "0:13:Comment"},
    {"remark_tab_stays_plain", "REMARK\tmove", "0:11:Plain"},
    {"remarks_word_stays_plain", "REMARKS: X", "0:10:Plain"},
    {"conditional_and_operator", "IF A > 1 THEN", "0:2:Conditional 2:3:Plain 5:1:Operator 6:1:Plain 7:1:Number 8:1:Plain 9:4:Conditional"},
    {"notice_word", "BEEP", "0:4:Notice"},
    {"unclosed_string_plain", "PRINT \"abc", "0:5:Keyword 5:5:Plain"},
    {"fraction_is_one_number", "12.5", "0:4:Number"},
    {"minus_is_operator", "-5", "0:1:Operator 1:1:Number"},
    {"blank_indent_restyled", "  GOTO X", "0:2:Plain 2:4:Keyword 6:2:Plain"},
    {"operators_all", "A=B+C*D", "0:1:Plain 1:1:Operator 2:1:Plain 3:1:Operator 4:1:Plain 5:1:Operator 6:1:Plain"},
    {"lone_quote_at_end", "A \"", "0:2:Plain 2:1:String"},
    {"empty_line", "", ""},
    {"tabs_only", "\t\t", ""},
};

class ClassifyTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTable, RunsOfLine) {
    const ClassifyCase& c = GetParam();
    EXPECT_EQ(show(ClassifyLine(QString::fromUtf8(c.line))), QString::fromUtf8(c.runs)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ClassifyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tokenizer, TokensJoinToTheLineWithoutLeadingTabs) {
    const QString line = QStringLiteral("\tIF A<>\"x'y\" THEN GOTO L1 'done, ok");
    const QStringList tokens = TokenizeLine(line);
    EXPECT_EQ(tokens.join(QString()), line.mid(1));
    EXPECT_EQ(tokens.back(), QStringLiteral("'done, ok"));
    EXPECT_TRUE(tokens.contains(QStringLiteral("\"x'y\"")));
}

TEST(Tokenizer, RemarkBeforeQuoteStartsAString) {
    const QStringList tokens = TokenizeLine(u"REMARK\"a\"");
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("REMARK"), QStringLiteral("\"a\"")}));
}

TEST(Numeric, Forms) {
    EXPECT_TRUE(IsNumericToken(u"0"));
    EXPECT_TRUE(IsNumericToken(u".5"));
    EXPECT_FALSE(IsNumericToken(u"."));
    EXPECT_FALSE(IsNumericToken(u"1.2.3"));
    EXPECT_FALSE(IsNumericToken(u"G6A"));
}

}  // namespace
