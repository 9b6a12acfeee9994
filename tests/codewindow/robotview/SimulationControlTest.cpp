// The play controls over the real source player on a headless model: the
// button state in every player state, the pause view, the run's end by
// STOP, END and an error, the program memory across runs and the LCD.
#include "model3d/model/ModelTestSupport.h"

#include "app/core/PreferClass.h"
#include "codewindow/robotview/RobotView.h"
#include "codewindow/robotview/SimHost.h"
#include "codewindow/robotview/SimulationControl.h"
#include "gamepad/rbPadModule.h"
#include "player/LcdBuffer.h"

#include <gtest/gtest.h>

using robotview::SimulationControl;
using Buttons = SimulationControl::Buttons;

namespace {

// Runs small source programs through SimulationControl on a view that no window shows, with
// simulated time. SetUp hooks the control's callbacks to fixture fields, so results, pause line,
// error texts and LCD calls can be compared as plain data. A test starts a program with Play, lets
// Run tick the player, then compares the button state and the recorded fields. The clock reads
// nowUs, which moves on only when a test adds to it, so a run does not depend on the speed of the
// machine.
class SimulationControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are shared by the whole process and outlive a test, so they are put back
        // before the view opens; otherwise the result would depend on which test ran before.
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        rbPadModule::ResetForTests();
        dazaRorirUtil::Pref().mTouchSensorPort = {-1, -1, -1, -1};
        view.Open();
        host.transmitBlock = [] { return QByteArray(32, '\0'); };
        control.player().SetClock([this] { return nowUs; });
        control.player().SetNotePlayerFactory(nullptr);
        control.clearResults = [this] { ++clears; rows.clear(); };
        control.showVariables = [this](const QStringList& r) { rows = r; };
        control.showPauseLine = [this](int line) { pauseLine = line; };
        control.showErrorMessage = [this](const QString& t) { errors << t; };
        control.lcdClear = [this] { lcd << "CLS"; };
        control.lcdHome = [this] { lcd << "HOME"; };
        control.lcdLocate = [this](int x, int y) { lcd << QStringLiteral("LOCATE %1,%2").arg(x).arg(y); };
        control.lcdPrint = [this](const QString& t) { lcd << "PRINT " + t; };
    }
    // Lines are joined by CR, and the line numbers in pauses and errors count them from 1.
    static QString Src(const QStringList& lines) { return lines.join(QLatin1Char('\r')); }
    // Ticks every 10 ms while the player's timer runs (at most `limit` ticks).
    void Run(int limit = 1000) {
        // Reaching the limit ends the loop without a failure: 1000 ticks are 10 simulated seconds,
        // and a program still running then shows only in the checks that follow.
        for (int n = 0; n < limit && control.player().Mode != rbSrcPlayerClass::TimerMode::Off; ++n) {
            nowUs += 10000;
            control.player().Event_Action();
        }
    }

    // The order matters: host is built on view, and control on both, so each must be declared
    // after what it refers to.
    robotview::RobotView view{std::make_shared<scene::Space3D>()};
    robotview::SimHost host{view};
    SimulationControl control{view, host};
    double nowUs = 0;
    int clears = 0, pauseLine = 0;
    QStringList rows, errors, lcd;
};

// The state after a run has ended. A fresh control differs in the first flag, which is why the
// first test spells its state out instead of using this helper.
Buttons Stopped() { return {false, false, true, false, false, false, "Start simulation..."}; }
Buttons Running(bool stepVisible = true) { return {true, false, false, true, false, stepVisible, "Pause"}; }
Buttons Paused() { return {true, true, false, false, true, true, "Unpause..."}; }

TEST_F(SimulationControlTest, ButtonStateInEveryPlayerState) {
    EXPECT_EQ(control.buttons(), (Buttons{true, false, true, false, false, false, "Start simulation..."}));
    // With true as first argument even a valid program is not started: Play returns false, and
    // buttons and status stay as they were.
    EXPECT_FALSE(control.Play(true, Src({"END"})));
    EXPECT_EQ(control.buttons(), (Buttons{true, false, true, false, false, false, "Start simulation..."}));
    EXPECT_EQ(control.player().mStatus, 0);

    const QString source = Src({"DIM COUNT AS BYTE", "DIM B AS INTEGER", "COUNT = 12", "B = -3", "STOP", "END"});
    ASSERT_TRUE(control.Play(false, source));
    EXPECT_EQ(control.buttons(), Running());
    // The count covers both Play calls, so the refused one cleared nothing.
    EXPECT_EQ(clears, 1);
    Run();
    // The STOP statement paused the run and the window shows it.
    EXPECT_EQ(control.buttons(), Paused());
    EXPECT_EQ(pauseLine, 5);
    // An INTEGER holds 16 bits, as on the robot: -3 is 65533.
    EXPECT_EQ(rows, QStringList({"COUNT=12", "B=65533"}));
    control.Resume();
    EXPECT_EQ(control.buttons(), Running());
    EXPECT_TRUE(rows.isEmpty());
    Run();
    EXPECT_EQ(control.buttons(), Stopped()) << "END stopped the run";
}

