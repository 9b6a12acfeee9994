#pragma once
// The serial line as the command engine sees it: open by device path, set the
// rate, write, wait until written, read what has arrived. Events arrive on
// the thread that owns the object (the main thread). QSerialPortLink is the
// real one; the port list comes from the system through SystemPortLister.
#include "link/SerialLineSettings.h"
#include "link/SerialPortInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QSerialPort;

enum class SerialOpenError { None, NotFound, Permission, NotATerminal, Other };

class SerialLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLink() override = default;

    // Opens `path` at `baud`, 8 data bits, no parity, 1 stop bit, no flow
    // control, DTR not asserted. On failure returns the kind and fills `detail`.
    virtual SerialOpenError open(const QString& path, int baud, QString* detail) = 0;
    // Opens with other line settings (a terminal's own port). A link that
    // knows only the defaults refuses anything else.
    virtual SerialOpenError openWith(const QString& path, int baud, const SerialLineSettings& line,
                                     QString* detail) {
        if (line == SerialLineSettings{}) return open(path, baud, detail);
        if (detail) *detail = QStringLiteral("this line cannot take other settings");
        return SerialOpenError::Other;
    }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool setBaudRate(int baud) = 0;
    virtual int baudRate() const = 0;
    // Queues bytes for sending; false when the port refuses them.
    virtual bool write(const QByteArray& bytes) = 0;
    // Waits (bounded) until written bytes have been handed to the driver; with
    // `untilTransmitted` also until they have left the line (tcdrain), which a
    // rate change needs so that no byte goes out at the new rate. False when
    // they are still queued after the bound (a line held by flow control).
    virtual bool waitUntilSent(bool untilTransmitted) = 0;
    virtual QByteArray readAll() = 0;
    // Drops bytes that have arrived but not been read.
    virtual void discardInput() = 0;

signals:
    void readyRead();
    // The line broke (device gone, read or write error); the port is unusable.
    void failed(const QString& detail);
};

class QSerialPortLink : public SerialLink {
    Q_OBJECT
public:
    explicit QSerialPortLink(QObject* parent = nullptr);
    ~QSerialPortLink() override;
    SerialOpenError open(const QString& path, int baud, QString* detail) override;
    SerialOpenError openWith(const QString& path, int baud, const SerialLineSettings& line,
                             QString* detail) override;
    void close() override;
    bool isOpen() const override;
    bool setBaudRate(int baud) override;
    int baudRate() const override;
    bool write(const QByteArray& bytes) override;
    bool waitUntilSent(bool untilTransmitted) override;
    QByteArray readAll() override;
    void discardInput() override;

private:
    std::unique_ptr<QSerialPort> mPort;
    bool mBroken = false;
};

// The serial ports the system lists: name, and the device path in both driver
// fields. Replaceable so that a test can list a pseudo-terminal.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual QList<SerialPortInfo> ports() const;
};

// A remembered port may be a device path the user typed (a pseudo-terminal,
// a udev link): such a name starts with "/dev/".
bool IsTypedDevicePath(const QString& name);
