// Program upload and delete over the three connection types, byte for byte
// with the line rate of every byte, and the ways an upload fails.
#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "platform/Clock.h"
#include "platform/UiSink.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kv7test;
using State = TransmitEngine::ExchangeState;
using Connection = ControllerEmulator::Connection;

namespace {

// Hex text keeps zero bytes: H("00") is one byte long, where a plain C string would end at once.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17, up to 255 at i = 36, then 6. Since 7 is odd,
// no value repeats within 256 bytes, so a lost, doubled or shifted byte shows up when the stored
// program is compared.
QByteArray Program(int size) {
    QByteArray data;
    for (int i = 0; i < size; ++i) data += char((i * 7 + 3) & 0xFF);
    return data;
}

// The golden transcript `name`; KV7_UPDATE_GOLDEN=1 writes `actual` there first.
std::string Golden(const char* name, const QString& actual) {
    // KV7_TEST_DATA has to be a string literal, because it is joined with "/link/" at compile
    // time.
    QFile f(QStringLiteral(KV7_TEST_DATA "/link/") + QLatin1String(name));
    // With the variable set, the file just written is read back below, so a caller that passes and
    // compares the same text matches it. An update run therefore proves nothing about the
    // transcript; the new file has to be read by a person. The close is needed before the file can
    // be opened again for reading.
    if (qEnvironmentVariableIsSet("KV7_UPDATE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
        f.write(actual.toLatin1());
        f.close();
    }
    // The error text is returned as if it were the transcript, so the caller's comparison fails
    // and prints the name of the file.
    if (!f.open(QIODevice::ReadOnly)) return "missing golden file " + std::string(name);
    return f.readAll().toStdString();
}

// Adds to the emulator fixture a way to choose the connection; tests that don't call use() run on
// the fixture's own setup.
class UploadTest : public EmulatorTest {
protected:
    // The emulated device and the engine's settings must name the same connection, so both are set
    // here, before the command is sent.
    void use(Connection c, int type) {
        emu.setConnection(c);
        settings.mConnectType = type;
    }
};

// Checks the direct upload twice: against a transcript built by hand from the protocol, and
// against the stored golden file.
TEST_F(UploadTest, Direct200Bytes) {
    const QByteArray data = Program(200);
    settings.mNotAutoDisconnect = true;  // so the rate after the upload can be read
    const quint64 id = engine->RbCmdSend("TRANSMITION", data);
    // Six replies: EC, the two size bytes, the "?", and one for each of the two blocks.
    EXPECT_EQ(engine->ProgressMaximum(), 6);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();

    // Built from the protocol: EC at 9600, size, "?", two blocks at 115200.
    const QByteArray b1 = dazaRorirUtil::MakeSendData129(data.left(128));
    // 200 bytes split into 128 and 72. Each block goes out as 129 bytes ending in its sum, and the
    // expected answer is that last byte. The "?" follows block 1 only, as nothing comes after
    // block 2. The size 200 is 00C8 in hex and is sent low byte first, each byte echoed before the
    // next.
    const QByteArray b2 = dazaRorirUtil::MakeSendData129(data.mid(128));
    const QString expected = TranscriptLine(">", H("ec"), 9600) + TranscriptLine("<", H("ec")) +
                             TranscriptLine(">", H("c8"), 115200) + TranscriptLine("<", H("c8")) +
                             TranscriptLine(">", H("00"), 115200) + TranscriptLine("<", H("00")) +
                             TranscriptLine(">", "?", 115200) + TranscriptLine("<", "?") +
                             TranscriptLine(">", b1 + "?", 115200) + TranscriptLine("<", b1.right(1)) +
                             TranscriptLine(">", b2, 115200) + TranscriptLine("<", b2.right(1));
    EXPECT_EQ(emu.transcriptText(), expected);
    EXPECT_EQ(emu.transcriptText().toStdString(), Golden("upload_direct_200.txt", emu.transcriptText()));
    EXPECT_EQ(emu.extRom(0, 200), data);
    EXPECT_EQ(emu.currentBaud(), 9600) << "back to 9600 after the last block";
    EXPECT_EQ(engine->StatusText(), "Connecting...");
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
    // The port was kept open by mNotAutoDisconnect, so the test closes it itself.
    engine->RbPortClose(true);
}

TEST_F(UploadTest, BlueSMiRF200Bytes) {
    use(Connection::BlueSMiRF, LinkSettings::kBlueSMiRF);
    const QByteArray data = Program(200);
    const quint64 id = engine->RbCmdSend("TRANSMITION", data);
    // The six replies of the direct upload plus four from the modem: CMD and AOK when the rate is
    // raised, and CMD and AOK again when it is put back.
    EXPECT_EQ(engine->ProgressMaximum(), 10);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();
    const QString t = emu.transcriptText();
    EXPECT_EQ(t.toStdString(), Golden("upload_bluesmirf_200.txt", t));
    // EC is still sent at 9600. Only after the modem has accepted U,115K does the size go out at
    // 115200, so the line rate and the modem rate change together.
    EXPECT_TRUE(t.startsWith(TranscriptLine(">", H("ec"), 9600) + TranscriptLine("<", H("ec")) +
                             TranscriptLine(">", "$$$", 9600) + TranscriptLine("<", "CMD\r\n") +
                             TranscriptLine(">", "U,115K,N\r\n", 9600) + TranscriptLine("<", "AOK\r\n") +
                             TranscriptLine(">", H("c8"), 115200)));
    // The command that restores 9600 must itself travel at 115200, the rate the modem still has at
    // that moment.
    EXPECT_TRUE(t.endsWith(TranscriptLine(">", "$$$", 115200) + TranscriptLine("<", "CMD\r\n") +
                           TranscriptLine(">", "U,9600,N\r\n", 115200) + TranscriptLine("<", "AOK\r\n")));
    EXPECT_EQ(emu.extRom(0, 200), data);
    // The modem's real rate and the engine's record of it are checked separately, since the two
    // could drift apart.
    EXPECT_EQ(emu.modemRate(), 9600);
    EXPECT_EQ(engine->mBlueSMiRFBaudrate, "9600baud");
    EXPECT_EQ(engine->mCntCmd, 0);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

// An answer such as CMD and its line end may be spread over several reads. Counting a piece as a
// whole reply would move the upload on too early, so finishing with the right memory and no
// violations shows the pieces were joined.
TEST_F(UploadTest, ModemRepliesThatArriveInPiecesAreOneReplyEach) {
    use(Connection::BlueSMiRF, LinkSettings::kBlueSMiRF);
    emu.setSplitReplies(true);
    const QByteArray data = Program(200);
    const quint64 id = engine->RbCmdSend("TRANSMITION", data);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();
    EXPECT_EQ(emu.extRom(0, 200), data);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

// The modem ends its answers with CR LF, CR or LF, and a read may hold only
// part of one: each answer is one reply, whatever its line end.
TEST_F(UploadTest, ModemAnswersWithEveryLineEnd) {
    const QByteArray data = Program(200);
    // Three line ends, each whole and in pieces, make six runs. Each has its own device, settings
    // and engine, so no half-read answer carries over from one run to the next.
    for (const char* end : {"\r\n", "\r", "\n"}) {
        for (const bool split : {false, true}) {
            // The line end is shown in hex, as in "0d0a in pieces", because the characters
            // themselves would be invisible in a failure message.
            SCOPED_TRACE(QByteArray(end).toHex().toStdString() + (split ? " in pieces" : " whole"));
            ControllerEmulator device;
            ASSERT_TRUE(device.start());
            device.setConnection(Connection::BlueSMiRF);
            device.setModemLineEnd(end);
            device.setSplitReplies(split);
            LinkSettings s = SettingsFor(device);
            s.mConnectType = LinkSettings::kBlueSMiRF;
            TransmitEngine e(&s);
            e.setEndOfUploadDelay(10);
            const quint64 id = e.RbCmdSend("TRANSMITION", data);
            ASSERT_TRUE(WaitForEnd(e, id));
            EXPECT_EQ(e.State(id), State::Finished) << e.FailureMessage(id).toStdString();
            EXPECT_EQ(device.extRom(0, 200), data);
            EXPECT_TRUE(device.violations().isEmpty()) << device.violations().join('\n').toStdString();
        }
    }
}

TEST_F(UploadTest, Wireless20BytesInChunksOf16) {
    use(Connection::Wireless, LinkSettings::kWireless);
    // The engine's chunk size and the emulator's must agree; 20 bytes then go out as one chunk of
    // 16 and one of 4.
    settings.mWirelessWriteSize = 16;
    emu.setWirelessWriteSize(16);
    const QByteArray data = Program(20);
    const quint64 id = engine->RbCmdSend("TRANSMITION", data);
    EXPECT_EQ(engine->ProgressMaximum(), 6);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished) << engine->FailureMessage(id).toStdString();
    EXPECT_EQ(emu.transcriptText().toStdString(), Golden("upload_wireless_20.txt", emu.transcriptText()));
    // After F1 0E comes the size, 20 or 0014 in hex, low byte first, and then the program bytes
    // unchanged.
    EXPECT_EQ(emu.hostBytes(), H("f10e1400") + data) << "raw chunks: no block, no sum, no ?";
    EXPECT_EQ(emu.extRom(0, 20), data);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(UploadTest, DeleteSendsTheEmptyProgramAsTwoBlocks) {
    // The clock is fixed only while the block is built. The setting is global, so it is released
    // again before the engine runs and before other tests.
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 20, 30)));
    const QByteArray block = dazaRorirUtil::MakeDeleteData("NoData!!");
    platform::Clock::setFixed(std::nullopt);
    const quint64 id = engine->RbCmdSend("DELETE", block);
    EXPECT_EQ(engine->ProgressMaximum(), 6);
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Finished);
    // The delete block is 129 bytes, 81 in hex, one more than a block carries. Its first 128 bytes
    // and its own last byte form the first block on the line. That last byte then travels again as
    // the data of a second block, padded with 127 zeros. Zeros add nothing, so the second block's
    // sum is that same byte, which is why the expected bytes end in block.right(1).
    const QByteArray last = QByteArray(1, block[128]) + QByteArray(127, '\0');
    EXPECT_EQ(emu.hostBytes(), H("ec8100") + "?" + block + "?" + last + block.right(1));
    EXPECT_EQ(emu.extRom(0, 129), block);
}

