#pragma once
// An MR-C3024 controller on the far side of a pseudo-terminal, for tests.
//
// How to use it (link kv7_controller_emulator from tests/support/controller; LinkTestUtil.h
// has WaitFor/WaitForEnd and the EmulatorTest fixture that does the set-up):
//   kv7test::ControllerEmulator emu;
//   ASSERT_TRUE(emu.start()) << emu.error();
//   LinkSettings settings;
//   settings.mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
//   TransmitEngine engine(&settings);
//   const quint64 id = engine.RbCmdSend("RUN");
//   ASSERT_TRUE(kv7test::WaitForEnd(engine, id));        // spins the event loop
//   EXPECT_EQ(emu.transcriptText(), "> FB @9600\n< FB\n");
//   EXPECT_TRUE(emu.violations().isEmpty());
//
// The emulator answers on its own thread, byte by byte, as the controller
// does: one reply per byte written (a 129-byte upload block and a wireless
// chunk count as one write), the one-byte commands echoed, memory reads and
// writes on its own SRAM and EEPROM images, the upload with its rate switch,
// status and servo commands, and the controller information. It records
// every byte in both directions with the line rate the host had set when the
// byte arrived (read from the terminal's settings through the master side),
// and lists protocol violations: a byte written before the reply to the
// previous one, a byte at the wrong rate, a malformed command.
//
// It can pace itself at the real line rate (10 bit times per byte), play the
// RBT-001 Bluetooth module (request packets in, confirms out), the BlueSMiRF modem ("$$$" command mode, "U,115K,N", "U,9600,N", "D", "---") or
// the wireless module in front of the controller, and fail on purpose: a
// silent device, wrong replies, random replies, replies stopping after N
// bytes, slow replies, a host byte or a reply lost on the line, and an
// unplugged device (the pseudo-terminal closed after N bytes).
//
// To teach it a command: add the command byte to controllerByte()'s Idle
// case and a state for the bytes that follow; to add a failure mode: a
// Failure value and its rule in run(), where every host byte and every
// reply pass.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "support/controller/ServoBusModel.h"

namespace kv7test {

class ControllerEmulator {
public:
    enum class Connection { Direct, BlueSMiRF, Wireless };
    // How the controller answers the bytes of a wired upload: it echoes each
    // byte and answers a block with the sum it computed (Sum), or it answers
    // every byte of the upload with one constant byte (Constant, see
    // setBlockAnswer), having echoed EC. Either way a block with a wrong sum
    // is a violation.
    enum class BlockAnswer { Sum, Constant };
    enum class Failure {
        None,
        Silent,      // never answers
        WrongReply,  // answers every byte after the first `count` host bytes with its complement
        DropAfter,   // answers the first `count` host bytes, then nothing
        Slow,        // waits `count` milliseconds before every answer
        Unplug,      // closes the pseudo-terminal after `count` host bytes
        LoseByte,    // host byte number `count` is lost on the line (once)
        LoseReply,   // reply number `count` is lost on the line (once); the device goes on
        RandomReply, // answers every byte with one to three random bytes, the same series for the same `count`
    };
    struct Byte {
        quint8 value = 0;
        bool fromHost = false;
        int baud = 0;  // host bytes: the rate the host's line was set to
    };

    ControllerEmulator();
    ~ControllerEmulator();
    ControllerEmulator(const ControllerEmulator&) = delete;
    ControllerEmulator& operator=(const ControllerEmulator&) = delete;

    // Opens the pseudo-terminal pair and starts answering. False (see error())
    // when the system has no pseudo-terminals.
    bool start();
    void stop();
    QString path() const { return mPath; }
    QString error() const { return mError; }

