#pragma once
// The stick pad's logic: two clusters of eight physical keys (X11/XKB scan
// codes, so the layout does not matter) polled into a remote-control code,
// the key lock between keyboard codes, and the texts the pad shows.
#include <QString>

#include <functional>
#include <set>

namespace remote {

class KV7ControllerRCPreferClass;

struct StickKey {
    quint32 scanCode;
    int part;
};
// In polling order; the first key held in a cluster wins.
extern const StickKey kRightCluster[8];
extern const StickKey kLeftCluster[8];
// Button captions (codes) by control index 0-16.
extern const int kStickButtonCodes[17];

// left + right, except 9+7 -> 25 and 9+8 -> 26.
int StickCode(int left, int right);
// "16+1=17" when both parts are above 0, else the code alone.
QString StickValueText(int code, int left, int right);
// "<help> ( <key> )", or "( <key> )" without help text.
QString StickHelpTag(const KV7ControllerRCPreferClass& prefer, int index);

// Where the pad's codes go: the simulator (variable 1 of the front code
// window) or the controller palette.
struct StickTargets {
    std::function<void(int value, int number)> simulate;
    std::function<void(int value)> directValue;
};

class StickPadLogic {
public:
    explicit StickPadLogic(StickTargets targets) : mTargets(std::move(targets)) {}

    // Physical keys: press and release keep the set that Timer1 polls.
    void KeyDown(quint32 scanCode) { mHeld.insert(scanCode); }
    void KeyUp(quint32 scanCode) { mHeld.erase(scanCode); }
    void ClearKeys() { mHeld.clear(); }
    // The controller's line is gone: the held keys are forgotten, so the pad
    // sends nothing more until a key is pressed again (the next code would
    // open the port again on every poll). True when this stopped a repeat
    // that the pad must tell of; a loss met by the pad's own send (the port
    // would not open) has been told by the palette.
    bool LineLost();

    // Timer1: returns true when a code was sent; the caller then starts Timer2.
    bool Poll();
    // Timer2: the lock goes, a held key is sent again on the next poll.
    void Unlock() { mWait = false; }
    // A code button click; clicks are not locked.
    void Click(int index);
    void SendNum(int code, int left, int right);

    int mRemType = 1;  // 0 the controller, anything else the simulator
    bool mWait = false;
    QString mValueText = QStringLiteral("0");

private:
    StickTargets mTargets;
    std::set<quint32> mHeld;
    bool mSending = false;
};

}  // namespace remote
