// The command engine against the emulated controller: one-byte commands,
// status-command pacing, opening and closing the port, refusals and every
// failure mode ending the command.
#include "app/core/dazaRorirUtil.h"
#include "link/TransmitEngine.h"
#include "link/PortOpenAdvice.h"
#include "support/controller/LinkTestUtil.h"
#include "platform/UiSink.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <utility>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv7test;
using State = TransmitEngine::ExchangeState;

namespace {

QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// The engine's reply wait runs on the test's clock: a reply that is coming
// is never given up on because the machine is slow, and a wait runs out
// only where the test moves the clock on (ExpireUnanswered).
class EngineTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        engine->replyDeadline().useManualClock();
    }
};

TEST_F(EngineTest, RunIsOneEchoedByteAt9600ThenIdleAndClosed) {
    QStringList status;
    QObject::connect(engine.get(), &TransmitEngine::statusChanged, [&](const QString& s) { status << s; });
    const quint64 id = engine->RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(emu.transcriptText(), "> FB @9600\n< FB\n");
    EXPECT_EQ(engine->State(id), State::Finished);
    EXPECT_TRUE(engine->mZelFinish);
    EXPECT_TRUE(engine->mZelCmd.isEmpty());
    EXPECT_EQ(engine->mZelStep, -1);
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_EQ(sink().beeps, 0);
    EXPECT_EQ(status, (QStringList{emu.path() + " Connect...", "Connect OK... 9600 baud", "Disconnected..."}));
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(EngineTest, OneByteCommands) {
    struct Row { const char* name; quint8 code; };
    for (const Row r : {Row{"BREAK", 0xF3}, Row{"STOP", 0xFA}, Row{"RUN", 0xFB}, Row{"RESET", 0xFC}}) {
        SCOPED_TRACE(r.name);
        const quint64 id = engine->RbCmdSend(r.name);
        ASSERT_TRUE(WaitForEnd(*engine, id));
        EXPECT_EQ(engine->State(id), State::Finished);
        EXPECT_EQ(emu.commandCount(r.code), 1);
    }
    EXPECT_EQ(emu.hostBytes(), H("f3fafbfc"));
}

TEST_F(EngineTest, KeepConnectedLeavesThePortOpenAndSkipsTheSearch) {
    settings.mNotAutoDisconnect = true;
    const quint64 first = engine->RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(*engine, first));
    EXPECT_TRUE(engine->mZelOpen);
    EXPECT_EQ(engine->StatusText(), "Connecting...");
    QStringList status;
    QObject::connect(engine.get(), &TransmitEngine::statusChanged, [&](const QString& s) { status << s; });
    const quint64 second = engine->RbCmdSend("STOP");
    ASSERT_TRUE(WaitForEnd(*engine, second));
    EXPECT_EQ(status, QStringList{"Connecting..."}) << "the second command is sent without opening";
    engine->RbPortClose(true);
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_EQ(engine->StatusText(), "Disconnected...");
}

