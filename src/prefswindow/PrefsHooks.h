#pragma once
// What the preferences window needs of other windows, filled at start-up by
// the program's wiring: the refresh of the controller palette and of every
// open code window after OK, and the zero-point window. An empty hook does
// nothing (the Edit button of the zero page beeps).
#include <functional>
#include <memory>

namespace prefswindow {

class EepromLink;

struct PrefsHooks {
    // The palette's robot-type selector rebuilt from the names.
    std::function<void()> refreshPalette;
    // Every open code window: its robot-type selector rebuilt on its old
    // row, its zero-point button and its 3D model renewed.
    std::function<void()> refreshCodeWindows;
    // The zero-point window for a type: picture selector shown, edit mode.
    std::function<void(int, bool, bool)> showForZero;
    // The controller link for "Write to EEPROM"; none: the button beeps.
    std::function<std::unique_ptr<EepromLink>()> eepromLink;

    static PrefsHooks& instance();
};

}  // namespace prefswindow
