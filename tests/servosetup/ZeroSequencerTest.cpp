// The zero-point read, changes, Write, Init, Cancel and Close against the
// controller emulator.
#include "app/core/PreferClass.h"
#include "support/controller/LinkTestUtil.h"
#include "model3d/robo3D.h"
#include "servosetup/ZeroSequencer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kv7test;
using servosetup::ZeroSequencer;

// Drives ZeroSequencer against the controller emulator and compares the bytes sent by the host,
// the emulator's memory and the sequencer's records. A call such as ZERO_READ or ZERO_WRITE only
// starts the work; the tests then wait for IsIdle, or for closeFinished after Close, before they
// look at results. A read comes first where later steps need an open port and known zero values.
// readBytes builds the expected stream of a complete read, and clearing the transcript separates
// one step's bytes from the next.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }
QByteArray B(int v) { return QByteArray(1, char(v & 0xFF)); }

std::array<int, 24> defaultPose() {
    std::array<int, 24> p;
    p.fill(100);
    p[1] = p[19] = 76;
    p[2] = p[20] = 145;
    p[3] = p[21] = 93;
    return p;
}

// What the host sends for a read of the robot with the `present` channels,
// whose group read gives channel c the position 100 + c.
QByteArray readBytes(const std::array<bool, 24>& present) {
    // The f7 and f8 commands carry an address, low byte first: f8 20 03 writes at 0x320, and f7 40
    // 03 reads at 0x340, which is the 832 used in the tests.
    QByteArray out = H("fa");
    for (int g = 0; g < 4; ++g) out += B(0xD7 + g) + QByteArray(6, '\0');
    out += H("f8c0030f");
    // Only this stage depends on the channels present; an absent one saves six bytes. The zero
    // reads, the pose and the switching on cover all 24 regardless, so a full read is 417 bytes
    // and one without servos 273.
    for (int c = 0; c < 24; ++c)
        if (present[c]) out += H("f8") + B(0x20 + c) + H("03") + B(100 + c) + H("e7") + B(c);
    for (int i = 0; i < 24; ++i) out += H("f7") + B(0x40 + i) + H("0300");
    const auto pose = defaultPose();
    for (int i = 0; i < 24; ++i) out += H("f8") + B(i) + H("03") + B(pose[i]);
    for (int i = 0; i < 24; ++i) out += H("e7") + B(i);
    return out;
}

class ZeroSequencerTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        robo3D::Init();  // the limits the zero pose is checked against
        seq = std::make_unique<ZeroSequencer>(*engine);
        seq->SetRoboType(0, defaultPose());
        QObject::connect(seq.get(), &ZeroSequencer::message, [this](const QString& m) { messages << m; });
        // A state is noted at a progress signal, and only when it differs from the last one, so
        // repeats in a row collapse into one entry.
        QObject::connect(seq.get(), &ZeroSequencer::progressChanged, [this](int v, int) {
            if (states.isEmpty() || states.last() != seq->mCmd) states << seq->mCmd;
            lastStep = v;
        });
    }
    // False also when the read is refused at the start. True means idle, not that the read worked;
    // mHasRead tells that.
    bool read() {
        if (!seq->ZERO_READ()) return false;
        return WaitFor([&] { return seq->IsIdle(); }, 20000);
    }
    bool idle() { return WaitFor([&] { return seq->IsIdle(); }, 20000); }

    std::unique_ptr<ZeroSequencer> seq;
    QStringList messages;
    QStringList states;
    int lastStep = 0;
};

TEST_F(ZeroSequencerTest, ReadOf24ServosSendsTheWholeSequence) {
    emu.setSram(832, QByteArray(24, '\0'));
    // The controller holds a zero point as a signed offset from 100: ff is -1 and reads as 99,
    // while 00 reads as 100.
    emu.setSram(832 + 5, H("ff"));
    std::array<bool, 24> all;
    all.fill(true);
    ASSERT_TRUE(read());
    EXPECT_EQ(emu.hostBytes().toHex(' '), readBytes(all).toHex(' '));
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
    EXPECT_TRUE(seq->mHasRead);
    EXPECT_EQ(seq->mServo[5].GetZero(), 99);
    EXPECT_EQ(seq->mServo[4].GetZero(), 100);
    EXPECT_EQ(seq->mServo[7].mPresentAngle, 107);
    EXPECT_EQ(lastStep, 80);
    EXPECT_EQ(seq->StepMaximum(), 80);
    EXPECT_EQ(messages.last(), QStringLiteral("Finish..."));
    states.removeAll(QString());
    EXPECT_EQ(states.first(), QStringLiteral("READ(GET_G6A)"));
    const QStringList named = {QStringLiteral("READ(GET_G6A)"), QStringLiteral("READ(SET_SPEED)"),
                               QStringLiteral("READ(SET_PRESENT_ANGLE)"), QStringLiteral("READ(SET_SERVO_ON)"),
                               QStringLiteral("READ(GET_ZERO_POINT)"), QStringLiteral("READ(SET_SERVO_DEFAULT)"),
                               QStringLiteral("READ(SET_SERVO_ALLON)")};
    for (const QString& s : named) EXPECT_TRUE(states.contains(s)) << s.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Acquire the angle of the motors.")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Get Zero Point")));
    // Address 768 is 0x300, where the pose goes: 100, 76, 145 and 93 are 64, 4c, 91 and 5d.
    EXPECT_EQ(emu.sram(768, 4), H("644c915d"));
    QList<QPair<int, bool>> switched;
    // The channels are switched on twice, in ascending order: once right after the present angle
    // is written, and once in the final stage.
    for (int c = 0; c < 24; ++c) switched << qMakePair(c, true);
    EXPECT_EQ(emu.servoSwitches(), switched + switched);
}

