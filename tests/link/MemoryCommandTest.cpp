// Memory, servo and status commands, the controller information, the program
// read-back, the string command and the borrowed terminal connection.
#include "app/core/dazaRorirUtil.h"
#include "link/ControllerInfoFormat.h"
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "platform/UiSink.h"

#include <gtest/gtest.h>

using namespace kv7test;
using State = TransmitEngine::ExchangeState;

namespace {

// fromHex skips characters that are not hex digits, so the spaces in literals such as "0102 0540
// be" merely group the bytes.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

class MemoryTest : public EmulatorTest {};

// The rows share one emulator and run in order, so what a write row stores is still there for the
// memory and servo checks after the loop.
TEST_F(MemoryTest, TranscriptsOfTheRequestReplyCommands) {
    emu.setSram(0x0100, H("a1a2"));
    // Three bytes from 0x00FF straddle the point where the low address byte wraps, so the read
    // below must carry into the high byte: FF 00, then 00 01, then 01 01.
    emu.setExtRom(0x00FF, H("c1c2c3"));
    struct Row {
        const char* what;
        std::function<quint64(TransmitEngine&)> start;
        QByteArray sent;
        int progressMaximum;
    };
    // Addresses travel low byte first and each memory byte is its own exchange: "AB" at 10 becomes
    // B4 4B 0A 00 41 41, then 0B 00 with 42 42, the EEPROM writes sending the data byte twice. For
    // memory rows the progress maximum equals the bytes sent (two SRAM reads of 4 give 8). Servo
    // and status rows of two bytes or more expect the bytes sent minus two, so a run move of 15
    // bytes gives 13. A position missing from the run move list goes out as 0.
    const Row rows[] = {
        {"SRAM read of 2 at 0x0100", [](TransmitEngine& e) { return e.Cmd_SRAM_READ(0x0100, 2); },
         H("f7000100" "f7010100"), 8},
        {"internal EEPROM write AB at 10", [](TransmitEngine& e) { return e.Cmd_INTROM_WRITE(10, "AB"); },
         H("b44b0a004141" "b44b0b004242"), 12},
        {"external EEPROM write 7F at 0x0203",
         [](TransmitEngine& e) { return e.Cmd_EXTROM_WRITE(0x0203, H("7f")); }, H("f40b03027f7f"), 6},
        {"SRAM write", [](TransmitEngine& e) { return e.Cmd_SRAM_WRITE(0x1234, H("09")); }, H("f8341209"), 4},
        {"read across 0x00FF", [](TransmitEngine& e) { return e.Cmd_EXTROM_READ(0x00FF, 3); },
         H("f2ff0000" "f2000100" "f2010100"), 12},
        {"internal EEPROM read", [](TransmitEngine& e) { return e.Cmd_INTROM_READ(3, 1); }, H("b3030000"), 4},
        {"group read G8A", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_GET_GROUP(0); },
         H("d3") + QByteArray(8, '\0'), 7},
        {"group read G6A", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_GET_GROUP(4); },
         H("d7") + QByteArray(6, '\0'), 5},
        {"run move", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_SET(6, 3, "100, 90,80"); },
         H("e706e60664" "e707e6075a" "e708e60850"), 13},
        {"run move, missing position", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_SET(0, 3, "10,20"); },
         H("e700e6000a" "e701e60114" "e702e60200"), 13},
        {"servo set", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_SET(5, 77); }, H("e6054d"), 1},
        {"servo off", [](TransmitEngine& e) { return e.Cmd_SERVO_SET(3, false); }, H("e803"), 0},
        {"servo position", [](TransmitEngine& e) { return e.Cmd_SERVO_POS_GET(5); }, H("d20500"), 1},
        {"PTP on", [](TransmitEngine& e) { return e.Cmd_PTP_SET(true); }, H("b101"), 0},
        {"speed", [](TransmitEngine& e) { return e.Cmd_SPEED(4); }, H("b204"), 0},
        {"speed V", [](TransmitEngine& e) { return e.Cmd_SPEED_V(2); }, H("e902"), 0},
        {"moving?", [](TransmitEngine& e) { return e.Cmd_IsMOVING(); }, H("b000"), 0},
        {"stick key 200", [](TransmitEngine& e) { return e.Cmd_DirectValue(200, false); }, H("ffc8"), 0},
        {"stick key 5", [](TransmitEngine& e) { return e.Cmd_DirectValue(5, true); }, H("05"), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this, hostBytes() would also hold the bytes of the earlier rows.
        emu.clearTranscript();
        // Set again for every row because closing the port clears the flag; it makes the command
        // release the port when it ends, which the mZelOpen check below relies on.
        engine->mAllowClose = true;
        const quint64 id = r.start(*engine);
        // Read before the event loop runs again, so the maximum has to be known as soon as the
        // command is started.
        EXPECT_EQ(engine->ProgressMaximum(), r.progressMaximum);
        ASSERT_TRUE(WaitForEnd(*engine, id));
        EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();
        EXPECT_EQ(emu.hostBytes().toHex(), r.sent.toHex());
        EXPECT_FALSE(engine->mZelOpen);
        EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
        const auto t = emu.transcript();
        for (const auto& b : t) {
            if (b.fromHost) {
                EXPECT_EQ(b.baud, 9600);
            }
        }
    }
    // These values come from the rows above: 77 from the servo set, and 90 as the second position
    // of the run move that starts at servo 6.
    EXPECT_EQ(emu.intRom(10, 2), "AB");
    EXPECT_EQ(emu.extRom(0x0203, 1), H("7f"));
    EXPECT_EQ(emu.sram(0x1234, 1), H("09"));
    EXPECT_EQ(emu.servoPosition(5), 77);
    EXPECT_EQ(emu.servoPosition(7), 90);
}

