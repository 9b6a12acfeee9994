#include "servosetup/EngineServoBus.h"

#include "link/TransmitEngine.h"
#include "platform/Clock.h"

namespace servosetup {

EngineServoBus::EngineServoBus(TransmitEngine& engine, QObject* parent)
    : QObject(parent), mEngine(engine), mClock([] { return platform::Clock::microseconds() / 1000; }) {
    mSavedQuiet = mEngine.mQuietStringTimeout;
    mEngine.mQuietStringTimeout = true;
    // Direct: the answer is taken as the exchange ends, before a later piece
    // of it can replace the engine's reply bytes.
    connect(&mEngine, &TransmitEngine::exchangeEnded, this, &EngineServoBus::onEnded);
}

EngineServoBus::~EngineServoBus() { mEngine.mQuietStringTimeout = mSavedQuiet; }

QString EngineServoBus::Send(const QByteArray& bytes) {
    mAnswer = Answer::None;
    mMessage.clear();
    mId = 0;
    const quint64 id = mEngine.RbCmdSend("SEND_STRING_COMMAND", bytes);
    if (mEngine.State(id) == TransmitEngine::ExchangeState::Failed) {
        mAnswer = Answer::None;
        return mEngine.FailureMessage(id);
    }
    mId = id;
    mSent = id;
    return {};
}

void EngineServoBus::onEnded(quint64 id, bool ok, const QString& message) {
    if (id != mId || mAnswer != Answer::None) return;
    if (ok) {
        QByteArray data;
        if (mEngine.TakeReadData(id, &data) && !data.isEmpty()) {
            mFirst = static_cast<quint8>(data[0]);
            mAnswer = Answer::Byte;
        } else {
            mAnswer = Answer::NoAnswer;
        }
    } else {
        // Told apart when taken: a time-out keeps the port, while a lost
        // line closes it right after this signal.
        mAnswer = Answer::NoAnswer;
        mMessage = message;
    }
    mEndedAt = mClock();
}

ServoBusLink::Answer EngineServoBus::TakeAnswer(quint8* first, QString* message) {
    if (mAnswer == Answer::None || mClock() - mEndedAt < kSettleMs) return Answer::None;
    const Answer a = mAnswer == Answer::NoAnswer && !mEngine.mZelOpen ? Answer::Failed : mAnswer;
    mAnswer = Answer::None;
    mId = 0;
    if (first) *first = mFirst;
    if (message) *message = mMessage;
    return a;
}

void EngineServoBus::Release() {
    mId = 0;
    mAnswer = Answer::None;
    const quint64 sent = mSent;
    mSent = 0;
    if (sent == 0) return;
    // Another exchange started since ours ended: it is not ours to end.
    if (mEngine.IsBusy() && mEngine.CurrentExchange() != sent) return;
    mEngine.RbPortClose(false);
}

}  // namespace servosetup
