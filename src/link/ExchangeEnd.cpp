/*
 * Tells a callback how one exchange ended, through the event loop in either case. An exchange that
 * is already over is answered from the engine's stored state; otherwise a connection to
 * exchangeEnded waits for the matching id.
 */
#include "link/ExchangeEnd.h"

#include <QTimer>
#include <memory>

#include "link/TransmitEngine.h"

namespace linktools {

namespace {

// Queued: the engine emits the end before it closes the port and enables
// the palette again.
void tellLater(TransmitEngine& engine, const std::function<void(bool, const QString&)>& done, bool ok,
               const QString& message) {
    // With the engine as context, destroying it drops a call still queued.
    if (done) QTimer::singleShot(0, &engine, [done, ok, message] { done(ok, message); });
}

QString untoldMessage(const TransmitEngine& engine, quint64 id) {
    return engine.FailureShown(id) ? QString() : engine.FailureMessage(id);
}

}  // namespace

void WhenExchangeEnds(TransmitEngine& engine, quint64 id, std::function<void(bool, const QString&)> done) {
    using State = TransmitEngine::ExchangeState;
    const State state = engine.State(id);
    if (state == State::Finished || state == State::Failed) {
        tellLater(engine, done, state == State::Finished, untoldMessage(engine, id));
        return;
    }
    // Shared, because the lambda needs its own connection's handle, which is known only after
    // connect returns.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&engine, &TransmitEngine::exchangeEnded, &engine,
                                   [&engine, id, connection, done](quint64 ended, bool ok, const QString& message) {
                                       if (ended != id) return;
                                       // Cut on the first match, so done is queued only once.
                                       QObject::disconnect(*connection);
                                       tellLater(engine, done, ok, ok ? message : untoldMessage(engine, id));
                                   });
}

}  // namespace linktools
