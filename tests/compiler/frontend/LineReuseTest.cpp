#include "FrontendFixture.h"

#include "compiler/frontend/LineText.h"

namespace {
QStringList numbered(rbDataClass& doc) {
    QStringList out;
    for (int i = 1; i <= doc.LineCount(); ++i)
        out << QString::number(doc.Line(i).mNum) + QLatin1Char(':') + doc.Line(i).mData;
    return out;
}

// A statement that comes again is copied from its first record: each copy
// must still carry its own line, and its label and faults count again.
TEST_F(FrontendTest, RepeatedStatementsKeepTheirOwnLines) {
    rbDataClass doc;
    doc.mData = lines({"L1: OUT 1, 1", "IF A = 1 THEN OUT 2, 1", "OUT 1, 1 : OUT 2, 1", "DELAY 10", "DELAY 10",
                       "L1: OUT 1, 1", "IF A = 1 THEN OUT 2, 1", "OUT 1, 1 : OUT 2, 1"});
    EXPECT_TRUE(doc.MakeLineData());
    EXPECT_EQ(numbered(doc), QStringList({"1:OUT 1 , 1", "2:IF A = 1 THEN", "2:OUT 2 , 1 ", "2:ENDIF ",
                                          "3:OUT 1 , 1", "4:DELAY 10 ", "5:DELAY 10 ", "6:OUT 1 , 1",
                                          "7:IF A = 1 THEN", "7:OUT 2 , 1 ", "7:ENDIF ", "8:OUT 1 , 1"}));
    EXPECT_EQ(entriesOf(doc), Entries({{rbDataClass::kOneStatementPerLine(), 3},
                                       {rbDataClass::kSameLabel(), 6},
                                       {rbDataClass::kOneStatementPerLine(), 8}}));
    EXPECT_EQ(doc.FindLabelLine(QStringLiteral("L1")), 1);
}

struct TokenCase {
    const char* statement;
    std::vector<const char*> tokens;
};

class UnusualStatementTokens : public ::testing::TestWithParam<TokenCase> {};

// Statements whose cut texts overlap, whose signs run on, or that hold word
// operators take the tokenizer's steps one by one; the others are cut in one
// walk. Both ways must give these tokens.
TEST_P(UnusualStatementTokens, AsTheStepsGiveThem) {
    rbSrcLineClass line;
    line.mData = QString::fromUtf8(GetParam().statement);
    line.SetElement();
    QStringList expected{QString()};
    for (const char* t : GetParam().tokens) expected << QString::fromUtf8(t);
    EXPECT_EQ(line.mElement, expected) << GetParam().statement;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, UnusualStatementTokens,
    ::testing::Values(TokenCase{"IF THEN", {"IF", "THEN"}}, TokenCase{"FOR TO 5", {"FOR", "TO 5"}},
                      TokenCase{"IF A <<= B THEN", {"IF", "A", "<<=", "B", "THEN"}},
                      TokenCase{"IF A < = B THEN", {"IF", "A", "<", "=", "B", "THEN"}},
                      TokenCase{"IF A > = > B THEN", {"IF", "A", ">", "=", ">", "B", "THEN"}},
                      TokenCase{"elseif x=1 then", {"ELSEIF", "x", "=", "1", "THEN"}},
                      TokenCase{"IF A = 1 THEN THEN", {"IF", "A", "=", "1", "THEN", "THEN"}},
                      TokenCase{"NEXT NEXT I", {"NEXT", "NEXT", "I"}},
                      TokenCase{"A = =< B", {"=", "A", "<=", "B"}},
                      TokenCase{"X = AD  (3) + 1", {"=", "X", "AD(3)", "+", "1"}},
                      TokenCase{"IF A=B AND C THEN", {"IF", "A", "=", "B", "AND", "C", "THEN"}},
                      TokenCase{"GOTO THENCE", {"GOTO", "THEN", "CE"}}));

TEST(SourceLines, AreTheSplitPiecesAndOutliveTheCallersText) {
    QString text = QStringLiteral("a\r\rb\r");
    lineText::Lines source;
    source.assign(text, QLatin1Char('\r'));
    text = QStringLiteral("changed");  // the lines keep the text they were made of
    ASSERT_EQ(source.size(), 4);
    EXPECT_EQ(source.at(0), u"a");
    EXPECT_TRUE(source.at(1).isEmpty());
    EXPECT_EQ(source.at(2), u"b");
    EXPECT_TRUE(source.at(3).isEmpty());
    EXPECT_TRUE(source.Holds(source.at(2)));
    EXPECT_FALSE(source.Holds(QStringView(text)));
    source.assign(QString(), QLatin1Char('\r'));
    EXPECT_EQ(source.size(), 1);
}
}  // namespace
