#pragma once
// The command engine of the controller palette: the one owner of the serial
// port to the MR-C3024. Every exchange is paced by the controller: one write,
// then exactly one reply, then the next write. The engine is driven by the
// event loop (readyRead, timers) and never blocks waiting for a reply.
//
// Callers start a command by name (RbCmdSend) or through a Cmd_ builder and
// get back an exchange id. Every exchange ends in a terminal state that
// State(id) reports: Finished, or Failed with a plain message (no reply in
// time, lost line, port not opened, empty or refused request). The content of
// a reply is judged only where the controller says yes or no with it: the
// echo of the one-byte commands, and the echo of the first byte of the
// information request and of the upload. Any other reply, an upload block's
// among them, paces the next write, and only a missing one fails a command.
// One command runs at a time: a new one while another runs is refused (the
// exception is a command that has already reported its data and only stays
// current because its caller keeps the port: the next command replaces it).
//
// Windows (palette, dialogs) connect to the signals; they hold no protocol
// logic. Hooks (std::function members) stand in for windows the engine opens:
// the port dialog, the controller information dialog, the read-back window.
#include "link/LinkSettings.h"
#include "link/ReplyDeadline.h"
#include "link/SerialLink.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class TransmitEngine : public QObject {
    Q_OBJECT
public:
    enum class ExchangeState { Unknown, Running, Finished, Failed };

    // `settings` must outlive the engine; the engine forgets a port that is
    // gone and fills in driver names (settingsChanged tells the owner).
    // Without `link` the engine uses a QSerialPortLink; without `lister`, the
    // system's port list.
    explicit TransmitEngine(LinkSettings* settings, SerialLink* link = nullptr,
                            std::unique_ptr<PortLister> lister = nullptr, QObject* parent = nullptr);
    ~TransmitEngine() override;

    // --- named commands ---------------------------------------------------
    // Names: "CONTROLER_INFORMATION", "BREAK", "STOP", "RUN", "RESET",
    // "TRANSMITION", "DELETE", "STATUS_COMMAND", "SEND_STRING_COMMAND", and the
    // six one-byte memory codes below. Returns the id of the exchange.
    // "DELETE" without data sends the delete block of the program "NoData!!",
    // so the palette's button and the menu erase the program alike.
    quint64 RbCmdSend(const QByteArray& name, const QByteArray& data = QByteArray(), int address = 0);

    // Opens the port. A tool that opens it itself for a series of commands
    // holds it: a command of the series that times out fails, but the port
    // stays open for the tool, which closes it with RbPortClose.
    bool RbPortOpen();
    // The port dialog only when no port is remembered, then the port opened:
    // a remembered port that fails to open has said why, and is not asked
    // about again. True when the port is open.
    bool OpenChosenPort();
    // Ends the running command; closes the port when forced or when the
    // settings do not keep it connected.
    void RbPortClose(bool force);
    // One step of the BlueSMiRF rate switch around a wired upload; true when
    // it wrote a modem command whose reply must come first.
    bool Change_BARDRATE();
    QString GetConnectTypeString() const;
    QString PortInfoHelpTag() const;
    bool IsBusy() const;
    // What a command refused while another runs says; tools that poll say it too.
    static QString busyMessage();
    // Why a command cannot start now, or empty.
    QString BusyReason() const { return IsBusy() ? busyMessage() : QString(); }

    // --- memory, servo and status commands -----------------------------------
    quint64 Cmd_SRAM_READ(int address, int count);
    quint64 Cmd_INTROM_READ(int address, int count);
    quint64 Cmd_EXTROM_READ(int address, int count);
    quint64 Cmd_SRAM_WRITE(int address, const QByteArray& data);
    quint64 Cmd_INTROM_WRITE(int address, const QByteArray& data);
    quint64 Cmd_EXTROM_WRITE(int address, const QByteArray& data);
    quint64 Cmd_IsMOVING();
    quint64 Cmd_PTP_SET(bool on);
    quint64 Cmd_SPEED(int speed);
    quint64 Cmd_SERVO_POS_GET(int servo);
    quint64 Cmd_SERVO_POS_GET_GROUP(int group);
    quint64 Cmd_SERVO_POS_SET(int servo, int position);
    // Switches on and moves `count` servos from `first`; positions is the
    // comma-separated text of a MOVE line behind its group.
    quint64 Cmd_SERVO_POS_SET(int first, int count, const QString& positions);
    quint64 Cmd_SERVO_SET(int servo, bool on);
    quint64 Cmd_SPEED_V(int speed);
    quint64 Cmd_Excute(const QByteArray& bytes, bool closeAfter);
    quint64 Cmd_DirectValue(int key, bool closeAfter);
    // The stalled memory read is pushed on by sending its last byte again (a
    // bounded number of times); no reply byte is ever made up, and the
    // address is then read once more, since the controller may have taken
    // the byte sent again as the next field. `dummy` is ignored: it is the
    // stand-in reply older callers pass.
    void Receive_RAM_READWRITE(const QByteArray& dummy = QByteArray());

    // --- borrowed connection for a serial terminal --------------------------
    using TerminalReceiver = std::function<void(const QByteArray&)>;
    // While borrowed, every byte read goes to `receiver` and nothing else:
    // the terminal that sent last gets the replies. False while another
    // command runs or the port is closed.
    bool BorrowForTerminal(TerminalReceiver receiver);
    // Writes and drains; nothing that has arrived is dropped.
    bool TerminalWrite(const QByteArray& bytes);
    // Terminals holding the open port count themselves in and out; the last
    // one out gives the port back (RbPortClose(false)). A closing port
    // (portClosed) drops them all.
    bool AddBorrower();
    void ReleaseBorrower();
    int Borrowers() const { return mBorrowers; }
    const LinkSettings& Settings() const { return *mSettings; }

    // --- program read-back ------------------------------------------------
    // Asks the user, then reads the stored length and the program; the bytes
    // go to mOnProgramRead after they have been checked.
    void MyCmd_GET_PROGRAM_CODE();
    quint64 Get_PROGRAM_SIZE();
    quint64 Get_PROGRAM_CODE(int size);

    // --- results of exchanges ----------------------------------------------
    ExchangeState State(quint64 id) const;
    QString FailureMessage(quint64 id) const;
    // Whether the user knows of exchange `id`'s failure already (the engine's
    // own box said the port would not open, or the user cancelled the port
    // dialog), so that its caller need not tell it again.
    bool FailureShown(quint64 id) const;
    // The user's own words for what exchange `id` does ("reading servo
    // positions"): a controller that stops answering it is told in them,
    // while the traffic log keeps the command's own name.
    void NameTask(quint64 id, const QString& task);
    // The reply bytes of exchange `id` once it has finished; empties them.
    bool TakeReadData(quint64 id, QByteArray* out);
    quint64 CurrentExchange() const { return mZelId; }

    // --- what the palette shows --------------------------------------------
    QString StatusText() const { return mStatusText; }
    int ProgressValue() const { return mPrgValue; }
    int ProgressMaximum() const { return mPrgMax; }
    int LineRate() const;

    // --- timing (the program keeps the defaults; tests shorten them) ---------
    // How long a reply may take beyond the line time of the bytes written: a
    // controller busy with a motion answers RUN after several hundred ms.
    static constexpr int kReplyTimeoutMs = 1000;
    static constexpr int kModemReplyTimeoutMs = 3000;  // the modem's command lines
    void setReplyTimeout(int ms) { mReplyTimeoutMs = ms; }
    // The wait for the reply now running (tests put it on their own clock).
    ReplyDeadline& replyDeadline() { return mReplyTimer; }
    void setRetryLimit(int n) { mRetryLimit = n; }
    void setEndOfUploadDelay(int ms) { mCloseTransmitTimer.setInterval(ms); }
    void setDirectCommandInterval(int ms) { mDirectCommandTimer.setInterval(ms); }
    // The reply poll of status commands; a tool that polls the controller at
    // its own rate sets it, and it keeps that period afterwards.
    void setPollInterval(int ms) { mSerialBackUpTimer.setInterval(ms); }
    int pollInterval() const { return mSerialBackUpTimer.interval(); }

    // --- hooks for windows that the palette layer fills ---------------------
    std::function<void()> mShowPortSettings;  // modal port dialog; result in the settings
    std::function<void(const QByteArray&, const QByteArray&, const QByteArray&)> mOnControllerInformation;
    std::function<void(const QByteArray&)> mOnProgramRead;

    // --- command state (names as the palette and its callers know them) -------
    QByteArray mZelCmd;
    QByteArray mZelEcho;
    bool mZelOpen = false;
    int mZelStep = 0;
    QByteArray mInfoCtrlr, mInfoChecksum;
    int mZelAddr = 0;
    QByteArray mInfoProg;
    QByteArray mWriteData;
    int mDataSize = 0;
    QByteArray mReadData;
    bool mAllowClose = false;
    bool mZelFinish = false;
    QString mDirCmd;
    int mDirStep = 0;
    int mCntCmd = 0;
    std::optional<SerialPortInfo> mSerialPort;
    // A string command without an answer in time ends failed with the
    // no-reply message, but without a beep and with the port kept: for
    // callers to whom silence is an answer (on the servo bus an absent
    // servo says nothing).
    bool mQuietStringTimeout = false;
    int mStackCheckType = 0;  // 1: memory reads may be re-sent when a reply is late
    QString mBlueSMiRFBaudrate;

    const QByteArray cSRAM_READ = QByteArray(1, char(0xF7));
    const QByteArray cSRAM_WRITE = QByteArray(1, char(0xF8));
    const QByteArray cINTROM_READ = QByteArray(1, char(0xB3));
    const QByteArray cINTROM_WRITE = QByteArray(1, char(0xB4));
    const QByteArray cEXTROM_READ = QByteArray(1, char(0xF2));
    const QByteArray cEXTROM_WRITE = QByteArray(1, char(0xF4));

    static constexpr int kLowRate = 9600;
    static constexpr int kHighRate = 115200;

