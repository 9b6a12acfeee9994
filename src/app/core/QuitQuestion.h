#pragma once
// A window that holds something the user may want to keep (an unsaved
// document) answers File > Quit's question before anything is closed: Quit
// asks every such window first and closes nothing until all have answered,
// so a Cancel at any question leaves every window, connection and running
// tool as it was. Implemented by the document windows; App asks them.

namespace dazaRorirUtil {

class QuitQuestion {
public:
    enum class Answer { Nothing, Cancel, Save, DontSave };
    virtual ~QuitQuestion() = default;
    // Asks the user about this window (Nothing: there is nothing to ask);
    // changes nothing, whatever the answer.
    virtual Answer AskBeforeQuit() = 0;
    // Carries out an answer once every window has answered; after true the
    // window closes without asking again. False: the window must stay (its
    // save did not happen), and the quit stops.
    virtual bool ApplyQuitAnswer(Answer answer) = 0;
    // The quit stopped after this window's answer was carried out: its next
    // close asks again, as the answer was given for the quit alone.
    virtual void QuitStopped() = 0;
};

}  // namespace dazaRorirUtil
