// The servo-direction runs against the emulated servo bus.
#include "servosetup/EngineServoBus.h"
#include "servosetup/ServoDirRun.h"
#include "support/controller/LinkTestUtil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kv7test;
using servosetup::EngineServoBus;
using servosetup::ServoDirRun;
using Color = ServoDirRun::NumberColor;
using RowState = ServoDirRun::RowState;

// Runs servo-direction reads and writes through EngineServoBus against an emulated controller,
// then compares the bus commands it received with the rows, flags and messages of the run. A test
// picks the channels and the emulator's misbehaviour first, then calls go, which starts the run
// and pumps the test's clocks until it ends. The emulator's command list grows from run to run, so
// a test that counts the commands of a later run clears the transcript before it. Strings are
// printed as plain text in failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }
// The channel is the last byte: cmd("d00000", 7) gives d0 00 00 07.
QByteArray cmd(const char* head, int id) { return H(head) + QByteArray(1, char(id)); }

class ServoDirRunTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        // A servo that does not answer is found by the reply wait running
        // out; the wait is on the test's clock, so a present servo is never
        // taken for an absent one on a slow machine.
        engine->replyDeadline().useManualClock();
        engine->setReplyTimeout(250);
        emu.setServoBus(true);
        bus = std::make_unique<EngineServoBus>(*engine);
        // The line's quiet moment after an answer is on the test's clock too,
        // and passes only once the device has written every piece of it.
        bus->setClock([this] { return settleClock; });
        run = std::make_unique<ServoDirRun>(*bus);
        QObject::connect(run.get(), &ServoDirRun::message, [this](const QString& m) { messages << m; });
        // Keeps the highest step seen, and ignores a maximum of 0 so that the last real one
        // survives. The connections belong to this run object; a test that makes a new one gets no
        // messages or steps from it.
        QObject::connect(run.get(), &ServoDirRun::progressChanged, [this](int v, int max, bool) {
            maxStep = std::max(maxStep, v);
            if (max > 0) stepMax = max;
        });
    }
    // For use inside a wait: the test's clocks move on as far as the device lets them.
    void pump() {
        ExpireWhenQuiet(*engine, emu, expired);
        // One pump covers a whole settle time, but only while the emulator has nothing left to
        // send.
        if (!emu.replying()) settleClock += EngineServoBus::kSettleMs;
    }
    // True means only that the run ended in time. A run whose servos failed also gives true, so
    // the tests check the rows.
    bool go(bool reading) {
        run->DIR_READWRITE_FROM_SERVO(reading);
        return WaitFor(
            [&] {
                pump();
                return !run->Running();
            },
            20000);
    }
    // Counts by prefix, so f21b takes in both the setting and the clearing writes.
    int count(const QByteArray& head) const {
        int n = 0;
        for (const QByteArray& c : emu.servoBusCommands()) n += c.startsWith(head) ? 1 : 0;
        return n;
    }
    // Sets all 24 channels, both ends included, and so replaces an earlier choice.
    void onlyChannels(int from, int to) {
        for (int i = 0; i < 24; ++i) emu.setChannelPresent(i, i >= from && i <= to);
    }

    std::unique_ptr<EngineServoBus> bus;
    std::unique_ptr<ServoDirRun> run;
    QStringList messages;
    int maxStep = 0;
    int expired = 0;  // the last host byte whose reply wait was let run out
    qint64 settleClock = 0;
    int stepMax = 0;
};

TEST_F(ServoDirRunTest, ReadOfServo7Alone) {
    run->SetTarget(7);
    ASSERT_TRUE(go(true));
    EXPECT_EQ(emu.servoBusCommands(),
              (QList<QByteArray>{H("fafafafa"), cmd("d00000", 7), cmd("f70000", 7), cmd("f11b00", 7)}));
    const auto& row = run->Rows()[7];
    EXPECT_EQ(row.state, RowState::Known);
    EXPECT_FALSE(row.checked);
    EXPECT_EQ(row.color, Color::Red);
    EXPECT_TRUE(row.boxEnabled);
    EXPECT_EQ(maxStep, 3);
    EXPECT_EQ(stepMax, 48);
    EXPECT_EQ(messages.last(), QStringLiteral("Finish..."));
    EXPECT_TRUE(run->WriteEnabled());
    EXPECT_FALSE(run->Rows()[6].boxEnabled);
    EXPECT_TRUE(emu.violations().isEmpty());
    EXPECT_EQ(run->mChk, 0);
}

