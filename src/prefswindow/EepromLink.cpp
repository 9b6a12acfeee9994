#include "prefswindow/EepromLink.h"

#include <memory>

#include "link/TransmitEngine.h"
#include "prefswindow/PrefsSession.h"

namespace prefswindow {

EngineEepromLink::EngineEepromLink(TransmitEngine& engine, QObject* parent) : QObject(parent), mEngine(engine) {}

bool EngineEepromLink::Busy() const { return mEngine.IsBusy(); }

void EngineEepromLink::WriteInternalEeprom(int address, const QByteArray& data,
                                           std::function<void(bool, const QString&)> done) {
    auto finished = std::make_shared<bool>(false);
    auto report = [finished, done](bool ok, const QString& message) {
        if (*finished) return;
        *finished = true;
        if (done) done(ok, message);
    };
    auto waiting = std::make_shared<quint64>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // The engine, not this link, carries the wait: the outcome is reported
    // also when the page that asked (and its link) is gone by then.
    *connection = connect(&mEngine, &TransmitEngine::exchangeEnded, &mEngine,
                          [waiting, connection, report](quint64 id, bool ok, const QString& message) {
                              if (*waiting == 0 || id != *waiting) return;
                              QObject::disconnect(*connection);
                              report(ok, message);
                          });
    // The palette gives the port back once the last byte is written.
    mEngine.mAllowClose = true;
    const quint64 id = mEngine.Cmd_INTROM_WRITE(address, data);
    *waiting = id;
    // A command refused at once may have ended before its id was known.
    const auto state = mEngine.State(id);
    if (state == TransmitEngine::ExchangeState::Finished || state == TransmitEngine::ExchangeState::Failed) {
        disconnect(*connection);
        report(state == TransmitEngine::ExchangeState::Finished, mEngine.FailureMessage(id));
    }
}

QString WriteStandardPose(EepromLink& link, const QByteArray& image,
                          std::function<void(bool, const QString&)> done) {
    if (image.size() != kServos) return QStringLiteral("The standard pose needs one byte for each of the 24 servos.");
    if (link.Busy())
        return QStringLiteral("The controller is busy with another exchange. Write again when it has finished.");
    link.WriteInternalEeprom(kStandardPoseAddress, image, std::move(done));
    return {};
}

}  // namespace prefswindow