// The wrong answer also stays on the status line: the port's close wrote
// "Disconnected..." over it.
TEST_F(EngineTest, WrongEchoBeepsAndIsReported) {
    emu.setFailure(ControllerEmulator::Failure::WrongReply);
    const struct {
        const char* command;
        const char* failure;
    } rows[] = {
        {"RUN", "The controller answered the run command with 04 instead of FB."},
        {"STOP", "The controller answered the stop command with 05 instead of FA."},
        {"RESET", "The controller answered the reset command with 03 instead of FC."},
        {"BREAK", "The controller answered the break command with 0C instead of F3."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        sink().reset();
        const quint64 id = engine->RbCmdSend(r.command);
        ASSERT_TRUE(WaitForEnd(*engine, id));
        EXPECT_EQ(sink().beeps, 1);
        EXPECT_EQ(engine->State(id), State::Failed);
        EXPECT_EQ(engine->FailureMessage(id), r.failure);
        EXPECT_EQ(engine->StatusText(), r.failure);
        EXPECT_TRUE(engine->mZelCmd.isEmpty());
        EXPECT_FALSE(engine->mZelOpen);
    }
}

// A controller answering with junk got a whole upload ("Sent to the
// controller.") and an information request went on to show junk: the first
// answer of both is the echo of their command byte, and any other fails the
// command before anything more is written, as a wrong echo of RUN does.
TEST_F(EngineTest, WrongFirstReplyOfTheInformationAndTheUploadFailsTheExchange) {
    using C = ControllerEmulator::Connection;
    using F = ControllerEmulator::Failure;
    const struct {
        const char* command;
        C connection;
        int type;
        quint8 echo;
        const char* title;
    } commands[] = {
        {"CONTROLER_INFORMATION", C::Direct, LinkSettings::kDirect, 0xF0, "controller information request"},
        {"TRANSMITION", C::Direct, LinkSettings::kDirect, 0xEC, "program upload"},
        {"DELETE", C::Direct, LinkSettings::kDirect, 0xEC, "program delete"},
        {"TRANSMITION", C::BlueSMiRF, LinkSettings::kBlueSMiRF, 0xEC, "program upload"},
        {"TRANSMITION", C::Wireless, LinkSettings::kWireless, 0xF1, "program upload"},
    };
    const struct {
        F failure;
        int seed;
    } replies[] = {{F::WrongReply, 0}, {F::RandomReply, 1}, {F::RandomReply, 2}, {F::RandomReply, 3}};
    for (const auto& c : commands) {
        for (const auto& r : replies) {
            SCOPED_TRACE(std::string(c.command) + " over type " + std::to_string(c.type) + ", seed " +
                         std::to_string(r.seed));
            ControllerEmulator device;
            ASSERT_TRUE(device.start());
            device.setConnection(c.connection);
            device.setFailure(r.failure, r.seed);
            LinkSettings s = SettingsFor(device);
            s.mConnectType = c.type;
            TransmitEngine e(&s);
            e.replyDeadline().useManualClock();
            sink().reset();
            const quint64 id = e.RbCmdSend(c.command, QByteArray(20, 'p'));
            ASSERT_TRUE(WaitForEnd(e, id));
            QByteArray answer;
            for (const ControllerEmulator::Byte& b : device.transcript())
                if (!b.fromHost) answer += char(b.value);
            ASSERT_FALSE(answer.isEmpty());
            ASSERT_NE(quint8(answer[0]), c.echo) << "a seed whose first answer happens to be right";
            EXPECT_EQ(e.State(id), State::Failed);
            EXPECT_EQ(e.FailureMessage(id), QStringLiteral("The controller answered the %1 with %2 instead of %3.")
                                                .arg(c.title, dazaRorirUtil::HexStr(answer.left(1)),
                                                     dazaRorirUtil::HexStr(QByteArray(1, char(c.echo)))));
            EXPECT_EQ(e.StatusText(), e.FailureMessage(id));
            EXPECT_EQ(device.hostBytes(), QByteArray(1, char(c.echo))) << "nothing written after the wrong answer";
            EXPECT_EQ(sink().beeps, 1);
            EXPECT_FALSE(e.mZelOpen);
            EXPECT_TRUE(e.mZelCmd.isEmpty());
        }
    }
}

TEST_F(EngineTest, StatusCommandPacingProgressAndReadData) {
    QStringList labels;
    QObject::connect(engine.get(), &TransmitEngine::progressChanged,
                     [&](int, int, const QString& l) { if (!l.isEmpty()) labels << l; });
    engine->mAllowClose = false;
    const quint64 id = engine->RbCmdSend("STATUS_COMMAND", H("d20500"));
    EXPECT_EQ(engine->ProgressMaximum(), 1);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(labels, (QStringList{"1/1", "2/1"}));
    EXPECT_EQ(emu.transcriptText(), "> D2 @9600\n< D2\n> 05 @9600\n< 05\n> 00 @9600\n< 69\n");
    EXPECT_TRUE(engine->mZelFinish);
    EXPECT_EQ(engine->mReadData, H("d20569"));
    EXPECT_TRUE(engine->mZelOpen) << "without mAllowClose the caller keeps the port";
    QByteArray data;
    EXPECT_TRUE(engine->TakeReadData(id, &data));
    EXPECT_EQ(data, H("d20569"));
    EXPECT_FALSE(engine->mZelFinish);
    EXPECT_FALSE(engine->TakeReadData(id + 100, &data)) << "another exchange's data is not handed out";
    engine->RbPortClose(false);
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(EngineTest, StatusCommandWithCloseAfterReleasesThePort) {
    const quint64 id = engine->Cmd_Excute(H("b000"), true);
    EXPECT_EQ(engine->ProgressMaximum(), 0);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->mReadData, H("b000"));
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->mAllowClose) << "every close clears the flag";
}