TEST_F(ServoDirRunTest, ReadOfAllWithHalfThePresentAndSilentAbsentServos) {
    onlyChannels(0, 11);
    emu.setServoFlag(4, true);
    run->SetTarget(ServoDirRun::kAllRow);
    ASSERT_TRUE(go(true));
    // The 12 silent servos still get their open, hence 24 below; only those that answer it are
    // asked for their flag, hence 12. The fafafafa and d0 commands go out once for the whole run.
    EXPECT_EQ(count(H("fafafafa")), 1);
    EXPECT_EQ(count(H("d0")), 1);
    EXPECT_EQ(emu.servoBusCommands().at(1), cmd("d00000", 0));
    EXPECT_EQ(count(H("f70000")), 24);
    EXPECT_EQ(count(H("f11b00")), 12);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(run->Rows()[i].state, i < 12 ? RowState::Known : RowState::Failed) << i;
    EXPECT_EQ(run->Rows()[4].color, Color::Blue);
    EXPECT_TRUE(run->Rows()[4].checked);
    EXPECT_EQ(run->Rows()[12].color, Color::Black);
    EXPECT_FALSE(run->Rows()[12].boxEnabled);
    EXPECT_EQ(messages.last(), QStringLiteral("Finish... 12 of 24 servos gave no usable answer."));
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    EXPECT_TRUE(sink().messages.isEmpty());
}

TEST_F(ServoDirRunTest, RepeatLimits) {
    ServoBusModel::Options busy;
    busy.busyOpens = 1000;
    emu.setServoBusOptions(busy);
    run->SetTarget(3);
    ASSERT_TRUE(go(true));
    EXPECT_EQ(count(H("f70000")), 20);
    EXPECT_EQ(count(H("f11b00")), 0);
    EXPECT_EQ(run->Rows()[3].state, RowState::Failed);

    // Read-flag answered 00 every time: 22 sends, then the next servo's open.
    emu.clearTranscript();
    onlyChannels(0, 1);
    ServoBusModel::Options wrong;
    wrong.wrongFlagAnswers = 1000;
    wrong.absentAnswer = 0x01;
    emu.setServoBusOptions(wrong);
    run->SetTarget(ServoDirRun::kAllRow);
    ASSERT_TRUE(go(true));
    const QList<QByteArray> c = emu.servoBusCommands();
    // Entries 0 and 1 start the run, entry 2 opens servo 0, entries 3 to 24 are the 22 flag reads
    // and entry 25 opens servo 1.
    ASSERT_GE(c.size(), 26);
    EXPECT_EQ(c.at(2), cmd("f70000", 0));
    for (int i = 3; i < 25; ++i) EXPECT_EQ(c.at(i), cmd("f11b00", 0)) << i;
    EXPECT_EQ(c.at(25), cmd("f70000", 1));
    EXPECT_EQ(run->Rows()[0].state, RowState::Failed);
}

TEST_F(ServoDirRunTest, WriteSendsOnlyTheChangedFlags) {
    emu.setServoFlag(5, true);
    run->SetTarget(ServoDirRun::kAllRow);
    ASSERT_TRUE(go(true));
    // The read just done is the base for the changes: 3 goes from off to on and 5 from on to off.
    run->SetChecked(3, true);
    run->SetChecked(5, false);
    emu.clearTranscript();
    ASSERT_TRUE(go(false));
    QList<QByteArray> writes;
    for (const QByteArray& c : emu.servoBusCommands())
        if (c.startsWith(H("f21b"))) writes << c;
    // The third byte carries the new value, 29 for on and 28 for off, and the fourth the channel.
    // All 24 servos are still opened, but without the fafafafa that starts a read.
    EXPECT_EQ(writes, (QList<QByteArray>{H("f21b2903"), H("f21b2805")}));
    EXPECT_EQ(count(H("f70000")), 24);
    EXPECT_EQ(count(H("fafafafa")), 0);
    EXPECT_TRUE(emu.servoFlag(3));
    EXPECT_FALSE(emu.servoFlag(5));
    EXPECT_TRUE(run->mSet[3]);
    EXPECT_EQ(run->Rows()[3].color, Color::Blue);

    // The successful write updated mSet, so writing the same boxes again finds no difference to
    // send.
    emu.clearTranscript();
    ASSERT_TRUE(go(false));
    EXPECT_EQ(count(H("f21b")), 0);
    EXPECT_EQ(count(H("f70000")), 24);
    EXPECT_EQ(messages.last(), QStringLiteral("Finish..."));
}

TEST_F(ServoDirRunTest, RefusedWritesGetTheirFullCountAfterSlowOpens) {
    run->SetTarget(4);
    ASSERT_TRUE(go(true));
    run->SetChecked(4, true);
    ServoBusModel::Options o;
    o.busyOpens = 5;
    o.refuseWrites = true;
    emu.setServoBusOptions(o);
    emu.clearTranscript();
    ASSERT_TRUE(go(false));
    // Five busy answers and one good one make six opens. They don't use up the write's own count
    // of 22, and since the writes were refused mSet keeps the old value.
    EXPECT_EQ(count(H("f70000")), 6);
    EXPECT_EQ(count(H("f21b2904")), 22);
    EXPECT_EQ(run->Rows()[4].state, RowState::Failed);
    EXPECT_FALSE(run->mSet[4]);
    EXPECT_FALSE(emu.servoFlag(4));
}

