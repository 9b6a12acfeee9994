/*
 * Drives one source player and keeps the play buttons in step with it. The constructor wires the
 * player's events: motion, port and memory events go to the SimHost, while stop, pause, error and
 * LCD events are handled here and reach the window through callbacks that may be empty. Play
 * prepares the host before it starts the player. A change of state edits a copy of mButtons and
 * hands it to setButtons, which stores it and then shows it.
 */
#include "codewindow/robotview/SimulationControl.h"

#include "codewindow/document/BuildResult.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/robotview/RobotView.h"
#include "codewindow/robotview/SimHost.h"
#include "model3d/roboMODEL.h"
#include "platform/Log.h"

#include <QRegularExpression>
#include <vector>

namespace robotview {

namespace {
void logError(const char* method) { platform::Log::error(QLatin1String(method), QStringLiteral("CodeWindow")); }
constexpr int kRunning = 2;
}  // namespace

SimulationControl::SimulationControl(RobotView& view, SimHost& host) : mView(view), mHost(host) {
    // Set directly, because showButtons is still empty during construction; the window has to read
    // buttons() for its first display.
    mButtons.helpTag = CodeWindowText::kPlayerStartSource();
    wireEvents();
}

void SimulationControl::setButtons(const Buttons& b) {
    mButtons = b;
    if (showButtons) showButtons(mButtons);
}

// Every event of a run is answered except SONAR and KEYIN, which the
// controller of this simulation does not have.
void SimulationControl::wireEvents() {
    using P = rbSrcPlayerClass;
    // Capturing this reference by reference binds the lambdas to the SimHost itself, so they stay
    // valid after wireEvents returns. The host must outlive any event of the player.
    SimHost& h = mHost;
    mPlayer.ETX = [&h](P&, const QString& t) { h.ETX(t); };
    mPlayer.ERX = [&h](P&) { return h.ERX(); };
    mPlayer.REMOCON = [&h](P&, int n) { return h.REMOCON(n); };
    mPlayer.RCIN = [&h](P&, int n) { return h.RCIN(n); };
    // The flag sits on the player; Play sets it from the directives before each start.
    mPlayer.AD = [&h](P& p, int port) { return h.AD(port, p.mAD7PortIsIR); };
    mPlayer.SERVO = [&h](P&, int c, int v) { h.SERVO(c, v); };
    mPlayer.ERROR_MESSAGE = [this](P& p, const QString& text) {
        // The statement that failed, named as the check names its errors.
        const int line = p.GetPauseLine();
        // Stopped first, so no tick comes while the message is open.
        p.Stop();
        // Stops once more, but is needed for the body move and the stopped buttons.
        SrcPlyStop();
        if (showErrorMessage) showErrorMessage(ResultRowText(text, line >= 1 ? line : -1));
    };
    mPlayer.STOP_EVENT = [this](P&) { SrcPlyStop(); };
    mPlayer.DIR = [&h](P&, const QList<double>& directions, const QList<bool>& named) {
        h.DIR(std::vector<double>(directions.begin(), directions.end()), std::vector<bool>(named.begin(), named.end()));
    };
    mPlayer.MOVE = [&h](P&, P::Angles& angles, P::Body& body) { h.MOVE(angles, body); };
    mPlayer.CURRENT_ANGLE = [&h](P&, int c) { return h.CURRENT_ANGLE(c); };
    // The model has no measured position apart from its set angle, so both reads share one answer.
    mPlayer.MOTORIN = [&h](P&, int c) { return h.CURRENT_ANGLE(c); };
    mPlayer.CHANGE_GROUNDING = [&h](P&, int g) { h.CHANGE_GROUNDING(g); };
    mPlayer.CURRENT_GROUNDING = [&h](P&) { return h.CURRENT_GROUNDING(); };
    // A step leaves the pausing to this handler, but at PAUSE_EVENT the player has already paused
    // itself. Calling SrcPlyPause there would call Pause a second time, which makes a paused
    // player run again.
    mPlayer.STEP_STOP = [this](P&) { SrcPlyPause(); };
    mPlayer.PAUSE_EVENT = [this](P&) { ShowPaused(); };
    mPlayer.LCD_LCDINIT = [this](P&) {
        // Both clear the display and start writing again at its first place.
        if (lcdClear) lcdClear();
        if (lcdHome) lcdHome();
    };
    // Copies the function as it is now, so it must follow the assignment of LCD_LCDINIT.
    mPlayer.LCD_CLS = mPlayer.LCD_LCDINIT;
    mPlayer.LCD_LOCATE = [this](P&, int x, int y) {
        if (lcdLocate) lcdLocate(x, y);
    };
    mPlayer.LCD_PRINT = [this](P&, const QString& t) {
        if (lcdPrint) lcdPrint(t);
    };
    mPlayer.DIGITAL_IO_IN = [&h](P&, int port) { return h.DIGITAL_IO_IN(port); };
    mPlayer.DIGITAL_IO_OUT = [&h](P&, int port, int v) { h.DIGITAL_IO_OUT(port, v); };
    mPlayer.DIGITAL_IO_BYTEIN = [&h](P&, int b) { return h.DIGITAL_IO_BYTEIN(b); };
    mPlayer.DIGITAL_IO_BYTEOUT = [&h](P&, int b, int v) { h.DIGITAL_IO_BYTEOUT(b, v); };
    mPlayer.ROMPEEK = [&h](P&, int a) { return h.ROMPEEK(a); };
    mPlayer.ROMPOKE = [&h](P&, int a, int v) { h.ROMPOKE(a, v); };
}

bool SimulationControl::Play(bool checkFailed, const QString& source) {
    if (checkFailed) return false;
    mHost.SetSimObjCode();
    // Shown before the start, so that an event raised while starting can still set the buttons and
    // is not overwritten afterwards.
    showRunning(true, false);
    // Must precede the start: the first AD read of the program already depends on the flag.
    mPlayer.mAD7PortIsIR = mHost.PrepareSimulatoin(source);
    if (lcdNewRun) lcdNewRun();
    if (!startPlayer(mPlayer, source)) {
        // The compiler took the source, the player cannot read it: nothing
        // runs, and the user learns why and where instead of a Pause button.
        SrcPlyStop();
        // Read after SrcPlyStop, so this relies on the player's Stop leaving mParseError in place.
        if (!mPlayer.mParseError.isEmpty() && showPlayError) {
            const PlayError e = SplitParseError(mPlayer.mParseError);
            showPlayError(e.reason, e.line);
        }
        return false;
    }
    if (clearResults) clearResults();
    return true;
}

SimulationControl::PlayError SimulationControl::SplitParseError(const QString& text) {
    static const QRegularExpression where(QStringLiteral(" in line (\\d+)$"));
    const QRegularExpressionMatch m = where.match(text);
    if (!m.hasMatch()) return {text, -1};
    return {text.left(m.capturedStart()), m.captured(1).toInt()};
}

bool SimulationControl::Running() const { return mPlayer.mStatus == kRunning; }

// Play, a step and resuming show the same running state; only Play shows
// the step button, and it clears the result list after the start.
void SimulationControl::showRunning(bool showStep, bool clear) {
    Buttons b = mButtons;
    b.stopEnabled = true;
    b.stepEnabled = false;
    b.playVisible = false;
    b.pauseVisible = true;
    b.unpauseVisible = false;
    // Never hidden here: once Play has shown the step button, it stays through steps and resumes
    // until SrcPlyStop hides it.
    if (showStep) b.stepVisible = true;
    b.helpTag = CodeWindowText::kPlayerPauseSource();
    setButtons(b);
    if (clear && clearResults) clearResults();
}

void SimulationControl::Step() {
    mPlayer.StepByStep();
    // Clears the result list by default, so the variable rows of the last pause vanish as the
    // program moves on.
    showRunning(false);
}

void SimulationControl::Resume() {
    mPlayer.Pause();  // from the paused state: runs again
    showRunning(false);
}

void SimulationControl::SrcPlyStop() {
    try {
        mPlayer.Stop();
        // Without a model only the move is skipped; the buttons still return to the stopped state.
        if (mView.mRobo) mView.mRobo->BODYMOVE(QStringLiteral("0,0,0,3,0,0"), true);
        Buttons b = mButtons;
        b.stopEnabled = false;
        b.stepEnabled = false;
        b.playVisible = true;
        b.pauseVisible = false;
        b.unpauseVisible = false;
        b.stepVisible = false;
        b.helpTag = CodeWindowText::kPlayerStartSource();
        setButtons(b);
    } catch (...) {
        logError("SrcPlyStop");
    }
}

void SimulationControl::SrcPlyPause() {
    try {
        mPlayer.Pause();
    } catch (...) {
        logError("ScrPlayPose");
        // Leaves the buttons alone when pausing failed, since the player may still be running.
        return;
    }
    ShowPaused();
}

void SimulationControl::ShowPaused() {
    try {
        Buttons b = mButtons;
        b.stopEnabled = true;
        b.stepEnabled = true;
        b.playVisible = false;
        b.pauseVisible = false;
        b.unpauseVisible = true;
        b.helpTag = CodeWindowText::kPlayerUnpauseSource();
        setButtons(b);
        if (showPauseLine) showPauseLine(mPlayer.GetPauseLine());
        // Before the new rows are shown, so a second pause does not add to the values of the
        // first.
        if (clearResults) clearResults();
        QStringList rows;
        // Variables count from 1, so entry 0 is skipped. A name without a value yet is listed with
        // 0.
        for (qsizetype i = 1; i < mPlayer.mVarName.size(); ++i)
            rows << mPlayer.mVarName[i] + QLatin1Char('=') + QString::number(i < mPlayer.mVarValue.size() ? mPlayer.mVarValue[i] : 0);
        if (showVariables) showVariables(rows);
    } catch (...) {
        logError("ScrPlayPose");
    }
}

void SimulationControl::SetSimVarVal(int value, int index) {
    try {
        // A value that arrives while nothing runs is dropped silently; the log entry is for a
        // running player that refuses it.
        if (Running() && !mPlayer.SetVal(value, index)) logError("SetSimVarVal");
    } catch (...) {
        logError("SetSimVarVal");
    }
}

}  // namespace robotview