// mAllowClose is left unset here, so the port stays open across both commands and the test closes
// it itself.
TEST_F(MemoryTest, ReadDataOfReadsAndGroupReads) {
    emu.setSram(0x0100, H("a1a2"));
    const quint64 read = engine->Cmd_SRAM_READ(0x0100, 2);
    ASSERT_TRUE(WaitForEnd(*engine, read));
    QByteArray data;
    ASSERT_TRUE(engine->TakeReadData(read, &data));
    EXPECT_EQ(data, H("a1a2"));
    EXPECT_TRUE(engine->mZelOpen) << "the caller keeps the port without mAllowClose";
    // A finished read stays at its last step, unlike RUN, which goes back to -1.
    EXPECT_EQ(engine->mZelStep, 3);

    const quint64 group = engine->Cmd_SERVO_POS_GET_GROUP(5);  // replaces the finished read
    ASSERT_TRUE(WaitForEnd(*engine, group));
    ASSERT_TRUE(engine->TakeReadData(group, &data));
    // The expected positions are 100 plus the servo number: servo 6 gives 106, which is 6A, and
    // servo 11 gives 111, which is 6F.
    EXPECT_EQ(data, H("d8") + H("6a6b 6c6d 6e6f")) << "servos 6 to 11 after the echo of the code";
    engine->RbPortClose(false);
    EXPECT_FALSE(engine->mZelOpen);
}

