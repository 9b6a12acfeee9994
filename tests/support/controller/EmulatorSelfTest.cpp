// The emulator itself: other tests rely on it to catch a host that writes
// ahead of the controller or at the wrong rate.
#include "link/SerialLink.h"
#include "support/controller/LinkTestUtil.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kv7test;

namespace {

QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

class EmulatorSelf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        ASSERT_EQ(port.open(emu.path(), 9600, nullptr), SerialOpenError::None);
        QObject::connect(&port, &SerialLink::readyRead, [this] { replies += port.readAll(); });
    }
    void send(const QByteArray& bytes, int expectReplies) {
        const int before = static_cast<int>(replies.size());
        port.write(bytes);
        port.waitUntilSent(true);
        ASSERT_TRUE(WaitFor([&] { return replies.size() >= before + expectReplies; }));
    }
    ControllerEmulator emu;
    QSerialPortLink port;
    QByteArray replies;
};

TEST_F(EmulatorSelf, WritingAheadOfTheReplyIsAViolation) {
    send(H("f7000100"), 4);  // four bytes in one write: three of them too early
    EXPECT_EQ(emu.violations().size(), 3) << emu.violations().join('\n').toStdString();
}

TEST_F(EmulatorSelf, AnUploadByteAtTheWrongRateIsAViolation) {
    send(H("ec"), 1);
    send(H("01"), 1);  // the size must come at 115200
    ASSERT_EQ(emu.violations().size(), 1);
    EXPECT_TRUE(emu.violations()[0].contains("arrived at 9600 baud; the controller listens at 115200"));
}

TEST_F(EmulatorSelf, TranscriptRecordsTheRateOfEveryHostByte) {
    send(H("fb"), 1);
    port.setBaudRate(115200);
    send(H("fa"), 1);
    EXPECT_EQ(emu.transcriptText(), "> FB @9600\n< FB\n> FA @115200\n< FA\n");
    EXPECT_EQ(emu.violations().size(), 1) << "STOP at 115200 is outside the protocol";
}

TEST_F(EmulatorSelf, PacedRepliesTakeTheLineTime) {
    emu.setPaced(true);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i) send(H("fb"), 1);
    // 10 exchanges of 2 bytes at 9600 baud: at least 20 x 1.04 ms.
    EXPECT_GE(clock.elapsed(), 20);
    EXPECT_TRUE(emu.violations().isEmpty());
}

}  // namespace
