// Game input through SDL's joystick interface. SDL is started for joysticks
// only and without its signal handlers, so it never takes over the program's
// Ctrl+C or quit handling. Every read asks SDL for the joysticks' present
// state first, since the program runs no SDL event loop.
#include <SDL.h>

#include "gamepad/GameInput.h"
#include "platform/Log.h"

namespace gamepad {

namespace {

// One open joystick; closed when the last device or element holding it goes.
struct Joystick {
    // Stays null when SDL could not open the joystick; the destructor then has nothing to close.
    SDL_Joystick* handle = nullptr;
    ~Joystick() {
        if (handle) SDL_JoystickClose(handle);
    }
};

// One axis, button or hat. It shares ownership of the joystick, so an element kept after its
// device is gone still reads from an open handle.
class SdlElement : public GameInputElement {
public:
    enum Kind { Axis, Button, Hat };
    SdlElement(std::shared_ptr<Joystick> joystick, Kind kind, int index)
        : mJoystick(std::move(joystick)), mKind(kind), mIndex(index) {}
    QString Name() const override {
        // Indexed by Kind, so the words must stay in the order of the enum. Numbers count from 0
        // within each kind: the third button is "Button 2".
        static const char* const words[] = {"Axis", "Button", "Hat"};
        return QStringLiteral("%1 %2").arg(QLatin1String(words[mKind])).arg(mIndex);
    }
    int Value() override {
        SDL_JoystickUpdate();
        switch (mKind) {
        // Shifts SDL's signed 16 bits to 0 to 65535: -32768 gives 0, the middle 0 gives 32768 and
        // 32767 gives 65535.
        case Axis: return int(SDL_JoystickGetAxis(mJoystick->handle, mIndex)) + 32768;
        case Button: return SDL_JoystickGetButton(mJoystick->handle, mIndex) ? 1 : 0;
        // SDL's direction bits (up 1, right 2, down 4, left 8), so up and right together read 3
        // and a centred hat 0.
        case Hat: return int(SDL_JoystickGetHat(mJoystick->handle, mIndex));
        }
        return 0;
    }

private:
    std::shared_ptr<Joystick> mJoystick;
    Kind mKind;
    int mIndex;
};

class SdlDevice : public GameInputDevice {
public:
    SdlDevice(std::shared_ptr<Joystick> joystick, QString name) : mName(std::move(name)) {
        const int axes = SDL_JoystickNumAxes(joystick->handle);
        const int buttons = SDL_JoystickNumButtons(joystick->handle);
        const int hats = SDL_JoystickNumHats(joystick->handle);
        // The list runs axes, buttons, hats: with 2 axes and 10 buttons the first hat is at
        // position 12.
        for (int i = 0; i < axes; ++i) mElements.append(std::make_shared<SdlElement>(joystick, SdlElement::Axis, i));
        for (int i = 0; i < buttons; ++i)
            mElements.append(std::make_shared<SdlElement>(joystick, SdlElement::Button, i));
        for (int i = 0; i < hats; ++i) mElements.append(std::make_shared<SdlElement>(joystick, SdlElement::Hat, i));
    }
    QString Name() const override { return mName; }
    QList<std::shared_ptr<GameInputElement>> Elements() const override { return mElements; }

private:
    QString mName;
    QList<std::shared_ptr<GameInputElement>> mElements;
};

class SdlManager : public GameInputManager {
public:
    SdlManager() {
        // Without SDL the device list stays empty and the manager can still be used.
        if (!sdlReady()) return;
        SDL_JoystickUpdate();
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            auto joystick = std::make_shared<Joystick>();
            joystick->handle = SDL_JoystickOpen(i);
            // A joystick that does not open is left out, so positions in mDevices can differ from
            // SDL's own indices.
            if (!joystick->handle) continue;
            const char* name = SDL_JoystickName(joystick->handle);
            mDevices.append(std::make_shared<SdlDevice>(joystick, QString::fromUtf8(name ? name : "")));
        }
    }
    QList<std::shared_ptr<GameInputDevice>> Devices() const override { return mDevices; }

private:
    static bool sdlReady() {
        // A local static runs this once in the process: a failed start is remembered, and later
        // managers do not try again.
        static const bool ready = [] {
            // Both hints must be set before the joystick subsystem starts. The second lets
            // joysticks report while no SDL window has the focus, and this program opens none
            // here.
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
                platform::Log::SetLog(QStringLiteral("Game input is not available: %1")
                                          .arg(QString::fromUtf8(SDL_GetError())));
                return false;
            }
            return true;
        }();
        return ready;
    }
    QList<std::shared_ptr<GameInputDevice>> mDevices;
};

// Built on first use, so a factory can be set even while other static objects are being
// constructed.
GameInputManager::Factory& factory() {
    static GameInputManager::Factory f;
    return f;
}

}  // namespace

// A factory that was set takes precedence over SDL; setting an empty one brings SDL back.
std::shared_ptr<GameInputManager> GameInputManager::Create() {
    if (factory()) return factory()();
    return std::make_shared<SdlManager>();
}

void GameInputManager::SetFactory(Factory f) { factory() = std::move(f); }

}  // namespace gamepad
