#pragma once
// The controller link as the "Write to EEPROM" button needs it: whether the
// palette is in the middle of an exchange, and one internal-EEPROM write
// that reports how it ended. The palette's engine implements it
// (EngineEepromLink); tests run it against the emulated controller.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class TransmitEngine;

namespace prefswindow {

class EepromLink {
public:
    virtual ~EepromLink() = default;
    virtual bool Busy() const = 0;
    // Starts the write; `done` runs once, when the exchange has ended, even
    // when the link has been destroyed meanwhile (a failure the palette has
    // told in its own box already with an empty message).
    virtual void WriteInternalEeprom(int address, const QByteArray& data,
                                     std::function<void(bool ok, const QString& message)> done) = 0;
};

class EngineEepromLink : public QObject, public EepromLink {
    Q_OBJECT
public:
    explicit EngineEepromLink(TransmitEngine& engine, QObject* parent = nullptr);
    bool Busy() const override;
    void WriteInternalEeprom(int address, const QByteArray& data,
                             std::function<void(bool ok, const QString& message)> done) override;

private:
    TransmitEngine& mEngine;
};

// Writes the 24-byte standard-pose image to 0x0FC0..0x0FD7. Refused (a
// message, nothing sent) while the link runs another exchange, which is not
// broken off, or when the image is not 24 bytes. Empty: the write started.
QString WriteStandardPose(EepromLink& link, const QByteArray& image,
                          std::function<void(bool ok, const QString& message)> done);

}  // namespace prefswindow
