#pragma once
// Every window of the program opens wholly on the screen and clear of the
// controller palette: the place and size a window is given (beside a code
// window low on the screen, laid out for a larger screen, at a larger scale)
// are limited to the screen's free area below, above or beside the palette.
// A window shown before the palette (the Log window of a notice told while
// the program starts) is placed so again when the palette opens over it.
// A window given no place of its own starts where the platform would put
// it: a dialog centred over the window it belongs to, another window at the
// free area's top left.
#include <QMargins>

class QRect;
class QSize;
class QWidget;

namespace onscreen {

// Room left between a window and the palette.
constexpr int kPaletteGap = 4;
// What a window manager's grip along the bottom of a window that can be
// resized adds to its frame, at most, in the screen's pixels (openbox: 4).
constexpr int kResizeGrip = 4;
// A window manager's title bar and frame edge, at most, in the screen's
// pixels, while no window has been framed yet (openbox: 20 and 1).
constexpr int kTitleBarGuess = 24;
constexpr int kFrameGuess = 2;

// Where a window's frame `frame` goes to lie inside `available`: moved, not
// resized; a frame larger than the area keeps its top left corner in it.
QRect PlacedInside(const QRect& frame, const QRect& available);

// Where a window's frame goes: inside `available` and clear of `palette`
// (empty: no palette), on the palette's side that keeps most of the frame's
// size, then on the side nearest to where it was; shrunk only as far as that
// side needs, never below `minimum`. Where no side holds the window at its
// minimum size, it goes inside `available` where it covers least of the
// palette.
QRect PlacedFrame(const QRect& frame, const QSize& minimum, const QRect& available, const QRect& palette);

// Where a window's frame goes to lie clear of `owner` (the window whose work
// it shows) as well as of `palette`: beside the owner, inside `available`, on
// the side that keeps most of the frame's size, then on the side nearest to
// where it was, and there clear of the palette by the rule above. Where no
// side of the owner holds it clear of the palette too, the palette's rule
// alone places it.
QRect PlacedBeside(const QRect& frame, const QSize& minimum, const QRect& available, const QRect& owner,
                   const QRect& palette);

// The frame the window manager draws around `window`: its own once it has
// been framed, else the widest of the other shown windows', as a window
// manager frames its windows alike (with a grip for one that can be resized).
QMargins FrameMargins(const QWidget* window);

// Gives `window`, about to show, its place and size by the rule above.
void KeepOnScreen(QWidget* window);

// Centres `window` over `owner` (null: the screen), then keeps it on the
// screen by the rule above: for a dialog that sizes itself as it shows.
void PlaceOver(QWidget* window, const QWidget* owner);

// Gives `window`, about to open, its place beside `owner` by the rule above,
// next to the owner's top right corner where there is room: a window that
// shows what another is doing (the LCD of a code window's run) opens where
// it covers neither that window nor the palette.
void PlaceBeside(QWidget* window, const QWidget* owner);

// From now on every window is placed by the rule as it opens, and the
// windows the palette would cover as it opens are placed by it again; the
// program calls it once, at start-up.
void KeepEveryWindowOnScreen();

}  // namespace onscreen
