#pragma once
// The modem panel's hold on the terminal it works through. It serves one
// terminal at a time and holds it through a guarded pointer: once that
// terminal has closed, a press beeps instead of reaching a destroyed window.
#include "terminal/ModemCommands.h"
#include "terminal/TerminalCore.h"

#include <QPointer>

namespace terminal {

class ModemLink : public TerminalCompanion {
public:
    // Serves `terminal` from now on; the terminal served before forgets the panel.
    void Link(TerminalCore& terminal);
    // The terminal served, or nullptr once it has closed.
    TerminalCore* terminal() const;
    // Sends first; only a line that went out is echoed into the terminal.
    // Every failure is one beep.
    bool Send(const ModemLine& line);

private:
    QPointer<TerminalCore> mTw;
};

}  // namespace terminal