TEST_F(EngineTest, MissingRememberedPortGivesTheCableMessageAndForgetsIt) {
    settings.mPortInfo = SerialPortInfo{"/dev/pts/999999", "", ""};
    QSignalSpy changed(engine.get(), &TransmitEngine::settingsChanged);
    const quint64 id = engine->RbCmdSend("RUN");
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, "The controller was not able to connect it...");
    EXPECT_EQ(sink().messages[0].explanation, "There is a possibility that the cable is not connected....");
    EXPECT_FALSE(settings.mPortInfo);
    EXPECT_EQ(changed.count(), 1);

    // The next command offers the port dialog; cancelling it sends nothing.
    int dialogs = 0;
    engine->mShowPortSettings = [&] { ++dialogs; };
    const quint64 next = engine->RbCmdSend("RUN");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(engine->State(next), State::Failed);
    EXPECT_EQ(engine->FailureMessage(next), "No serial port is chosen.");
    EXPECT_EQ(sink().messages.size(), 1) << "no second dialog";
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(EngineTest, UnlistedPortNamesAreNotOpened) {
    // A name that is neither listed by the system nor a typed device path.
    settings.mPortInfo = SerialPortInfo{"no-such-port", "/dev/null", "/dev/null"};
    const quint64 id = engine->RbCmdSend("RUN");
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_EQ(sink().messages.value(0).explanation, "There is a possibility that the cable is not connected....");
}

TEST_F(EngineTest, RequestsThatCannotRunAreRefusedBeforeAnythingIsWritten) {
    struct Row { QByteArray name; QByteArray data; int address; };
    const Row rows[] = {
        {"\xF7", {}, 0},                 // empty memory read
        {"STATUS_COMMAND", {}, 0},       // empty status command
        {"TRANSMITION", {}, 0},          // empty program
        {"\xF2", QByteArray(4, 0), 0xFFFE},  // past the last address
        {"NO_SUCH_COMMAND", {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        const quint64 id = engine->RbCmdSend(r.name, r.data, r.address);
        EXPECT_EQ(engine->State(id), State::Failed);
        EXPECT_FALSE(engine->FailureMessage(id).isEmpty());
        EXPECT_FALSE(engine->IsBusy());
        EXPECT_FALSE(engine->mZelOpen);
    }
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    EXPECT_EQ(engine->State(engine->Cmd_SERVO_POS_GET_GROUP(9)), State::Failed);
}

TEST_F(EngineTest, SecondCommandDuringAnUploadIsRefused) {
    emu.setPaced(true);
    const quint64 upload = engine->RbCmdSend("TRANSMITION", QByteArray(1000, 'x'));
    ASSERT_TRUE(WaitFor([&] { return engine->mZelStep >= 3; }));
    engine->mAllowClose = true;
    const quint64 intruder = engine->Cmd_Excute(H("fb"), true);
    EXPECT_EQ(engine->State(intruder), State::Failed);
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_TRUE(WaitForEnd(*engine, upload, 5000));
    EXPECT_EQ(engine->State(upload), State::Finished);
    EXPECT_EQ(emu.lastUpload(), QByteArray(1000, 'x'));
    EXPECT_EQ(emu.commandCount(0xFB), 0);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(EngineTest, ARefusedCallersCloseFlagDoesNotReleaseTheRunningCommandsPort) {
    emu.setPaced(true);
    engine->mAllowClose = false;  // this caller keeps the port after its read
    const quint64 read = engine->Cmd_SRAM_READ(0, 40);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() >= 8; }));
    engine->mAllowClose = true;  // another caller, refused while the read runs
    EXPECT_EQ(engine->State(engine->Cmd_SRAM_READ(0, 1)), State::Failed);
    EXPECT_FALSE(engine->mAllowClose) << "the flag belonged to the refused command";
    ASSERT_TRUE(WaitForEnd(*engine, read, 5000));
    EXPECT_EQ(engine->State(read), State::Finished);
    EXPECT_TRUE(engine->mZelOpen) << "the read ends as its own caller asked";
    engine->RbPortClose(false);
}

