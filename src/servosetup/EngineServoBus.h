#pragma once
// The servo-direction run's link over the controller palette's engine: each
// command is one "SEND_STRING_COMMAND". The answer is the first byte that
// arrived after the command was written, taken when the exchange ends; later
// pieces of the same answer never replace it. It is handed over only once
// the line has been quiet for a moment, so trailing pieces are dropped
// before the next command goes out. Silence within the engine's reply time
// is an answer of its own (no beep, the port kept). The port is the
// palette's: the bus gives it back only after a command of its own, never
// in the middle of another tool's exchange (an upload, an EEPROM write).
#include "servosetup/ServoDirRun.h"

#include <QObject>
#include <functional>

class TransmitEngine;

namespace servosetup {

class EngineServoBus : public QObject, public ServoBusLink {
    Q_OBJECT
public:
    explicit EngineServoBus(TransmitEngine& engine, QObject* parent = nullptr);
    ~EngineServoBus() override;

    QString Send(const QByteArray& bytes) override;
    Answer TakeAnswer(quint8* first, QString* message) override;
    void Release() override;

    static constexpr int kSettleMs = 8;
    // The clock the quiet moment is measured on, in milliseconds; the
    // platform's monotonic clock unless a test steps one of its own.
    void setClock(std::function<qint64()> clock) { mClock = std::move(clock); }

private:
    void onEnded(quint64 id, bool ok, const QString& message);

    TransmitEngine& mEngine;
    bool mSavedQuiet = false;
    quint64 mId = 0;
    quint64 mSent = 0;  // the last command of ours the engine took; 0 after Release
    Answer mAnswer = Answer::None;
    quint8 mFirst = 0;
    QString mMessage;
    std::function<qint64()> mClock;
    qint64 mEndedAt = 0;
};

}  // namespace servosetup
