// The ETX/ERX responder against the controller emulator in passive mode,
// which plays the robot on the far side of a pseudo-terminal; and the port
// dialog's decisions without the dialog.
#include <QFile>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include "app/core/PreferClass.h"
#include "gamepad/rbPadModule.h"
#include "link/PortOpenAdvice.h"
#include "platform/UiSink.h"
#include "remote/EtxErxResponder.h"
#include "support/controller/LinkTestUtil.h"

using dazaRorirUtil::Pref;
using dazaRorirUtil::PreferClass;
using kv7test::ControllerEmulator;
using kv7test::TranscriptLine;
using kv7test::WaitFor;
using remote::EtxErxResponder;

namespace {

// A mapping with fixed values that remembers every name asked for.
class FixedMapping : public rbPadModule::PadMapping {
public:
    // Names that are not in the table yield -1, the value for which the responder sends nothing.
    explicit FixedMapping(QHash<QString, int> values) : mValues(std::move(values)) {}
    int GetNumber(const QString& name) override {
        asked << name;
        return mValues.value(name, -1);
    }
    // Kept in order and with repeats, so a test can see both which names were built from the bytes
    // and how many bytes were handled.
    QStringList asked;

private:
    QHash<QString, int> mValues;
};

// Lists one port: the emulator's pseudo-terminal under a name of its own.
class EmulatorPorts : public PortLister {
public:
    explicit EmulatorPorts(QString path) : mPath(std::move(path)) {}
    QList<SerialPortInfo> ports() const override {
        // The first entry is listed under a path that is no port, for a start that finds its port
        // but cannot open it. The second leads to the emulator.
        return {{"ttyOther", "/dev/null-not-a-port", "/dev/null-not-a-port"}, {"ttyRobot", mPath, mPath}};
    }

private:
    QString mPath;
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EtxErxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setPassive(true);
        dazaRorirUtil::gPref = std::make_unique<PreferClass>(PreferClass::DefaultsOnly{});
        // Index and rate are stored separately and must agree: row 4 of the rate list is 19200.
        Pref().mETxERxBaudIndex = 4;
        Pref().mETxERxBaudValue = 19200;
        storePort();
        rbPadModule::ResetForTests();
        platform::recordingUiSink().reset();
        ports = std::make_unique<EmulatorPorts>(emu.path());
        // The responder gets a bare pointer to the lister, which therefore has to live longer; the
        // members are declared in that order.
        responder = std::make_unique<EtxErxResponder>(nullptr, ports.get());
        QObject::connect(responder.get(), &EtxErxResponder::rawReceived, [this](int v) { raw = v; });
    }
    void TearDown() override {
        // The responder goes first, so that no late byte is looked up while the mapping is being
        // reset.
        responder.reset();
        rbPadModule::ResetForTests();
    }
    void storePort(const QString& name = QStringLiteral("ttyRobot")) {
        // The driver names stay empty; Start looks the port up by name and fills them in from the
        // list.
        Pref().mETxERxPortInfo = SerialPortInfo{name, "", ""};
    }
    std::shared_ptr<FixedMapping> map(QHash<QString, int> values) {
        auto m = std::make_shared<FixedMapping>(std::move(values));
        // The program and the test share the mapping, so its list of asked names stays readable
        // even after the program has dropped it.
        rbPadModule::gRPM = m;
        return m;
    }
    // The robot sends `bytes` in one write; waits until `answers` bytes have
    // come back after them (and a little longer, so that an extra one shows).
    void robotSends(const QByteArray& bytes, int answers) {
        const int before = emu.hostBytes().size();
        // Set to a value no byte can have, so that the wait below also works with answers of 0: it
        // then ends when the arrival has been read. The total is compared with the count from
        // before, which lets earlier bytes stay in the transcript.
        raw = -1;
        emu.inject(bytes);
        EXPECT_TRUE(WaitFor([&] { return raw >= 0 && emu.hostBytes().size() >= before + answers; }));
        WaitFor([] { return false; }, 30);
    }
    // Starts and waits until the start byte has reached the robot.
    bool started() {
        // Start returning true means the port is open; the byte reaches the far side a little
        // later, and a test that clears the transcript too early would find it there afterwards.
        return responder->Start() && WaitFor([&] { return emu.hostBytes().size() == 1; });
    }
    static int beeps() { return platform::recordingUiSink().beeps; }