// The 79 replies are 7 for the information bytes, 8 for two SRAM reads and 64 for the 16 header
// bytes, at four replies per memory byte.
TEST_F(MemoryTest, ControllerInformationIn79Replies) {
    emu.setInfo(H("01020540be05"));
    emu.setSram(1266, H("3fed"));
    // A 16-byte program header: an 8-byte name filled up with 0x14, six bytes of date and time (07
    // 06 17 is 2007/06/23, 0C 3A 22 is 12:58:34) and the length, low byte first, so 00 01 is 256.
    const QByteArray header = QByteArray("Walk") + QByteArray(4, '\x14') + H("0706170c3a22" "0001");
    emu.setExtRom(0, header);
    QList<QByteArray> got;
    engine->mOnControllerInformation = [&](const QByteArray& c, const QByteArray& s, const QByteArray& p) {
        got = {c, s, p};
        EXPECT_FALSE(engine->mZelCmd.isEmpty()) << "the dialog opens before the command ends";
        EXPECT_EQ(engine->mInfoProg.size(), 16);
    };
    int lastValue = 0, lastMaximum = 0;
    QObject::connect(engine.get(), &TransmitEngine::progressChanged, [&](int v, int m, const QString&) {
        // Signals with a maximum of 0 are skipped, or one sent when the command ends would
        // overwrite the last real progress.
        if (m) { lastValue = v; lastMaximum = m; }
    });
    const quint64 id = engine->RbCmdSend("CONTROLER_INFORMATION");
    EXPECT_EQ(engine->StatusText(), "Loading Controller Information...9600 baud");
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished);
    EXPECT_EQ(lastValue, 79) << "full once the last reply is in";
    EXPECT_EQ(lastMaximum, 79);

    // After F0 00 the host sends each information byte back to get the next one. The sixth, 05,
    // arrives as the answer to BE, so it is not sent back.
    QByteArray sent = H("f000") + H("0102 0540 be");
    // F2 04 is address 0x04F2, the 1266 filled above, and F3 04 is the byte after it.
    sent += H("f7f20400" "f7f30400");
    for (int a = 0; a < 16; ++a) sent += H("f2") + QByteArray(1, char(a)) + H("0000");
    EXPECT_EQ(emu.hostBytes().toHex(), sent.toHex());
    int replies = 0;
    for (const auto& b : emu.transcript()) replies += b.fromHost ? 0 : 1;
    EXPECT_EQ(replies, 79);

    // An ASSERT, because the three entries are indexed next and would not exist if the callback
    // had not run.
    ASSERT_EQ(got.size(), 3);
    const auto f = FormatControllerInformation(got[0], got[1], got[2]);
    // The information bytes 01, 02 05, 40, BE and 05 become 1, 2.5, 64K, 190 and 5. The name keeps
    // its 0x14 filling.
    const QStringList expected = {"1", "2.5", "64K Byte", "190 Byte", "5", "3FED",
                                  QStringLiteral("Walk") + QString(4, QChar(0x14)), "2007/06/23", "12:58:34",
                                  "256 Byte"};
    // The list above needs at least kCount entries, so a new field must be added there too.
    for (int i = 0; i < ControllerInfoFields::kCount; ++i) EXPECT_EQ(f[i], expected[i]) << "field " << i;
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->mZelFinish);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(MemoryTest, ReadBackGivesTheUploadedBlock) {
    QByteArray block = QByteArray("Fixture") + '\x14' + H("1a0c120a1e00");
    const QByteArray code = H("c41000c41300a0b0c0d0e0f0");
    // The stored length counts the header as well: 16 + 12 bytes of code is 28.
    block += dazaRorirUtil::IntTo2Chr(16 + code.size()) + code;
    const quint64 up = engine->RbCmdSend("TRANSMITION", block);
    ASSERT_TRUE(WaitForEnd(*engine, up));
    ASSERT_EQ(engine->State(up), State::Finished);

    // Drops the upload's bytes, so that the checks on the start and size of hostBytes() see the
    // read-back alone.
    emu.clearTranscript();
    QByteArray readBack;
    engine->mOnProgramRead = [&](const QByteArray& b) { readBack = b; };
    engine->MyCmd_GET_PROGRAM_CODE();
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].actionCaption, "Start");
    ASSERT_TRUE(WaitFor([&] { return !readBack.isEmpty(); }));
    EXPECT_EQ(readBack, block);
    EXPECT_TRUE(emu.hostBytes().startsWith(H("f20e0000f20f0000"))) << "the length read comes first";
    // Two length bytes cost 8 host bytes, then the whole block is read, header included: 8 + 4 *
    // 28 = 120.
    EXPECT_EQ(emu.hostBytes().size(), 8 + 4 * block.size());
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->IsBusy());
}

