#include "terminal/ModemLink.h"

#include "platform/UiSink.h"

namespace terminal {

void ModemLink::Link(TerminalCore& terminal) {
    terminal.LinkModem(this);
    mTw = &terminal;
}

TerminalCore* ModemLink::terminal() const {
    // A terminal that closed has unlinked the panel even while it still exists.
    return mTw && served() == mTw ? mTw.data() : nullptr;
}

bool ModemLink::Send(const ModemLine& line) {
    TerminalCore* t = terminal();
    if (!t) {
        platform::Beep();
        return false;
    }
    if (!t->SendData(line.bytes)) return false;  // it has beeped
    t->Echo(line.echo);
    return true;
}

}  // namespace terminal