    ControllerEmulator emu;
    std::unique_ptr<EmulatorPorts> ports;
    std::unique_ptr<EtxErxResponder> responder;
    int raw = -1;
};

TEST_F(EtxErxTest, EachByteOfAnArrivalIsAnsweredInOrderWithItsMappedValue) {
    auto mapping = map({{"ETX \"A\"", 3}, {"ETX \"B\"", 0}});
    ASSERT_TRUE(started());
    robotSends("ABC", 2);
    // Three entries: the start byte out, the arrival in, the two answers out at the port's rate. C
    // has no entry in the map and so adds no byte after the 3 and the 0.
    EXPECT_EQ(emu.transcriptText(), TranscriptLine(">", QByteArray(1, '\0'), 19200) + TranscriptLine("<", "ABC") +
                                        TranscriptLine(">", QByteArray("\x03\x00", 2), 19200));
    EXPECT_EQ(mapping->asked, (QStringList{"ETX \"A\"", "ETX \"B\"", "ETX \"C\""}));
    EXPECT_EQ(raw, 67);
    // Counts bytes handled under a mapping, not bytes sent: C is the third although nothing went
    // out for it.
    EXPECT_EQ(responder->mCount, 3);
    EXPECT_EQ(responder->CmdText(), "C");
    EXPECT_EQ(responder->mRx, -1);
    EXPECT_EQ(responder->OpenBaudRate(), 19200);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(EtxErxTest, WithoutAMappingOnlyTheLastByteIsShown) {
    ASSERT_TRUE(started());
    // Expects no answers, so this waits for the raw value and then a little longer for any byte
    // that should not come.
    robotSends("ABC", 0);
    EXPECT_EQ(raw, 67);
    // Without a mapping the bytes are read and the last one shown, but none is counted as a
    // command.
    EXPECT_EQ(responder->mCount, 0);
    EXPECT_EQ(emu.hostBytes(), QByteArray(1, '\0')) << "the start byte only";
}

TEST_F(EtxErxTest, AnswerBytesAndValueNames) {
    // The names follow the rule for odd bytes: a carriage return is looked up as \x0D, and 0xE9 as
    // \xE9 with capital digits. The values 300 and 255 check both sides of the limit.
    auto mapping = map({{"ETX \"A\"", 300}, {"ETX \"B\"", 255}, {"ETX \"\"\"", 7}, {"ETX \"\\x0D\"", 8},
                        {"ETX \"\\xE9\"", 9}, {"ETX \"D\"", -5}});
    ASSERT_TRUE(started());
    struct Case {
        QByteArray sent;
        QByteArray answer;
        const char* name;
    };
    const Case cases[] = {
        {"A", "\xFF", "ETX \"A\""},           // above 255: 255, as the data-port frame sends it
        {"B", "\xFF", "ETX \"B\""},
        {"\"", "\x07", "ETX \"\"\""},         // a double quote stands as itself
        {"\r", "\x08", "ETX \"\\x0D\""},      // control and high bytes as \x and two hex digits
        {"\xE9", "\x09", "ETX \"\\xE9\""},
        {"D", "", "ETX \"D\""},               // a negative value sends nothing
    };
    for (const Case& c : cases) {
        emu.clearTranscript();
        // Both records are cleared for each case, so the single name and the answer compared below
        // belong to this byte only.
        mapping->asked.clear();
        robotSends(c.sent, c.answer.size());
        EXPECT_EQ(mapping->asked, QStringList{QString::fromUtf8(c.name)}) << c.name;
        EXPECT_EQ(emu.hostBytes(), c.answer) << c.name;
    }
}

TEST_F(EtxErxTest, SwitchOffBetweenTwoBytesLeavesTheRestUnanswered) {
    map({{"ETX \"A\"", 1}, {"ETX \"B\"", 2}});
    ASSERT_TRUE(started());
    emu.clearTranscript();
    // The first answer's display drops the mapping, as the game-pad switch would.
    QObject::connect(responder.get(), &EtxErxResponder::answered, [] { rbPadModule::gRPM.reset(); });
    robotSends("AB", 1);
    EXPECT_EQ(emu.hostBytes(), "\x01");
    EXPECT_EQ(responder->mCount, 1);
}

// Bytes that came in while an answer was being written used to wait for the
// robot's next byte.
TEST_F(EtxErxTest, EveryByteOfABurstIsAnsweredWithoutAnotherByteToFollow) {
    map({{"ETX \"A\"", 1}});
    ASSERT_TRUE(started());
    // Removes the start byte, so that the size below counts answers alone.
    emu.clearTranscript();
    const int burst = 5000;
    emu.inject(QByteArray(burst, 'A'));
    EXPECT_TRUE(WaitFor([&] { return emu.hostBytes().size() >= burst; }))
        << emu.hostBytes().size() << " answers of " << burst;
    // The size alone could be reached with wrong bytes; counting the ones shows that each answer
    // has A's value.
    EXPECT_EQ(emu.hostBytes().count('\x01'), burst) << "each answered with its value";
    EXPECT_EQ(responder->mCount, burst);
}

TEST_F(EtxErxTest, ABrokenLineClosesThePortAndSaysSoOnce) {
    // Set before the start because writes are counted from there: the start byte is the first, the
    // answer the second.
    emu.setFailure(ControllerEmulator::Failure::Unplug, 2);  // the answer to the robot's first byte
    map({{"ETX \"A\"", 1}});
    ASSERT_TRUE(started());
    QStringList lost;
    QObject::connect(responder.get(), &EtxErxResponder::lineLost, [&](const QString& d) { lost << d; });
    emu.inject("A");
    ASSERT_TRUE(WaitFor([&] { return !lost.isEmpty(); }));
    // Keeps events running after the first report, so a repeated one would be in the list before
    // it is counted.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(lost.size(), 1);
    EXPECT_FALSE(responder->mZelOpen);
}

TEST_F(EtxErxTest, StartWithoutAStoredPortAsksForOne) {
    Pref().mETxERxPortInfo.reset();
    int asked = 0;
    // Returns without storing anything, which Start takes as a cancel: it gives up and stays
    // silent.
    responder->showPortDialog = [&] { ++asked; };  // cancelled: nothing stored
    EXPECT_FALSE(responder->Start());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(beeps(), 0) << "a cancel is no failure";

    // The same object is started again. Start must read the settings anew once the dialog returns,
    // since the port is stored only during that call.
    responder->showPortDialog = [&] {
        ++asked;
        storePort();
    };
    EXPECT_TRUE(responder->Start());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Pref().mETxERxPortInfo, (SerialPortInfo{"ttyRobot", emu.path(), emu.path()}))
        << "the driver names are the opened port's";
}

