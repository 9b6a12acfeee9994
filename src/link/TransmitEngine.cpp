#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QFileInfo>

using namespace dazaRorirUtil;

namespace {

const QByteArray kInformation = QByteArrayLiteral("CONTROLER_INFORMATION");
const QByteArray kSramChecksum = QByteArrayLiteral("SRAM_CHECKSUM");
const QByteArray kProgramInformation = QByteArrayLiteral("PROGRAM_INFORMATION");
const QByteArray kBreak = QByteArrayLiteral("BREAK");
const QByteArray kStop = QByteArrayLiteral("STOP");
const QByteArray kRun = QByteArrayLiteral("RUN");
const QByteArray kReset = QByteArrayLiteral("RESET");
const QByteArray kTransmition = QByteArrayLiteral("TRANSMITION");
const QByteArray kDelete = QByteArrayLiteral("DELETE");
const QByteArray kWirelessPrefix = QByteArrayLiteral("Wireless_");
const QByteArray kStatusCommand = QByteArrayLiteral("STATUS_COMMAND");
const QByteArray kSendString = QByteArrayLiteral("SEND_STRING_COMMAND");
const QByteArray kTerminal = QByteArrayLiteral("TerminalCommand");
const QString kGetProgramCode = QStringLiteral("Get_PROGRAM_CODE");
// The program that a delete stores in place of the user's.
constexpr char kDeleteName[] = "NoData!!";

// Addresses of the controller's program checksum (SRAM) and the stored
// program's info block (external EEPROM).
constexpr int kChecksumFirst = 1266;
constexpr int kChecksumLast = 1267;
constexpr int kProgramInfoLast = 15;
constexpr int kProgramLengthAddress = 14;
constexpr int kMaxAddress = 0xFFFF;
constexpr int kKeptResults = 64;

// The number at the start of `field` as a whole number (0 when there is none).
int leadingNumber(const QString& field) {
    const QString f = field.trimmed();
    int i = 0;
    if (i < f.size() && (f[i] == QLatin1Char('+') || f[i] == QLatin1Char('-'))) ++i;
    while (i < f.size() && (f[i].isDigit() || f[i] == QLatin1Char('.'))) ++i;
    bool ok = false;
    const double v = f.left(i).toDouble(&ok);
    return ok ? static_cast<int>(v) : 0;
}

}  // namespace

TransmitEngine::TransmitEngine(LinkSettings* settings, SerialLink* link,
                               std::unique_ptr<PortLister> lister, QObject* parent)
    : QObject(parent), mSettings(settings), mLister(std::move(lister)) {
    if (!link) {
        mOwnedLink = std::make_unique<QSerialPortLink>();
        link = mOwnedLink.get();
    }
    mLink = link;
    if (!mLister) mLister = std::make_unique<PortLister>();
    connect(mLink, &SerialLink::readyRead, this, [this] {
        mSerialBackUpTimer.stop();
        DoSerialRead();
    });
    connect(mLink, &SerialLink::failed, this, &TransmitEngine::onLineFailed);

    mReplyTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the wait is a promised minimum.
    mReplyTimer.setTimerType(Qt::PreciseTimer);
    connect(&mReplyTimer, &QTimer::timeout, this, &TransmitEngine::onReplyTimeout);
    mCloseTransmitTimer.setSingleShot(true);
    mCloseTransmitTimer.setInterval(1000);
    connect(&mCloseTransmitTimer, &QTimer::timeout, this, &TransmitEngine::CloseTransmitTimer_Action);
    mDirectCommandTimer.setSingleShot(true);
    mDirectCommandTimer.setInterval(500);
    connect(&mDirectCommandTimer, &QTimer::timeout, this, &TransmitEngine::DirectCommandTimer_Action);
    mSerialBackUpTimer.setInterval(2);
    connect(&mSerialBackUpTimer, &QTimer::timeout, this, &TransmitEngine::DoSerialRead);
    // The modem sends its line end bytes back to back: a CR that no LF has
    // followed within this time ends the line by itself.
    mModemLineTimer.setSingleShot(true);
    mModemLineTimer.setInterval(30);
    connect(&mModemLineTimer, &QTimer::timeout, this, &TransmitEngine::takeModemLine);
}

TransmitEngine::~TransmitEngine() {
    if (mLink->isOpen()) mLink->close();
}

// ---------------------------------------------------------------------------
// Starting a command

bool TransmitEngine::isMemoryCode(const QByteArray& n) const {
    return n == cSRAM_READ || n == cSRAM_WRITE || n == cINTROM_READ || n == cINTROM_WRITE ||
           n == cEXTROM_READ || n == cEXTROM_WRITE;
}

bool TransmitEngine::isMemoryRead(const QByteArray& n) const {
    return n == cSRAM_READ || n == cINTROM_READ || n == cEXTROM_READ;
}

bool TransmitEngine::isOneByteCommand(const QByteArray& n) const {
    return n == kBreak || n == kStop || n == kRun || n == kReset;
}

bool TransmitEngine::IsBusy() const {
    if (mStarting) return true;
    return !mZelCmd.isEmpty() && mZelCmd != kTerminal && State(mZelId) == ExchangeState::Running;
}

QString TransmitEngine::busyMessage() {
    return KV7_TEXT("TransmitWindow.kBusy",
                    "The controller is busy with another command; try again when it has finished.");
}

quint64 TransmitEngine::refuse(const QString& message) {
    const quint64 id = mNextId++;
    mResults.insert(id, {ExchangeState::Failed, message});
    mResults.remove(id - kKeptResults);
    // The close flag was meant for the refused command only; left set, it
    // would release the port at the end of whatever command runs next.
    mAllowClose = false;
    platform::Beep();
    SetMsg(message);
    emit exchangeEnded(id, false, message);
    return id;
}

