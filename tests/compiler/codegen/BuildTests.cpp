// Whole builds through the compile document: the code generator's bytes,
// addresses and messages as the code window gets them.
#include <gtest/gtest.h>

#include "compiler/codegen/CodegenTestSupport.h"

using codegen_test::Build;
using codegen_test::Code;
using codegen_test::Entries;
using codegen_test::Hex;

// Feeds short sources through a whole check-only build and compares the error list and the
// generated code as text. Code leaves out the 16-byte info block, so the first byte shown has
// address 0x10, and addresses appear low byte first. The build closes the code with an END of its
// own, C4 and its own address: here MUSIC takes 10 bytes, so both its target and that END are at
// 0x1A.
TEST(CodegenBuild, MusicTargetIsTheAddressBehindTheInstruction) {
    rbDataClass doc;
    Build(doc, QStringLiteral("MUSIC \"CDE\""));
    EXPECT_EQ(Entries(doc).toStdString(), "");
    EXPECT_EQ(Code(doc).toStdString(), "BA 1A 00 18 24 18 26 18 28 00 C4 1A 00");
}

TEST(CodegenBuild, LabelsResolveToTheirLineAddress) {
    rbDataClass doc;
    Build(doc, QStringLiteral("GOTO main\rOUT 1, 1\rMain:\rEND"));
    EXPECT_EQ(Entries(doc).toStdString(), "");
    // GOTO and OUT take 3 bytes each, so Main is at 0x10 + 6 = 0x16; the label itself adds no
    // bytes. The two last groups are the written END and the added one. The different case of main
    // and Main does not matter.
    EXPECT_EQ(Code(doc).toStdString(), "C4 16 00 D1 11 11 C4 16 00 C4 19 00");
}

TEST(CodegenBuild, MissingLabelIsReportedOnceThoughEncodedTwice) {
    rbDataClass doc;
    Build(doc, QStringLiteral("OUT 1, 1\rGOTO NOWHERE"));
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_TRUE(doc.mTrs.isEmpty());
    EXPECT_EQ(Entries(doc).toStdString(), "2:Not found the jump label .... (NOWHERE)");
}

// A line that jumps to several labels said only that one was missing.
TEST(CodegenBuild, MissingJumpLabelWasNotNamed) {
    rbDataClass doc;
    Build(doc, QStringLiteral("DIM X AS BYTE\rON X GOTO Main, Elsewhere\rMain:\rEND"));
    EXPECT_EQ(Entries(doc).toStdString(), "2:Not found the jump label .... (Elsewhere)");
}

TEST(CodegenBuild, UndefinedOperandInOutGivesNoInternalCode) {
    rbDataClass doc;
    Build(doc, QStringLiteral("DIM X AS BYTE\r\rOUT 1, Q"));
    EXPECT_EQ(Entries(doc).toStdString(),
              "3:\"Q\"... is not defined.... | 3:OUT...The Q cannot be used for parameter#2... | "
              "3:\"Q\"... is not defined....");
}

TEST(CodegenBuild, CautionsLeaveTheBuildSuccessful) {
    rbDataClass doc;
    Build(doc, QStringLiteral("SPEED 70\rMOVE G6A, 100, 100, 160\r'$LIMIT 2, 20, 150"));
    EXPECT_FALSE(doc.mErrBoo);
    EXPECT_TRUE(doc.mErrCaution);
    EXPECT_EQ(Entries(doc).toStdString(),
              "1:SPEED ... The value is out of range... (1 - 63)(Caution) | "
              "2:Motor#2\" limit angle error...\"(Caution)");
    // Both values are encoded as written in spite of the cautions: 46 is 70 and A0 is 160.
    EXPECT_EQ(Code(doc).toStdString(), "DD 12 46 B0 00 06 64 64 A0 00 00 00 C4 1C 00");
}

TEST(CodegenBuild, AngleOutsideHardRangeBlocksTheBuild) {
    rbDataClass doc;
    Build(doc, QStringLiteral("MOVE G6A, 5"));
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_TRUE(doc.mTrs.isEmpty());
    // Without the (Caution) ending the entry is an error, and the transmit block stays empty.
    EXPECT_EQ(Entries(doc).toStdString(), "1:Motor#0\" limit angle error...\"");
}

TEST(CodegenBuild, UnknownKeywordBlocksTheBuild) {
    rbDataClass doc;
    Build(doc, QStringLiteral("MOOVE G6A, 100\rlabel1:\r"));
    EXPECT_TRUE(doc.mErrBoo);
    EXPECT_EQ(Entries(doc).toStdString(), "1:MOOVE is unknown keyword...");
}

TEST(CodegenBuild, FillDataShiftsLaterAddresses) {
    rbDataClass doc;
    Build(doc, QStringLiteral("FILL 0, 3\rL:\rGOTO L"));
    EXPECT_EQ(Entries(doc).toStdString(), "");
    // The three filled bytes take 0x10 to 0x12, so L is at 0x13.
    EXPECT_EQ(Code(doc).toStdString(), "00 00 00 C4 13 00 C4 16 00");
}

TEST(CodegenBuild, StatementSplitOffAnIfKeepsItsSourceLine) {
    rbDataClass doc;
    Build(doc, QStringLiteral("DIM A AS BYTE\r\rIF A = 1 THEN SPEED 300"));
    // 300 breaks the outer range and is an error, whereas 70 in the test above only breaks 1 - 63
    // and gives a caution.
    EXPECT_EQ(Entries(doc).toStdString(), "3:SPEED ... The value is out of range... (0 - 255)");
}
