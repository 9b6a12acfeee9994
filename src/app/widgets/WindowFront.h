#pragma once
// Bringing a window the user asks for to the front: shown, restored when it
// was minimised, raised and activated, and on its first showing with the
// focus in its first input field. Every menu item, button or request of the
// program that shows a tool window goes through it, so a window that was
// minimised or hidden never stays out of sight.
class QWidget;

void ShowInFront(QWidget* window);

// Puts the focus into the first field of `window` that takes typed text,
// in reading order (top to bottom, a row from the left); none: unchanged.
void FocusFirstField(QWidget* window);

// From now on the program's tool windows (the palette, the panels, the LCD)
// stay above its document windows and go behind another program's window
// the user brings forward; the program calls it once, at start-up.
void KeepToolWindowsWithTheProgram();