signals:
    void statusChanged(const QString& text);
    void progressChanged(int value, int maximum, const QString& label);
    void progressVisibleChanged(bool visible);
    void controllerButtonsEnabled(bool enabled);
    void forceCloseVisibleChanged(bool visible);
    void exchangeEnded(quint64 id, bool ok, const QString& message);
    void settingsChanged();
    // The program read-back has ended; a failure the engine's own box has
    // told (the port would not open) comes with an empty message.
    void readBackEnded(bool ok, const QString& message);
    // A line for the palette's traffic log: what the engine noticed on the
    // line (dropped bytes, a byte sent again, why a port did not open). It
    // never asks anything of the user, so no window is raised for it.
    void diagnostic(const QString& line);
    // The port has been closed (a command's end, the force-disconnect button,
    // a failed line): whoever borrowed it has lost it.
    void portClosed();
    // The controller's port is gone for the tools: the line broke, or the
    // port would not open (or none was chosen). A tool that repeats commands
    // on a timer stops on it: its next command would open the port again,
    // and ask the user again, on every tick. Sent once the engine has closed
    // the port and ended the command, before any message box of its own.
    void lineLost(const QString& message);

private:
    enum class Frame { None, OneByte, ModemLine };

    quint64 begin(const QByteArray& name, const QByteArray& data, int address);
    QString validate(const QByteArray& name, const QByteArray& data, int address) const;
    quint64 refuse(const QString& message);
    quint64 statusCommand(const QByteArray& bytes);
    bool isMemoryCode(const QByteArray& name) const;
    bool isMemoryRead(const QByteArray& name) const;
    bool isOneByteCommand(const QByteArray& name) const;

    void DoSerialRead();
    void dispatch(const QByteArray& reply);
    // The command's first answer was not the echo of its byte: it fails.
    void wrongEcho(const QByteArray& reply);
    void writeOut(const QByteArray& bytes, Frame frame = Frame::OneByte);
    void setRate(int baud);
    void onReplyTimeout();
    // The last write again, in its frame: a stalled memory read pushed on.
    void resendLast();
    void onLineFailed(const QString& detail);
    void CloseTransmitTimer_Action();
    void DirectCommandTimer_Action();

    void Receive_CONTROLER_INFORMATION(const QByteArray& reply);
    bool readAddressStep();
    void Receive_SRAM_CHECKSUM(const QByteArray& reply);
    void Receive_PROGRAM_INFORMATION(const QByteArray& reply);
    void Receive_TRANSMITION(const QByteArray& reply);
    void Receive_Wireless_TRANSMITION(const QByteArray& reply);
    void memoryReadWrite(const QByteArray& reply);
    void Receive_ROM_WRITE(const QByteArray& reply);
    void memoryEndTest(const QByteArray& reply);
    void statusReply(const QByteArray& reply);
    bool modemLineComplete();
    void takeModemLine();
    QString commandTitle() const;
    QString noReplyMessage() const;
    // The message a missing reply fails the command with; see the Log for the named read.
    QString noReplyFailure();
    QString uploadFailure(const QString& what) const;

    void SetMsg(const QString& text);
    void InitPrg(bool show);
    void setProgress(int value, int maximum);
    void progressStep();
    void finishExchange(bool ok, const QString& message, bool shown = false);
    // The two halves of finishExchange: the running exchange's result is
    // recorded (false when it had ended already), and later told.
    bool settleExchange(bool ok, const QString& message, bool shown = false);
    void announceEnd(quint64 id);
    void markFinished();
    // The parts of RbPortClose around closing the port: stop the exchange's
    // timers and record its end (true when it was running, to be told once
    // the port is closed); then clear the command state.
    bool stopExchange();
    void endCommand();
    // Ends the running command as failed and releases the port, unless a tool
    // holds it and the line itself is still sound (`lineSound`).
    void fail(const QString& message, bool lineSound = false);
    void failReadBack(const QString& message);

    LinkSettings* mSettings;
    std::unique_ptr<SerialLink> mOwnedLink;
    SerialLink* mLink;
    std::unique_ptr<PortLister> mLister;

    ReplyDeadline mReplyTimer;   // no reply in time: retry or fail
    QTimer mCloseTransmitTimer;  // end of an upload, after the last reply
    QTimer mDirectCommandTimer;  // read-back sequencer
    QTimer mSerialBackUpTimer;   // reply poll of status commands
    QTimer mModemLineTimer;      // a modem line ended by CR alone: no LF follows
    int mReplyTimeoutMs = kReplyTimeoutMs;
    int mRetryLimit = 3;

    Frame mFrame = Frame::None;
    QByteArray mModemBuf;
    QByteArray mLastWrite;
    int mRetries = 0;
    bool mByteResent = false;  // this memory byte's exchange needed a byte sent again
    int mRereads = 0;
    QByteArray mByteData;      // the data step's byte of the memory exchange in progress
    int mBlockNo = 0;
    int mBlockCount = 0;
    bool mBlockAnswered = false;
    bool mEchoDue = false;     // the next reply is the echo of the command's first byte
    bool mHeldByTool = false;  // opened by a tool's own RbPortOpen, not by a command
    bool mCloseAtEnd = false;  // mAllowClose as it stood when the command started
    bool mStarting = false;    // inside RbCmdSend (a modal dialog may run the event loop)
    int mWirelessChunk = 1;

    quint64 mZelId = 0;
    quint64 mNextId = 1;
    struct Result {
        ExchangeState state = ExchangeState::Unknown;
        QString message;
        bool shown = false;  // told in the engine's own message box
        QString task;        // NameTask's words
    };
    QHash<quint64, Result> mResults;
    quint64 mDirId = 0;
    int mDirExpected = 0;

    TerminalReceiver mTTW;
    int mBorrowers = 0;
    QString mOpenFailure;  // why the last RbPortOpen failed

    QString mStatusText;
    int mPrgValue = 0;
    int mPrgMax = 0;
    QString mPrgLabel;
};
