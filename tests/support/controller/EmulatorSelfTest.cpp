// The emulator itself: other tests rely on it to catch a host that writes
// ahead of the controller or at the wrong rate.
#include "link/SerialLink.h"
#include "support/controller/LinkTestUtil.h"

#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>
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

namespace {
// A port still held open on a closed pair (by another program, or a test
// beside this one) keeps its lock file after the pair's number is reused:
// the new pair could never be opened, and a test failed now and then.
TEST(EmulatorStart, PassesOverANumberWhoseLockALiveProcessHolds) {
    const QString lockDir = QStringLiteral("/var/lock");
    ASSERT_EQ(::access(lockDir.toLocal8Bit().constData(), W_OK), 0) << "the serial ports' lock folder";
    ControllerEmulator first;
    ASSERT_TRUE(first.start()) << first.error().toStdString();
    const QString path = first.path();
    ASSERT_TRUE(path.startsWith(QLatin1String("/dev/")));
    QString device = path.mid(5);
    device.replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile lock(lockDir + QStringLiteral("/LCK..") + device);
    ASSERT_FALSE(lock.exists()) << lock.fileName().toStdString();
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(qint64(::getpid())) + "\nkv7test\n");
    lock.close();
    first.stop();  // the number is free again, its lock still held
    ControllerEmulator second;
    const bool started = second.start();
    lock.remove();
    ASSERT_TRUE(started) << second.error().toStdString();
    EXPECT_NE(second.path(), path);
    QSerialPortLink port;
    EXPECT_EQ(port.open(second.path(), 9600, nullptr), SerialOpenError::None);
}
}  // namespace