QString TransmitEngine::validate(const QByteArray& name, const QByteArray& data, int address) const {
    const bool known = name == kInformation || isOneByteCommand(name) || name == kTransmition ||
                       name == kDelete || name == kStatusCommand || name == kSendString || isMemoryCode(name);
    if (!known)
        return KV7_TEXT("TransmitWindow.kUnknownCommand", "Unknown controller command: ") +
               QString::fromLatin1(name);
    if (isMemoryCode(name)) {
        if (data.isEmpty())
            return KV7_TEXT("TransmitWindow.kEmptyRequest", "Nothing to read or write: the request is empty.");
        if (address < 0 || address + data.size() - 1 > kMaxAddress)
            return KV7_TEXT("TransmitWindow.kAddressRange",
                            "The request lies outside the controller's addresses (0 to 65535).");
    } else if (name == kStatusCommand || name == kSendString) {
        if (data.isEmpty())
            return KV7_TEXT("TransmitWindow.kEmptyCommand", "Nothing to send: the command is empty.");
    } else if (name == kTransmition || name == kDelete) {
        if (data.isEmpty())
            return KV7_TEXT("TransmitWindow.kEmptyProgram", "Nothing to send: the program is empty.");
        if (data.size() > kMaxTransmitBlock)
            return KV7_TEXT("TransmitWindow.kProgramTooLarge",
                            "The program is larger than 65535 bytes and cannot be sent.");
    }
    return {};
}

quint64 TransmitEngine::RbCmdSend(const QByteArray& name, const QByteArray& data, int address) {
    if (IsBusy()) return refuse(busyMessage());
    const QByteArray payload =
        name == kDelete && data.isEmpty() ? MakeDeleteData(QString::fromLatin1(kDeleteName)) : data;
    const QString invalid = validate(name, payload, address);
    if (!invalid.isEmpty()) return refuse(invalid);
    return begin(name, payload, address);
}

quint64 TransmitEngine::begin(const QByteArray& name, const QByteArray& data, int address) {
    // A command that stays current only because its caller keeps the port
    // (its data already reported) is replaced here.
    mReplyTimer.stop();
    mCloseTransmitTimer.stop();
    mSerialBackUpTimer.stop();
    mFrame = Frame::None;
    mModemBuf.clear();
    mModemLineTimer.stop();
    mTTW = nullptr;
    mZelCmd.clear();
    mInfoCtrlr.clear();
    mInfoProg.clear();
    mReadData.clear();
    mWriteData.clear();
    mZelAddr = 0;
    mZelStep = 0;
    mZelFinish = false;
    mRetries = 0;
    mByteResent = false;
    mRereads = 0;
    mBlockNo = 0;
    mBlockCount = 0;
    mBlockAnswered = false;
    // Taken now: a caller that sets the flag for a later command (and is
    // refused while this one runs) must not change how this one ends.
    mCloseAtEnd = mAllowClose;

    mZelId = mNextId++;
    mResults.insert(mZelId, {ExchangeState::Running, {}});
    mResults.remove(mZelId - kKeptResults);

    InitPrg(true);
    // The port dialog and the connection messages are modal: while they run
    // the event loop, no other command may start.
    mStarting = true;
    if (!mSettings->mPortInfo && mShowPortSettings) mShowPortSettings();
    if (!mZelOpen) mZelOpen = RbPortOpen();
    mStarting = false;
    if (!mZelOpen) {
        // The command ends here as it would through RbPortClose: its close
        // flag must not decide how the next command ends.
        mAllowClose = false;
        InitPrg(false);
        finishExchange(false, mOpenFailure.isEmpty()
                                  ? KV7_TEXT("TransmitWindow.kNoPort", "No serial port is chosen.")
                                  : mOpenFailure);
        return mZelId;
    }
    // Bytes that arrived since the last exchange (late answers) are not
    // answers to this one.
    mLink->discardInput();
    emit forceCloseVisibleChanged(true);
    emit controllerButtonsEnabled(false);
    mZelCmd = name;
    const int connectType = mSettings->mConnectType;

    if (name == kInformation) {
        setProgress(0, 78);
        mZelEcho = IntToChrLow(0xF0);
        SetMsg(KV7_TEXT("TransmitWindow.kコントローラー情報取得中", "Loading Controller Information...") +
               QString::number(LineRate()) + QStringLiteral(" baud"));
        writeOut(mZelEcho);
    } else if (isOneByteCommand(name)) {
        const int code = name == kBreak ? 0xF3 : name == kStop ? 0xFA : name == kRun ? 0xFB : 0xFC;
        mZelEcho = IntToChrLow(code);
        writeOut(mZelEcho);
    } else if ((name == kTransmition || name == kDelete) && connectType != LinkSettings::kWireless) {
        int maximum = 0;
        if (connectType == LinkSettings::kBlueSMiRF) {
            mCntCmd = 1;
            maximum = 4;
        }
        mWriteData = data;
        mDataSize = static_cast<int>(data.size());
        mBlockCount = (mDataSize + kUploadBlockData - 1) / kUploadBlockData;
        setProgress(0, maximum + 3 + mBlockCount);
        mZelEcho = IntToChrLow(0xEC);
        writeOut(mZelEcho);
    } else if (name == kTransmition || name == kDelete) {
        mZelCmd = kWirelessPrefix + name;
        mWriteData = data;
        mDataSize = static_cast<int>(data.size());
        mWirelessChunk = qBound(LinkSettings::kMinWirelessWriteSize, mSettings->mWirelessWriteSize,
                                LinkSettings::kMaxWirelessWriteSize);
        mBlockCount = (mDataSize + mWirelessChunk - 1) / mWirelessChunk;
        setProgress(0, 3 + mBlockCount);
        mZelEcho = IntToChrLow(0xF1);
        writeOut(mZelEcho);
    } else if (name == kStatusCommand) {
        setProgress(0, qMax(0, static_cast<int>(data.size()) - 2));
        mWriteData = data.mid(1);
        mSerialBackUpTimer.start();
        writeOut(data.left(1));
    } else if (isMemoryCode(name)) {
        const bool eepromWrite = name == cINTROM_WRITE || name == cEXTROM_WRITE;
        mWriteData = data;
        mZelAddr = address;
        mDataSize = address + static_cast<int>(data.size()) - 1;
        setProgress(0, (eepromWrite ? 6 : 4) * static_cast<int>(data.size()));
        writeOut(name);
    } else {  // SEND_STRING_COMMAND: the whole string at once
        writeOut(data, Frame::None);
    }
    return mZelId;
}

