#include "prefswindow/EepromLink.h"
#include "platform/Localization.h"

#include "link/ExchangeEnd.h"
#include "link/TransmitEngine.h"
#include "prefswindow/PrefsSession.h"

namespace prefswindow {

EngineEepromLink::EngineEepromLink(TransmitEngine& engine, QObject* parent) : QObject(parent), mEngine(engine) {}

bool EngineEepromLink::Busy() const { return mEngine.IsBusy(); }

void EngineEepromLink::WriteInternalEeprom(int address, const QByteArray& data,
                                           std::function<void(bool, const QString&)> done) {
    // The palette gives the port back once the last byte is written.
    mEngine.mAllowClose = true;
    // The engine, not this link, carries the wait: the outcome is reported
    // also when the page that asked (and its link) is gone by then, and only
    // once the palette has ended the write, so that the box telling it holds
    // neither the port nor the palette's running state.
    linktools::WhenExchangeEnds(mEngine, mEngine.Cmd_INTROM_WRITE(address, data), std::move(done));
}

QString WriteStandardPose(EepromLink& link, const QByteArray& image,
                          std::function<void(bool, const QString&)> done) {
    if (image.size() != kServos)
        return KV7_TEXT("PreferencesWindow.kPoseBytes", "The standard pose needs one byte for each of the 24 servos.");
    if (link.Busy())
        return KV7_TEXT("PreferencesWindow.kEepromBusy",
                        "The controller is busy with another exchange. Write again when it has finished.");
    link.WriteInternalEeprom(kStandardPoseAddress, image, std::move(done));
    return {};
}

}  // namespace prefswindow