TEST_F(EngineTest, CloseFlagOfACommandWhosePortFailedToOpenDoesNotReachTheNextCommand) {
    const auto port = settings.mPortInfo;
    settings.mPortInfo.reset();
    const quint64 failed = engine->Cmd_Excute(H("fb"), true);
    EXPECT_EQ(engine->State(failed), State::Failed);
    EXPECT_FALSE(engine->mAllowClose);
    settings.mPortInfo = port;
    settings.mNotAutoDisconnect = true;  // keep connected unless a caller asks to close
    const quint64 run = engine->RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(*engine, run));
    EXPECT_TRUE(engine->mZelOpen) << "the port stays open as the settings ask";
    engine->RbPortClose(true);
}

TEST_F(EngineTest, ACommandStartedWhileThePortDialogIsOpenIsRefused) {
    settings.mPortInfo.reset();
    const LinkSettings chosen = SettingsFor(emu);
    quint64 intruder = 0;
    engine->mShowPortSettings = [&] {
        // The modal dialog runs the event loop: a timer's command arrives.
        intruder = engine->Cmd_Excute(H("fb"), true);
        settings.mPortInfo = chosen.mPortInfo;
    };
    const quint64 run = engine->RbCmdSend("RUN");
    EXPECT_EQ(engine->State(intruder), State::Failed);
    ASSERT_TRUE(WaitForEnd(*engine, run));
    EXPECT_EQ(engine->State(run), State::Finished);
    EXPECT_EQ(emu.hostBytes(), H("fb")) << "only the RUN went out";
    EXPECT_EQ(emu.commandCount(0xFB), 1);
}