// ---------------------------------------------------------------------------
// Builders

quint64 TransmitEngine::Cmd_SRAM_READ(int address, int count) {
    return RbCmdSend(cSRAM_READ, NewString(count), address);
}
quint64 TransmitEngine::Cmd_INTROM_READ(int address, int count) {
    return RbCmdSend(cINTROM_READ, NewString(count), address);
}
quint64 TransmitEngine::Cmd_EXTROM_READ(int address, int count) {
    return RbCmdSend(cEXTROM_READ, NewString(count), address);
}
quint64 TransmitEngine::Cmd_SRAM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cSRAM_WRITE, data, address);
}
quint64 TransmitEngine::Cmd_INTROM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cINTROM_WRITE, data, address);
}
quint64 TransmitEngine::Cmd_EXTROM_WRITE(int address, const QByteArray& data) {
    return RbCmdSend(cEXTROM_WRITE, data, address);
}

quint64 TransmitEngine::statusCommand(const QByteArray& bytes) { return RbCmdSend(kStatusCommand, bytes); }

quint64 TransmitEngine::Cmd_IsMOVING() { return statusCommand(IntToChrLow(0xB0) + IntToChrLow(0)); }
quint64 TransmitEngine::Cmd_PTP_SET(bool on) {
    return statusCommand(IntToChrLow(0xB1) + IntToChrLow(on ? 1 : 0));
}
quint64 TransmitEngine::Cmd_SPEED(int speed) { return statusCommand(IntToChrLow(0xB2) + IntToChrLow(speed)); }
quint64 TransmitEngine::Cmd_SERVO_POS_GET(int servo) {
    return statusCommand(IntToChrLow(0xD2) + IntToChrLow(servo) + IntToChrLow(0));
}
quint64 TransmitEngine::Cmd_SERVO_POS_GET_GROUP(int group) {
    if (group < 0 || group > 8)
        return refuse(KV7_TEXT("TransmitWindow.kNoSuchGroup", "There is no servo group %1.").arg(group));
    return statusCommand(IntToChrLow(0xD3 + group) + NewString(group <= 3 ? 8 : 6));
}
quint64 TransmitEngine::Cmd_SERVO_POS_SET(int servo, int position) {
    return statusCommand(IntToChrLow(0xE6) + IntToChrLow(servo) + IntToChrLow(position));
}
quint64 TransmitEngine::Cmd_SERVO_POS_SET(int first, int count, const QString& positions) {
    const QStringList fields = positions.split(QLatin1Char(','));
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const int servo = first + i;
        const int p = i < fields.size() ? leadingNumber(fields[i]) : 0;
        bytes += IntToChrLow(0xE7) + IntToChrLow(servo);  // servo on
        bytes += IntToChrLow(0xE6) + IntToChrLow(servo) + IntToChrLow(p);
    }
    return statusCommand(bytes);
}
quint64 TransmitEngine::Cmd_SERVO_SET(int servo, bool on) {
    return statusCommand(IntToChrLow(on ? 0xE7 : 0xE8) + IntToChrLow(servo));
}
quint64 TransmitEngine::Cmd_SPEED_V(int speed) {
    return statusCommand(IntToChrLow(0xE9) + IntToChrLow(speed));
}

quint64 TransmitEngine::Cmd_Excute(const QByteArray& bytes, bool closeAfter) {
    // The close flag belongs to this command only: a start takes it, a
    // refusal clears it, so it is never left over for the next command.
    mAllowClose = closeAfter;
    return RbCmdSend(kStatusCommand, bytes);
}

quint64 TransmitEngine::Cmd_DirectValue(int key, bool closeAfter) {
    key &= 0xFF;
    if (key > 127) return Cmd_Excute(IntToChrLow(0xFF) + IntToChrLow(key), true);
    return Cmd_Excute(IntToChrLow(key), closeAfter);
}

// ---------------------------------------------------------------------------
// Port

int TransmitEngine::LineRate() const { return mLink->isOpen() ? mLink->baudRate() : kLowRate; }