// A port that was gone was forgotten without a word, so that the next
// start asked for one: it is named with the reason and stays chosen.
TEST_F(EtxErxTest, AStoredPortThatIsGoneIsNamedAndStaysChosen) {
    // Two ways to be gone: a name that is not in the list, and a device path that cannot exist
    // because /dev/null is no directory. Both must end in the same message and advice.
    for (const char* gone : {"ttyUnplugged", "/dev/null/ttyUSB7"}) {
        SCOPED_TRACE(gone);
        // The sink adds up over the passes, and exactly one beep and one message are expected for
        // each.
        platform::recordingUiSink().reset();
        storePort(QLatin1String(gone));
        int asked = 0;
        responder->showPortDialog = [&] { ++asked; };
        EXPECT_FALSE(responder->Start());
        EXPECT_EQ(beeps(), 1);
        const auto& messages = platform::recordingUiSink().messages;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].message, QStringLiteral("The port %1 could not be opened.").arg(QLatin1String(gone)));
        EXPECT_EQ(messages[0].explanation, PortOpenAdvice(SerialOpenError::NotFound, QLatin1String(gone)));
        ASSERT_TRUE(Pref().mETxERxPortInfo.has_value());
        EXPECT_EQ(Pref().mETxERxPortInfo->mName, QLatin1String(gone));
        // A second start must fail by trying the port again; had the first one cleared the
        // setting, the dialog would be asked for and counted.
        EXPECT_FALSE(responder->Start());
        EXPECT_EQ(asked, 0) << "the chosen port is tried again";
    }
}

