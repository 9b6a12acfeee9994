// The command engine: starting a command, writing and reading its replies,
// ending it and what the palette shows of it.
#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/TransmitNames.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"


using namespace dazaRorirUtil;
using namespace transmit;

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

    connect(&mReplyTimer, &ReplyDeadline::timeout, this, &TransmitEngine::onReplyTimeout);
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
    mEchoDue = false;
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
    const bool portAsked = !mSettings->mPortInfo && mShowPortSettings;
    OpenChosenPort();
    mStarting = false;
    if (!mZelOpen) {
        // The command ends here as it would through RbPortClose: its close
        // flag must not decide how the next command ends.
        mAllowClose = false;
        InitPrg(false);
        // A port that would not open has had its box (saying why) already,
        // and a port dialog the user cancelled needs none.
        finishExchange(false,
                       mOpenFailure.isEmpty() ? KV7_TEXT("TransmitWindow.kNoPort", "No serial port is chosen.")
                                              : mOpenFailure,
                       !mOpenFailure.isEmpty() || portAsked);
        return mZelId;
    }
    // Bytes that arrived since the last exchange (late answers) are not
    // answers to this one.
    mLink->discardInput();
    emit forceCloseVisibleChanged(true);
    emit controllerButtonsEnabled(false);
    mZelCmd = name;
    const int connectType = mSettings->mConnectType;

    // Every maximum counts every reply of the exchange: the bar is full only
    // when the last one is in.
    if (name == kInformation) {
        setProgress(0, kInformationReplies);
        mZelEcho = IntToChrLow(0xF0);
        mEchoDue = true;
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
            maximum = 4;  // the modem's two commands before the upload and two after
        }
        mWriteData = data;
        mDataSize = static_cast<int>(data.size());
        mBlockCount = (mDataSize + kUploadBlockData - 1) / kUploadBlockData;
        // EC, the size's two bytes and "?" are answered, then every block.
        setProgress(0, maximum + 4 + mBlockCount);
        mZelEcho = IntToChrLow(0xEC);
        mEchoDue = true;
        writeOut(mZelEcho);
    } else if (name == kTransmition || name == kDelete) {
        mZelCmd = kWirelessPrefix + name;
        mWriteData = data;
        mDataSize = static_cast<int>(data.size());
        mWirelessChunk = qBound(LinkSettings::kMinWirelessWriteSize, mSettings->mWirelessWriteSize,
                                LinkSettings::kMaxWirelessWriteSize);
        mBlockCount = (mDataSize + mWirelessChunk - 1) / mWirelessChunk;
        setProgress(0, 4 + mBlockCount);  // F1, 0E, the size's two bytes, then every chunk
        mZelEcho = IntToChrLow(0xF1);
        mEchoDue = true;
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
        if (reply.right(1) == mZelEcho) {
            markFinished();
            RbPortClose(false);
            return;  // no progress step
        }
        mZelFinish = true;
        wrongEcho(reply);
        return;
    }
    // The information request and the upload open with a command byte that
    // the controller echoes: any other first answer is not a controller
    // ready for the exchange, and nothing more is written to it. Only this
    // reply is judged; the later ones pace the exchange whatever they hold.
    if (mEchoDue) {
        mEchoDue = false;
        if (reply.right(1) != mZelEcho) {
            wrongEcho(reply);
            return;
        }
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

void TransmitEngine::wrongEcho(const QByteArray& reply) {
    const quint64 id = mZelId;
    const QString message =
        KV7_TEXT("TransmitWindow.kWrongEcho", "The controller answered the %1 with %2 instead of %3.")
            .arg(commandTitle(), HexStr(reply), HexStr(mZelEcho));
    platform::Beep();
    emit diagnostic(message);
    const bool ended = settleExchange(false, message);
    RbPortClose(false);
    // The port's close says "Disconnected...", as after a good answer:
    // the wrong answer is what the user must read.
    SetMsg(message);
    if (ended) announceEnd(id);
}

// ---------------------------------------------------------------------------
// Ending

bool TransmitEngine::settleExchange(bool ok, const QString& message, bool shown) {
    auto it = mResults.find(mZelId);
    if (it == mResults.end() || it->state != ExchangeState::Running) return false;
    it->state = ok ? ExchangeState::Finished : ExchangeState::Failed;
    it->message = message;
    it->shown = shown;
    return true;
}

void TransmitEngine::announceEnd(quint64 id) {
    const Result r = mResults.value(id);
    emit exchangeEnded(id, r.state == ExchangeState::Finished, r.message);
}

void TransmitEngine::finishExchange(bool ok, const QString& message, bool shown) {
    if (settleExchange(ok, message, shown)) announceEnd(mZelId);
}

void TransmitEngine::markFinished() {
    mZelFinish = true;
    finishExchange(true, QString());
}

void TransmitEngine::fail(const QString& message, bool lineSound) {
    platform::Beep();
    emit diagnostic(message);
    // Told only once the command is over: whoever hears of the failure (and
    // opens a box on it) finds nothing more written and late bytes dropped.
    const quint64 id = mZelId;
    const bool ended = settleExchange(false, message);
    if (lineSound && mHeldByTool) {
        // The tool that opened the port ends its series itself.
        stopExchange();
        setRate(kLowRate);
        endCommand();
    } else {
        RbPortClose(true);  // a failed line is released whatever the settings say
    }
    SetMsg(message);
    if (ended) announceEnd(id);
}

TransmitEngine::ExchangeState TransmitEngine::State(quint64 id) const {
    return mResults.value(id).state;
}

QString TransmitEngine::FailureMessage(quint64 id) const { return mResults.value(id).message; }

bool TransmitEngine::FailureShown(quint64 id) const { return mResults.value(id).shown; }

void TransmitEngine::NameTask(quint64 id, const QString& task) {
    if (const auto it = mResults.find(id); it != mResults.end()) it->task = task;
}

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