TEST_F(MemoryTest, ReadBackCancelledSendsNothing) {
    // Answer 0 declines the question that is asked before the read-back starts.
    platform::recordingUiSink().answers = {0};
    engine->MyCmd_GET_PROGRAM_CODE();
    // Gives a command that was started by mistake time to reach the emulator before the check that
    // nothing was sent.
    QTest::qWait(40);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}

TEST_F(MemoryTest, ReadBackChecksTheStoredLength) {
    struct Row { QByteArray lengthBytes; const char* what; };
    // Low byte first, these lengths are 0, 10 (less than the 16-byte header) and 64.
    for (const Row& r : {Row{H("0000"), "no program"}, Row{H("0a00"), "shorter than its header"},
                         Row{H("4000"), "header disagrees"}}) {
        SCOPED_TRACE(r.what);
        ControllerEmulator device;
        ASSERT_TRUE(device.start());
        QByteArray header = QByteArray(14, 'h') + r.lengthBytes;
        if (r.lengthBytes == H("4000")) header = QByteArray(14, 'h') + H("4000");
        device.setExtRom(0, header);
        if (r.lengthBytes == H("4000")) device.setExtRom(0, QByteArray(14, 'h') + H("4000"));
        LinkSettings s = SettingsFor(device);
        TransmitEngine e(&s);
        e.setDirectCommandInterval(10);
        bool opened = false;
        QString failure;
        e.mOnProgramRead = [&](const QByteArray&) { opened = true; };
        QObject::connect(&e, &TransmitEngine::readBackEnded, [&](bool ok, const QString& m) {
            if (!ok) failure = m;
        });
        if (r.lengthBytes == H("4000")) {
            // The stored length says 64 but the block read then claims 0x2000.
            QObject::connect(&e, &TransmitEngine::exchangeEnded, [&](quint64, bool, const QString&) {
                // Changing the length bytes as the first exchange ends puts the change between the
                // two reads, so the second one finds a header that no longer matches.
                device.setExtRom(14, H("0020"));
            });
        }
        e.MyCmd_GET_PROGRAM_CODE();
        // A read-back that succeeded would leave failure empty, so this wait would run out and
        // fail the row.
        ASSERT_TRUE(WaitFor([&] { return !failure.isEmpty(); }, 20000));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(e.mZelOpen);
        EXPECT_FALSE(e.IsBusy());
    }
}