TEST_F(EtxErxTest, AListedPortThatDoesNotOpenStaysStored) {
    // This name is in the list, so the lookup succeeds and the opening itself fails, unlike the
    // unplugged port above.
    storePort("ttyOther");
    EXPECT_FALSE(responder->Start());
    EXPECT_EQ(beeps(), 1);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains("ttyOther"));
    EXPECT_FALSE(responder->mZelOpen);
    EXPECT_EQ(Pref().mETxERxPortInfo->mName, "ttyOther");
}

TEST_F(EtxErxTest, ARateThePortRefusesEndsTheStart) {
    // The port exists and is listed; the rate alone is refused. The start must end with the port
    // closed and the setting kept.
    Pref().mETxERxBaudValue = -1;
    EXPECT_FALSE(responder->Start());
    EXPECT_EQ(beeps(), 1);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains("ttyRobot"));
    EXPECT_FALSE(responder->mZelOpen);
    EXPECT_TRUE(Pref().mETxERxPortInfo.has_value());
    // Leaves time for a start byte to arrive, so that the empty transcript means that none was
    // sent.
    WaitFor([] { return false; }, 30);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(EtxErxTest, LampDimsOnTicksAndAClickWritesZero) {
    // The running timer could add a tick of its own between the calls below and shift the expected
    // values.
    responder->Timer1().stop();  // ticks by hand
    EXPECT_EQ(responder->Timer1().interval(), 1000);
    QList<double> seen;
    QObject::connect(responder.get(), &EtxErxResponder::lampChanged, [&](double v) { seen << v; });
    responder->Timer1_Action();
    // A lamp that has seen no answer is already at its lowest level, and a tick keeps it there.
    EXPECT_EQ(seen, QList<double>{0.25}) << "the first tick after building";
    map({{"ETX \"A\"", 5}});
    ASSERT_TRUE(started());
    robotSends("A", 1);
    seen.clear();
    for (int i = 0; i < 4; ++i) responder->Timer1_Action();
    // Each tick takes off a quarter: from 1 after the answer to 0.75, 0.5 and 0.25, where it
    // stays.
    EXPECT_EQ(seen, (QList<double>{0.75, 0.5, 0.25, 0.25}));
    emu.clearTranscript();
    // Sends the same zero byte as a start does; the transcript was cleared just before, so this
    // one comes from the click.
    responder->ConnectOval_MouseDown();
    ASSERT_TRUE(WaitFor([&] { return !emu.hostBytes().isEmpty(); }));
    EXPECT_EQ(emu.hostBytes(), QByteArray(1, '\0'));
}

