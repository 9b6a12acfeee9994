#pragma once
// The controller test window's work without the window: it starts memory
// reads, typed commands, servo moves and group position reads on the command
// engine, polls for the end of its own exchange every 10 ms and keeps the
// result area's text (CR line ends). Only the exchange it started is taken:
// a reply of another tool's command is never shown here, and a refused or
// failed exchange ends the poll with its message instead of polling forever.
#include <QObject>
#include <QString>
#include <QTimer>

class TransmitEngine;

namespace linktools {

class TestSession : public QObject {
    Q_OBJECT
public:
    explicit TestSession(TransmitEngine* engine, QObject* parent = nullptr);

    // "Start": memory row 0 external EEPROM, 1 internal EEPROM, 2 SRAM. False
    // when nothing was sent: a start or a length that is no number of its
    // base, or a read past the last address; `refusal` then says why.
    bool StartMemoryRead(int memoryRow, const QString& startText, const QString& startCaption,
                         const QString& lengthText, const QString& lengthCaption, QString* refusal = nullptr);
    // "Send Data". False when nothing was sent; `refusal` then says why (empty
    // when the text simply holds no bytes).
    bool SendData(const QString& text, QString* refusal = nullptr);
    // "MOVE": false when nothing was sent; `refusal` then says why (a group
    // name that is not known, a position that is no number of 0 to 255),
    // empty when a failure was shown in the result area.
    bool Move(const QString& text, QString* refusal = nullptr);
    // "Read POS": the groups of six servos (G6A to G6D), or of eight (G8A to G8C).
    void ReadPositions(bool groupsOfEight);
    // "Disconnect": ends the engine's command and closes the port.
    void Disconnect();

    // One firing of the poll.
    void MyDataAvailable();
    void SetResultHex(const QByteArray& data, bool clear);

    QString result() const { return mResult; }
    void setResult(const QString& text) { mResult = text; }
    QString mCmd;
    int mStep = 0;
    bool polling() const { return mTimer1.isActive(); }

signals:
    void resultChanged(const QString& text);

private:
    void arm();
    // Reads group mStep of the positions.
    void readGroup();
    void showFailure(const QString& message);

    TransmitEngine* mEngine;
    QTimer mTimer1;
    quint64 mId = 0;
    QString mResult;
};

}  // namespace linktools