bool TransmitEngine::RbPortOpen() {
    mOpenFailure.clear();
    if (mZelOpen) return true;
    // Inside RbCmdSend the command opens the port; any other caller is a
    // tool that keeps it for a series of its own.
    mHeldByTool = !mStarting;
    if (!mSettings->mPortInfo) return false;
    mOpenFailure = KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                            "The controller was not able to connect it...");
    const QString name = mSettings->mPortInfo->mName;
    if (mSerialPort && mSerialPort->mName != name) mSerialPort.reset();
    if (!mSerialPort) {
        if (IsTypedDevicePath(name)) {
            // A path the user typed: opened as it stands, never searched.
            if (QFileInfo::exists(name)) mSerialPort = SerialPortInfo{name, name, name};
        } else {
            SetMsg(KV7_TEXT("TransmitWindow.kポート検索", "Search Port..."));
            for (const SerialPortInfo& p : mLister->ports()) {
                if (p.mName == name) mSerialPort = p;  // the last one of that name wins
            }
        }
    }
    const QString title;
    if (!mSerialPort) {
        platform::Beep();
        MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
               KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                        "The controller was not able to connect it..."),
               KV7_TEXT("TransmitWindow.kケーブルが接続されていない可能性があります",
                        "There is a possibility that the cable is not connected...."),
               title);
        mSettings->mPortInfo.reset();
        emit settingsChanged();
        return false;
    }
    SetMsg(name + KV7_TEXT("TransmitWindow.kに接続します", " Connect..."));
    const QString path = mSerialPort->mInputDriver.isEmpty() ? mSerialPort->mName : mSerialPort->mInputDriver;
    QString detail;
    const SerialOpenError err = mLink->open(path, kLowRate, &detail);
    if (err != SerialOpenError::None) {
        platform::Beep();
        emit diagnostic(QStringLiteral("cannot open %1: %2").arg(path, detail));
        const QString explanation =
            err == SerialOpenError::Permission
                ? KV7_TEXT("TransmitWindow.kNoPermission",
                           "You may not use this port. Ask the administrator to add you to the \"dialout\" "
                           "group (sudo usermod -aG dialout YOUR_NAME), then log out and in again.")
                : KV7_TEXT("TransmitWindow.k電源がオンになっているか確認して下さい",
                           "Please confirm whether the power supply turns on...");
        MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
               KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                        "The controller was not able to connect it..."),
               explanation, title);
        return false;
    }
    if (mSettings->mPortInfo->mInputDriver != mSerialPort->mInputDriver ||
        mSettings->mPortInfo->mOutputDriver != mSerialPort->mOutputDriver) {
        mSettings->mPortInfo->mInputDriver = mSerialPort->mInputDriver;
        mSettings->mPortInfo->mOutputDriver = mSerialPort->mOutputDriver;
        emit settingsChanged();
    }
    mOpenFailure.clear();
    mZelOpen = true;
    SetMsg(KV7_TEXT("TransmitWindow.k接続", "Connect ") + QStringLiteral("OK... ") +
           QString::number(mLink->baudRate()) + QStringLiteral(" baud"));
    return true;
}

void TransmitEngine::stopExchange() {
    mReplyTimer.stop();
    mSerialBackUpTimer.stop();
    mCloseTransmitTimer.stop();
    mFrame = Frame::None;
    mModemBuf.clear();
    mModemLineTimer.stop();
    mTTW = nullptr;
    if (State(mZelId) == ExchangeState::Running)
        finishExchange(false, KV7_TEXT("TransmitWindow.kStopped", "The command was ended before it finished."));
}

void TransmitEngine::endCommand() {
    mAllowClose = false;
    mZelCmd.clear();
    mZelStep = -1;
    InitPrg(false);
    emit controllerButtonsEnabled(true);
}

void TransmitEngine::RbPortClose(bool force) {
    stopExchange();
    if (force || !mSettings->mNotAutoDisconnect) {
        setRate(kLowRate);
        mLink->close();
        if (mZelOpen) SetMsg(KV7_TEXT("TransmitWindow.k切断", "Disconnected..."));
        mZelOpen = false;
        mHeldByTool = false;
        emit forceCloseVisibleChanged(false);
    } else {
        SetMsg(KV7_TEXT("TransmitWindow.kConnecting", "Connecting...") + mBlueSMiRFBaudrate);
    }
    endCommand();
}

bool TransmitEngine::Change_BARDRATE() {
    if (mSettings->mConnectType != LinkSettings::kBlueSMiRF) return false;
    QByteArray command;
    switch (mCntCmd) {
    case 1:
    case 4: command = QByteArrayLiteral("$$$"); break;
    case 2:
        command = QByteArrayLiteral("U,115K,N\r\n");
        mBlueSMiRFBaudrate = QStringLiteral("115200baud");
        break;
    case 5:
        command = QByteArrayLiteral("U,9600,N\r\n");
        mBlueSMiRFBaudrate = QStringLiteral("9600baud");
        break;
    default: ++mCntCmd; return false;
    }
    ++mCntCmd;
    writeOut(command, Frame::ModemLine);
    return true;
}

QString TransmitEngine::GetConnectTypeString() const {
    switch (mSettings->mConnectType) {
    case LinkSettings::kWireless: return QStringLiteral("Wireless");
    case LinkSettings::kBlueSMiRF: return QStringLiteral("BlueSMiRF");
    default: return {};
    }
}

QString TransmitEngine::PortInfoHelpTag() const {
    const QString head = KV7_TEXT("TransmitWindow.kシリアル設定", "Serial Port Setting...");
    if (!mSettings->mPortInfo) return head;
    return head + gEOM + mSettings->mPortInfo->mName + QStringLiteral("/ ") + GetConnectTypeString();
}

// ---------------------------------------------------------------------------
// Writing and reading

void TransmitEngine::writeOut(const QByteArray& bytes, Frame frame) {
    mLastWrite = bytes;
    mFrame = frame;
    if (!mLink->write(bytes) || !mLink->waitUntilSent(false)) {
        fail(KV7_TEXT("TransmitWindow.kWriteFailed", "The bytes could not be sent to the controller."));
        return;
    }
    // The wait above only hands the bytes to the driver: the time they take
    // on the line (10 bit times each) comes before the reply can.
    const int lineMs = static_cast<int>(bytes.size() * 10000LL / qMax(1, LineRate())) + 1;
    mReplyTimer.start((frame == Frame::ModemLine ? kModemReplyTimeoutMs : mReplyTimeoutMs) + lineMs);
}

