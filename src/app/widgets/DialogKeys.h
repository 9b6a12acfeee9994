#pragma once
// Return and Escape are the same in every dialog: Return presses the
// dialog's accepting button (OK, Start, Go), or the push button the keyboard
// is on (Cancel with the keyboard on it cancels); Escape, as every dialog has
// it, cancels.
class QPushButton;

namespace dialogkeys {

// Makes `accepting` the default button of its dialog, and every other push
// button of the dialog made so far one that Return presses while the
// keyboard is on it; Return in the dialog's pop-ups made so far goes to the
// dialog. A window that acts as a dialog without being one (a modal value
// editor with its Close) is given the same keys.
void ReturnPresses(QPushButton* accepting);

}  // namespace dialogkeys