TEST_F(ZeroSequencerTest, ReadWithAbsentChannels) {
    const struct {
        const char* what;
        QList<int> absent;
        int steps;
    } cases[] = {{"channel 23 absent", {23}, 79}, {"no servo", {}, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<bool, 24> present;
        // An empty list stands for no servo at all here, not for none absent.
        present.fill(c.absent.isEmpty() ? false : true);
        for (int a : c.absent) present[a] = false;
        for (int i = 0; i < 24; ++i) emu.setChannelPresent(i, present[i]);
        emu.clearTranscript();
        seq = std::make_unique<ZeroSequencer>(*engine);
        seq->SetRoboType(0, defaultPose());
        QObject::connect(seq.get(), &ZeroSequencer::progressChanged, [this](int v, int) { lastStep = v; });
        ASSERT_TRUE(read());
        EXPECT_EQ(emu.hostBytes().toHex(' '), readBytes(present).toHex(' '));
        // Progress has to end exactly at its maximum, and StepCount has to give the same total
        // from the channels alone.
        EXPECT_EQ(lastStep, c.steps);
        EXPECT_EQ(seq->StepMaximum(), c.steps);
        EXPECT_EQ(ZeroSequencer::StepCount(present), c.steps);
        EXPECT_FALSE(seq->mServo[23].mExist);
        EXPECT_TRUE(seq->mHasRead);
    }
}

TEST_F(ZeroSequencerTest, ChangesWriteInitAndCancel) {
    emu.setSram(832, QByteArray(24, '\0'));
    ASSERT_TRUE(read());
    emu.clearTranscript();
    // Address byte 43 is 0x40 plus channel 3, and the last byte is 101 - 100 = 1. The change to 99
    // below gives -1, sent as ff.
    seq->ZERO_CHANGE(3, 101);
    ASSERT_TRUE(idle());
    EXPECT_EQ(emu.hostBytes(), H("f8430301"));
    emu.clearTranscript();
    seq->ZERO_CHANGE(3, 99);
    ASSERT_TRUE(idle());
    EXPECT_EQ(emu.hostBytes(), H("f84303ff"));

    // Faster than the controller answers: every step lands, in order.
    emu.clearTranscript();
    // Nothing waits between these calls. Values for the same channel aren't merged: 103 goes out
    // before 105, with channel 4 between them.
    seq->ZERO_CHANGE(3, 103);
    seq->ZERO_CHANGE(4, 104);
    seq->ZERO_CHANGE(3, 105);
    ASSERT_TRUE(idle());
    EXPECT_EQ(emu.hostBytes(), H("f8430303" "f8440304" "f8430305"));
    EXPECT_EQ(emu.sram(835, 2), H("0504"));
    EXPECT_TRUE(emu.violations().isEmpty());

    // Init: the controller and the records go back to the values read.
    emu.clearTranscript();
    seq->ZERO_INIT();
    // The records change at once, before the wait for the controller's writes.
    EXPECT_EQ(seq->ZeroValues()[3], 100);
    ASSERT_TRUE(idle());
    QByteArray init;
    for (int i = 0; i < 24; ++i) init += H("f8") + B(0x40 + i) + H("0300");
    EXPECT_EQ(emu.hostBytes(), init);

    // Write: 24 EEPROM writes, then the settings.
    emu.setIntRom(0xFE0, QByteArray(24, char(0x55)));
    // Cleared first, so the 100s found later show that this write stored them. The EEPROM gets
    // offsets, 00 here, while the settings keep the values themselves.
    dazaRorirUtil::Pref().mLastZeroSettings.fill(0);
    emu.clearTranscript();
    QSignalSpy written(seq.get(), &ZeroSequencer::written);
    seq->ZERO_WRITE();
    ASSERT_TRUE(idle());
    QByteArray eeprom;
    // The address is 0x0FE0 plus the channel, low byte first.
    for (int i = 0; i < 24; ++i) eeprom += H("b44b") + B(0xE0 + i) + H("0f0000");
    EXPECT_EQ(emu.hostBytes(), eeprom);
    EXPECT_EQ(emu.intRom(0xFE0, 24), QByteArray(24, '\0'));
    std::array<int, 24> hundred;
    hundred.fill(100);
    EXPECT_EQ(dazaRorirUtil::Pref().mLastZeroSettings, hundred);
    ASSERT_EQ(written.count(), 1);
    EXPECT_TRUE(written.at(0).at(0).toBool());

    seq->ZERO_CHANGE(0, 110);
    // Cancel comes straight after the change, without a wait, and still has to leave 100 in the
    // record and 00 in the controller.
    seq->ZERO_CANCEL();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(seq->mHasRead);
    EXPECT_EQ(seq->ZeroValues()[0], 100);
    EXPECT_EQ(emu.sram(832, 1), H("00"));
}

TEST_F(ZeroSequencerTest, WriteWithoutAPortStoresNothing) {
    dazaRorirUtil::Pref().mLastZeroSettings.fill(7);
    seq->ZERO_WRITE();
    ASSERT_TRUE(idle());
    EXPECT_EQ(messages.last(), QStringLiteral("Not connected..."));
    EXPECT_EQ(dazaRorirUtil::Pref().mLastZeroSettings[0], 7);
    seq->ZERO_CHANGE(2, 110);
    ASSERT_TRUE(idle());
    EXPECT_EQ(messages.last(), QStringLiteral("Not connected..."));
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    // Without a port the change still lands in the record; only the sending is dropped.
    EXPECT_EQ(seq->ZeroValues()[2], 110);
}

TEST_F(ZeroSequencerTest, SilentControllerMidReadFailsCleanlyAndTheNextReadWorks) {
    engine->setReplyTimeout(80);
    engine->mStackCheckType = 0;
    // Offset 2 would read as 102. The failed read must leave the old values in place, and the
    // later one must show 102.
    emu.setSram(832, QByteArray(24, char(0x02)));
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 40);
    const auto before = seq->ZeroValues();
    QStringList logged;
    QObject::connect(engine.get(), &TransmitEngine::diagnostic, [&](const QString& line) { logged << line; });
    ASSERT_TRUE(seq->ZERO_READ());
    ASSERT_TRUE(idle());
    // What the user asked for, not the command that went unanswered; the Log names that one.
    EXPECT_EQ(messages.last().toStdString(), "The controller stopped answering while reading zero points.");
    EXPECT_TRUE(logged.filter(QStringLiteral("The controller does not answer the ")).size() >= 1)
        << logged.join('\n').toStdString();
    EXPECT_FALSE(seq->mHasRead);
    EXPECT_EQ(seq->ZeroValues(), before);
    EXPECT_FALSE(seq->mServo[0].mExist);
    EXPECT_EQ(engine->mStackCheckType, 0);
    EXPECT_TRUE(seq->mCmd.isEmpty());

    emu.setFailure(ControllerEmulator::Failure::None);
    engine->setReplyTimeout(1000);  // the answering controller must not miss it on a loaded machine
    ASSERT_TRUE(read());
    EXPECT_TRUE(seq->mHasRead);
    EXPECT_EQ(seq->ZeroValues()[0], 102);
}

