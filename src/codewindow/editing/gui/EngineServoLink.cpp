/*
 * Sends each command to the engine, files its callback under the exchange id, and passes the
 * outcome to that callback when the engine reports the exchange ended.
 */
#include "codewindow/editing/gui/EngineServoLink.h"
#include "platform/Localization.h"

#include "link/TransmitEngine.h"

#include <QTimer>

namespace editing {

EngineServoLink::EngineServoLink(TransmitEngine* engine, QObject* parent) : QObject(parent), mEngine(engine) {
    connect(engine, &TransmitEngine::exchangeEnded, this, [this](quint64 id, bool ok, const QString& message) {
        const auto it = mWaiting.find(id);
        if (it == mWaiting.end()) return;
        // Copied out first, because erasing the entry invalidates the iterator.
        const Done done = it.value();
        mWaiting.erase(it);
        QByteArray reply;
        // An exchange that ended well still counts as failed when its reply cannot be taken.
        if (ok) ok = mEngine->TakeReadData(id, &reply);
        // Queued: the editor's answer may be a modal box, which must not
        // open while the engine is still ending the exchange.
        if (done) QTimer::singleShot(0, this, [done, ok, reply, message] { done(ok, reply, message); });
    });
}

// A non-empty return means the command did not start and done will not be called; an empty one
// means the outcome comes through done.
QString EngineServoLink::execute(const QByteArray& bytes, bool closeAfter, const QString& task, Done done) {
    const quint64 id = mEngine->Cmd_Excute(bytes, closeAfter);
    if (mEngine->State(id) == TransmitEngine::ExchangeState::Failed) {
        const QString why = mEngine->FailureMessage(id);
        return why.isEmpty() ? KV7_TEXT("CodeWindow.kCommandNotStarted", "The controller command could not start.")
                             : why;
    }
    mEngine->NameTask(id, task);
    mWaiting.insert(id, std::move(done));
    return {};
}

}  // namespace editing
