#pragma once
// The play controls of one code window over its source player: Play after
// the source check, single step, resume, stop and pause, the state of the
// play, pause, unpause, step and stop buttons in each of them, the pause
// view (the paused line and every variable's value), and the player's
// events answered by the window's simulated controller. Headless: the
// window shows the button state, the paused line, the rows, the LCD and the
// error message through the functions below.
#include <QString>
#include <QStringList>
#include <functional>

#include "player/rbSrcPlayerClass.h"

namespace robotview {

class RobotView;
class SimHost;

class SimulationControl {
public:
    struct Buttons {
        bool stopEnabled = true;
        bool stepEnabled = false;
        bool playVisible = true;
        bool pauseVisible = false;
        bool unpauseVisible = false;
        bool stepVisible = false;
        QString helpTag;  // of the play, pause and unpause buttons alike
        bool operator==(const Buttons&) const = default;
    };

    SimulationControl(RobotView& view, SimHost& host);
    rbSrcPlayerClass& player() { return mPlayer; }
    const Buttons& buttons() const { return mButtons; }

    // --- what the window shows; each may be left empty ---
    std::function<void(const Buttons&)> showButtons;
    std::function<void()> clearResults;
    // The paused source line (from 1) and the variables as "NAME=value".
    std::function<void(int line)> showPauseLine;
    std::function<void(const QStringList& rows)> showVariables;
    std::function<void(const QString& text)> showErrorMessage;
    // Why Play ran nothing although the check passed (the player could not
    // read the source), with its source line (from 1; -1 when it names none).
    std::function<void(const QString& reason, int line)> showPlayError;
    std::function<void()> lcdClear;
    std::function<void()> lcdHome;  // the cursor back at (0,0)
    std::function<void(int x, int y)> lcdLocate;
    std::function<void(const QString& text)> lcdPrint;
    // A run has started (Play): the LCD it writes to shows again.
    std::function<void()> lcdNewRun;
    // How Play starts the player on the source (the player's own Start; a
    // test may stand in for it).
    std::function<bool(rbSrcPlayerClass& player, const QString& source)> startPlayer =
        [](rbSrcPlayerClass& player, const QString& source) { return player.Start(source); };

    // --- the buttons ---
    // Play once the check has run: with errors nothing changes (false). A
    // source the player cannot read runs nothing either: its reason is shown
    // and the buttons go back to the stopped state (false).
    bool Play(bool checkFailed, const QString& source);
    void Step();
    void Resume();
    void SrcPlyStop();
    void SrcPlyPause();
    // The paused state shown without pausing the player (it paused itself).
    void ShowPaused();
    // A value for a program variable (from 1) from the pads, only while running.
    void SetSimVarVal(int value, int index);
    // The program runs (not stopped, paused or stepping).
    bool Running() const;

    // The player's parse failure split into its reason and the source line
    // it names at its end (" in line 12"); -1 when it names none.
    struct PlayError {
        QString reason;
        int line = -1;
    };
    static PlayError SplitParseError(const QString& text);

private:
    void setButtons(const Buttons& b);
    void showRunning(bool showStep, bool clear = true);
    void wireEvents();
    RobotView& mView;
    SimHost& mHost;
    rbSrcPlayerClass mPlayer;
    Buttons mButtons;
};

}  // namespace robotview
