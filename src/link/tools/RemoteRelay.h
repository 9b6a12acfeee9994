#pragma once
// The palette's share of remote control, without windows: the data-port frame
// built from a game-pad setting's numbered variables, the rule that sends a
// frame once it has stayed the same for three ticks, and the switch that turns
// game-pad control on and off for its three targets (simulator, ETX/ERX
// responder, the controller's data port).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace linktools {

// One variable of a game-pad setting as the relay sees it.
struct PadVariable {
    QString name;         // a number for data-port variables ("1", "3")
    int number = 0;       // present value
    int requestType = -1; // 0: the name is a number
};

// The game-pad setting the user started (the game-pad tools fill it).
class PadSetting {
public:
    enum Target { kSimulation = 0, kEtxErx = 1, kDataPort = 2 };
    virtual ~PadSetting() = default;
    virtual int control() const = 0;
    // Re-evaluates every variable from the pad's present state.
    virtual void GetNumber() = 0;
    virtual QList<PadVariable> variables() const = 0;
};

// For each variable in order whose name is a number n and whose value v is
// above 0: n = 1 gives FF v; any other n gives F8 (40 + n - 1) 01 v, a write
// of v to SRAM 0x0140 + n - 1. A value above 255 is sent as 255; a number
// whose address byte does not fit (below 1, above 192) adds nothing.
QByteArray BuildPadFrame(const QList<PadVariable>& variables);

// The send rule: a non-empty frame is sent on the third tick in a row that
// builds it, once; an empty frame neither counts nor resets.
class PadFrameRule {
public:
    // The frame to send on this tick, if any.
    std::optional<QByteArray> tick(const QByteArray& frame);
    QByteArray mRPMDataPrev;
    int mRPMDataCount = 0;
};

// What the switch needs of the rest of the program.
struct GamePadHooks {
    // Modal game-pad window: the started setting, or nullptr when cancelled.
    std::function<std::shared_ptr<PadSetting>()> selectSetting;
    std::function<void()> writeSettings;       // the settings file (holds the game-pad choices)
    std::function<bool()> etxStart;            // false: the responder's port did not open
    std::function<void()> etxStop;
    std::function<void()> etxCloseWindow;
    std::function<void()> dropInputManager;    // the shared game-input manager
    // Sends a frame to the controller (a status command that releases the port).
    std::function<void(const QByteArray&)> sendFrame;
};

class RemoteRelay : public QObject {
    Q_OBJECT
public:
    explicit RemoteRelay(GamePadHooks hooks, QObject* parent = nullptr);

    // The game-pad button was pressed (or the menu command chosen): asks for a
    // setting and starts its target. False when game-pad control stays off.
    bool SwitchOn();
    // The button was released: stops the running relay, no setting remains.
    void SwitchOff();
    bool isOn() const { return mRPM != nullptr; }
    bool padTimerRunning() const { return mPadTimer.isActive(); }

    // One tick of the data-port relay.
    void PadTimer_Action();
    void setPadInterval(int ms) { mPadTimer.setInterval(ms); }

    PadFrameRule mRule;

private:
    GamePadHooks mHooks;
    std::shared_ptr<PadSetting> mRPM;
    QTimer mPadTimer;
};

}  // namespace linktools