void TransmitEngine::setRate(int baud) {
    if (!mLink->isOpen()) return;
    // Everything written so far must leave the line at the old rate.
    mLink->waitUntilSent(true);
    mLink->setBaudRate(baud);
}

void TransmitEngine::DoSerialRead() {
    const QByteArray all = mLink->readAll();
    if (all.isEmpty()) return;
    if (mZelCmd.isEmpty()) return;  // no command: nothing to answer
    if (mZelCmd == kTerminal) {
        if (mTTW) mTTW(all);
        return;
    }
    if (mZelCmd == kSendString) {
        mReplyTimer.stop();
        mReadData = all;
        markFinished();
        return;
    }
    if (mFrame == Frame::None) {
        emit diagnostic(QStringLiteral("%1 unexpected bytes dropped: %2").arg(all.size()).arg(HexStr(all)));
        return;
    }
    if (mFrame == Frame::ModemLine) {
        // The modem answers with a text line; it may come in pieces.
        mModemBuf += all;
        if (modemLineComplete()) takeModemLine();
        return;
    }
    // One reply byte per write; more in the same read are not answers to it.
    if (all.size() > 1)
        emit diagnostic(
            QStringLiteral("%1 extra reply bytes dropped: %2").arg(all.size() - 1).arg(HexStr(all.mid(1))));
    mReplyTimer.stop();
    mSerialBackUpTimer.stop();
    mFrame = Frame::None;
    mRetries = 0;
    dispatch(all.left(1));
}

// A modem answer ends with CR LF, CR or LF. Line ends in front belong to the
// answer before (its LF after a CR that ended it alone).
bool TransmitEngine::modemLineComplete() {
    while (!mModemBuf.isEmpty() && (mModemBuf[0] == '\r' || mModemBuf[0] == '\n')) mModemBuf.remove(0, 1);
    mModemLineTimer.stop();
    if (mModemBuf.contains('\n')) return true;
    if (mModemBuf.contains('\r')) {
        if (mModemBuf.indexOf('\r') + 1 < mModemBuf.size()) return true;  // something other than LF followed
        mModemLineTimer.start();  // an LF may still be on its way
        return false;
    }
    mReplyTimer.start(kModemReplyTimeoutMs);
    return false;
}

void TransmitEngine::takeModemLine() {
    mModemLineTimer.stop();
    if (mFrame != Frame::ModemLine || mModemBuf.isEmpty()) return;
    const QByteArray reply = mModemBuf;
    mModemBuf.clear();
    mReplyTimer.stop();
    mSerialBackUpTimer.stop();
    mFrame = Frame::None;
    mRetries = 0;
    dispatch(reply);
}

void TransmitEngine::dispatch(const QByteArray& reply) {
    const QByteArray cmd = mZelCmd;
    const quint64 id = mZelId;
    if (isOneByteCommand(cmd)) {
        InitPrg(true);
        if (reply.right(1) != mZelEcho) {
            platform::Beep();
            mZelFinish = true;
            finishExchange(false, KV7_TEXT("TransmitWindow.kWrongEcho", "The controller answered %1 instead of %2.")
                                      .arg(HexStr(reply), HexStr(mZelEcho)));
        } else {
            markFinished();
        }
        RbPortClose(false);
        return;  // no progress step
    }
    if (cmd == kStatusCommand) {
        statusReply(reply);
        return;
    }
    if (cmd == kInformation) Receive_CONTROLER_INFORMATION(reply);
    else if (cmd == kSramChecksum) Receive_SRAM_CHECKSUM(reply);
    else if (cmd == kProgramInformation) Receive_PROGRAM_INFORMATION(reply);
    else if (cmd == kTransmition || cmd == kDelete) Receive_TRANSMITION(reply);
    else if (cmd == kWirelessPrefix + kTransmition || cmd == kWirelessPrefix + kDelete)
        Receive_Wireless_TRANSMITION(reply);
    else if (cmd == cSRAM_READ || cmd == cSRAM_WRITE || cmd == cEXTROM_READ || cmd == cINTROM_READ)
        memoryReadWrite(reply);
    else if (cmd == cEXTROM_WRITE || cmd == cINTROM_WRITE) Receive_ROM_WRITE(reply);
    if (id == mZelId && !mZelCmd.isEmpty()) progressStep();
}

QString TransmitEngine::commandTitle() const {
    const QByteArray& c = mZelCmd;
    if (c == cSRAM_READ) return QStringLiteral("SRAM read");
    if (c == cSRAM_WRITE) return QStringLiteral("SRAM write");
    if (c == cINTROM_READ) return QStringLiteral("internal EEPROM read");
    if (c == cINTROM_WRITE) return QStringLiteral("internal EEPROM write");
    if (c == cEXTROM_READ) return QStringLiteral("external EEPROM read");
    if (c == cEXTROM_WRITE) return QStringLiteral("external EEPROM write");
    if (c == kSramChecksum || c == kProgramInformation) return QString::fromLatin1(kInformation);
    if (c.startsWith(kWirelessPrefix)) return QString::fromLatin1(c.mid(kWirelessPrefix.size()));
    return QString::fromLatin1(c);
}

// An upload or delete broken off once a block has gone out: the controller
// has begun to overwrite its program.
QString TransmitEngine::uploadFailure(const QString& what) const {
    const bool erase = mZelCmd == kDelete || mZelCmd == kWirelessPrefix + kDelete;
    return (erase ? KV7_TEXT("TransmitWindow.kDeleteFailed", "The delete failed: ")
                  : KV7_TEXT("TransmitWindow.kUploadFailed", "The upload failed: ")) +
           what + QStringLiteral(" ") +
           KV7_TEXT("TransmitWindow.kMayBeIncomplete", "The program in the controller may be incomplete.");
}

