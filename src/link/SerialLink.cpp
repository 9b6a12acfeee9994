/*
 * Drives a serial port through QSerialPort and reports a lost line once. openWith checks the path,
 * applies the line settings and opens the port; write only hands bytes over, and waitUntilSent
 * follows them out to the driver and, on request, onto the line. After a read, write or resource
 * error mBroken makes the link count as closed, though the port itself stays open until close() is
 * called, which also makes the link usable again.
 */
#include "link/SerialLink.h"
#include "platform/Localization.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <thread>

namespace {
// Bounds each single wait for written bytes, and the whole watch on the driver's queue.
constexpr int kWriteWaitMs = 1000;
}

QSerialPortLink::QSerialPortLink(QObject* parent) : SerialLink(parent), mPort(new QSerialPort) {
    connect(mPort.get(), &QSerialPort::readyRead, this, &SerialLink::readyRead);
    connect(mPort.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Modem-line and flow-control requests that a device cannot honour
        // (a pseudo-terminal has no DTR) are not a broken line.
        if (e != QSerialPort::ResourceError && e != QSerialPort::WriteError && e != QSerialPort::ReadError)
            return;
        if (mBroken) return;
        // The line is gone: refuse further use at once, report it from the
        // event loop (not from inside the port's own notification) once.
        mBroken = true;
        // Taken now, because a close() before the queued call runs would clear the port's error.
        const QString detail = mPort->errorString();
        QMetaObject::invokeMethod(this, [this, detail] { emit failed(detail); }, Qt::QueuedConnection);
    });
}

QSerialPortLink::~QSerialPortLink() { close(); }

SerialOpenError QSerialPortLink::open(const QString& path, int baud, QString* detail) {
    return openWith(path, baud, SerialLineSettings{}, detail);
}

SerialOpenError QSerialPortLink::openWith(const QString& path, int baud, const SerialLineSettings& line,
                                          QString* detail) {
    // Comes first, so each refusal below leaves the link closed, whatever was open before.
    close();
    // The serial drivers of this system have no 1.5 stop bits.
    if (line.stopBits == SerialLineSettings::StopBits::OneAndHalf) {
        if (detail) *detail = KV7_TEXT("PortOpen.kNoOneAndHalf", "1.5 stop bits are not available on this system");
        return SerialOpenError::Other;
    }
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // Looking at the path before opening it gives a missing file and a non-character device their
    // own results.
    if (::stat(native.constData(), &st) != 0) {
        if (detail) *detail = KV7_TEXT("PortOpen.kMissing", "%1 does not exist").arg(path);
        return SerialOpenError::NotFound;
    }
    if (!S_ISCHR(st.st_mode)) {
        if (detail) *detail = KV7_TEXT("PortOpen.kNotSerial", "%1 is not a serial device").arg(path);
        return SerialOpenError::NotATerminal;
    }
    mPort->setPortName(path);
    mPort->setBaudRate(baud);
    // The enum values equal the bit counts, so the bounded number converts directly: 9 becomes 8,
    // and 4 becomes 5.
    mPort->setDataBits(static_cast<QSerialPort::DataBits>(qBound(5, line.dataBits, 8)));
    mPort->setParity(line.parity == SerialLineSettings::Parity::Odd    ? QSerialPort::OddParity
                     : line.parity == SerialLineSettings::Parity::Even ? QSerialPort::EvenParity
                                                                       : QSerialPort::NoParity);
    mPort->setStopBits(line.stopBits == SerialLineSettings::StopBits::Two ? QSerialPort::TwoStop
                                                                         : QSerialPort::OneStop);
    // Both ticked: hardware flow control, since XON/XOFF would take those
    // two bytes out of the data.
    mPort->setFlowControl(line.cts       ? QSerialPort::HardwareControl
                          : line.xonXoff ? QSerialPort::SoftwareControl
                                         : QSerialPort::NoFlowControl);
    if (!mPort->open(QIODevice::ReadWrite)) {
        // Kept before clearError resets it, as the result is chosen from it afterwards.
        const auto e = mPort->error();
        if (detail) *detail = mPort->errorString();
        mPort->clearError();
        if (e == QSerialPort::PermissionError) return SerialOpenError::Permission;
        if (e == QSerialPort::DeviceNotFoundError) return SerialOpenError::NotFound;
        return SerialOpenError::Other;
    }
    mPort->setDataTerminalReady(line.dtr);  // a pseudo-terminal refuses it; harmless
    mPort->clearError();
    // Drops what both buffers hold, so reading starts with bytes that arrive after the opening.
    mPort->clear();
    return SerialOpenError::None;
}

void QSerialPortLink::close() {
    if (mPort->isOpen()) mPort->close();
    mPort->clearError();
    mBroken = false;
}

bool QSerialPortLink::isOpen() const { return mPort->isOpen() && !mBroken; }

// On an open port the change also empties both buffers: bytes not yet sent are lost unless
// waitUntilSent ran first.
bool QSerialPortLink::setBaudRate(int baud) {
    if (mBroken) return false;
    const bool ok = mPort->setBaudRate(baud);
    if (mPort->isOpen()) mPort->clear();
    return ok;
}

int QSerialPortLink::baudRate() const { return mPort->baudRate(); }

// True means that the port's buffer took all the bytes, not that they have left the machine.
bool QSerialPortLink::write(const QByteArray& bytes) {
    if (!isOpen()) return false;
    return mPort->write(bytes) == bytes.size();
}

bool QSerialPortLink::waitUntilSent(bool untilTransmitted) {
    if (!isOpen()) return false;
    while (mPort->bytesToWrite() > 0) {
        // The limit starts anew for each wait, so a long send may take more than a second in all
        // as long as bytes keep moving.
        if (!mPort->waitForBytesWritten(kWriteWaitMs)) return false;
    }
    if (!untilTransmitted) return true;
    // tcdrain alone never returns while flow control holds the line (CTS
    // low, XOFF received): watch the driver's queue for a bounded time and
    // drain only once it is empty.
    const int fd = static_cast<int>(mPort->handle());
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // What the driver still holds, asked again every 100 microseconds; if it is not empty
        // after 1000 ms, the result is false and tcdrain is not reached.
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (clock.elapsed() >= kWriteWaitMs) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::tcdrain(fd);
    return true;
}

QByteArray QSerialPortLink::readAll() { return isOpen() ? mPort->readAll() : QByteArray(); }

void QSerialPortLink::discardInput() {
    if (!isOpen()) return;
    // Empties what QSerialPort has buffered; the clear after it also discards input still waiting
    // in the driver.
    mPort->readAll();
    mPort->clear(QSerialPort::Input);
}

QList<SerialPortInfo> PortLister::ports() const {
    QList<SerialPortInfo> out;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        // One device serves both directions, so its path fills the input and the output driver
        // alike.
        out.append({p.portName(), p.systemLocation(), p.systemLocation()});
    }
    return out;
}

// Tests the prefix only, not whether the device exists: "ttyUSB0" is a listed name, "/dev/ttyUSB0"
// a typed path.
bool IsTypedDevicePath(const QString& name) { return name.startsWith(QLatin1String("/dev/")); }
