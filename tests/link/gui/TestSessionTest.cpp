// The test window's exchanges against the emulated controller: memory read,
// typed command, servo move and group position reads, with the transcripts
// of the examples kept as golden files.
#include "link/tools/TestSession.h"

#include "support/controller/LinkTestUtil.h"
#include "link/tools/TestCommands.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kv7test;
using namespace linktools;

namespace {

// Runs a TestSession against the emulated controller and checks both ends: the bytes the
// controller received and the text the session shows. The actions that start an exchange are
// followed by a wait for the poll to end and the engine to fall idle, and only then are results
// read. Where one test makes several exchanges, the transcript is cleared in between, so that the
// expected bytes belong to the latest one. The emulator, engine, settings and message sink come
// from EmulatorTest; the helper here turns hex text into bytes.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// Reads an expected transcript from the test data directory. A file that does not open is reported
// by name, and the test carries on with empty text.
QString Golden(const char* name) {
    QFile f(QStringLiteral(KV7_TEST_DATA "/link/gui/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

class SessionTest : public EmulatorTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the session is handed its engine on the
        // next line.
        EmulatorTest::SetUp();
        session = std::make_unique<TestSession>(engine.get());
    }
    // Waits for both the session's poll and the engine, so that a test does not read a result
    // while a command is still under way. It is false when the time runs out, which is why callers
    // assert it.
    bool WaitForPoll() { return WaitFor([&] { return !session->polling() && !engine->IsBusy(); }); }
    std::unique_ptr<TestSession> session;
};

TEST_F(SessionTest, StartReadsTenExternalEepromBytesWithTheDefaults) {
    emu.setExtRom(0, H("11223344556677889900"));
    // Put there so that the check below can tell an emptied result from one that was merely added
    // to.
    session->setResult("old text");
    session->StartMemoryRead(0, "0", "Dec", "10", "Dec");
    ASSERT_TRUE(WaitForPoll());
    EXPECT_EQ(emu.transcriptText(), Golden("start_transcript.txt"));
    EXPECT_EQ(session->result(), "\r11223344 55667788 9900    \r") << "emptied, then an empty line and the dump";
    EXPECT_EQ(session->mCmd, "HEXCMD");
    EXPECT_FALSE(engine->mZelOpen) << "the poll releases the port";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(SessionTest, StartReadsEachMemoryInItsBase) {
    emu.setSram(31, H("5a"));
    emu.setIntRom(5, H("a5a6"));
    session->StartMemoryRead(2, "1F", "Hex", "1", "Dec");
    ASSERT_TRUE(WaitForPoll());
    // 1F read as hexadecimal is 31, the address filled above, and it goes out as the byte 1f.
    EXPECT_EQ(emu.hostBytes().toHex(), "f71f0000");
    EXPECT_EQ(session->result(), "\r5A      \r");
    emu.clearTranscript();
    session->StartMemoryRead(1, "101", "Bin", "2", "Oct");
    ASSERT_TRUE(WaitForPoll());
    // 101 in binary is 5 and 2 in octal is 2, so addresses 5 and 6 are read, with one four-byte
    // command for each.
    EXPECT_EQ(emu.hostBytes().toHex(), "b3050000b3060000");
    EXPECT_EQ(session->result(), "\rA5A6    \r");
}

TEST_F(SessionTest, SendDataSendsTheDefaultTextAsOneStatusCommand) {
    // Address 14 is 0E, so the two commands in the text below read the 34 and the 00 stored here.
    emu.setExtRom(14, H("3400"));
    EXPECT_TRUE(session->SendData("F2 0E 00 00 F2 0F 00 00 "));
    ASSERT_TRUE(WaitForPoll());
    EXPECT_EQ(emu.transcriptText(), Golden("send_data_transcript.txt"));
    EXPECT_EQ(emu.hostBytes().toHex(), "f20e0000f20f0000");
    // Every byte received during the exchange is shown, the two stored
    // length bytes among them.
    const QByteArray received = [&] {
        QByteArray b;
        for (const auto& x : emu.transcript())
            if (!x.fromHost) b += char(x.value);
        return b;
    }();
    EXPECT_EQ(session->result(), "\r" + ResultDump(received));
    EXPECT_EQ(received.size(), 8);
    // The first command's stored byte comes fourth among the eight received, after three others.
    EXPECT_EQ(received.at(3), char(0x34));
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(SessionTest, SendDataReadsHexadecimalTextAsTheControllerGetsIt) {
    struct Row {
        const char* text;
        QByteArray sent;
    };
    // Blanks and line breaks are dropped before the digits are paired, so 1 2 3 becomes 12 and 03.
    // An odd last digit makes a byte of its own, with 0 as its high digit.
    const Row rows[] = {
        {"f20e", H("f20e")}, {"F20", H("f200")}, {"F2 0", H("f200")}, {"1 2 3", H("1203")}, {"FC\r\nFB", H("fcfb")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        emu.clearTranscript();
        EXPECT_TRUE(session->SendData(QString::fromLatin1(r.text)));
        ASSERT_TRUE(WaitForPoll());
        EXPECT_EQ(emu.hostBytes().toHex(), r.sent.toHex());
    }
    session->mCmd = "unchanged";
    emu.clearTranscript();
    // Filled beforehand, so the test can see that SendData empties it: blank text is turned down
    // without a message.
    QString refusal = "x";
    EXPECT_FALSE(session->SendData("   ", &refusal));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_EQ(session->mCmd, "unchanged") << "text of blanks only sends nothing";
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(SessionTest, CommandRowWithPlaceholdersLeftIsRefused) {
    emu.setIntRom(0, H("01"));
    QString refusal;
    // Da would also pass for the hex byte DA, so checking the digits alone would not catch every
    // placeholder in this row.
    const QString row = CommandRowBytes(TestCommandList()[4]);  // Internal EEPROM write
    EXPECT_FALSE(session->SendData(row, &refusal));
    EXPECT_EQ(refusal, "Replace the placeholders (Lo, Hi, Da) with byte values before sending.");
    EXPECT_EQ(sink().beeps, 1);
    // Gives a command that was started by mistake time to reach the emulator before its absence is
    // checked.
    WaitFor([] { return false; }, 30);
    EXPECT_TRUE(emu.hostBytes().isEmpty()) << "nothing reaches the controller";
    EXPECT_EQ(emu.intRom(0, 1).toHex(), "01");
    EXPECT_FALSE(session->polling());
    // The same row with its values filled in goes out.
    EXPECT_TRUE(session->SendData("B4 4B 00 00 DA DA"));
    ASSERT_TRUE(WaitForPoll());
    EXPECT_EQ(emu.intRom(0, 1).toHex(), "da");
}

TEST_F(SessionTest, MoveSendsTheRunOfServosAndReleasesThePort) {
    session->setResult("kept");
    EXPECT_TRUE(session->Move("MOVE G6B,190,  10, 75, 100, 100, 100"));
    // The port flag is waited for as well, because a move has to end with the port released.
    ASSERT_TRUE(WaitFor([&] { return !session->polling() && !engine->IsBusy() && !engine->mZelOpen; }));
    EXPECT_EQ(emu.transcriptText(), Golden("move_transcript.txt"));
    // Each servo takes five bytes, with its number in the second and fourth and the position in
    // the last: servo 6 ends in be, which is 190. Six servos make the 30 bytes expected further
    // down.
    EXPECT_EQ(emu.hostBytes().toHex(),
              H("e706e606be e707e6070a e708e6084b e709e60964 e70ae60a64 e70be60b64").toHex());
    EXPECT_EQ(session->result(), "kept");
    EXPECT_EQ(emu.servoPosition(6), 190);
    EXPECT_EQ(emu.servoPosition(11), 100);

    emu.clearTranscript();
    EXPECT_TRUE(session->Move("MOVE G6B"));
    ASSERT_TRUE(WaitFor([&] { return !engine->IsBusy() && !engine->mZelOpen; }));
    EXPECT_EQ(emu.hostBytes().size(), 30);
    EXPECT_EQ(emu.servoPosition(6), 0) << "no comma: every position 0";
}

TEST_F(SessionTest, MoveWithAnUnknownGroupSendsNothingAndLeavesNoCloseFlag) {
    EXPECT_FALSE(session->Move("MOVE G7X,1,2,3"));
    EXPECT_FALSE(engine->mAllowClose);
    // Again a short wait, so that a wrongly sent command would have shown up.
    WaitFor([] { return false; }, 30);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(SessionTest, ReadPositionsAppendsOneDumpPerGroup) {
    struct Row {
        bool eight;
        QByteArray codes;
        int dumps;
    };
    // The six-servo groups are read with four codes and the eight-servo groups with three, and
    // each code adds one dump.
    for (const Row& r : {Row{false, H("d7d8d9da"), 4}, Row{true, H("d3d4d5"), 3}}) {
        SCOPED_TRACE(r.eight ? "G8" : "G6");
        emu.clearTranscript();
        session->setResult("above");
        session->ReadPositions(r.eight);
        ASSERT_TRUE(WaitForPoll());
        QByteArray codes;
        for (const auto& b : emu.transcript())
            if (b.fromHost && b.value != 0) codes += char(b.value);
        EXPECT_EQ(codes.toHex(), r.codes.toHex());
        EXPECT_TRUE(session->result().startsWith("above\r")) << "earlier content stays above";
        // Each dump brings two carriage returns, one ahead of it and one at its end, and the text
        // above has none. Four groups therefore give 8.
        EXPECT_EQ(session->result().count('\r'), 2 * r.dumps);
        EXPECT_FALSE(engine->mZelOpen);
    }
}

TEST_F(SessionTest, DisconnectEndsThePollOfACommandThatGetsNoReply) {
    emu.setFailure(ControllerEmulator::Failure::Silent);
    // Longer than the 20 seconds waited below, so the reply timeout cannot be what ends the poll;
    // Disconnect has to do it.
    engine->setReplyTimeout(60000);
    session->StartMemoryRead(0, "0", "Dec", "4", "Dec");
    // Lets the exchange get under way, so that Disconnect meets a command already waiting for its
    // reply.
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(session->polling());
    session->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return !session->polling(); }, 20000));
    EXPECT_FALSE(engine->mZelOpen);
}

TEST_F(SessionTest, AFailedExchangeEndsThePollWithItsMessage) {
    // A port that does not exist makes the exchange fail at opening, before the controller is
    // involved.
    settings.mPortInfo = SerialPortInfo{"/dev/kv7-no-such-port", "", ""};
    sink().answers = {1, 1};
    session->StartMemoryRead(0, "0", "Dec", "1", "Dec");
    ASSERT_TRUE(WaitFor([&] { return !session->polling(); }, 20000));
    EXPECT_FALSE(session->result().isEmpty());
    // The failure text follows a carriage return, just as a dump does.
    EXPECT_TRUE(session->result().startsWith('\r'));
}

}  // namespace
