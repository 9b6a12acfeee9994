#pragma once
// The ETX/ERX responder without its window: a serial port of its own (not
// the controller's), and for every byte the robot sends on it, the active
// game-pad mapping's value for ETX "<byte>" sent straight back as one byte.
// ETXERXControlWindow (gui/) shows it; the port dialog's decisions live here
// too, so that both are tested headless.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "link/SerialLineSettings.h"
#include "link/SerialLink.h"
#include "link/SerialPortInfo.h"

namespace dazaRorirUtil {
class PreferClass;
}

namespace remote {

// --- the port settings ---

// The dialog's baud list, rows 0 to 10 (2400 to 230400 bit/s).
const QList<int>& EtxErxBaudRates();
constexpr int kEtxErxDefaultBaudRow = 4;  // 19200
// The row a stored baud index selects; one outside the list selects 19200.
int EtxErxBaudRow(int storedIndex);

// The ports the responder and its dialog look at: the system's, or the one
// a test installs (nullptr: back to the system's).
const PortLister& EtxErxPortLister();
void SetEtxErxPortLister(std::unique_ptr<PortLister> lister);

// What OK of the port dialog stores.
struct EtxErxChoice {
    std::optional<SerialPortInfo> port;  // none: keep the stored port
    int baudRow = kEtxErxDefaultBaudRow;
    bool xon = false;
    bool cts = false;
    bool dtr = false;
};
// Index, rate and flags into the settings, then the port, and the whole
// settings file written once (also when no port was chosen).
void ApplyEtxErxChoice(dazaRorirUtil::PreferClass& pref, const EtxErxChoice& choice);

// "<port>/<rate>bps" of the stored port; empty when none is stored.
QString EtxErxPortLabel(const dazaRorirUtil::PreferClass& pref);
// 8N1 with the stored flow control and DTR level.
SerialLineSettings EtxErxLineSettings(const dazaRorirUtil::PreferClass& pref);

// --- the responder ---

class EtxErxResponder : public QObject {
    Q_OBJECT
public:
    static constexpr int kLampPeriodMs = 1000;
    static constexpr double kLampStep = 0.25;
    static constexpr double kLampFloor = 0.25;
    // The longest the responder answers without letting the event loop run.
    static constexpr int kAnswerSliceMs = 50;

    // Without `link` the responder opens a serial port of its own; without
    // `lister`, EtxErxPortLister() at each use.
    explicit EtxErxResponder(SerialLink* link = nullptr, const PortLister* lister = nullptr,
                             QObject* parent = nullptr);
    ~EtxErxResponder() override;

    // The modal port dialog, shown by Start when no port is stored; the
    // settings are read again after it has closed.
    std::function<void()> showPortDialog;

    // Opens the stored port (asking for one first when none is stored) and
    // writes one 00 byte. False when no port could be opened: a chosen port
    // that did not open has been named in a message, and stays chosen.
    bool Start();
    // Closes the port.
    void Stop();
    bool RbPortOpen();
    void RbPortClose();
    // Bytes have arrived: each is answered in order while a mapping is on,
    // also those that arrive while the answers are being written.
    void TRSerial_DataAvailable();
    // Answers the byte in mCmd; false when the answer did not leave the
    // port within the link's bound.
    bool SendResult();
    void Timer1_Action();
    // A click on the lamp: one 00 byte.
    void ConnectOval_MouseDown();

    // The rate the open port reports.
    int OpenBaudRate() const;
    // mCmd as the result label shows it (a printable byte as itself, any
    // other as \xHH, as in the value name).
    QString CmdText() const;
    // The lamp colour's value component after the last answer or tick.
    double LampValue() const { return mVal; }
    QTimer& Timer1() { return mTimer1; }

    bool mZelOpen = false;
    int mCount = 0;
    QByteArray mCmd;
    int mRx = 0;
    double mVal = 0;

signals:
    // The last byte of an arrival (0 to 255), whether answered or not.
    void rawReceived(int value);
    // One byte answered (or found without a value): mCount, mCmd, mRx are new.
    void answered();
    void lampChanged(double value);
    // The line broke (adapter pulled, robot's cable out): the port has been
    // closed and nothing more is answered.
    void lineLost(const QString& detail);

private:
    bool writeZero();
    const PortLister& lister() const;

    std::unique_ptr<SerialLink> mOwnLink;
    SerialLink* mLink;
    const PortLister* mLister;
    QTimer mTimer1;
};

}  // namespace remote