// A line at 9600 baud whose bytes take their real time to go out before the
// device answers (a pseudo-terminal passes them at once).
class SlowLineLink : public SerialLink {
public:
    SerialOpenError open(const QString&, int baud, QString*) override {
        mOpen = true;
        mBaud = baud;
        return SerialOpenError::None;
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    bool setBaudRate(int baud) override { mBaud = baud; return true; }
    int baudRate() const override { return mBaud; }
    bool write(const QByteArray& bytes) override {
        const int lineMs = static_cast<int>(bytes.size() * 10000LL / mBaud);
        QTimer::singleShot(lineMs + 5, this, [this] {
            mIn += "k";
            emit readyRead();
        });
        return true;
    }
    bool waitUntilSent(bool) override { return true; }
    QByteArray readAll() override { return std::exchange(mIn, QByteArray()); }
    void discardInput() override { mIn.clear(); }

private:
    bool mOpen = false;
    int mBaud = 9600;
    QByteArray mIn;
};

TEST_F(EngineTest, ALongWriteIsNotTimedOutWhileItIsStillOnTheLine) {
    SlowLineLink link;
    TransmitEngine e(&settings, &link);
    e.replyDeadline().useManualClock();
    e.setReplyTimeout(50);
    const quint64 id = e.RbCmdSend("SEND_STRING_COMMAND", QByteArray(200, 'a'));  // 208 ms at 9600
    ASSERT_TRUE(WaitFor([&] { return e.replyDeadline().isActive() || e.State(id) != State::Running; }));
    // The wait counts from the end of the bytes on the line.
    EXPECT_GE(e.replyDeadline().remaining(), 50 + 208);
    e.replyDeadline().advance(208);
    ASSERT_TRUE(WaitFor([&] { return e.State(id) != State::Running; }));
    EXPECT_EQ(e.State(id), State::Finished) << e.FailureMessage(id).toStdString();
    EXPECT_EQ(e.mReadData, "k");
    e.RbPortClose(true);
}

TEST_F(EngineTest, EveryFailureModeEndsTheCommandWithThePortReleased) {
    using F = ControllerEmulator::Failure;
    struct Row { const char* what; F failure; int count; QByteArray name; QByteArray data; };
    const Row rows[] = {
        {"silent run", F::Silent, 0, "RUN", {}},
        {"silent read", F::Silent, 0, "\xF7", QByteArray(3, 0)},
        {"drop after 5", F::DropAfter, 5, "\xF7", QByteArray(3, 0)},
        {"slow", F::Slow, 600000, "STATUS_COMMAND", H("d20500")},
        {"unplug", F::Unplug, 3, "\xF7", QByteArray(3, 0)},
        {"silent upload", F::DropAfter, 4, "TRANSMITION", QByteArray(300, 'u')},
        {"silent information", F::DropAfter, 20, "CONTROLER_INFORMATION", {}},
    };
    // The first host byte that gets no answer.
    auto silentFrom = [](const Row& r) {
        return r.failure == F::DropAfter ? r.count + 1 : r.failure == F::Unplug ? r.count : 1;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ControllerEmulator device;
        ASSERT_TRUE(device.start());
        device.setFailure(r.failure, r.count);
        LinkSettings s = SettingsFor(device);
        TransmitEngine e(&s);
        e.replyDeadline().useManualClock();
        const quint64 id = e.RbCmdSend(r.name, r.data, 0x100);
        int waited = 0;
        ASSERT_TRUE(ExpireUnanswered(e, device, id, silentFrom(r), 1000, &waited));
        ASSERT_TRUE(WaitForEnd(e, id));
        EXPECT_LT(waited, 2000) << "the command must end within 2 s";
        EXPECT_EQ(e.State(id), State::Failed);
        EXPECT_FALSE(e.FailureMessage(id).isEmpty());
        EXPECT_FALSE(e.mZelOpen);
        EXPECT_FALSE(e.IsBusy());
        EXPECT_FALSE(e.mZelFinish);
        EXPECT_TRUE(e.mZelCmd.isEmpty());
    }
}

TEST_F(EngineTest, AStalledReadIsSentAgainNeverMadeUp) {
    // The device answers the first three bytes (F7 lo hi) but not the data step.
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 3);
    engine->mStackCheckType = 1;
    engine->setRetryLimit(2);
    engine->setReplyTimeout(150);
    const quint64 id = engine->Cmd_SRAM_READ(0x10, 1);
    ASSERT_TRUE(ExpireUnanswered(*engine, emu, id, 4));
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_EQ(emu.hostBytes(), H("f7100000" "00" "00")) << "the data step, then two retries";
    EXPECT_FALSE(engine->mReadData.contains('x'));
    EXPECT_FALSE(engine->mZelFinish);
}

TEST_F(EngineTest, ALostByteSentAgainCompletesTheRead) {
    emu.setSram(0x10, H("5a"));
    emu.setFailure(ControllerEmulator::Failure::LoseByte, 4);  // the data step's 00
    engine->mStackCheckType = 1;
    engine->setReplyTimeout(150);
    const quint64 id = engine->Cmd_SRAM_READ(0x10, 1);
    ASSERT_TRUE(ExpireUnanswered(*engine, emu, id, 4, 1));
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished);
    EXPECT_EQ(engine->mReadData, H("5a"));
    EXPECT_EQ(emu.hostBytes(), H("f7100000" "00" "f7100000")) << "the address is read once more, cleanly"
                                                             << engine->FailureMessage(id).toStdString()
                                                             << emu.transcriptText().toStdString()
                                                             << emu.violations().join(";").toStdString();
}

TEST_F(EngineTest, APushFromOutsideResendsTheByteAndNeverInventsOne) {
    emu.setSram(0x30, H("3c"));
    emu.setFailure(ControllerEmulator::Failure::LoseByte, 4);
    const quint64 id = engine->Cmd_SRAM_READ(0x30, 1);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 4; }));
    engine->Receive_RAM_READWRITE("x");  // what the zero-point window's watch does
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished);
    EXPECT_EQ(engine->mReadData, H("3c"));
}