TEST_F(ZeroSequencerTest, ZeroPoseOutsideItsRangeRefusesTheRead) {
    auto pose = defaultPose();
    pose[6] = 5;
    seq->SetRoboType(0, pose);
    // The pose is checked before anything is sent, so the refusal comes back from the call itself.
    EXPECT_FALSE(seq->ZERO_READ());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("channel 6"))) << messages.last().toStdString();
    WaitFor([] { return false; }, 50);  // nothing may go out meanwhile
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    EXPECT_FALSE(seq->mZeroDataReaded);
}

TEST_F(ZeroSequencerTest, SecondReadWhileOneRunsIsRefused) {
    ASSERT_TRUE(seq->ZERO_READ());
    EXPECT_FALSE(seq->ZERO_READ());
    ASSERT_TRUE(idle());
    // A read sends fa once, as its first byte, so the count is the number of reads begun.
    EXPECT_EQ(emu.hostBytes().count(char(0xFA)), 1);
}

TEST_F(ZeroSequencerTest, CloseAfterAReadResetsThenReleasesThePort) {
    ASSERT_TRUE(read());
    emu.clearTranscript();
    QSignalSpy closed(seq.get(), &ZeroSequencer::closeFinished);
    seq->Close();
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(emu.hostBytes(), H("fc"));
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(ZeroSequencerTest, CloseWithoutAReadSendsNothing) {
    QSignalSpy closed(seq.get(), &ZeroSequencer::closeFinished);
    seq->Close();
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(ZeroSequencerTest, CloseMidReadStopsTheReadAndResets) {
    QSignalSpy closed(seq.get(), &ZeroSequencer::closeFinished);
    ASSERT_TRUE(seq->ZERO_READ());
    // More than 10 bytes means the read is past fa and its first group request, 8 bytes together,
    // and still has most of its stream to send.
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() > 10; }));
    seq->Close();
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(seq->mHasRead);
    // The reset is the last thing sent: no command of the stopped read may follow it.
    EXPECT_TRUE(emu.hostBytes().endsWith(H("fc")));
    EXPECT_TRUE(emu.violations().isEmpty());
}

}  // namespace
