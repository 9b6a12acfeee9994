#include "codewindow/editing/gui/EngineServoLink.h"

#include "link/TransmitEngine.h"

namespace editing {

EngineServoLink::EngineServoLink(TransmitEngine* engine, QObject* parent) : QObject(parent), mEngine(engine) {
    connect(engine, &TransmitEngine::exchangeEnded, this, [this](quint64 id, bool ok, const QString& message) {
        const auto it = mWaiting.find(id);
        if (it == mWaiting.end()) return;
        const Done done = it.value();
        mWaiting.erase(it);
        QByteArray reply;
        if (ok) ok = mEngine->TakeReadData(id, &reply);
        if (done) done(ok, reply, message);
    });
}

void EngineServoLink::execute(const QByteArray& bytes, bool closeAfter, Done done) {
    const quint64 id = mEngine->Cmd_Excute(bytes, closeAfter);
    if (mEngine->State(id) == TransmitEngine::ExchangeState::Failed) {
        if (done) done(false, QByteArray(), mEngine->FailureMessage(id));
        return;
    }
    mWaiting.insert(id, std::move(done));
}

}  // namespace editing
