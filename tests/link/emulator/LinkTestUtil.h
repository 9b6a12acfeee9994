#pragma once
// Helpers for tests that drive a TransmitEngine against the emulator.
#include "link/TransmitEngine.h"
#include "link/emulator/ControllerEmulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace kv7test {

// Runs the event loop until `done` holds or `ms` have passed. (QTest::qWaitFor
// sleeps 10 ms between rounds, which would slow every exchange to 10 ms.)
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= ms) loop.quit();
    });
    check.start();
    loop.exec();
    return done();
}

// Until exchange `id` has ended (finished or failed) and the engine is idle
// or only holds a finished command for its caller.
inline bool WaitForEnd(TransmitEngine& engine, quint64 id, int ms = 3000) {
    return WaitFor(
        [&] { return engine.State(id) != TransmitEngine::ExchangeState::Running && !engine.IsBusy(); }, ms);
}

// Settings that point the engine at the emulator's pseudo-terminal.
inline LinkSettings SettingsFor(const ControllerEmulator& emu) {
    LinkSettings s;
    s.mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    return s;
}

}  // namespace kv7test
