#pragma once
// Every window of the program opens wholly on the screen: one placed past an
// edge of the screen's free area (beside a code window low on the screen, on
// a smaller screen than the one it was laid out for) is moved inside it.
class QRect;
class QWidget;

namespace onscreen {

// Where a window's frame `frame` goes to lie inside `available`: moved, not
// resized; a frame larger than the area keeps its top left corner in it.
QRect PlacedInside(const QRect& frame, const QRect& available);

// Moves `window` (its frame) inside the free area of the screen it is
// mostly on.
void KeepOnScreen(QWidget* window);

// From now on every window is kept on the screen as it opens; the program
// calls it once, at start-up.
void KeepEveryWindowOnScreen();

}  // namespace onscreen
