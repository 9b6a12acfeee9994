// The order of the messages of one statement with several faulty operands:
// the code window lists them as the encoders report them, and that order is
// part of what a build gives.
#include <gtest/gtest.h>

#include "compiler/codegen/CodegenTestSupport.h"

using codegen_test::Build;
using codegen_test::Entries;

TEST(CodegenMessageOrder, FpwmOperandsAreReadFromTheLastToTheFirst) {
    rbDataClass doc;
    Build(doc, QStringLiteral("FPWM X, Y, Z"));
    EXPECT_EQ(Entries(doc).toStdString(),
              "1:\"X\"... is not defined.... | 1:FPWM...The X cannot be used for parameter#1... | "
              "1:\"Y\"... is not defined.... | 1:FPWM...The Y cannot be used for parameter#2... | "
              "1:\"Z\"... is not defined.... | 1:FPWM...The Z cannot be used for parameter#3... | "
              "1:\"Z\"... is not defined.... | 1:\"Y\"... is not defined.... | 1:\"X\"... is not defined....");
}

TEST(CodegenMessageOrder, ErxLooksUpItsLabelBeforeReadingItsOperand) {
    rbDataClass doc;
    Build(doc, QStringLiteral("ERX 9600, Q, NOWHERE"));
    const std::string once =
        "1:\"Q\"... is not defined.... | 1:ERX...The Q cannot be used for parameter#2... | "
        "1:Not found the jump label .... (NOWHERE) | 1:\"Q\"... is not defined....";
    // The linking pass encodes the statement again and reports nothing again.
    EXPECT_EQ(Entries(doc).toStdString(), once);
}
