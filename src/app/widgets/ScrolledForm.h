#pragma once
// A window whose form is laid out at a size of its own, as large as a
// common screen holds: on a smaller screen (a laptop's, or at twice the
// scale) the window is smaller and the form scrolls in it, laid out as it
// is, the control that Tab moves to scrolled into view. The window opens at
// the form's size; the placement rule (OnScreen.h) can make it as small as
// half of the form's least size each way, but never narrower than its menu
// bar needs to show every menu. Made lower than its form, it is as much
// wider as the scroll bar beside the form takes (and narrower, higher), so
// the form scrolls one way only. Every such form is made here.
class QSize;
class QWidget;

// Gives `window` a form of `size` that scrolls below `above` (its menu bar,
// or none; a main window's menu bar stays its own); the form returned is
// where the window's controls go. A form given a `least` size grows with the
// window and is never made smaller than that; one without stays at `size`,
// and the window is never larger than it.
QWidget* ScrolledForm(QWidget* window, const QSize& size, QWidget* above = nullptr);
QWidget* ScrolledForm(QWidget* window, const QSize& size, const QSize& least, QWidget* above = nullptr);

// Gives a form of one size another (a picture of another size); the window
// opens to it, still kept on the screen.
void ResizeForm(QWidget* form, const QSize& size);
