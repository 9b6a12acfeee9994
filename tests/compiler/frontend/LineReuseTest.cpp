#include "FrontendFixture.h"

#include "compiler/frontend/LineText.h"

namespace {
// A statement that comes again is copied from its first record: each copy
// must still carry its own line, and its label and faults count again.
TEST_F(FrontendTest, RepeatedStatementsKeepTheirOwnLines) {
    rbDataClass doc;
    doc.mData = lines({"L1: OUT 1, 1", "IF A = 1 THEN OUT 2, 1", "OUT 1, 1 : OUT 2, 1", "DELAY 10", "DELAY 10",
                       "L1: OUT 1, 1", "IF A = 1 THEN OUT 2, 1", "OUT 1, 1 : OUT 2, 1"});
    EXPECT_TRUE(doc.MakeLineData());
    EXPECT_EQ(numberedStatements(doc), QStringList({"1:OUT 1 , 1", "2:IF A = 1 THEN", "2:OUT 2 , 1 ", "2:ENDIF ",
                                          "3:OUT 1 , 1", "4:DELAY 10 ", "5:DELAY 10 ", "6:OUT 1 , 1",
                                          "7:IF A = 1 THEN", "7:OUT 2 , 1 ", "7:ENDIF ", "8:OUT 1 , 1"}));
    EXPECT_EQ(entriesOf(doc), Entries({{rbDataClass::kOneStatementPerLine(), 3},
                                       {rbDataClass::kSameLabel(), 6},
                                       {rbDataClass::kOneStatementPerLine(), 8}}));
    EXPECT_EQ(doc.FindLabelLine(QStringLiteral("L1")), 1);
}

// The code pass keeps the tokens of recent statement texts in a small table
// by hash; more different statements than it has slots, each coming again,
// make texts share slots. Every line must still hold the tokens of its own
// text, and the code must be the same as without the table.
TEST_F(FrontendTest, RepeatedStatementsKeepTheirOwnTokens) {
    QStringList source{QStringLiteral("DIM A AS BYTE")};
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 300; ++k) source << QStringLiteral("A = A + %1").arg(k);
        for (int k = 0; k < 300; ++k) source << QStringLiteral("IF A = %1 THEN").arg(k) << QStringLiteral("ENDIF");
    }
    source << QStringLiteral("END");
    rbDataClass doc;
    doc.mKeepFile = true;
    doc.mErrChk = true;
    doc.mFile = mHome.filePath(QStringLiteral("TOKENS.bas"));
    doc.MakeObject(source.join(QLatin1Char('\r')));
    ASSERT_EQ(doc.ErrorCount(), 0) << doc.mErrStr.join(QLatin1Char('\n')).toStdString();
    int tokenized = 0;
    for (int i = 1; i <= doc.LineCount(); ++i) {
        const rbSrcLineClass& line = doc.Line(i);
        if (!line.mHasElement) continue;
        rbSrcLineClass fresh;
        fresh.mData = line.mData;
        fresh.SetElement();
        EXPECT_EQ(line.mElement, fresh.mElement) << line.mData.toStdString();
        ++tokenized;
    }
    EXPECT_EQ(tokenized, 1200);
    // The code of the second round repeats the first's, but for the jump
    // address behind each IF's opcode.
    const int first = 1, second = 1 + 900;  // DIM makes no record
    for (int k = 0; k < 900; ++k) {
        const QByteArray a = doc.Line(first + k).mObj;
        const QByteArray b = doc.Line(second + k).mObj;
        const int skip = k >= 300 && (k - 300) % 2 == 0 ? 3 : 0;
        EXPECT_EQ(a.mid(skip), b.mid(skip)) << k;
    }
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