// A controller that answers blocks with anything but their sum (06 was
// seen) used to stop the upload after block 1, with the new header already
// stored. What other controllers answer is not known, so any answer paces:
// a whole upload and a delete run through with every answer, and the EEPROM
// ends holding the transmit block exactly, nothing behind it touched.
TEST_F(UploadTest, UploadStoppedAfterBlockOneWhenTheAnswerWasNotTheSum) {
    using A = ControllerEmulator::BlockAnswer;
    using F = ControllerEmulator::Failure;
    // The name and data are passed straight to RbCmdSend; constant matters only when the answer is
    // A::Constant.
    struct Row { const char* what; A answer; quint8 constant; F failure; QByteArray name; QByteArray data; };
    // 300 bytes need three blocks, of 128, 128 and 44, so the pacing is tested on a middle block
    // as well as on the first and last.
    const QByteArray program = Program(300);
    const Row rows[] = {
        {"upload, sum", A::Sum, 0, F::None, "TRANSMITION", program},
        {"upload, constant 06", A::Constant, 0x06, F::None, "TRANSMITION", program},
        {"upload, constant 00", A::Constant, 0x00, F::None, "TRANSMITION", program},
        {"upload, constant FF", A::Constant, 0xFF, F::None, "TRANSMITION", program},
        {"upload, every answer after the ? the complement", A::Sum, 0, F::WrongReply, "TRANSMITION", program},
        {"delete, sum", A::Sum, 0, F::None, "DELETE", {}},
        {"delete, constant 06", A::Constant, 0x06, F::None, "DELETE", {}},
        {"delete, constant 00", A::Constant, 0x00, F::None, "DELETE", {}},
        {"delete, constant FF", A::Constant, 0xFF, F::None, "DELETE", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ControllerEmulator device;
        ASSERT_TRUE(device.start());
        device.setBlockAnswer(r.answer, r.constant);
        // The count 4 covers EC, the two size bytes and the "?", so the header is answered
        // properly and wrong replies start with the blocks.
        device.setFailure(r.failure, 4);
        // Filling the memory with AA makes any write past the program visible, including the zeros
        // that pad the last block.
        device.setExtRom(0, QByteArray(1024, '\xAA'));
        LinkSettings s = SettingsFor(device);
        TransmitEngine e(&s);
        e.setEndOfUploadDelay(10);
        const quint64 id = e.RbCmdSend(r.name, r.data);
        ASSERT_TRUE(WaitForEnd(e, id));
        EXPECT_EQ(e.State(id), State::Finished) << e.FailureMessage(id).toStdString();
        // DELETE is given no data here, so the engine builds the block itself and the test can
        // only learn its bytes from the device.
        const QByteArray block = r.data.isEmpty() ? device.lastUpload() : r.data;
        ASSERT_EQ(block.size(), r.data.isEmpty() ? 129 : 300);
        // For a delete, the block came from the device, so comparing it with the device's memory
        // alone would say little. The leading NoData!! shows it really is the empty program.
        EXPECT_EQ(block.left(8), r.data.isEmpty() ? QByteArray("NoData!!") : program.left(8));
        // For the upload, bytes 0 to 299 hold the program and the remaining 724 are still AA; for
        // the delete, 895 are.
        EXPECT_EQ(device.extRom(0, 1024), block + QByteArray(1024 - block.size(), '\xAA'));
        EXPECT_TRUE(device.violations().isEmpty()) << device.violations().join('\n').toStdString();
    }
}

// The bar read 4/4 while the last block's reply was still awaited: every
// maximum counts every reply, so the bar is full only once the last is in.
TEST_F(UploadTest, UploadBarIsFullOnlyOnceTheLastReplyIsIn) {
    struct Row { const char* what; Connection c; int type; int size; int maximum; bool lastAnswered; };
    const Row rows[] = {
        {"direct, 200 bytes", Connection::Direct, LinkSettings::kDirect, 200, 6, true},
        {"BlueSMiRF, 200 bytes", Connection::BlueSMiRF, LinkSettings::kBlueSMiRF, 200, 10, true},
        {"wireless, 20 bytes in chunks of 16", Connection::Wireless, LinkSettings::kWireless, 20, 6, true},
        {"direct, the last block never answered", Connection::Direct, LinkSettings::kDirect, 200, 6, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ControllerEmulator device;
        ASSERT_TRUE(device.start());
        device.setConnection(r.c);
        device.setWirelessWriteSize(16);
        // 134 bytes are the 4 of the header and block 1 with its "?". Everything up to there is
        // answered; block 2, the last of a 200-byte program, is not.
        if (!r.lastAnswered) device.setFailure(ControllerEmulator::Failure::DropAfter, 4 + 130);
        LinkSettings s = SettingsFor(device);
        s.mConnectType = r.type;
        s.mWirelessWriteSize = 16;
        TransmitEngine e(&s);
        e.setEndOfUploadDelay(10);
        e.setReplyTimeout(200);
        int peak = 0;
        QObject::connect(&e, &TransmitEngine::progressChanged, [&](int value, int maximum, const QString&) {
            // Only signals with this upload's maximum count, and the highest value is kept, so a
            // later reset of the bar can't hide how far it got.
            if (maximum == r.maximum) peak = qMax(peak, value);
        });
        const quint64 id = e.RbCmdSend("TRANSMITION", Program(r.size));
        EXPECT_EQ(e.ProgressMaximum(), r.maximum);
        ASSERT_TRUE(WaitForEnd(e, id));
        EXPECT_EQ(e.State(id), r.lastAnswered ? State::Finished : State::Failed) << e.FailureMessage(id).toStdString();
        // Without the last reply the bar must stop one short, at 5 of 6.
        EXPECT_EQ(peak, r.lastAnswered ? r.maximum : r.maximum - 1);
    }
}

TEST_F(UploadTest, MissingBlockReplyFailsNamingTheBlock) {
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 4 + 130);  // block 1 answered, block 2 not
    engine->setReplyTimeout(100);
    const quint64 id = engine->RbCmdSend("TRANSMITION", QByteArray(300, 'u'));
    ASSERT_TRUE(WaitForEnd(*engine, id));
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_EQ(engine->FailureMessage(id), "The upload failed: the controller did not answer block 2 of 3. "
                                          "The program in the controller may be incomplete.");
    EXPECT_FALSE(engine->mZelOpen);
    // The 264 bytes are the header and two blocks, each with its "?". Block 3 is not sent either,
    // since block 2 was never answered.
    EXPECT_EQ(emu.hostBytes().size(), 4 + 130 + 130) << "nothing is sent again";
}

TEST_F(UploadTest, UnplugMidUploadFailsNamingTheBlock) {
    // The header and block 1 end at byte 134, so the cable goes 60 bytes into block 2, while it is
    // still being sent.
    emu.setFailure(ControllerEmulator::Failure::Unplug, 4 + 130 + 60);  // inside block 2
    const quint64 id = engine->RbCmdSend("TRANSMITION", Program(300));
    ASSERT_TRUE(WaitForEnd(*engine, id, 2000));
    EXPECT_EQ(engine->State(id), State::Failed);
    // Only parts of the message are compared, so the wording around them may change without
    // breaking this test.
    EXPECT_TRUE(engine->FailureMessage(id).contains("block 2 of 3")) << engine->FailureMessage(id).toStdString();
    EXPECT_TRUE(engine->FailureMessage(id).contains("may be incomplete")) << engine->FailureMessage(id).toStdString();
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_TRUE(emu.unplugged());
}

TEST_F(UploadTest, ForceEndedWirelessUploadLeavesNothingBehind) {
    use(Connection::Wireless, LinkSettings::kWireless);
    emu.setPaced(true);
    const quint64 id = engine->RbCmdSend("TRANSMITION", Program(60));
    // Waits until the upload is under way, so that the close interrupts a running command.
    ASSERT_TRUE(WaitFor([&] { return engine->mZelStep == 3; }));
    engine->RbPortClose(true);  // "Force Disconnect..."
    // Checked with no wait in between: RbPortClose must have ended the command by the time it
    // returns.
    EXPECT_EQ(engine->State(id), State::Failed);
    EXPECT_FALSE(engine->mZelOpen);

    // The next command runs on its own replies only.
    ControllerEmulator fresh;
    ASSERT_TRUE(fresh.start());
    // The same engine is pointed at a new device through its settings, so any step or reply left
    // from the ended upload would disturb this read.
    settings.mPortInfo = SerialPortInfo{fresh.path(), fresh.path(), fresh.path()};
    settings.mConnectType = LinkSettings::kDirect;
    fresh.setSram(5, H("77"));
    const quint64 read = engine->Cmd_SRAM_READ(5, 1);
    ASSERT_TRUE(WaitForEnd(*engine, read));
    EXPECT_EQ(engine->State(read), State::Finished);
    // Exactly the one byte stored at address 5; a stray byte from the earlier upload would change
    // the value or the length.
    EXPECT_EQ(engine->mReadData, H("77"));
}

}  // namespace