TEST_F(SimulationControlTest, PauseStepAndStop) {
    ASSERT_TRUE(control.Play(false, Src({"DIM A AS BYTE", "MAIN:", "A = A + 1", "GOTO MAIN"})));
    // The program loops forever, so it gets a fixed number of ticks, 50 ms in all, instead of a
    // run to its end.
    for (int i = 0; i < 5; ++i) {
        nowUs += 10000;
        control.player().Event_Action();
    }
    control.SrcPlyPause();
    EXPECT_EQ(control.buttons(), Paused());
    EXPECT_EQ(control.player().mStatus, 1);
    // The value comes first, then the variable's index; index 1 is A, the first one declared.
    control.SetSimVarVal(100, 1);
    EXPECT_NE(control.player().mVarValue[1], 100) << "paused: the pads change nothing";
    control.Step();
    EXPECT_EQ(control.buttons(), Running());
    Run(5);
    EXPECT_EQ(control.buttons(), Paused()) << "a step ends paused";
    control.Resume();
    // The same call now takes effect. It is checked before another tick, because A = A + 1 would
    // change the value again.
    control.SetSimVarVal(100, 1);
    EXPECT_EQ(control.player().mVarValue[1], 100);
    // Moves the body away first; without this, the zero X after the stop could just mean that
    // nothing had ever moved it.
    view.mRobo->BODYMOVE(QStringLiteral("2,0,0,0,0,0"), false);
    control.SrcPlyStop();
    EXPECT_EQ(control.buttons(), Stopped());
    EXPECT_EQ(control.player().Mode, rbSrcPlayerClass::TimerMode::Off);
    EXPECT_DOUBLE_EQ(view.mRobo->mBodyPos.X, 0);
    EXPECT_NEAR(view.mRobo->mBodyAngle.X, robo3D::getRadian(3), 1e-12);
}

// The message named no line, so a user could not tell which RETURN failed.
TEST_F(SimulationControlTest, ErrorStopsTheRunAndIsShownOnceWithItsLine) {
    struct Row {
        QStringList source;
        const char* shown;
    } rows[] = {
        {{"S:", "GOSUB S"}, "2Line: Stack overflow..."},
        {{"DIM A AS BYTE", "A = 1", "RETURN", "END"}, "3Line: Stack error..."},
    };
    for (const Row& r : rows) {
        // Both programs run on the same fixture, so the list is emptied to show that each run
        // reports exactly one message. The second Play also proves that a run can start after a
        // failed one.
        errors.clear();
        ASSERT_TRUE(control.Play(false, Src(r.source)));
        Run();
        EXPECT_EQ(errors, QStringList({r.shown}));
        EXPECT_EQ(control.buttons(), Stopped()) << r.shown;
        EXPECT_EQ(control.player().Mode, rbSrcPlayerClass::TimerMode::Off) << r.shown;
    }
}

TEST_F(SimulationControlTest, ProgramMemoryOutlivesTheRunAndLcdFollowsThePrints) {
    ASSERT_TRUE(control.Play(false, Src({"ROMPOKE 10,300", "LCDINIT", "LOCATE 3,1", "PRINT \"AB\"", "END"})));
    Run();
    EXPECT_EQ(lcd, QStringList({"CLS", "HOME", "LOCATE 3,1", "PRINT AB"}));
    // The bytes differ from the first run's block and from the expected 44, so a memory filled
    // anew from the block would not pass for the kept one.
    host.transmitBlock = [] { return QByteArray(32, '\x07'); };  // an edited source
    ASSERT_TRUE(control.Play(false, Src({"DIM A AS BYTE", "A = ROMPEEK(10)", "STOP", "END"})));
    Run();
    // One byte comes back from the poked 300: 300 - 256 = 44. The STOP in the program is what gets
    // the variables listed.
    EXPECT_EQ(rows, QStringList({"A=44"}));
}

TEST_F(SimulationControlTest, ProgramWithNothingInstalledRunsToEnd) {
    host.tools = {};
    // ERX names the label right behind it, so the program reaches END whether or not it jumps. A
    // statement that waited forever would use up Run's limit and fail the button check.
    ASSERT_TRUE(control.Play(false, Src({"DIM A AS BYTE", "A = AD(3)", "OUT 5,1", "A = REMOCON(1)", "ERX 9600,A,L", "L:",
                                         "END"})));
    Run();
    EXPECT_EQ(control.buttons(), Stopped());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SimulationControlTest, ClsAndLcdinitPrintAgainFromTheFirstPlace) {
    for (const char* clear : {"CLS", "LCDINIT"}) {
        LcdBuffer buffer;
        control.lcdClear = [&] { buffer.Clear(); };
        control.lcdHome = [&] { buffer.ResetCursor(); };
        control.lcdLocate = [&](int x, int y) { buffer.SetLocation(x, y); };
        control.lcdPrint = [&](const QString& t) { buffer.PrintData(t); };
        ASSERT_TRUE(control.Play(false, Src({"LOCATE 3,1", "PRINT \"AB\"", clear, "PRINT \"C\"", "END"})));
        Run();
        // A single row without leading blanks means that AB is gone and that C went to the start
        // of the display, not behind the place set by LOCATE.
        EXPECT_EQ(buffer.Rows(), QStringList({"C"})) << clear;
    }
}

}  // namespace