    // --- how it behaves ---
    void setConnection(Connection c);
    void setWirelessWriteSize(int bytes);
    void setBlockAnswer(BlockAnswer answer, quint8 constant = 0x06);
    // The line end of the modem's answers ("\r\n" by default, or "\r", "\n").
    void setModemLineEnd(const QByteArray& end);
    void setPaced(bool paced);
    void setFailure(Failure f, int count = 0);
    // Passive: records what arrives and never answers (string commands, terminals).
    void setPassive(bool passive);
    // Sends every multi-byte reply one byte at a time, 2 ms apart, so that the
    // host reads it in pieces.
    void setSplitReplies(bool split);
    // RBT-001 module mode: the host's bytes are request packets; one with a
    // wrong checksum or end byte is a violation and gets no answer, any other
    // is answered with the bytes scripted for its opcode (a confirm, and an
    // indication behind it if wanted), by default a confirm with status 0.
    void setRbtModule(bool on);
    void setRbtAnswer(int opcode, const QByteArray& bytes);
    // Answers are written in pieces of this many bytes, 2 ms apart (0: whole).
    void setRbtChunkSize(int bytes);
    // Every request packet the module accepted, in arrival order.
    QList<QByteArray> rbtRequests() const;
    // Sends bytes from the device side, unasked.
    void inject(const QByteArray& bytes);

    // --- memory images (addresses 0 to 65535) and controller facts ---
    void setInfo(const QByteArray& sixBytes);
    void setSram(int address, const QByteArray& bytes);
    void setIntRom(int address, const QByteArray& bytes);
    void setExtRom(int address, const QByteArray& bytes);
    QByteArray sram(int address, int count) const;
    QByteArray intRom(int address, int count) const;
    QByteArray extRom(int address, int count) const;
    void setServoPosition(int servo, int position);
    int servoPosition(int servo) const;
    // Channels without a servo answer 0 to position reads (all have one at first).
    void setChannelPresent(int servo, bool present);
    bool channelPresent(int servo) const;
    // Every servo on (true) or off command as (channel, on), in arrival order;
    // clearTranscript empties it.
    QList<QPair<int, bool>> servoSwitches() const;
    bool servoOn(int servo) const;
    // Servo-bus mode: four host bytes make one command for the servos behind
    // the controller (ServoBusModel.h); presence is the channels' above.
    using ServoBusOptions = ServoBusModel::Options;
    void setServoBus(bool on);
    // The counts of "the first n" commands start again.
    void setServoBusOptions(const ServoBusOptions& options);
    void setServoFlag(int id, bool flag);
    bool servoFlag(int id) const;
    // Every complete servo-bus command, in arrival order; clearTranscript empties it.
    QList<QByteArray> servoBusCommands() const;
    // How often BREAK, STOP, RUN and RESET arrived (by command byte).
    int commandCount(quint8 code) const;
    // The answer to the input-port requests E0/E1/E2 `n` 00 (PortInputs.h).
    void setPortValue(int code, int n, quint8 value);
    // Data of the last complete upload, as received.
    QByteArray lastUpload() const;

    // --- what happened ---
    QList<Byte> transcript() const;
    // One line per run of bytes in one direction: "> EC @9600", "< EC".
    QString transcriptText() const;
    QByteArray hostBytes() const;
    void clearTranscript();
    QStringList violations() const;
    int currentBaud() const;  // the rate the host's line is set to now
    int modemRate() const;
    bool unplugged() const;
    // Host bytes taken since start (clearTranscript keeps counting).
    int hostByteCount() const;
    // The number of the last host byte the device left unanswered with nothing
    // more to answer after it (0: none yet): while it equals hostByteCount(),
    // the host waits for a reply that cannot come.
    int quietAfter() const;
    // Whether a reply is still being written: one sent in pieces takes the
    // device a moment, during which later pieces are yet to come.
    bool replying() const;

private:
    struct State;
    void run();
    QByteArray process(quint8 b, int baud, int index);
    QByteArray controllerByte(quint8 b, int baud);
    QByteArray uploadOrOtherByte(quint8 b, int baud);
    QByteArray modemByte(quint8 b);
    QByteArray rbtByte(quint8 b);
    int readBaud() const;

    std::unique_ptr<State> mS;
    mutable std::mutex mMutex;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    int mMaster = -1;
    int mSlaveHold = -1;
    int mWake[2] = {-1, -1};
    QString mPath;
    QString mError;
};

// One line of transcriptText(), for expected transcripts written in tests:
// TranscriptLine(">", "\xEC", 9600) gives "> EC @9600\n".
QString TranscriptLine(const char* dir, const QByteArray& bytes, int baud = 0);

}  // namespace kv7test
