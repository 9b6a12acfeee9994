// The data-port frame, the send-on-the-third-equal-tick rule, the game-pad
// switch for its three targets, and the relay against the emulated controller.
#include "link/tools/RemoteRelay.h"

#include "support/controller/LinkTestUtil.h"

#include <gtest/gtest.h>

using namespace linktools;
using namespace kv7test;

namespace {

// Checks how pad variables become bytes, when a repeated frame goes out, and which hooks
// RemoteRelay calls as it is switched on and off. On a tick, PadTimer_Action has the setting
// evaluated, builds a frame from its variables and passes it to sendFrame if the three-tick rule
// agrees. The switch tests use a Recorder, which logs the hook calls and hands out a prepared
// FakeSetting; the emulator tests put a real engine command behind sendFrame. The helper here
// turns hex text into bytes and skips blanks, so expected frames can be spaced for reading.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

PadVariable Num(const char* name, int value) { return {QString::fromLatin1(name), value, 0}; }

TEST(PadFrame, BytesOfEachVariableKind) {
    struct Row {
        const char* what;
        QList<PadVariable> vars;
        QByteArray frame;
    };
    // Variable 1 is sent as ff and its value. A variable n from 2 on is sent as f8, the low
    // address byte 63 + n, 01 and the value. Variable 3 therefore gets 66, or 42 in hex, and 192
    // gets 255, the last that fits; 193 would need 256 and is left out.
    const Row rows[] = {
        {"variables 1 and 3 in setting order", {Num("1", 5), Num("3", 7)}, H("ff05 f8420107")},
        {"order of the setting is kept", {Num("3", 7), Num("1", 5)}, H("f8420107 ff05")},
        {"zero and negative values add nothing", {Num("1", 0), Num("2", -4), Num("4", 1)}, H("f8430101")},
        {"names that are no numbers add nothing",
         {{"ETX1", 9, 1}, {"RCIN", 9, 2}, {"AD3", 9, 3}, {"pad", 9, -1}}, QByteArray()},
        {"a value above 255 is sent as 255", {Num("1", 300)}, H("ffff")},
        {"the last address that fits", {Num("192", 1)}, H("f8ff0101")},
        {"an address beyond one byte adds nothing", {Num("193", 1), Num("0", 1)}, QByteArray()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(BuildPadFrame(r.vars).toHex(), r.frame.toHex());
    }
}

TEST(PadFrame, SentOnceOnTheThirdEqualTick) {
    const QByteArray A = H("ff05"), B = H("ff06");
    struct Row {
        const char* what;
        QList<QByteArray> ticks;
        QList<int> sentOn;  // 1-based ticks that send
    };
    // An empty tick neither counts nor resets. In A, A, empty, A the third A falls on tick 4,
    // which sends. A different frame starts the count again, so after B the frame A needs ticks 5,
    // 6 and 7. In A, A, B, B, A no frame gets to three.
    const Row rows[] = {
        {"held: tick 3 only", {A, A, A, A, A}, {3}},
        {"released in between does not count as different", {A, A, {}, A, A, A}, {4}},
        {"pressed again after a release: not again", {A, A, A, {}, {}, A, A, A}, {3}},
        {"another frame in between: the first goes out again", {A, A, A, B, A, A, A}, {3, 7}},
        {"changes before its third tick: never", {A, A, B, B, A}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rule remembers earlier ticks, so each row needs a fresh one.
        PadFrameRule rule;
        QList<int> sent;
        for (int i = 0; i < r.ticks.size(); ++i) {
            if (rule.tick(r.ticks[i])) sent << i + 1;
        }
        EXPECT_EQ(sent, r.sentOn);
    }
}

// A setting with a fixed target and fixed variables. It counts the GetNumber calls, so a test can
// see that the variables are evaluated on ticks that send nothing as well.
class FakeSetting : public PadSetting {
public:
    FakeSetting(int target, QList<PadVariable> vars) : mTarget(target), mVars(std::move(vars)) {}
    int control() const override { return mTarget; }
    void GetNumber() override { ++evaluations; }
    QList<PadVariable> variables() const override { return mVars; }
    int mTarget;
    QList<PadVariable> mVars;
    int evaluations = 0;
};

// Supplies the relay's hooks and logs their calls in order. The hooks hold a pointer to this
// object, so it must outlive the relay; the tests declare it first for that reason. A null next
// acts as a cancelled game-pad window.
struct Recorder {
    std::shared_ptr<FakeSetting> next;
    bool etxStarts = true;
    QStringList calls;
    QList<QByteArray> frames;
    GamePadHooks hooks() {
        GamePadHooks h;
        h.selectSetting = [this]() -> std::shared_ptr<PadSetting> {
            calls << "select";
            return next;
        };
        h.writeSettings = [this] { calls << "write"; };
        // Logged before the result is returned, so a start that fails appears in the list too.
        h.etxStart = [this] {
            calls << "etxStart";
            return etxStarts;
        };
        h.etxStop = [this] { calls << "etxStop"; };
        h.etxCloseWindow = [this] { calls << "etxClose"; };
        h.dropInputManager = [this] { calls << "drop"; };
        // Frames are kept apart from the calls, so the expected call lists hold switching steps
        // alone.
        h.sendFrame = [this](const QByteArray& f) { frames << f; };
        return h;
    }
};

TEST(GamePadSwitch, EachTargetStartsAndStopsItsRelay) {
    struct Row {
        const char* what;
        int target;
        bool etxStarts;
        bool on;
        QStringList onCalls, offCalls;
        bool timer;
    };
    // When the ETX/ERX port does not open, SwitchOn itself closes the window and drops the input
    // manager. The later SwitchOff then has no etxStop to make, but it still drops. The pad timer
    // runs for the data port alone.
    const Row rows[] = {
        {"simulation", PadSetting::kSimulation, true, true, {"select", "write"}, {"drop"}, false},
        {"ETX/ERX", PadSetting::kEtxErx, true, true, {"select", "write", "etxStart"}, {"etxStop", "drop"}, false},
        {"ETX/ERX port does not open", PadSetting::kEtxErx, false, false,
         {"select", "write", "etxStart", "etxClose", "drop"}, {"drop"}, false},
        {"data port", PadSetting::kDataPort, true, true, {"select", "write"}, {"drop"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Recorder rec;
        rec.next = std::make_shared<FakeSetting>(r.target, QList<PadVariable>{});
        rec.etxStarts = r.etxStarts;
        RemoteRelay relay(rec.hooks());
        EXPECT_EQ(relay.SwitchOn(), r.on);
        EXPECT_EQ(relay.isOn(), r.on);
        EXPECT_EQ(relay.padTimerRunning(), r.timer);
        EXPECT_EQ(rec.calls, r.onCalls);
        // Cleared so that offCalls is compared with what SwitchOff does and nothing earlier.
        rec.calls.clear();
        relay.SwitchOff();
        EXPECT_FALSE(relay.isOn());
        EXPECT_FALSE(relay.padTimerRunning());
        EXPECT_EQ(rec.calls, r.offCalls);
    }
}

TEST(GamePadSwitch, CancellingTheGamePadWindowStartsNothingAndWritesNoSettings) {
    Recorder rec;
    RemoteRelay relay(rec.hooks());
    // next was left null, so selection yields no setting and the relay stops before the write.
    EXPECT_FALSE(relay.SwitchOn());
    EXPECT_FALSE(relay.isOn());
    EXPECT_EQ(rec.calls, QStringList{"select"});
}

TEST(GamePadSwitch, SwitchingOnAgainFromTheMenuStopsTheRunningRelayFirst) {
    Recorder rec;
    rec.next = std::make_shared<FakeSetting>(PadSetting::kEtxErx, QList<PadVariable>{});
    RemoteRelay relay(rec.hooks());
    ASSERT_TRUE(relay.SwitchOn());
    rec.calls.clear();
    ASSERT_TRUE(relay.SwitchOn());
    // The old relay is stopped and its input manager dropped before a new setting is selected.
    EXPECT_EQ(rec.calls, (QStringList{"etxStop", "drop", "select", "write", "etxStart"}));
}

TEST(GamePadSwitch, TicksWhileOffDoNothing) {
    Recorder rec;
    RemoteRelay relay(rec.hooks());
    // Three ticks, because a frame goes out on the third equal one; fewer would prove nothing.
    relay.PadTimer_Action();
    relay.PadTimer_Action();
    relay.PadTimer_Action();
    EXPECT_TRUE(rec.frames.isEmpty());
}

class RelayEmulatorTest : public EmulatorTest {};

TEST_F(RelayEmulatorTest, DataPortFrameReachesTheControllerOnTheThirdTick) {
    Recorder rec;
    auto setting = std::make_shared<FakeSetting>(PadSetting::kDataPort, QList<PadVariable>{Num("1", 5), Num("3", 7)});
    rec.next = setting;
    GamePadHooks hooks = rec.hooks();
    QList<quint64> ids;
    // The id of each command is kept, so the test can both count the sends and wait for the
    // exchange to end.
    hooks.sendFrame = [&](const QByteArray& f) { ids << engine->Cmd_Excute(f, true); };
    RemoteRelay relay(hooks);
    relay.setPadInterval(60000);  // the ticks are driven by hand
    ASSERT_TRUE(relay.SwitchOn());
    for (int tick = 1; tick <= 2; ++tick) {
        relay.PadTimer_Action();
        EXPECT_TRUE(ids.isEmpty()) << "tick " << tick;
    }
    relay.PadTimer_Action();
    ASSERT_EQ(ids.size(), 1);
    // The emulator's bytes and memory are looked at after the exchange has ended, not while it may
    // still be running.
    ASSERT_TRUE(WaitForEnd(*engine, ids[0]));
    EXPECT_EQ(engine->State(ids[0]), TransmitEngine::ExchangeState::Finished);
    relay.PadTimer_Action();
    relay.PadTimer_Action();
    EXPECT_EQ(ids.size(), 1) << "ticks 4 and 5 send nothing";
    EXPECT_EQ(setting->evaluations, 5);
    EXPECT_EQ(emu.hostBytes().toHex(), H("ff05f8420107").toHex());
    // In f8 42 01 07 the address comes low byte first, so 07 lands at 0x0142.
    EXPECT_EQ(emu.sram(0x0142, 1).toHex(), "07") << "the SRAM write of variable 3";
    EXPECT_FALSE(engine->mZelOpen) << "the frame's command releases the port";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(RelayEmulatorTest, TheRunningTimerSendsAHeldFrameOnce) {
    Recorder rec;
    rec.next = std::make_shared<FakeSetting>(PadSetting::kDataPort, QList<PadVariable>{Num("2", 9)});
    GamePadHooks hooks = rec.hooks();
    int sent = 0;
    hooks.sendFrame = [&](const QByteArray& f) {
        ++sent;
        engine->Cmd_Excute(f, true);
    };
    RemoteRelay relay(hooks);
    relay.setPadInterval(5);
    ASSERT_TRUE(relay.SwitchOn());
    // The condition stays false, so the wait lasts its full 150 ms. At 5 ms a tick that leaves
    // room for far more than three ticks.
    WaitFor([] { return false; }, 150);
    // Switched off before waiting for the engine, so that no further tick can start a command in
    // the meantime.
    relay.SwitchOff();
    ASSERT_TRUE(WaitFor([&] { return !engine->IsBusy(); }));
    EXPECT_EQ(sent, 1);
    // Variable 2 has the low address byte 63 + 2 = 65, which is 41 in hex.
    EXPECT_EQ(emu.hostBytes().toHex(), H("f8410109").toHex());
}

}  // namespace
