/*
 * Turns a game-pad setting into bytes for the controller and switches the relay to its target on
 * and off. SwitchOn obtains the setting and starts the responder or a 100 ms timer; each tick
 * re-evaluates the setting, builds a frame and lets the send rule decide whether sendFrame gets
 * it. mRPM holds the running setting and is what isOn reports, so a failed start and SwitchOff
 * both clear it.
 */
#include "link/tools/RemoteRelay.h"

#include "platform/Log.h"

namespace linktools {

namespace {
constexpr int kFirstDataAddress = 0x40;  // low byte of SRAM 0x0140
// 0xFF - 0x40 + 1 = 192: number 192 lands on address byte 0xFF, the last that fits.
constexpr int kMaxVariableNumber = 0xFF - kFirstDataAddress + 1;
}  // namespace

QByteArray BuildPadFrame(const QList<PadVariable>& variables) {
    QByteArray frame;
    for (const PadVariable& v : variables) {
        if (v.requestType != 0 || v.number <= 0) continue;
        bool ok = false;
        const int n = v.name.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > kMaxVariableNumber) continue;
        const char value = static_cast<char>(qMin(v.number, 255));
        if (n == 1) {
            frame += char(0xFF);
            frame += value;
        } else {
            // Name "3" with value 300 gives F8 42 01 FF.
            frame += char(0xF8);
            frame += static_cast<char>(kFirstDataAddress + n - 1);
            frame += char(0x01);
            frame += value;
        }
    }
    return frame;
}

std::optional<QByteArray> PadFrameRule::tick(const QByteArray& frame) {
    if (frame.isEmpty()) return std::nullopt;
    if (frame != mRPMDataPrev) {
        mRPMDataCount = 0;
        mRPMDataPrev = frame;
        return std::nullopt;
    }
    ++mRPMDataCount;
    // The first sighting sets the count to 0, so the third equal tick reaches 2. Later ticks count
    // past 2 and stay silent until the frame changes.
    if (mRPMDataCount == 2) return frame;
    return std::nullopt;
}

RemoteRelay::RemoteRelay(GamePadHooks hooks, QObject* parent) : QObject(parent), mHooks(std::move(hooks)) {
    mPadTimer.setInterval(100);
    connect(&mPadTimer, &QTimer::timeout, this, &RemoteRelay::PadTimer_Action);
}

bool RemoteRelay::SwitchOn() {
    // From the menu the switch can be pressed while a relay runs: that relay
    // is stopped first, so no target is ever fed twice.
    if (mRPM) SwitchOff();
    mRPM = mHooks.selectSetting ? mHooks.selectSetting() : nullptr;
    if (!mRPM) return false;
    if (mHooks.writeSettings) mHooks.writeSettings();
    switch (mRPM->control()) {
    case PadSetting::kEtxErx:
        if (!mHooks.etxStart || !mHooks.etxStart()) {
            if (mHooks.etxCloseWindow) mHooks.etxCloseWindow();
            mRPM.reset();
            if (mHooks.dropInputManager) mHooks.dropInputManager();
            return false;
        }
        break;
    case PadSetting::kDataPort: mPadTimer.start(); break;
    default: break;
    }
    return true;
}

void RemoteRelay::SwitchOff() {
    // The target is read from mRPM, so this must come before the reset.
    if (mRPM && mRPM->control() == PadSetting::kEtxErx && mHooks.etxStop) mHooks.etxStop();
    mPadTimer.stop();
    mRPM.reset();
    if (mHooks.dropInputManager) mHooks.dropInputManager();
}

void RemoteRelay::PadTimer_Action() {
    if (!mRPM) return;
    // This copy keeps the setting alive through the tick even if a call made from here switches
    // the relay off.
    const std::shared_ptr<PadSetting> setting = mRPM;
    setting->GetNumber();
    const std::optional<QByteArray> send = mRule.tick(BuildPadFrame(setting->variables()));
    if (send && mHooks.sendFrame) mHooks.sendFrame(*send);
}

}  // namespace linktools
