/*
 * Checks the one-value mailbox through which a request hands its answer to a later read.
 * RequestValue asks the mapping in gRPM and stores what it returns; SetResult stores a value
 * directly; GetResultValue takes the value out and leaves -1. This state is static, so the fixture
 * resets it before and after each test. The last test covers the name builders, which need no
 * mailbox.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "gamepad/rbPadModule.h"

namespace {

class TableMapping : public rbPadModule::PadMapping {
public:
    QMap<QString, int> values;
    // An unknown name gives -1, the same number an emptied mailbox gives.
    int GetNumber(const QString& name) override { return values.value(name, -1); }
};

class Mailbox : public ::testing::Test {
protected:
    void SetUp() override { rbPadModule::ResetForTests(); }
    void TearDown() override { rbPadModule::ResetForTests(); }
};

TEST_F(Mailbox, FirstReadGivesZeroThenEveryReadEmptiesIt) {
    EXPECT_EQ(rbPadModule::GetResultValue(), 0);
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    rbPadModule::SetResult(5);
    EXPECT_EQ(rbPadModule::GetResultValue(), 5);
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
}

TEST_F(Mailbox, RequestsAskTheActiveMappingOnly) {
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    // A fresh mailbox would read 0, so the -1 shows that the request itself stored a result.
    EXPECT_EQ(rbPadModule::GetResultValue(), -1) << "no mapping is switched on";
    auto mapping = std::make_shared<TableMapping>();
    mapping->values.insert(QStringLiteral("RCIN(1)"), 10);
    rbPadModule::gRPM = mapping;
    rbPadModule::RequestValue(rbPadModule::RcinName(1));
    EXPECT_EQ(rbPadModule::GetResultValue(), 10);
    rbPadModule::RequestValue(QStringLiteral("RCIN(9)"));
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    rbPadModule::RequestValue(QString());
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    // A value stored between a request and its read replaces the answer.
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    rbPadModule::SetResult(7);
    EXPECT_EQ(rbPadModule::GetResultValue(), 7);
    rbPadModule::gRPM.reset();
    rbPadModule::RequestValue(QStringLiteral("RCIN(1)"));
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
}

TEST(PadNames, ByteNamesQuotePrintableCharactersAndEscapeTheRest) {
    EXPECT_EQ(rbPadModule::EtxByteName('A'), QStringLiteral("ETX \"A\""));
    EXPECT_EQ(rbPadModule::EtxByteName('"'), QStringLiteral("ETX \"\"\""));
    EXPECT_EQ(rbPadModule::EtxByteName(' '), QStringLiteral("ETX \" \""));
    EXPECT_EQ(rbPadModule::EtxByteName('~'), QStringLiteral("ETX \"~\""));
    // Characters from space to "~" stand as they are, the quote included. Others become \x and two
    // capital hex digits.
    EXPECT_EQ(rbPadModule::EtxByteName(0x0D), QStringLiteral("ETX \"\\x0D\""));
    EXPECT_EQ(rbPadModule::EtxByteName(0xE9), QStringLiteral("ETX \"\\xE9\""));
    EXPECT_EQ(rbPadModule::EtxByteName(0x7F), QStringLiteral("ETX \"\\x7F\""));
    EXPECT_EQ(rbPadModule::RcinName(3), QStringLiteral("RCIN(3)"));
    EXPECT_EQ(rbPadModule::EtxStatementName(QStringLiteral("9600,65")), QStringLiteral("ETX 9600,65"));
}

}  // namespace
