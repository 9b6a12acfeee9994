// The serial terminal's logic: its own port on the passive emulator and on a
// recording line, the receive buffer, the key map, hexadecimal sending, and
// the borrowed controller link against the emulated controller.
#include "terminal/TerminalCore.h"

#include "link/TransmitEngine.h"
#include "platform/UiSink.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kv7test;
using terminal::TerminalCore;

namespace {

// QByteArray::fromHex turns each pair of digits into one byte, so H("0d0a") is the two bytes CR
// and LF. It skips characters that are not hex digits, so a typing slip in a literal changes the
// expected bytes instead of failing.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// A line that records how it was opened and what was written.
class RecordingLine : public SerialLink {
public:
    // Forwards to openWith with default settings, so either way of opening leaves its path, baud
    // rate and settings in the same fields.
    SerialOpenError open(const QString& path, int baud, QString* detail) override {
        return openWith(path, baud, SerialLineSettings{}, detail);
    }
    SerialOpenError openWith(const QString& path, int baud, const SerialLineSettings& line, QString*) override {
        openedPath = path;
        openedBaud = baud;
        openedLine = line;
        mOpen = true;
        return SerialOpenError::None;
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    // Accepts a new rate without storing it: baudRate() goes on reporting the rate given at
    // opening.
    bool setBaudRate(int) override { return true; }
    int baudRate() const override { return openedBaud; }
    // Bytes are recorded even while the line is closed, and the result alone tells the caller. An
    // empty `written` therefore proves that no write was attempted, not merely that none
    // succeeded.
    bool write(const QByteArray& bytes) override {
        written += bytes;
        return mOpen;
    }
    bool waitUntilSent(bool) override { return mOpen; }
    // Nothing ever arrives on this line, so tests that need received data hand it straight to
    // SetReceiveData.
    QByteArray readAll() override { return {}; }
    void discardInput() override {}

    QString openedPath;
    int openedBaud = 0;
    SerialLineSettings openedLine;
    QByteArray written;

private:
    bool mOpen = false;
};

// Joins the chunks it is given, so a test can compare the whole stream without depending on how
// the line split it.
class RecordingCompanion : public terminal::TerminalCompanion {
public:
    void SetReceiveData(const QByteArray& chunk) override { received += chunk; }
    void TerminalClosing() override { closed = true; }
    QByteArray received;
    bool closed = false;
};

platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

class OwnPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setPassive(true);
        sink().reset();
        // The engine hook is global state that outlives a test. Cleared here, it offers no
        // controller link to borrow, and the terminal opens its own port.
        terminal::ControllerEngine() = nullptr;
    }
    ControllerEmulator emu;
};

TEST_F(OwnPortTest, TypedKeysGoOutAt9600AndIntoTheBuffer) {
    TerminalCore t(nullptr, portsOf(emu));
    // Fills the port list and must come before DoConnect, which needs a port to open.
    t.MakeSerialPortPopupMenu();
    ASSERT_EQ(t.Ports(), QStringList{"ttyEMU"});
    t.DoConnect();
    ASSERT_TRUE(t.mConnected);
    EXPECT_FALSE(t.mController);
    EXPECT_TRUE(t.KeyTyped(Qt::Key_A, "A"));
    EXPECT_TRUE(t.KeyTyped(Qt::Key_B, "B"));
    EXPECT_TRUE(t.KeyTyped(Qt::Key_Return, "\r"));
    // Three keys make four bytes, because Return goes out as CR LF: 41 42 0d 0a. The buffer keeps
    // the bare CR, so mData holds three bytes.
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 4; }));
    EXPECT_EQ(emu.transcriptText(), TranscriptLine(">", H("41420d0a"), 9600));
    EXPECT_EQ(t.mData, "AB\r");

    // `sent` is what the peer must receive and `kept` what the buffer must hold. They are separate
    // because Enter differs: the line gets 0d 0a whatever text came with the key, while the buffer
    // keeps that text, here 03. The arrows and Delete carry no text, so their byte comes from the
    // key code alone.
    struct Row { int key; QString text; QByteArray sent; QByteArray kept; };
    const Row rows[] = {
        {Qt::Key_Enter, "\x03", H("0d0a"), "\x03"},   {Qt::Key_Backspace, "\b", H("08"), "\b"},
        {Qt::Key_Left, "", H("1c"), H("1c")},         {Qt::Key_Right, "", H("1d"), H("1d")},
        {Qt::Key_Up, "", H("1e"), H("1e")},           {Qt::Key_Down, "", H("1f"), H("1f")},
        {Qt::Key_Delete, "", H("7f"), H("7f")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Both records accumulate and are compared whole below, so each row has to start with them
        // empty.
        emu.clearTranscript();
        t.mData.clear();
        EXPECT_TRUE(t.KeyTyped(r.key, r.text));
        ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == r.sent; }));
        EXPECT_EQ(t.mData, r.kept);
    }
    EXPECT_EQ(sink().beeps, 0);
    // DoConnect is a toggle: called while connected, it disconnects.
    t.DoConnect();
    EXPECT_FALSE(t.mConnected);
}