void TransmitEngine::onReplyTimeout() {
    if (mZelCmd == kSendString && State(mZelId) == ExchangeState::Running) {
        const QString message =
            KV7_TEXT("TransmitWindow.kNoReplyTo", "The controller does not answer %1.").arg(commandTitle());
        if (mQuietStringTimeout) {
            finishExchange(false, message);
            return;
        }
        fail(message, true);
        return;
    }
    if (mZelCmd.isEmpty() || mFrame == Frame::None) return;
    if (mStackCheckType == 1 && isMemoryRead(mZelCmd) && mLastWrite.size() == 1 && mRetries < mRetryLimit) {
        emit diagnostic(QStringLiteral("no reply, %1 sent again (%2 of %3)")
                            .arg(HexStr(mLastWrite))
                            .arg(mRetries + 1)
                            .arg(mRetryLimit));
        resendLast();
        return;
    }
    QString message;
    if (mFrame == Frame::ModemLine) {
        message = KV7_TEXT("TransmitWindow.kNoModemReply", "The BlueSMiRF modem does not answer.");
        if (mBlockNo > 0) message = uploadFailure(message);
    } else if (mBlockNo > 0 && !mBlockAnswered) {
        message = uploadFailure(KV7_TEXT("TransmitWindow.kNoBlockReply", "the controller did not answer block %1 of %2.")
                                    .arg(mBlockNo)
                                    .arg(mBlockCount));
    } else {
        message = KV7_TEXT("TransmitWindow.kNoReplyTo", "The controller does not answer %1.").arg(commandTitle());
    }
    fail(message, true);
}

void TransmitEngine::Receive_RAM_READWRITE(const QByteArray&) {
    if (!isMemoryRead(mZelCmd) || mFrame == Frame::None || mLastWrite.size() != 1) return;
    if (mRetries >= mRetryLimit) {
        fail(KV7_TEXT("TransmitWindow.kNoReplyTo", "The controller does not answer %1.").arg(commandTitle()), true);
        return;
    }
    resendLast();
}

void TransmitEngine::resendLast() {
    ++mRetries;
    // Whether the byte or its reply was lost cannot be told apart: the byte
    // read in this exchange is not trusted, the address is read once more.
    mByteResent = true;
    writeOut(mLastWrite, mFrame);
}

void TransmitEngine::onLineFailed(const QString& detail) {
    emit diagnostic(QStringLiteral("line failed: ") + detail);
    const QString message = KV7_TEXT("TransmitWindow.kエラーが起きました", "Error...") + QStringLiteral(" ") +
                            KV7_TEXT("TransmitWindow.kLineLost", "The connection to the controller was lost.");
    if (!mZelCmd.isEmpty() && State(mZelId) == ExchangeState::Running) {
        if (mBlockNo > 0 && !mBlockAnswered)
            fail(uploadFailure(KV7_TEXT("TransmitWindow.kLineLostAtBlock",
                                        "the connection to the controller was lost at block %1 of %2.")
                                   .arg(mBlockNo)
                                   .arg(mBlockCount)));
        else
            fail(message);
        return;
    }
    platform::Beep();
    RbPortClose(true);
    SetMsg(message);
}

// ---------------------------------------------------------------------------
// Ending

void TransmitEngine::finishExchange(bool ok, const QString& message) {
    auto it = mResults.find(mZelId);
    if (it == mResults.end() || it->state != ExchangeState::Running) return;
    it->state = ok ? ExchangeState::Finished : ExchangeState::Failed;
    it->message = message;
    emit exchangeEnded(mZelId, ok, message);
}

void TransmitEngine::markFinished() {
    mZelFinish = true;
    finishExchange(true, QString());
}

void TransmitEngine::fail(const QString& message, bool lineSound) {
    platform::Beep();
    emit diagnostic(message);
    finishExchange(false, message);
    if (lineSound && mHeldByTool) {
        // The tool that opened the port ends its series itself.
        stopExchange();
        setRate(kLowRate);
        endCommand();
    } else {
        RbPortClose(true);  // a failed line is released whatever the settings say
    }
    SetMsg(message);
}

void TransmitEngine::CloseTransmitTimer_Action() {
    finishExchange(true, QString());
    setRate(kLowRate);
    RbPortClose(false);
}

TransmitEngine::ExchangeState TransmitEngine::State(quint64 id) const {
    return mResults.value(id).state;
}

QString TransmitEngine::FailureMessage(quint64 id) const { return mResults.value(id).message; }

bool TransmitEngine::TakeReadData(quint64 id, QByteArray* out) {
    if (id != mZelId || State(id) != ExchangeState::Finished) return false;
    if (out) *out = mReadData;
    mReadData.clear();
    mZelFinish = false;
    return true;
}

// ---------------------------------------------------------------------------
// Display

void TransmitEngine::SetMsg(const QString& text) {
    mStatusText = text;
    emit statusChanged(text);
}

void TransmitEngine::InitPrg(bool show) {
    setProgress(0, 0);
    emit progressVisibleChanged(show);
}

void TransmitEngine::setProgress(int value, int maximum) {
    mPrgValue = value;
    mPrgMax = maximum;
    if (value == 0 && maximum == 0) mPrgLabel.clear();
    emit progressChanged(mPrgValue, mPrgMax, mPrgLabel);
}

void TransmitEngine::progressStep() {
    ++mPrgValue;
    mPrgLabel = mPrgMax != 0 ? QStringLiteral("%1/%2").arg(mPrgValue).arg(mPrgMax) : QString();
    emit progressChanged(mPrgValue, mPrgMax, mPrgLabel);
}

