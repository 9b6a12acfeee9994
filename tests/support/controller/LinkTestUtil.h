#pragma once
// Helpers for tests that drive a TransmitEngine against the emulator.
#include "link/TransmitEngine.h"
#include "support/controller/ControllerEmulator.h"
#include "platform/UiSink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kv7test {

// Runs the event loop until `done` holds or `ms` have passed. (QTest::qWaitFor
// sleeps 10 ms between rounds, which would slow every exchange to 10 ms.)
inline bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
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
inline bool WaitForEnd(TransmitEngine& engine, quint64 id, int ms = 20000) {
    return WaitFor(
        [&] { return engine.State(id) != TransmitEngine::ExchangeState::Running && !engine.IsBusy(); }, ms);
}

// A port list of fixed entries, in place of the system's.
class ListedPorts : public PortLister {
public:
    explicit ListedPorts(QList<SerialPortInfo> ports) : mPorts(std::move(ports)) {}
    QList<SerialPortInfo> ports() const override { return mPorts; }

private:
    QList<SerialPortInfo> mPorts;
};

// For an engine whose reply wait is on the test's clock (ReplyDeadline::
// useManualClock): until exchange `id` ends, lets the wait run out each time
// the controller has taken host byte number `silentFrom` (counting from 1; a
// byte sent again after a run-out counts on) and cannot answer it, at most
// `times` times. The virtual milliseconds that passed are added to `waited`.
inline bool ExpireUnanswered(TransmitEngine& engine, const ControllerEmulator& emu, quint64 id, int silentFrom,
                             int times = 1000, int* waited = nullptr) {
    auto ended = [&] { return engine.State(id) != TransmitEngine::ExchangeState::Running && !engine.IsBusy(); };
    for (int next = silentFrom, n = 0; n < times; ++next, ++n) {
        if (!WaitFor([&] { return ended() || (engine.replyDeadline().isActive() && emu.hostBytes().size() >= next); },
                     20000))
            return false;
        if (ended()) return true;
        const int left = engine.replyDeadline().remaining();
        if (waited) *waited += left;
        engine.replyDeadline().advance(left);
    }
    return true;
}

// For use inside a wait, with the engine's reply wait on the test's clock:
// once the controller has gone quiet after a byte it does not answer, the
// wait runs out (once per such byte; `expired` remembers the last).
inline void ExpireWhenQuiet(TransmitEngine& engine, const ControllerEmulator& emu, int& expired) {
    const int quiet = emu.quietAfter();
    if (quiet > expired && quiet == emu.hostByteCount() && engine.replyDeadline().isActive()) {
        expired = quiet;
        engine.replyDeadline().advance(engine.replyDeadline().remaining());
    }
}

// Settings that point the engine at the emulator's pseudo-terminal.
inline LinkSettings SettingsFor(const ControllerEmulator& emu) {
    LinkSettings s;
    s.mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    return s;
}

// A fixture with an emulated controller on a fresh pseudo-terminal and an
// engine pointed at it; derive a suite from it: class MyTest : public kv7test::EmulatorTest {};
class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        settings = SettingsFor(emu);
        engine = std::make_unique<TransmitEngine>(&settings);
        engine->setReplyTimeout(1000);  // generous: only tests of time-outs shorten it
        engine->setEndOfUploadDelay(20);
        engine->setDirectCommandInterval(10);
        platform::recordingUiSink().reset();
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

    ControllerEmulator emu;  // declared first: it outlives the engine
    LinkSettings settings;
    std::unique_ptr<TransmitEngine> engine;
};

}  // namespace kv7test