TEST_F(OwnPortTest, KeysTypedWhileNotConnectedBeepAndAreNotKept) {
    TerminalCore t(nullptr, portsOf(emu));
    t.MakeSerialPortPopupMenu();
    EXPECT_FALSE(t.KeyTyped(Qt::Key_A, "A"));
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_TRUE(t.mData.isEmpty());
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(OwnPortTest, OneAndAHalfStopBitsRefuseTheOpen) {
    TerminalCore t(nullptr, portsOf(emu));
    t.MakeSerialPortPopupMenu();
    t.mLine.stopBits = SerialLineSettings::StopBits::OneAndHalf;
    // The signal is expected although the state never became true: a refused open still has to
    // report false, so that a button following the signal returns to Connect.
    QSignalSpy caption(&t, &TerminalCore::connectedChanged);
    t.DoConnect();
    EXPECT_FALSE(t.mConnected);
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_EQ(caption.size(), 1);
    EXPECT_FALSE(caption[0][0].toBool()) << "the button reads Connect";
}

TEST(TerminalLine, TheLineSettingsArriveAsSet) {
    sink().reset();
    RecordingLine line;
    TerminalCore t(&line, std::make_unique<ListedPorts>(QList<SerialPortInfo>{{"ttyX", "/dev/ttyX", "/dev/ttyX"}}));
    t.MakeSerialPortPopupMenu();
    // The settings are changed before DoConnect because they are handed over when the line opens.
    // Each one differs from the 9600 baud, 8 data bits, no parity and 1 stop bit a terminal starts
    // with, so a setting that got lost would show.
    t.mBaud = 921600;
    t.mLine.dataBits = 7;
    t.mLine.parity = SerialLineSettings::Parity::Even;
    t.mLine.stopBits = SerialLineSettings::StopBits::Two;
    t.mLine.cts = true;
    t.DoConnect();
    ASSERT_TRUE(t.mConnected);
    EXPECT_EQ(line.openedPath, "/dev/ttyX");
    EXPECT_EQ(line.openedBaud, 921600);
    EXPECT_EQ(line.openedLine, t.mLine);
    EXPECT_TRUE(t.SendData(H("00ff")));
    EXPECT_EQ(line.written, H("00ff")) << "bytes go out unchanged";
}

TEST(TerminalBuffer, AReceptionPastTwentyThousandKeepsTheLastTenThousand) {
    RecordingLine line;
    TerminalCore t(&line, std::make_unique<ListedPorts>(QList<SerialPortInfo>{}));
    struct Row { int before, added, after; };
    // The limit itself is allowed: 19990 + 10 = 20000 stays whole. One byte more, 20001, cuts the
    // buffer to 10000. The last row shows that a single chunk of 25000 is cut the same way, even
    // with nothing before it.
    for (const Row r : {Row{19990, 10, 20000}, Row{19990, 11, 10000}, Row{0, 25000, 10000}}) {
        SCOPED_TRACE(r.before + r.added);
        t.mData = QByteArray(r.before, 'a');
        QByteArray chunk(r.added, 'b');
        // Marks the newest byte, so the check below can tell a buffer that kept its tail from one
        // of the right size that kept its head.
        chunk[chunk.size() - 1] = 'z';
        t.SetReceiveData(chunk);
        EXPECT_EQ(t.mData.size(), r.after);
        EXPECT_TRUE(t.mData.endsWith('z'));
    }
}

TEST_F(OwnPortTest, AStreamShowsWhileItFlowsAndACompanionGetsEveryByte) {
    TerminalCore t(nullptr, portsOf(emu));
    RecordingCompanion rbt;
    t.LinkRbt(&rbt);
    t.MakeSerialPortPopupMenu();
    t.DoConnect();
    ASSERT_TRUE(t.mConnected);
    // A byte every 5 ms or more: the view is fed while the stream flows, not
    // once it pauses (a gathering timer that each byte started anew would
    // show nothing before the last byte).
    int injected = 0;
    // -1 means nothing shown yet. The first dataChanged stores how many bytes had gone in by then,
    // and later signals leave it alone.
    int injectedWhenFirstShown = -1;
    QObject::connect(&t, &TerminalCore::dataChanged, [&] {
        if (injectedWhenFirstShown < 0) injectedWhenFirstShown = injected;
    });
    for (int i = 0; i < 60; ++i) {
        emu.inject(QByteArray(1, char('0' + i % 10)));
        ++injected;
        // A condition that never holds turns WaitFor into a plain pause of the given milliseconds.
        WaitFor([] { return false; }, 5);
    }
    ASSERT_TRUE(WaitFor([&] { return t.mData.size() == 60; }, 20000));
    EXPECT_GE(injectedWhenFirstShown, 1);
    EXPECT_LT(injectedWhenFirstShown, 60);

    t.mData.clear();
    rbt.received.clear();
    QByteArray big;
    // A repeating alphabet rather than one letter, so lost or swapped bytes show up in the
    // comparisons below.
    for (int i = 0; i < 25000; ++i) big += char('a' + i % 26);
    // In pieces the pseudo-terminal can hold while this thread is writing.
    for (int i = 0; i < big.size(); i += 1000) {
        emu.inject(big.mid(i, 1000));
        WaitFor([] { return false; }, 2);
    }
    ASSERT_TRUE(WaitFor([&] { return rbt.received.size() == 25000; }, 20000));
    EXPECT_EQ(rbt.received, big);
    // Where the buffer was last cut depends on how the line delivered its
    // chunks; what it holds is always the stream's tail, at most 20000 bytes
    // and at least the 10000 a cut keeps.
    EXPECT_TRUE(big.endsWith(t.mData));
    EXPECT_GE(t.mData.size(), 10000);
    EXPECT_LE(t.mData.size(), 20000);
}

TEST(TerminalHexSend, TheTableOfTexts) {
    struct Row { const char* typed; bool ok; QByteArray bytes; };
    // Prefixes and blanks separate groups. A lone digit is a byte of its own, so "1 2 3" gives 01
    // 02 03, and an even run is split into pairs. "ABC" is refused because it could mean 0A BC or
    // AB 0C.
    const Row rows[] = {
        {"0x41 0x42", true, H("4142")}, {"&h41&h42", true, H("4142")}, {"0X41 &H42", true, H("4142")},
        {"4142", true, H("4142")},      {"7", true, H("07")},          {"1 2 3", true, H("010203")},
        {"FF 80", true, H("ff80")},     {"ab", true, H("ab")},          {"ABC", false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        QByteArray bytes;
        EXPECT_EQ(TerminalCore::ParseHexSend(r.typed, &bytes), r.ok);
        if (r.ok) {
            EXPECT_EQ(bytes, r.bytes);
        }
    }
}

TEST(TerminalHexSend, OnlyTheStrayCharacterJustTypedIsRemoved) {
    RecordingLine line;
    TerminalCore t(&line, std::make_unique<ListedPorts>(QList<SerialPortInfo>{}));
    bool corrected = false;
    EXPECT_EQ(t.CheckHexSend("41", &corrected), "41");
    EXPECT_FALSE(corrected);
    // The text accepted by the call before, "41", is what this one is measured against: the g is
    // new and no hex digit, so it goes and `corrected` reports it.
    EXPECT_EQ(t.CheckHexSend("41g", &corrected), "41");
    EXPECT_TRUE(corrected);
    EXPECT_EQ(t.mHexSndData, "41");
    EXPECT_EQ(t.CheckHexSend("0x41 0x42", &corrected), "0x41 0x42");
    EXPECT_FALSE(corrected);
    // A stray x typed in the middle leaves the prefixes around it alone.
    EXPECT_EQ(t.CheckHexSend("0x41 x0x42", &corrected), "0x41 0x42");
    EXPECT_TRUE(corrected);
}

TEST(TerminalHexSend, AnOddGroupBeepsAndSendsNothing) {
    sink().reset();
    RecordingLine line;
    TerminalCore t(&line, std::make_unique<ListedPorts>(QList<SerialPortInfo>{{"ttyX", "/dev/ttyX", "/dev/ttyX"}}));
    t.MakeSerialPortPopupMenu();
    t.DoConnect();
    // CheckHexSend stores the text that HexSend sends later, and takes null when the caller does
    // not need the correction flag. "ABC" passes here, being all hex digits; its odd length is
    // refused on sending.
    t.CheckHexSend("ABC", nullptr);
    EXPECT_FALSE(t.HexSend());
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_TRUE(line.written.isEmpty());
    t.CheckHexSend("0x41 0x42", nullptr);
    EXPECT_TRUE(t.HexSend());
    EXPECT_EQ(line.written, H("4142"));
}

TEST(TerminalCompanions, ACompanionServesOneTerminal) {
    RecordingLine a, b;
    TerminalCore first(&a, std::make_unique<ListedPorts>(QList<SerialPortInfo>{}));
    TerminalCore second(&b, std::make_unique<ListedPorts>(QList<SerialPortInfo>{}));
    RecordingCompanion rbt;
    first.LinkRbt(&rbt);
    second.LinkRbt(&rbt);
    EXPECT_EQ(first.mRbtw, nullptr) << "re-linking clears the old terminal's field";
    EXPECT_EQ(second.mRbtw, &rbt);
    // Both terminals receive, but the companion must end up with "y" alone: the first terminal
    // stopped feeding it when the second one linked it.
    first.SetReceiveData("x");
    second.SetReceiveData("y");
    EXPECT_EQ(rbt.received, "y");
    second.Close();
    EXPECT_TRUE(rbt.closed) << "the module terminal closes with its terminal";
    EXPECT_EQ(second.mRbtw, nullptr);
}

// --- the borrowed controller link ---------------------------------------

class BorrowedTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        // The controller's port as the system lists it, by name.
        settings.mPortInfo = SerialPortInfo{"ttyCTL", emu.path(), emu.path()};
        engine = std::make_unique<TransmitEngine>(&settings, nullptr, portsOf(emu, "ttyCTL"));
        engine->setEndOfUploadDelay(20);
        terminal::ControllerEngine() = [this] { return engine.get(); };
    }
    // The hook's lambda holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { terminal::ControllerEngine() = nullptr; }
    std::unique_ptr<TerminalCore> terminalOnTheController() {
        auto t = std::make_unique<TerminalCore>(nullptr, portsOf(emu, "ttyCTL"));
        t->MakeSerialPortPopupMenu();
        return t;
    }
};