TEST_F(EngineTest, WithoutTheStallWatchALostByteFailsTheRead) {
    emu.setFailure(ControllerEmulator::Failure::LoseByte, 4);
    engine->setReplyTimeout(150);
    const quint64 id = engine->Cmd_SRAM_READ(0x10, 1);
    ASSERT_TRUE(ExpireUnanswered(*engine, emu, id, 4, 1));
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_EQ(engine->FailureMessage(id), "The controller does not answer the SRAM read.");
    EXPECT_EQ(engine->StatusText(), "The controller does not answer the SRAM read.");
}

// Whether a byte or its reply was lost cannot be told on the host side, and
// a byte sent again after a lost reply is taken by the controller as the
// next field. A read that needed a byte sent again is therefore read again.
TEST_F(EngineTest, ALostReplyNeverGivesAWrongByte) {
    const QByteArray memory = H("5a3cc3");
    for (const bool watch : {true, false}) {
        for (int lost = 1; lost <= 12; ++lost) {
            SCOPED_TRACE((watch ? "stall watch, reply " : "no watch, reply ") + std::to_string(lost));
            ControllerEmulator device;
            ASSERT_TRUE(device.start());
            device.setSram(0x40, memory);
            device.setFailure(ControllerEmulator::Failure::LoseReply, lost);
            LinkSettings s = SettingsFor(device);
            TransmitEngine e(&s);
            e.replyDeadline().useManualClock();
            e.setReplyTimeout(100);
            e.mStackCheckType = watch ? 1 : 0;
            const quint64 id = e.Cmd_SRAM_READ(0x40, 3);
            ASSERT_TRUE(ExpireUnanswered(e, device, id, lost, 1));  // one reply per host byte
            ASSERT_TRUE(WaitForEnd(e, id));
            if (watch) {
                EXPECT_EQ(e.State(id), State::Finished) << e.FailureMessage(id).toStdString();
                EXPECT_EQ(e.mReadData, memory);
            } else {
                EXPECT_EQ(e.State(id), State::Failed);
                EXPECT_FALSE(e.mZelFinish);
            }
        }
    }
}

