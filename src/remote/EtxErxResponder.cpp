#include "remote/EtxErxResponder.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFileInfo>

#include "app/core/PreferClass.h"
#include "gamepad/rbPadModule.h"
#include "link/PortOpenAdvice.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

using dazaRorirUtil::Pref;
using dazaRorirUtil::PreferClass;

namespace remote {

namespace {

std::unique_ptr<PortLister>& installedLister() {
    static std::unique_ptr<PortLister> lister;
    return lister;
}

// The responder window's title, under which its messages come.
const QString kEtxErxTitle = QStringLiteral("ETX, ERX");

// The answer as it goes on the line: the data-port frame sends a value
// above 255 as 255 too; a negative value is no answer.
std::optional<char> AnswerByte(int value) {
    if (value < 0) return std::nullopt;
    return static_cast<char>(std::min(value, 255));
}

}  // namespace

const QList<int>& EtxErxBaudRates() {
    static const QList<int> rates{2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 76800, 115200, 230400};
    return rates;
}

int EtxErxBaudRow(int storedIndex) {
    return storedIndex >= 0 && storedIndex < EtxErxBaudRates().size() ? storedIndex : kEtxErxDefaultBaudRow;
}

const PortLister& EtxErxPortLister() {
    static const PortLister system;
    return installedLister() ? *installedLister() : system;
}

void SetEtxErxPortLister(std::unique_ptr<PortLister> lister) { installedLister() = std::move(lister); }

void ApplyEtxErxChoice(PreferClass& pref, const EtxErxChoice& choice) {
    const int row = EtxErxBaudRow(choice.baudRow);
    pref.mETxERxBaudIndex = row;
    pref.mETxERxBaudValue = EtxErxBaudRates()[row];
    pref.mETxERxXON = choice.xon;
    pref.mETxERxCTS = choice.cts;
    pref.mETxERxDTR = choice.dtr;
    // Without a port to remember the stored one stays, so the record is
    // always whole; the rate and flags are saved all the same.
    if (choice.port) pref.SetETxERxPortInfo(*choice.port);
    else pref.WriteData();
}

QString EtxErxPortLabel(const PreferClass& pref) {
    if (!pref.mETxERxPortInfo) return QString();
    return pref.mETxERxPortInfo->mName + QLatin1Char('/') + QString::number(pref.mETxERxBaudValue) +
           QStringLiteral("bps");
}

SerialLineSettings EtxErxLineSettings(const PreferClass& pref) {
    SerialLineSettings line;  // 8 data bits, no parity, 1 stop bit
    line.xonXoff = pref.mETxERxXON;
    line.cts = pref.mETxERxCTS;
    line.dtr = pref.mETxERxDTR;
    return line;
}

EtxErxResponder::EtxErxResponder(SerialLink* link, const PortLister* lister, QObject* parent)
    : QObject(parent), mLink(link), mLister(lister) {
    if (!mLink) {
        mOwnLink = std::make_unique<QSerialPortLink>();
        mLink = mOwnLink.get();
    }
    connect(mLink, &SerialLink::readyRead, this, &EtxErxResponder::TRSerial_DataAvailable);
    // A line that broke (adapter pulled) takes nothing more.
    connect(mLink, &SerialLink::failed, this, [this](const QString& detail) {
        if (!mZelOpen) return;
        RbPortClose();
        emit lineLost(detail);
    });
    mTimer1.setInterval(kLampPeriodMs);
    connect(&mTimer1, &QTimer::timeout, this, &EtxErxResponder::Timer1_Action);
    mTimer1.start();
}

EtxErxResponder::~EtxErxResponder() { RbPortClose(); }

const PortLister& EtxErxResponder::lister() const { return mLister ? *mLister : EtxErxPortLister(); }

bool EtxErxResponder::Start() {
    if (!Pref().mETxERxPortInfo && showPortDialog) showPortDialog();
    if (!RbPortOpen()) return false;
    writeZero();
    return true;
}

void EtxErxResponder::Stop() { RbPortClose(); }

bool EtxErxResponder::RbPortOpen() {
    if (mZelOpen) return true;
    PreferClass& pref = Pref();
    if (!pref.mETxERxPortInfo) return false;
    const QString name = pref.mETxERxPortInfo->mName;
    std::optional<SerialPortInfo> found;
    for (const SerialPortInfo& p : lister().ports()) {
        if (p.mName == name) {
            found = p;
            break;
        }
    }
    // A path the user typed is opened as it stands, as the controller's port is.
    if (!found && IsTypedDevicePath(name) && QFileInfo::exists(name)) found = SerialPortInfo{name, name, name};
    if (!found) {
        // Kept: an adapter put back in makes the same choice work again.
        TellPortNotOpened(name, PortOpenAdvice(SerialOpenError::NotFound, name), kEtxErxTitle);
        return false;
    }
    const QString path = found->devicePath();
    const int baud = pref.mETxERxBaudValue;
    const SerialOpenError err = mLink->openWith(path, baud, EtxErxLineSettings(pref), nullptr);
    if (err != SerialOpenError::None) {
        mLink->close();
        TellPortNotOpened(name, PortOpenAdvice(err, path), kEtxErxTitle);
        return false;
    }
    // A driver that takes another rate than asked would garble every answer.
    if (mLink->baudRate() != baud) {
        mLink->close();
        TellPortNotOpened(name, KV7_TEXT("ETXERXControlWindow.kRateRefused", "The port does not run at %1 bps.").arg(baud),
                          kEtxErxTitle);
        return false;
    }
    mZelOpen = true;
    pref.mETxERxPortInfo->mInputDriver = found->mInputDriver;
    pref.mETxERxPortInfo->mOutputDriver = found->mOutputDriver;
    return true;
}

void EtxErxResponder::RbPortClose() {
    if (!mZelOpen) return;
    mZelOpen = false;
    mLink->close();
}

int EtxErxResponder::OpenBaudRate() const { return mLink->baudRate(); }

void EtxErxResponder::TRSerial_DataAvailable() {
    // Bytes that come in while an answer is being written are taken into the
    // port's buffer without another data-available event: they are read here
    // before returning, or they would wait for the robot's next byte. A robot
    // that never pauses gets the rest from the event loop's next turn, so the
    // windows are not starved.
    QElapsedTimer busy;
    busy.start();
    for (;;) {
        if (!mZelOpen) return;
        if (busy.elapsed() >= kAnswerSliceMs) {
            QMetaObject::invokeMethod(this, &EtxErxResponder::TRSerial_DataAvailable, Qt::QueuedConnection);
            return;
        }
        const QByteArray bytes = mLink->readAll();
        if (bytes.isEmpty()) return;
        emit rawReceived(static_cast<quint8>(bytes.back()));
        // No yield between the bytes: each answer follows its byte at once, and
        // the mapping and the port are looked at again before every byte, so a
        // switch-off never leaves an arrival half answered on a closed port.
        for (const char b : bytes) {
            if (!rbPadModule::gRPM || !mZelOpen) return;
            mCmd = QByteArray(1, b);
            if (!SendResult()) return;
        }
    }
}

bool EtxErxResponder::SendResult() {
    ++mCount;
    rbPadModule::RequestValue(rbPadModule::EtxByteName(static_cast<quint8>(mCmd.at(0))));
    mRx = rbPadModule::GetResultValue();
    bool sent = true;
    if (const std::optional<char> answer = AnswerByte(mRx)) {
        sent = mZelOpen && mLink->write(QByteArray(1, *answer)) && mLink->waitUntilSent(true);
    }
    mVal = 1;
    emit answered();
    emit lampChanged(mVal);
    return sent;
}

QString EtxErxResponder::CmdText() const {
    if (mCmd.isEmpty()) return QString();
    const QString name = rbPadModule::EtxByteName(static_cast<quint8>(mCmd.at(0)));
    return name.mid(5, name.size() - 6);  // inside ETX "…"
}

void EtxErxResponder::Timer1_Action() {
    mVal = std::max(kLampFloor, mVal - kLampStep);
    emit lampChanged(mVal);
}

void EtxErxResponder::ConnectOval_MouseDown() { writeZero(); }

bool EtxErxResponder::writeZero() {
    return mZelOpen && mLink->write(QByteArray(1, '\0')) && mLink->waitUntilSent(true);
}

}  // namespace remote