TEST_F(EtxErxTest, StopClosesThePort) {
    map({{"ETX \"A\"", 5}});
    ASSERT_TRUE(started());
    responder->Stop();
    EXPECT_FALSE(responder->mZelOpen);
    emu.clearTranscript();
    emu.inject("A");
    // Nothing is expected, so there is no condition to wait for; the time lets a wrongly kept port
    // show itself through an answer.
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(responder->mCount, 0);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

// An answer that cannot leave the port, as on a line held by flow control:
// a pseudo-terminal has no CTS, and software flow control restarts on any
// byte received, so the emulator cannot hold the line.
class StuckLink : public SerialLink {
public:
    // Opens at once whatever the path, so Start succeeds and the test reaches the answer that gets
    // stuck.
    SerialOpenError open(const QString&, int baud, QString*) override {
        mBaud = baud;
        mOpen = true;
        return SerialOpenError::None;
    }
    SerialOpenError openWith(const QString& p, int baud, const SerialLineSettings&, QString* d) override {
        return open(p, baud, d);
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    bool setBaudRate(int baud) override {
        mBaud = baud;
        return true;
    }
    int baudRate() const override { return mBaud; }
    bool write(const QByteArray& bytes) override {
        // Kept whatever the state of the link, so the test sees each attempt to write, the start
        // byte included.
        written += bytes;
        return mOpen;
    }
    // Reports that the bytes never left, which is the one failure this link plays; write itself
    // succeeds while it is open.
    bool waitUntilSent(bool) override { return false; }
    // Hands the waiting bytes over once and empties the store, so a second read finds nothing, as
    // on a real port.
    QByteArray readAll() override { return std::exchange(pending, QByteArray()); }
    void discardInput() override { pending.clear(); }
    QByteArray pending;
    QByteArray written;
    bool mOpen = false;
    int mBaud = 0;
};

TEST_F(EtxErxTest, AnAnswerThatIsNotDrainedEndsTheArrival) {
    StuckLink link;
    // Declared after the link it uses, so it is destroyed before it. The lister and the stored
    // port come from the fixture.
    EtxErxResponder stuck(&link, ports.get());
    auto mapping = map({{"ETX \"A\"", 1}, {"ETX \"B\"", 2}});
    ASSERT_TRUE(stuck.Start());
    link.pending = "AB";
    // The responder handles the signal within this call, so the results can be checked straight
    // away without waiting.
    emit link.readyRead();
    EXPECT_EQ(mapping->asked, QStringList{"ETX \"A\""});
    // The start byte and A's answer. B was in the same arrival but is neither looked up nor
    // answered, as the first answer did not drain.
    EXPECT_EQ(link.written, QByteArray("\0\x01", 2));
}

// --- the port dialog's decisions ---

TEST(EtxErxSettings, BaudRowsAndTheStoredIndex) {
    EXPECT_EQ(remote::EtxErxBaudRates(),
              (QList<int>{2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 76800, 115200, 230400}));
    // Pairs of stored index and expected row. The list has rows 0 to 10, so 11 is the first one
    // past its end; it falls back to row 4, 19200, as do negative and far too large values.
    const std::pair<int, int> rows[] = {{0, 0}, {7, 7}, {10, 10}, {11, 4}, {-1, 4}, {1000, 4}};
    for (auto [stored, row] : rows) EXPECT_EQ(remote::EtxErxBaudRow(stored), row) << stored;
}

TEST(EtxErxSettings, OkStoresIndexRateFlagsAndPortInOneWrite) {
    // Built once only to learn where the file lies; after its removal the second one starts
    // without a file and writes the defaults.
    dazaRorirUtil::gPref = std::make_unique<PreferClass>();
    QFile::remove(Pref().mFile);
    dazaRorirUtil::gPref = std::make_unique<PreferClass>();  // a first start: the defaults written
    ASSERT_FALSE(Pref().mFile.isEmpty());
    EXPECT_EQ(remote::EtxErxPortLabel(Pref()), "");
    remote::EtxErxChoice choice;
    choice.port = SerialPortInfo{"ttyUSB1", "/dev/ttyUSB1", "/dev/ttyUSB1"};
    // The row is all the choice holds; the rate of 57600 in the file and in the label is derived
    // from it.
    choice.baudRow = 7;
    choice.cts = true;
    remote::ApplyEtxErxChoice(Pref(), choice);
    const QString text = QString::fromUtf8(fileBytes(Pref().mFile));
    EXPECT_TRUE(text.contains("ETxERxSerialPort\nttyUSB1\n/dev/ttyUSB1\n/dev/ttyUSB1\nETxERxBaudIndex\n7\n"
                              "ETxERxBaudValue\n57600\nETxERxXON\nFALSE\nETxERxCTS\nTRUE\nETxERxDTR\nFALSE\n"))
        << text.toStdString();
    EXPECT_EQ(remote::EtxErxPortLabel(Pref()), "ttyUSB1/57600bps");
    const SerialLineSettings line = remote::EtxErxLineSettings(Pref());
    // Only CTS was chosen, so the middle of the three flags is the true one. The frame is 8 data
    // bits, no parity and one stop bit.
    EXPECT_EQ(line, (SerialLineSettings{8, SerialLineSettings::Parity::None, SerialLineSettings::StopBits::One,
                                        false, true, false}));

    // No port to choose: the stored one stays, the rest is still saved.
    choice.port.reset();
    choice.baudRow = 2;
    choice.dtr = true;
    remote::ApplyEtxErxChoice(Pref(), choice);
    const QString again = QString::fromUtf8(fileBytes(Pref().mFile));
    EXPECT_TRUE(again.contains("ETxERxSerialPort\nttyUSB1\n/dev/ttyUSB1\n/dev/ttyUSB1\nETxERxBaudIndex\n2\n"
                               "ETxERxBaudValue\n9600\n"))
        << again.toStdString();
    EXPECT_TRUE(again.contains("ETxERxDTR\nTRUE\n"));
}

}  // namespace