// A controller busy with a motion answered RUN after 400 ms, past the old
// bound of 300 ms: the engine waits 1 s beyond the bytes' line time.
TEST_F(EngineTest, RunAnsweredAfter400msFailedAsNoReply) {
    engine->setReplyTimeout(TransmitEngine::kReplyTimeoutMs);
    emu.setFailure(ControllerEmulator::Failure::Slow, 800);
    const quint64 id = engine->RbCmdSend("RUN");
    ASSERT_TRUE(WaitFor([&] { return engine->replyDeadline().isActive() && !emu.hostBytes().isEmpty(); }));
    engine->replyDeadline().advance(800);  // as long as the controller takes
    ASSERT_TRUE(WaitForEnd(*engine, id, 10000));
    EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(EngineTest, ASilentControllerFailsWithinTheBoundNamingTheCommand) {
    engine->setReplyTimeout(TransmitEngine::kReplyTimeoutMs);
    emu.setFailure(ControllerEmulator::Failure::Silent);
    const quint64 id = engine->RbCmdSend("RUN");
    ReplyDeadline& wait = engine->replyDeadline();
    ASSERT_TRUE(WaitFor([&] { return wait.isActive() && !emu.hostBytes().isEmpty(); }));
    // The bound: the reply time-out beyond the byte's time on the line.
    EXPECT_GT(wait.remaining(), TransmitEngine::kReplyTimeoutMs);
    EXPECT_LE(wait.remaining(), TransmitEngine::kReplyTimeoutMs + 5);
    wait.advance(TransmitEngine::kReplyTimeoutMs);
    EXPECT_EQ(engine->State(id), State::Running);
    wait.advance(wait.remaining());
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_EQ(engine->FailureMessage(id), "The controller does not answer the run command.");
    EXPECT_EQ(engine->StatusText(), engine->FailureMessage(id));
    EXPECT_FALSE(engine->mZelOpen) << "the port is released";
    EXPECT_EQ(sink().messages.size(), 0) << "the status line says it; no dialog";
}

// A tool that opened the port for a series of commands keeps it when one
// of them times out, and the next command of its series runs.
TEST_F(EngineTest, ATimeOutInsideAToolsSeriesLeavesTheToolItsPort) {
    engine->setReplyTimeout(100);
    ASSERT_TRUE(engine->RbPortOpen());
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 2);  // the first read's low address byte is its last answer
    const quint64 first = engine->Cmd_SRAM_READ(0x10, 1);
    ASSERT_TRUE(ExpireUnanswered(*engine, emu, first, 3));
    ASSERT_TRUE(WaitForEnd(*engine, first));
    EXPECT_EQ(engine->State(first), State::Failed);
    EXPECT_TRUE(engine->mZelOpen);
    EXPECT_TRUE(engine->mZelCmd.isEmpty());
    EXPECT_EQ(emu.currentBaud(), 9600);

    ControllerEmulator fresh;  // a controller that starts clean
    ASSERT_TRUE(fresh.start());
    engine->RbPortClose(true);
    EXPECT_FALSE(engine->mZelOpen);
    settings.mPortInfo = SerialPortInfo{fresh.path(), fresh.path(), fresh.path()};
    ASSERT_TRUE(engine->RbPortOpen());
    fresh.setSram(0x10, H("21"));
    const quint64 second = engine->Cmd_SRAM_READ(0x10, 1);
    ASSERT_TRUE(WaitForEnd(*engine, second));
    EXPECT_EQ(engine->State(second), State::Finished);
    EXPECT_EQ(engine->mReadData, H("21"));
    EXPECT_TRUE(engine->mZelOpen);
    engine->RbPortClose(true);

    // A command that opened the port itself releases it on a time-out.
    fresh.setFailure(ControllerEmulator::Failure::Silent);
    fresh.clearTranscript();
    const quint64 own = engine->RbCmdSend("RUN");
    ASSERT_TRUE(ExpireUnanswered(*engine, fresh, own, 1));
    ASSERT_TRUE(WaitForEnd(*engine, own));
    EXPECT_EQ(engine->State(own), State::Failed);
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(EngineTest, LateBytesAreNotTakenAsTheNextCommandsAnswer) {
    settings.mNotAutoDisconnect = true;
    QSerialPortLink link;
    TransmitEngine e(&settings, &link);
    e.replyDeadline().useManualClock();
    const quint64 first = e.RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(e, first));
    QSignalSpy arrived(&link, &SerialLink::readyRead);
    emu.inject(H("99"));  // a late or stray byte while idle
    ASSERT_TRUE(arrived.wait(10000));  // the engine has read it (its handler runs first)
    emu.setSram(0x20, H("42"));
    const quint64 read = e.Cmd_SRAM_READ(0x20, 1);
    ASSERT_TRUE(WaitForEnd(e, read));
    EXPECT_EQ(e.State(read), State::Finished);
    EXPECT_EQ(e.mReadData, H("42"));
    e.RbPortClose(true);
}

TEST_F(EngineTest, ExtraBytesInOneReadAreNotExtraReplies) {
    emu.setPassive(true);
    engine->mAllowClose = true;
    const quint64 id = engine->Cmd_Excute(H("b20a"), true);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 1; }));
    emu.inject(H("b20a"));  // the reply and, in the same read, one more byte
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 2; }));
    EXPECT_EQ(emu.hostBytes(), H("b20a")) << "one write per reply";
    emu.inject(H("0a"));
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->mReadData, H("b20a"));
}

TEST_F(EngineTest, SerialPortSettingsHelpTag) {
    EXPECT_EQ(engine->PortInfoHelpTag(), "Serial Port Setting...\r" + emu.path() + "/ ");
    settings.mConnectType = LinkSettings::kBlueSMiRF;
    EXPECT_EQ(engine->PortInfoHelpTag(), "Serial Port Setting...\r" + emu.path() + "/ BlueSMiRF");
    settings.mPortInfo.reset();
    EXPECT_EQ(engine->PortInfoHelpTag(), "Serial Port Setting...");
}

// The system's list, with two ports of the remembered name.
class TwoPortLister : public PortLister {
public:
    explicit TwoPortLister(QString path) : mPath(std::move(path)) {}
    QList<SerialPortInfo> ports() const override {
        return {{"ttyUSB9", "/dev/kv7-no-such-port", "/dev/kv7-no-such-port"},
                {"ttyOther", "/dev/null", "/dev/null"},
                {"ttyUSB9", mPath, mPath}};
    }
    QString mPath;
};