// ---------------------------------------------------------------------------
// Controller information: six information bytes, the checksum in SRAM and the
// stored program's info block.

void TransmitEngine::Receive_CONTROLER_INFORMATION(const QByteArray& reply) {
    if (mZelStep == 0) {
        mZelStep = 1;
        writeOut(IntToChrLow(0));
    } else if (mZelStep <= 5) {
        mInfoCtrlr += reply;
        ++mZelStep;
        writeOut(reply);  // the controller wants its byte back
    } else {
        mInfoCtrlr += reply;
        mInfoChecksum.clear();
        mZelStep = 0;
        mZelAddr = kChecksumFirst;
        mZelCmd = kSramChecksum;
        writeOut(cSRAM_READ);
    }
}

// Steps 0 to 2 of reading one byte: address low, address high, 00. False at
// step 3, whose reply is the byte read.
bool TransmitEngine::readAddressStep() {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelAddr)); return true;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mZelAddr)); return true;
    case 2: mZelStep = 3; writeOut(IntToChrLow(0)); return true;
    default: return false;
    }
}

void TransmitEngine::Receive_SRAM_CHECKSUM(const QByteArray& reply) {
    if (readAddressStep()) return;
    mInfoChecksum += reply;
    ++mZelAddr;
    mZelStep = 0;
    if (mZelAddr <= kChecksumLast) {
        writeOut(cSRAM_READ);
        return;
    }
    mInfoProg.clear();
    mZelAddr = 0;
    mZelCmd = kProgramInformation;
    writeOut(cEXTROM_READ);
}

void TransmitEngine::Receive_PROGRAM_INFORMATION(const QByteArray& reply) {
    if (readAddressStep()) return;
    mInfoProg += reply;
    ++mZelAddr;
    mZelStep = 0;
    if (mZelAddr <= kProgramInfoLast) {
        writeOut(cEXTROM_READ);
        return;
    }
    setProgress(0, 0);
    finishExchange(true, QString());
    if (mOnControllerInformation) mOnControllerInformation(mInfoCtrlr, mInfoChecksum, mInfoProg);
    InitPrg(false);
    RbPortClose(false);
}

// ---------------------------------------------------------------------------
// Upload and delete

void TransmitEngine::Receive_TRANSMITION(const QByteArray& reply) {
    switch (mZelStep) {
    case 0:
        if (Change_BARDRATE()) return;
        setRate(kHighRate);
        SetMsg(KV7_TEXT("TransmitWindow.kプログラム転送", "Sending Program...") + QString::number(LineRate()) +
               QStringLiteral(" baud"));
        mStackCheckType = 2;  // nothing of an upload is ever sent twice
        mZelStep = 1;
        writeOut(IntToChrLow(mDataSize));
        break;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mDataSize)); break;
    case 2: mZelStep = 3; writeOut(QByteArrayLiteral("?")); break;
    case 3: {
        // Any reply paces the next block; its content is not judged.
        const QByteArray block = MakeSendData129(mWriteData.left(kUploadBlockData));
        mWriteData.remove(0, kUploadBlockData);
        ++mBlockNo;
        mBlockAnswered = false;
        if (!mWriteData.isEmpty()) {
            writeOut(block + QByteArrayLiteral("?"));
        } else {
            mZelStep = 4;
            writeOut(block);
        }
        break;
    }
    default:
        mBlockAnswered = true;
        if (Change_BARDRATE()) return;
        setRate(kLowRate);
        mCntCmd = 0;
        setProgress(0, 0);
        mCloseTransmitTimer.start();
    }
}

void TransmitEngine::Receive_Wireless_TRANSMITION(const QByteArray&) {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(0x0E)); break;
    case 1: mZelStep = 2; writeOut(IntToChrLow(mDataSize)); break;
    case 2: mZelStep = 3; writeOut(IntToChrHigh(mDataSize)); break;
    case 3: {
        const QByteArray chunk = mWriteData.left(mWirelessChunk);
        mWriteData.remove(0, mWirelessChunk);
        ++mBlockNo;
        mBlockAnswered = false;
        if (mWriteData.isEmpty()) mZelStep = 4;
        writeOut(chunk);
        break;
    }
    default:
        mBlockAnswered = true;
        mCntCmd = 0;
        setProgress(0, 0);
        mCloseTransmitTimer.start();
    }
}

// ---------------------------------------------------------------------------
// Memory exchanges: every byte is a complete exchange of its own.

void TransmitEngine::memoryReadWrite(const QByteArray& reply) {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelAddr)); break;
    case 1: mZelStep = 2; writeOut(IntToChrHigh(mZelAddr)); break;
    case 2:
        mZelStep = 3;
        mByteData = mWriteData.left(1);
        mWriteData.remove(0, 1);
        writeOut(mByteData);
        break;
    default: memoryEndTest(reply);
    }
}

void TransmitEngine::Receive_ROM_WRITE(const QByteArray& reply) {
    switch (mZelStep) {
    case 0: mZelStep = 1; writeOut(IntToChrLow(mZelCmd == cEXTROM_WRITE ? 0x0B : 0x4B)); break;
    case 1: mZelStep = 2; writeOut(IntToChrLow(mZelAddr)); break;
    case 2: mZelStep = 3; writeOut(IntToChrHigh(mZelAddr)); break;
    case 3: mZelStep = 4; writeOut(mWriteData.left(1)); break;
    case 4:
        mZelStep = 5;
        writeOut(mWriteData.left(1));
        mWriteData.remove(0, 1);
        break;
    default: memoryEndTest(reply);
    }
}

