/*
 * Checks how SetFlowAddress2 links the records of IF and FOR blocks and what it reports when they
 * do not pair. load builds the line records of a small source; a test then runs the pairing and
 * compares either the jump fields of single records or the entries in the document. Jumps count
 * records from 1, while entries give source lines, and a DIM line counts only among the latter.
 */
#include "FrontendFixture.h"

namespace {
// Line records as the pairing pass finds them: one per source line.
void load(rbDataClass& doc, const QString& source) {
    doc.mData = source;
    doc.MakeLineData();
    for (int i = 1; i <= doc.LineCount(); ++i) {
        rbSrcLineClass& l = doc.Line(i);
        // IF, ELSEIF, ELSE and ENDIF records stay unsplit; only the two loop commands get their
        // elements before the pairing runs.
        if (l.mCmd.compare(QStringLiteral("FOR"), Qt::CaseInsensitive) == 0 ||
            l.mCmd.compare(QStringLiteral("NEXT"), Qt::CaseInsensitive) == 0)
            l.SetElement();
    }
}

struct Jumps {
    // mHasElse is no record number: it is 3 when another branch of the block follows and 0 when
    // none does. In the inElse source the ELSE is record 2, yet the IF holds 3.
    int jump, elseJump, hasElse;
    bool operator==(const Jumps&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Jumps& j) {
    return os << "{" << j.jump << "," << j.elseJump << "," << j.hasElse << "}";
}
Jumps jumpsOf(rbDataClass& doc, int i) {
    return {doc.Line(i).mJump, doc.Line(i).mElseJump, doc.Line(i).mHasElse};
}

TEST_F(FrontendTest, IfElseifElseChain) {
    rbDataClass doc;
    load(doc, lines({"IF A = 1 THEN", "OUT 1, 1", "ELSEIF A = 2 THEN", "OUT 2, 1", "ELSE", "OUT 3, 1", "ENDIF"}));
    EXPECT_FALSE(doc.SetFlowAddress2());
    EXPECT_EQ(jumpsOf(doc, 1), (Jumps{3, 0, 3}));
    // The first field leads to the next branch at 5, the second to the ENDIF at 7 that closes the
    // chain.
    EXPECT_EQ(jumpsOf(doc, 3), (Jumps{5, 7, 3}));
    EXPECT_EQ(jumpsOf(doc, 5), (Jumps{7, 7, 0}));
    EXPECT_EQ(jumpsOf(doc, 7), (Jumps{0, 0, 0}));
}

TEST_F(FrontendTest, NestedBlocksHandTheBranchBack) {
    rbDataClass doc;
    load(doc, lines({"IF A = 1 THEN", "IF B = 1 THEN", "ENDIF", "ELSE", "ENDIF"}));
    EXPECT_FALSE(doc.SetFlowAddress2());
    // The ENDIF in record 3 closes only the inner IF, so the ELSE in record 4 must attach to
    // record 1 again.
    EXPECT_EQ(jumpsOf(doc, 1), (Jumps{4, 0, 3}));
    EXPECT_EQ(jumpsOf(doc, 2), (Jumps{3, 0, 0}));
    EXPECT_EQ(jumpsOf(doc, 4), (Jumps{5, 5, 0}));

    rbDataClass inElse;
    load(inElse, lines({"IF A = 1 THEN", "ELSE", "IF B = 1 THEN", "ENDIF", "ENDIF"}));
    EXPECT_FALSE(inElse.SetFlowAddress2());
    EXPECT_EQ(jumpsOf(inElse, 1), (Jumps{2, 0, 3}));
    EXPECT_EQ(jumpsOf(inElse, 2), (Jumps{5, 5, 0}));
    EXPECT_EQ(jumpsOf(inElse, 3), (Jumps{4, 0, 0}));
}

TEST_F(FrontendTest, ForAndNextPointAtEachOther) {
    rbDataClass doc;
    load(doc, lines({"DIM I AS BYTE", "OUT 1, 1", "FOR I = 1 TO 3", "OUT 2, 1", "NEXT I", "END"}));
    EXPECT_FALSE(doc.SetFlowAddress2());
    EXPECT_EQ(doc.Line(2).mJump, 5);  // FOR (record 2) exits behind its NEXT (record 4)
    EXPECT_EQ(doc.Line(4).mJump, 2);
}

struct PairCase {
    // Becomes the suffix of the test's name through the lambda below, so it must be unique and
    // free of blanks and punctuation.
    const char* name;
    QString source;
    Entries entries;
};

class PairingErrors : public FrontendTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairingErrors, Reports) {
    rbDataClass doc;
    load(doc, GetParam().source);
    // Entries made while loading would mix with those of the pairing, so the case stops here if
    // there are any.
    ASSERT_EQ(entriesOf(doc), Entries()) << "the source itself must be clean";
    doc.SetFlowAddress2();
    EXPECT_EQ(entriesOf(doc), GetParam().entries);
}

using D = rbDataClass;
INSTANTIATE_TEST_SUITE_P(
    Messages, PairingErrors,
    ::testing::Values(
        PairCase{"endifFirst", lines({"ENDIF", "IF A = 1 THEN", "ENDIF"}),
                 {{QStringLiteral("The use of the IF sentence is improper..."), 1}}},
        PairCase{"unclosedNested", lines({"IF A = 1 THEN", "IF B = 1 THEN", "OUT 1, 1"}),
                 {{QStringLiteral("There is a problem in the use of the IF sentence..."), 2}}},
        PairCase{"openForLoops", lines({"DIM I", "FOR I = 1 TO 2", "FOR I = 1 TO 2", "FOR I = 1 TO 2"}),
                 {{QStringLiteral("There is a problem in the FOR...NEXT sentence..."), 4}}},
        PairCase{"nextWithoutVariable", lines({"DIM I", "FOR I = 1 TO 2", "NEXT"}),
                 {{D::kFORNEXT文に問題があります() + QStringLiteral("...(NEXT)"), 3}}},
        PairCase{"nextOfOtherVariable", lines({"DIM I", "DIM J", "FOR I = 1 TO 2", "NEXT J"}),
                 {{D::kFORNEXT文に問題があります() + QStringLiteral("...(NEXT J)"), 4}}},
        PairCase{"nextWithoutFor", lines({"DIM I", "NEXT I", "ENDIF"}),
                 {{QStringLiteral("There is a problem in the FOR...NEXT sentence......(NEXT I)"), 2},
                  {QStringLiteral("The use of the FOR...NEXT sentence is improper..."), 2}}},
        PairCase{"secondElse", lines({"IF A = 1 THEN", "ELSE", "ELSE", "ENDIF"}), {{D::kIF文の使用が不適切です(), 3}}},
        PairCase{"elseifAfterElse", lines({"IF A = 1 THEN", "ELSE", "ELSEIF A = 2 THEN", "ENDIF"}),
                 {{D::kIF文の使用が不適切です(), 3}}},
        PairCase{"forCrossesEndif", lines({"DIM I", "IF A = 1 THEN", "FOR I = 1 TO 2", "ENDIF", "NEXT I"}),
                 {{D::kIF文の使用が不適切です(), 4}, {D::kFORNEXT文の使用が不適切です(), 5}}},
        PairCase{"ifCrossesNext", lines({"DIM I", "FOR I = 1 TO 2", "IF A = 1 THEN", "NEXT I", "ENDIF"}),
                 {{D::kFORNEXT文の使用が不適切です(), 4}, {D::kIF文の使用が不適切です(), 5}}},
        PairCase{"properNesting", lines({"DIM I", "FOR I = 1 TO 2", "IF A = 1 THEN", "ENDIF", "NEXT I"}), {}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
