#pragma once
// The ETX/ERX responder as the game-pad windows reach it, without knowing
// its windows. The responder fills these at start-up; an unset one does
// nothing (the port dialog then reports a cancel).
#include <QString>
#include <functional>

namespace dazaRorirUtil {

struct EtxErxAccess {
    // The modal port settings dialog; true when closed with OK.
    std::function<bool()> showPortDialog;
    // The responder's window, shown but not started.
    std::function<void()> showResponder;
    // "<port>/<rate>bps" of the stored port, "" when none is stored.
    std::function<QString()> portLabel;

    static EtxErxAccess& instance();
};

}  // namespace dazaRorirUtil