TEST_F(ServoDirRunTest, AbsentServoWithAToggledBoxGetsItsBoxBack) {
    run->SetTarget(2);
    ASSERT_TRUE(go(true));
    ASSERT_EQ(run->Rows()[2].state, RowState::Known);
    emu.setChannelPresent(2, false);
    ServoBusModel::Options o;
    o.absentAnswer = 0x01;
    emu.setServoBusOptions(o);
    // The box is toggled after the servo has gone. Its open fails, no write is sent, and the box
    // returns to the last value read.
    run->SetChecked(2, true);
    ASSERT_TRUE(go(false));
    EXPECT_FALSE(run->Rows()[2].checked);
    EXPECT_EQ(run->Rows()[2].state, RowState::Failed);
    EXPECT_EQ(count(H("f21b")), 0);
}

TEST_F(ServoDirRunTest, TrailingPiecesAndLateDuplicatesLeaveEveryFlagRight) {
    // On for 0, 3, 6 and so on. If a repeated answer of servo 0 were taken for servo 1, row 1
    // would show as checked.
    for (int i = 0; i < 24; ++i) emu.setServoFlag(i, i % 3 == 0);
    for (bool duplicate : {false, true}) {
        SCOPED_TRACE(duplicate ? "late duplicate" : "trailing bytes");
        ServoBusModel::Options o;
        o.trailingBytes = duplicate ? 0 : 2;
        o.lateDuplicate = duplicate;
        emu.setServoBusOptions(o);
        // A new run starts without the rows of the first pass, so old results can't satisfy the
        // checks.
        run = std::make_unique<ServoDirRun>(*bus);
        run->SetTarget(ServoDirRun::kAllRow);
        ASSERT_TRUE(go(true));
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(run->Rows()[i].state, RowState::Known) << i;
            EXPECT_EQ(run->Rows()[i].checked, i % 3 == 0) << i;
        }
    }
}

TEST_F(ServoDirRunTest, SilentServoFailsItsRowAndTheRunGoesOn) {
    onlyChannels(0, 2);
    emu.setChannelPresent(1, false);
    run->SetTarget(ServoDirRun::kAllRow);
    ASSERT_TRUE(go(true));
    EXPECT_EQ(run->Rows()[0].state, RowState::Known);
    EXPECT_EQ(run->Rows()[1].state, RowState::Failed);
    EXPECT_EQ(run->Rows()[2].state, RowState::Known);
    EXPECT_TRUE(engine->mZelOpen == false);  // the end of the run releases the port
}

TEST_F(ServoDirRunTest, NoControllerEndsTheReadWithTheLinksMessage) {
    emu.setPassive(true);
    // The run still ends although no command is carried out. Nothing was read, so writing stays
    // disabled.
    ASSERT_TRUE(go(true));
    EXPECT_EQ(emu.servoBusCommands().size(), 0);  // passive: nothing processed
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("The controller does not answer"))) << messages.last().toStdString();
    EXPECT_FALSE(run->WriteEnabled());
}

TEST_F(ServoDirRunTest, KeepConnectedHoldsAfterARunAndAStop) {
    settings.mNotAutoDisconnect = true;
    ASSERT_TRUE(go(true));
    EXPECT_TRUE(engine->mZelOpen);
    settings.mNotAutoDisconnect = false;
    QSignalSpy buttons(engine.get(), &TransmitEngine::controllerButtonsEnabled);
    run->DIR_READWRITE_FROM_SERVO(true);
    // Stop has to finish its work before it returns: the checks below don't wait.
    run->Stop();
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(run->Running());
    ASSERT_FALSE(buttons.isEmpty());
    EXPECT_TRUE(buttons.last().at(0).toBool());
}

TEST_F(ServoDirRunTest, ANewRunMidRunWaitsForTheOutstandingAnswer) {
    run->SetTarget(ServoDirRun::kAllRow);
    run->DIR_READWRITE_FROM_SERVO(true);
    ASSERT_TRUE(WaitFor([&] {
        pump();
        // Five commands take the run to the open of servo 1, so an answer can be outstanding when
        // the next run is asked for.
        return emu.servoBusCommands().size() >= 5;
    }));
    run->SetTarget(9);
    ASSERT_TRUE(go(true));
    const QList<QByteArray> c = emu.servoBusCommands();
    EXPECT_EQ(c.mid(c.size() - 4), (QList<QByteArray>{H("fafafafa"), cmd("d00000", 9), cmd("f70000", 9),
                                                      cmd("f11b00", 9)}));
    EXPECT_EQ(run->Rows()[9].state, RowState::Known);
    EXPECT_TRUE(emu.violations().isEmpty());
}

}  // namespace