TEST_F(BorrowedTest, RepliesGoToTheLastSenderAndTheLastOneOutGivesThePortBack) {
    QSignalSpy forceClose(engine.get(), &TransmitEngine::forceCloseVisibleChanged);
    auto a = terminalOnTheController();
    auto b = terminalOnTheController();
    a->DoConnect();
    ASSERT_TRUE(a->mConnected);
    EXPECT_TRUE(a->mController);
    ASSERT_FALSE(forceClose.isEmpty());
    EXPECT_TRUE(forceClose.last()[0].toBool()) << "Connect shows FoceClose";
    b->DoConnect();
    ASSERT_TRUE(b->mConnected);

    emu.inject(H("99"));  // before anyone sent: shown to nobody
    WaitFor([] { return false; }, 30);
    emu.clearTranscript();
    ASSERT_TRUE(a->SendData(H("40")));
    // Comparing the whole buffer also proves that the earlier 99 was not shown to this terminal.
    ASSERT_TRUE(WaitFor([&] { return a->mData == H("40"); }));
    emu.clearTranscript();
    ASSERT_TRUE(b->SendData(H("41")));
    ASSERT_TRUE(WaitFor([&] { return b->mData == H("41"); }));
    EXPECT_EQ(emu.transcriptText(), TranscriptLine(">", H("41"), 9600) + TranscriptLine("<", H("41")));
    EXPECT_EQ(a->mData, H("40")) << "only the last sender sees the reply";

    // The engine counts its borrowers: two here, one after this call, none after the next, and the
    // port closes at none.
    a->DoConnect();
    EXPECT_TRUE(engine->mZelOpen) << "one borrower is still in";
    b->DoConnect();
    EXPECT_FALSE(engine->mZelOpen) << "the last one out gives the port back";
}

