#pragma once
// The program's own view of game-input devices: a manager that lists the
// devices present when it is made, each device with its elements (axes,
// buttons, hats) whose value is read at the moment it is asked for.
// Devices and elements are shared: a mapping keeps the device it bound even
// after the manager that listed it is dropped.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace gamepad {

class GameInputElement {
public:
    virtual ~GameInputElement() = default;
    virtual QString Name() const = 0;
    // The present value: an axis 0..65535 (centre 32768), a button 0 or 1,
    // a hat as a bit mask (up 1, right 2, down 4, left 8).
    virtual int Value() = 0;
};

class GameInputDevice {
public:
    virtual ~GameInputDevice() = default;
    virtual QString Name() const = 0;
    virtual QList<std::shared_ptr<GameInputElement>> Elements() const = 0;
};

class GameInputManager {
public:
    virtual ~GameInputManager() = default;
    virtual QList<std::shared_ptr<GameInputDevice>> Devices() const = 0;
    int DeviceCount() const { return int(Devices().size()); }

    // A manager from the installed backend (SDL's joysticks in the program).
    static std::shared_ptr<GameInputManager> Create();
    using Factory = std::function<std::shared_ptr<GameInputManager>()>;
    // Tests install a fake; an empty factory goes back to SDL.
    static void SetFactory(Factory factory);
};

// A device of the tests: elements with values the test sets.
class FakeElement : public GameInputElement {
public:
    explicit FakeElement(QString name, int value = 0) : mName(std::move(name)), value(value) {}
    QString Name() const override { return mName; }
    int Value() override { return value; }
    QString mName;
    int value;
};

class FakeDevice : public GameInputDevice {
public:
    explicit FakeDevice(QString name) : mName(std::move(name)) {}
    QString Name() const override { return mName; }
    QList<std::shared_ptr<GameInputElement>> Elements() const override {
        return {elements.begin(), elements.end()};
    }
    std::shared_ptr<FakeElement> add(const QString& name, int value = 0) {
        auto e = std::make_shared<FakeElement>(name, value);
        elements.append(e);
        return e;
    }
    QString mName;
    QList<std::shared_ptr<FakeElement>> elements;
};

class FakeManager : public GameInputManager {
public:
    QList<std::shared_ptr<GameInputDevice>> Devices() const override { return {devices.begin(), devices.end()}; }
    QList<std::shared_ptr<FakeDevice>> devices;
};

}  // namespace gamepad
