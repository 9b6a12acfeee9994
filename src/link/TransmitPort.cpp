// The command engine: opening and closing the controller port, the
// BlueSMiRF rate switch and the connection texts.
#include "link/TransmitEngine.h"

#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "link/PortOpenAdvice.h"
#include "link/TransmitNames.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QFileInfo>

using namespace dazaRorirUtil;
using namespace transmit;

// ---------------------------------------------------------------------------
// Port

int TransmitEngine::LineRate() const { return mLink->isOpen() ? mLink->baudRate() : kLowRate; }

bool TransmitEngine::RbPortOpen() {
    // An empty mOpenFailure means no failure text. It stays empty when no port is chosen, where
    // only lineLost carries the reason.
    mOpenFailure.clear();
    if (mZelOpen) return true;
    // Inside RbCmdSend the command opens the port; any other caller is a
    // tool that keeps it for a series of its own.
    mHeldByTool = !mStarting;
    if (!mSettings->mPortInfo) {
        emit lineLost(KV7_TEXT("TransmitWindow.kNoPort", "No serial port is chosen."));
        return false;
    }
    // Set in advance so that each failing return below leaves it in place; only a successful open
    // clears it again.
    mOpenFailure = KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                            "The controller was not able to connect it...");
    const QString name = mSettings->mPortInfo->mName;
    // The port found earlier is reused without a new search as long as the chosen name is the
    // same.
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
        emit lineLost(mOpenFailure);
        MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
               KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                        "The controller was not able to connect it..."),
               PortOpenAdvice(SerialOpenError::NotFound, name), title);
        // A port that cannot be found is dropped from the settings, so the next OpenChosenPort can
        // ask for another. A port that was found but would not open stays chosen.
        mSettings->mPortInfo.reset();
        emit settingsChanged();
        return false;
    }
    SetMsg(name + KV7_TEXT("TransmitWindow.kに接続します", " Connect..."));
    const QString path = mSerialPort->devicePath();
    QString detail;
    // The line starts at kLowRate on every open; a higher rate is set only later.
    const SerialOpenError err = mLink->open(path, kLowRate, &detail);
    if (err != SerialOpenError::None) {
        platform::Beep();
        emit diagnostic(QStringLiteral("cannot open %1: %2").arg(path, detail));
        // The port was found: short of a refused permission, the controller
        // behind it is the likely cause.
        const SerialOpenError kind = err == SerialOpenError::Permission ? err : SerialOpenError::Other;
        emit lineLost(mOpenFailure);
        MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
               KV7_TEXT("TransmitWindow.kコントローラーに接続できませんでした",
                        "The controller was not able to connect it..."),
               PortOpenAdvice(kind, path), title);
        return false;
    }
    // The settings are touched, and settingsChanged sent, only when a driver path really differs.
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

bool TransmitEngine::OpenChosenPort() {
    // The user may leave the settings without choosing; RbPortOpen then reports the missing port
    // and returns false.
    if (!mSettings->mPortInfo && mShowPortSettings) mShowPortSettings();
    if (!mZelOpen) mZelOpen = RbPortOpen();
    return mZelOpen;
}

bool TransmitEngine::stopExchange() {
    // All timers stop first, so that none set for this command can fire into the next one.
    mReplyTimer.stop();
    mSerialBackUpTimer.stop();
    mCloseTransmitTimer.stop();
    mFrame = Frame::None;
    mModemBuf.clear();
    mModemLineTimer.stop();
    mTTW = nullptr;
    // The result tells RbPortClose whether there is an end to announce; the announcement waits
    // until the state is cleared.
    return settleExchange(false, KV7_TEXT("TransmitWindow.kStopped", "The command was ended before it finished."));
}

void TransmitEngine::endCommand() {
    mAllowClose = false;
    mZelCmd.clear();
    // Steps count from 0, so -1 marks that no exchange is under way.
    mZelStep = -1;
    InitPrg(false);
    emit controllerButtonsEnabled(true);
}

void TransmitEngine::RbPortClose(bool force) {
    // Taken now because the signals below can reach code that starts another command and changes
    // mZelId.
    const quint64 id = mZelId;
    const bool stopped = stopExchange();
    // Without force, a setting can keep the line open; then only the command ends, and the rate,
    // the borrowers and mZelOpen stay as they are.
    if (force || !mSettings->mNotAutoDisconnect) {
        // Brought back while the link is still open, to the rate that the next RbPortOpen uses.
        setRate(kLowRate);
        mLink->close();
        // Remembered because mZelOpen is cleared before portClosed goes out: listeners find the
        // port closed, and closing twice sends the signal once.
        const bool wasOpen = mZelOpen;
        if (mZelOpen) SetMsg(KV7_TEXT("TransmitWindow.k切断", "Disconnected..."));
        mZelOpen = false;
        mHeldByTool = false;
        mBorrowers = 0;
        if (wasOpen) emit portClosed();
        emit forceCloseVisibleChanged(false);
    } else if (mZelOpen) {
        SetMsg(KV7_TEXT("TransmitWindow.kConnecting", "Connecting...") + mBlueSMiRFBaudrate);
    }  // a port closed already (the line lost) keeps the line that says why
    endCommand();
    // Announced last, when endCommand has cleared the command, so that a listener finds the engine
    // idle.
    if (stopped) announceEnd(id);
}

bool TransmitEngine::Change_BARDRATE() {
    if (mSettings->mConnectType != LinkSettings::kBlueSMiRF) return false;
    QByteArray command;
    // Counts 1 and 2 raise the modem's rate, 4 and 5 lower it again. Count 3 sends nothing and
    // falls to the default, which moves on to 4. True means that a line went out and its answer is
    // awaited; false means that nothing was sent.
    switch (mCntCmd) {
    case 1:
    case 4: command = QByteArrayLiteral("$$$"); break;
    case 2:
        command = QByteArrayLiteral("U,115K,N\r\n");
        // This text is set before the modem has answered; RbPortClose shows it when the line is
        // kept.
        mBlueSMiRFBaudrate = QStringLiteral("115200baud");
        break;
    case 5:
        command = QByteArrayLiteral("U,9600,N\r\n");
        mBlueSMiRFBaudrate = QStringLiteral("9600baud");
        break;
    default: ++mCntCmd; return false;
    }
    // Advanced before the write, so the modem's answer already meets the next count.
    ++mCntCmd;
    writeOut(command, Frame::ModemLine);
    return true;
}

QString TransmitEngine::GetConnectTypeString() const {
    switch (mSettings->mConnectType) {
    case LinkSettings::kWireless: return KV7_TEXT("TransmitWindow.kWireless", "Wireless");
    case LinkSettings::kBlueSMiRF: return QStringLiteral("BlueSMiRF");
    default: return {};
    }
}

QString TransmitEngine::PortInfoHelpTag() const {
    const QString head = KV7_TEXT("TransmitWindow.kシリアル設定", "Serial Port Setting...");
    if (!mSettings->mPortInfo) return head;
    // A port named COM3 on a BlueSMiRF link gives "COM3/ BlueSMiRF" after the heading; a
    // connection type without a name adds nothing after the slash.
    return head + gEOM + mSettings->mPortInfo->mName + QStringLiteral("/ ") + GetConnectTypeString();
}