TEST_F(BorrowedTest, ForceDisconnectDropsEveryBorrower) {
    auto a = terminalOnTheController();
    auto b = terminalOnTheController();
    a->DoConnect();
    b->DoConnect();
    ASSERT_TRUE(a->mConnected && b->mConnected);
    engine->RbPortClose(true);  // "Force Disconnect..."
    EXPECT_FALSE(a->mConnected);
    EXPECT_FALSE(b->mConnected);
    EXPECT_EQ(engine->Borrowers(), 0);
}

TEST_F(BorrowedTest, ASendDuringAnUploadBeepsAndLeavesTheProgramAlone) {
    auto t = terminalOnTheController();
    settings.mNotAutoDisconnect = true;
    t->DoConnect();
    ASSERT_TRUE(t->mConnected);
    emu.setPaced(true);
    QByteArray program(600, 'p');
    const quint64 id = engine->RbCmdSend("TRANSMITION", program);
    // The send below has to fall inside the running upload, so the test waits for the engine to
    // reach this step first.
    ASSERT_TRUE(WaitFor([&] { return engine->mZelStep == 3; }));
    // Reset after the upload has started, so the one beep counted can come from the refused send
    // alone.
    sink().reset();
    EXPECT_FALSE(t->SendData(H("41")));
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_TRUE(WaitForEnd(*engine, id, 5000));
    EXPECT_EQ(engine->State(id), TransmitEngine::ExchangeState::Finished) << engine->FailureMessage(id).toStdString();
    // The program is all 'p' (70), so a 41 that slipped into the upload would show here as a wrong
    // or shifted byte.
    EXPECT_EQ(emu.extRom(0, 600), program);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
    engine->RbPortClose(true);
}

}  // namespace