void TransmitEngine::memoryEndTest(const QByteArray& reply) {
    if (mByteResent && isMemoryRead(mZelCmd)) {
        // The controller may have taken the resent byte as the next field:
        // the address is read again, and only a clean exchange counts.
        mByteResent = false;
        if (++mRereads > mRetryLimit) {
            fail(KV7_TEXT("TransmitWindow.kNoReplyTo", "The controller does not answer %1.").arg(commandTitle()), true);
            return;
        }
        emit diagnostic(QStringLiteral("address %1 read again after a byte was sent again").arg(mZelAddr));
        mWriteData.prepend(mByteData);
        mZelStep = 0;
        writeOut(mZelCmd);
        return;
    }
    mRereads = 0;
    mReadData += reply;
    if (mZelAddr >= mDataSize) {
        InitPrg(true);
        markFinished();
        if (mCloseAtEnd) RbPortClose(false);
        return;
    }
    ++mZelAddr;
    mZelStep = 0;
    writeOut(mZelCmd);
}

void TransmitEngine::statusReply(const QByteArray& reply) {
    mReadData += reply;
    if (mWriteData.isEmpty()) {
        mSerialBackUpTimer.stop();
        InitPrg(true);
        markFinished();
        if (mCloseAtEnd) RbPortClose(false);
        return;  // the last reply counts no step
    }
    const QByteArray next = mWriteData.left(1);
    mWriteData.remove(0, 1);
    mSerialBackUpTimer.start();
    writeOut(next);
    if (!mZelCmd.isEmpty()) progressStep();  // a failed write has ended the command
}

// ---------------------------------------------------------------------------
// Borrowed connection

bool TransmitEngine::BorrowForTerminal(TerminalReceiver receiver) {
    if (IsBusy() || !mZelOpen) return false;
    mReplyTimer.stop();
    mFrame = Frame::None;
    mZelCmd = kTerminal;
    mTTW = std::move(receiver);
    return true;
}

bool TransmitEngine::TerminalWrite(const QByteArray& bytes) {
    if (mZelCmd != kTerminal || !mZelOpen) return false;
    mLink->discardInput();
    return mLink->write(bytes) && mLink->waitUntilSent(false);
}

// ---------------------------------------------------------------------------
// Program read-back

void TransmitEngine::MyCmd_GET_PROGRAM_CODE() {
    platform::Beep();
    const int answer = MsgDlg(
        2, KV7_TEXT("TransmitWindow.k開始", "Start"), KV7_TEXT("TransmitWindow.kキャンセル", "Cancel"), QString(),
        KV7_TEXT("TransmitWindow.kコントローラーに転送されているプログラムをコンピュータに読込みます",
                 "The program being forwarded by the controller is read to the computer. \r"),
        KV7_TEXT("TransmitWindow.k読込みには少々時間がかかります宜しいですか",
                 "It takes time to read a little. Is it good?"),
        KV7_TEXT("TransmitWindow.kプログラムの読込み", "Read Program"));
    if (answer == 0) return;
    if (IsBusy()) {
        refuse(busyMessage());
        return;
    }
    mDirCmd = kGetProgramCode;
    mDirStep = 0;
    mDirId = Get_PROGRAM_SIZE();
    mDirectCommandTimer.start();
}

quint64 TransmitEngine::Get_PROGRAM_SIZE() {
    return Cmd_EXTROM_READ(kProgramLengthAddress, 2);
}

quint64 TransmitEngine::Get_PROGRAM_CODE(int size) {
    SetMsg(KV7_TEXT("TransmitWindow.kプログラムを読込み中", "Reading Program..."));
    mDirExpected = size;
    return Cmd_EXTROM_READ(0, size);
}

void TransmitEngine::failReadBack(const QString& message) {
    platform::Beep();
    emit diagnostic(message);
    if (mZelId == mDirId) RbPortClose(false);
    SetMsg(message);
    emit readBackEnded(false, message);
}

void TransmitEngine::DirectCommandTimer_Action() {
    if (mDirCmd != kGetProgramCode) return;
    const ExchangeState state = State(mDirId);
    if (state == ExchangeState::Failed) {
        emit readBackEnded(false, FailureMessage(mDirId));
        return;
    }
    if (state != ExchangeState::Finished) {
        mDirectCommandTimer.start();
        return;
    }
    QByteArray data;
    if (!TakeReadData(mDirId, &data)) {
        failReadBack(KV7_TEXT("TransmitWindow.kReadBackLost", "The program read was interrupted."));
        return;
    }
    if (mDirStep == 0) {
        if (data.size() != 2) {
            failReadBack(KV7_TEXT("TransmitWindow.kBadLength", "The controller sent a wrong program length."));
            return;
        }
        const int length = static_cast<quint8>(data[0]) + 256 * static_cast<quint8>(data[1]);
        if (length < kProgramInfoSize) {
            failReadBack(KV7_TEXT("TransmitWindow.kNoProgram",
                                  "The controller holds no program (its stored length is %1 bytes).")
                             .arg(length));
            return;
        }
        mDirStep = 1;
        mDirId = Get_PROGRAM_CODE(length);
        mDirectCommandTimer.start();
        return;
    }
    // The read must be the whole block, and the block's own length field
    // must agree with the length that was read first.
    const bool whole = data.size() == mDirExpected && data.size() >= kProgramInfoSize &&
                       static_cast<quint8>(data[14]) + 256 * static_cast<quint8>(data[15]) == mDirExpected;
    if (!whole) {
        failReadBack(KV7_TEXT("TransmitWindow.kBadProgram",
                              "The program read from the controller is incomplete or damaged."));
        return;
    }
    RbPortClose(false);
    if (mOnProgramRead) mOnProgramRead(data);
    emit readBackEnded(true, QString());
}