TEST_F(EngineTest, ListedPortsAreFoundByNameAndTheLastMatchWins) {
    settings.mPortInfo = SerialPortInfo{"ttyUSB9", "", ""};
    TransmitEngine e(&settings, nullptr, std::make_unique<TwoPortLister>(emu.path()));
    QStringList status;
    QObject::connect(&e, &TransmitEngine::statusChanged, [&](const QString& s) { status << s; });
    const quint64 id = e.RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(e, id));
    EXPECT_EQ(e.State(id), State::Finished);
    EXPECT_EQ(status.value(0), "Search Port...");
    EXPECT_EQ(status.value(1), "ttyUSB9 Connect...");
    EXPECT_EQ(settings.mPortInfo->mInputDriver, emu.path()) << "the found port's drivers are remembered";
    EXPECT_EQ(emu.hostBytes(), H("fb"));
}

// A port the user may not open: the message says how to get access.
class RefusingLink : public QSerialPortLink {
public:
    SerialOpenError open(const QString& path, int, QString* detail) override {
        if (detail) *detail = "Permission denied: " + path;
        return SerialOpenError::Permission;
    }
};

TEST_F(EngineTest, PermissionProblemNamesTheDialoutGroup) {
    RefusingLink link;
    TransmitEngine e(&settings, &link);
    const quint64 id = e.RbCmdSend("RUN");
    EXPECT_EQ(e.State(id), State::Failed);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].explanation, PortOpenAdvice(SerialOpenError::Permission, emu.path()));
    EXPECT_TRUE(settings.mPortInfo) << "the port is kept: it exists";
}

QString userName() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// The advice said "YOUR_NAME" and always "dialout": it names the user and
// the group that owns the device, or "dialout" where there is none to see.
// A device only its owner may use (mode 0600, root's) got the same advice to
// join "dialout", which gives no access: it says only its owner may open it.
// The advice is read from the device's owner, group and mode, so it holds
// for root too, whom nothing is refused.
TEST(PortOpenAdvice, PermissionAdviceNamesTheUserAndTheDevicesGroupOrItsOwner) {
    ControllerEmulator emu;
    ASSERT_TRUE(emu.start()) << emu.error().toStdString();
    const QByteArray pty = QFile::encodeName(emu.path());
    const QString ptyGroup = QFileInfo(emu.path()).group();
    const QString ptyOwner = QFileInfo(emu.path()).owner();
    const struct {
        QString path;
        mode_t mode;  // set on the pseudo-terminal first
        QString group, owner;  // the group to join, or the owner who alone may open it
    } rows[] = {
        {emu.path(), 0660, ptyGroup == "root" ? QStringLiteral("dialout") : ptyGroup, {}},
        {emu.path(), 0600, {}, ptyOwner},
        {emu.path(), 0620, {}, ptyOwner},  // a terminal's own mode: its group may only write
        {QStringLiteral("/dev/null/ttyUSB7"), 0, QStringLiteral("dialout"), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path.toStdString() + " " + std::to_string(r.mode));
        if (r.mode) ASSERT_EQ(::chmod(pty.constData(), r.mode), 0);
        const QString advice = PortOpenAdvice(SerialOpenError::Permission, r.path);
        if (r.owner.isEmpty()) {
            EXPECT_TRUE(advice.contains("\"" + r.group + "\" group")) << advice.toStdString();
            EXPECT_TRUE(advice.contains("sudo usermod -aG " + r.group + " " + userName() + ")")) << advice.toStdString();
        } else {
            EXPECT_EQ(advice.toStdString(), ("You may not use this port: only its owner (" + r.owner +
                                             ") may open it. Ask the administrator to let you use it.")
                                                .toStdString());
        }
        EXPECT_FALSE(advice.contains("YOUR_NAME"));
    }
    EXPECT_EQ(PortOpenAdvice(SerialOpenError::NotFound, emu.path()),
              "There is a possibility that the cable is not connected....");
    EXPECT_EQ(PortOpenAdvice(SerialOpenError::Other, emu.path()), "Please confirm whether the power supply turns on...");
}

}  // namespace