// A read-back whose controller went quiet said "The controller does not
// answer the external EEPROM read.", a read the user never asked for; the
// Log still names it.
TEST_F(MemoryTest, AReadBackThatStoppedNamedAMemoryReadTheUserNeverAskedFor) {
    using Failure = ControllerEmulator::Failure;
    const QString stopped = QStringLiteral("The controller stopped answering while the program was read back.");
    // The counts follow from four bytes per memory byte: the length read takes 8, so dropping
    // after 8 falls between the reads, and the 12th reply belongs to the first byte of the code
    // read.
    const struct {
        const char* what;
        Failure failure;
        int count;
        QString said;
    } rows[] = {
        {"quiet between the two reads", Failure::DropAfter, 8, stopped},
        {"a reply of the code read lost", Failure::LoseReply, 12, stopped},
        {"quiet from the start", Failure::Silent, 0, stopped},
        {"the line pulled between the two reads", Failure::Unplug, 8,
         QStringLiteral("Error... The connection to the controller was lost.")},
    };
    // A well-formed block with a matching length, so the injected failure is the one reason a row
    // can fail.
    QByteArray block = QByteArray("Fixture") + '\x14' + H("1a0c120a1e00");
    const QByteArray code = H("c41000c41300a0b0c0d0e0f0");
    block += dazaRorirUtil::IntTo2Chr(16 + code.size()) + code;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ControllerEmulator device;
        ASSERT_TRUE(device.start());
        device.setExtRom(0, block);
        device.setFailure(r.failure, r.count);
        LinkSettings s = SettingsFor(device);
        TransmitEngine e(&s);
        // These engines run on the real clock, so a short time-out keeps the silent rows quick.
        e.setReplyTimeout(200);
        e.setDirectCommandInterval(10);
        bool opened = false;
        QString failure;
        QStringList log;
        e.mOnProgramRead = [&](const QByteArray&) { opened = true; };
        QObject::connect(&e, &TransmitEngine::readBackEnded, [&](bool ok, const QString& m) {
            if (!ok) failure = m;
        });
        QObject::connect(&e, &TransmitEngine::diagnostic, [&](const QString& m) { log << m; });
        e.MyCmd_GET_PROGRAM_CODE();
        ASSERT_TRUE(WaitFor([&] { return !failure.isEmpty(); }, 20000));
        EXPECT_EQ(failure.toStdString(), r.said.toStdString());
        EXPECT_EQ(e.StatusText().toStdString(), r.said.toStdString());
        // The pulled line is reported as a lost connection, so the unanswered-read entry is
        // expected just for the other rows.
        if (r.said == stopped)
            EXPECT_TRUE(log.contains(QStringLiteral("The controller does not answer the external EEPROM read.")))
                << log.join('\n').toStdString();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(e.mZelOpen);
        EXPECT_FALSE(e.IsBusy());
    }
}

TEST_F(MemoryTest, StringCommandKeepsTheLatestChunk) {
    // The emulator stops answering by itself, which lets the test decide when each chunk arrives.
    emu.setPassive(true);
    const quint64 id = engine->RbCmdSend("SEND_STRING_COMMAND", "hello\r\n");
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == "hello\r\n"; }));
    emu.inject("first");
    ASSERT_TRUE(WaitFor([&] { return engine->mZelFinish; }));
    // Cleared by hand, or the next wait would return at once on the flag of the first chunk.
    engine->mZelFinish = false;
    emu.inject("second");
    ASSERT_TRUE(WaitFor([&] { return engine->mZelFinish; }));
    // The second chunk replaces the first and is not appended to it.
    EXPECT_EQ(engine->mReadData, "second");
    EXPECT_EQ(engine->State(id), State::Finished);
    EXPECT_TRUE(engine->mZelOpen) << "the caller closes the port";
    engine->RbPortClose(false);
}

TEST_F(MemoryTest, BorrowedTerminalGetsTheRepliesNotReadData) {
    // Keeps the port open after RUN, so that there is a connection to lend to the terminal.
    settings.mNotAutoDisconnect = true;
    const quint64 run = engine->RbCmdSend("RUN");
    ASSERT_TRUE(WaitForEnd(*engine, run));
    // A marker value: if terminal input were stored as read data, it would be overwritten.
    engine->mReadData = "keep";
    QByteArray terminal;
    ASSERT_TRUE(engine->BorrowForTerminal([&](const QByteArray& b) { terminal += b; }));
    // Switched on after RUN has ended, since RUN needs the emulator's own echo to finish.
    emu.setPassive(true);
    ASSERT_TRUE(engine->TerminalWrite("AT"));
    // endsWith, because the byte of the earlier RUN is still in the transcript.
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().endsWith("AT"); }));
    emu.inject("OK\r\n");
    ASSERT_TRUE(WaitFor([&] { return terminal == "OK\r\n"; }));
    EXPECT_EQ(engine->mReadData, "keep");
    EXPECT_TRUE(engine->mZelFinish) << "the RUN's finished flag is left alone";
    EXPECT_FALSE(engine->IsBusy());
    engine->RbPortClose(true);
}

}  // namespace
