#include "app/widgets/OnScreen.h"

#include "app/core/ControllerPalette.h"
#include "app/widgets/WindowShown.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace onscreen {

QRect PlacedInside(const QRect& frame, const QRect& available) {
    QRect placed = frame;
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    placed.moveTopLeft({left, top});
    return placed;
}

namespace {

// `frame` no larger than `area` unless `minimum` is, moved inside it.
QRect FittedInto(const QRect& frame, const QSize& minimum, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimum);
    return PlacedInside(QRect(frame.topLeft(), size), area);
}


// The parts of `available` below, right of, left of and above `obstacle`,
// each a little apart from it, that hold a window of size `minimum`.
QList<QRect> SidesOf(const QRect& obstacle, const QSize& minimum, const QRect& available) {
    QRect below = available, right = available, left = available, above = available;
    below.setTop(obstacle.bottom() + 1 + kPaletteGap);
    right.setLeft(obstacle.right() + 1 + kPaletteGap);
    left.setRight(obstacle.left() - 1 - kPaletteGap);
    above.setBottom(obstacle.top() - 1 - kPaletteGap);
    QList<QRect> sides;
    for (const QRect& side : {below, right, left, above})
        if (!side.isEmpty() && side.width() >= minimum.width() && side.height() >= minimum.height()) sides << side;
    return sides;
}

// Of the places, the one that keeps most of the frame's size, then the one
// nearest to where the frame was; null when there is none.
QRect Roomiest(const QList<QRect>& places, const QRect& frame) {
    QRect best;
    qint64 bestArea = -1;
    int bestDistance = 0;
    for (const QRect& placed : places) {
        const qint64 area = qint64(placed.width()) * placed.height();
        const int distance = (placed.topLeft() - frame.topLeft()).manhattanLength();
        if (area > bestArea || (area == bestArea && distance < bestDistance)) {
            best = placed;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

QRect PlacedFrame(const QRect& frame, const QSize& minimum, const QRect& available, const QRect& palette) {
    if (available.isEmpty()) return frame;
    const bool besidePalette = !palette.isEmpty() && palette.intersects(available);
    const QList<QRect> sides = besidePalette ? SidesOf(palette, minimum, available) : QList<QRect>();
    if (sides.isEmpty()) {
        // No side of the palette holds the window: it goes on the screen,
        // into the corner that covers least of the palette when that covers
        // less than where it was.
        const QRect fitted = FittedInto(frame, minimum, available);
        if (!besidePalette) return fitted;
        const auto covered = [&](const QRect& r) {
            const QRect over = r & palette;
            return over.isEmpty() ? qint64(0) : qint64(over.width()) * over.height();
        };
        QRect best = fitted;
        for (const QPoint& corner : {available.topLeft(), available.topRight(), available.bottomLeft(), available.bottomRight()}) {
            QRect r = fitted;
            r.moveCenter(corner);
            r = PlacedInside(r, available);
            if (covered(r) < covered(best)) best = r;
        }
        return best;
    }
    if (available.contains(frame) && !frame.intersects(palette)) return frame;
    QList<QRect> places;
    for (const QRect& side : sides) places << FittedInto(frame, minimum, side);
    return Roomiest(places, frame);
}

QRect PlacedBeside(const QRect& frame, const QSize& minimum, const QRect& available, const QRect& owner,
                   const QRect& palette) {
    if (available.isEmpty() || owner.isEmpty() || !owner.intersects(available))
        return PlacedFrame(frame, minimum, available, palette);
    QList<QRect> places;
    for (const QRect& side : SidesOf(owner, minimum, available)) {
        const QRect placed = PlacedFrame(frame, minimum, side, palette);
        if (side.contains(placed) && !placed.intersects(palette)) places << placed;
    }
    if (places.isEmpty()) return PlacedFrame(frame, minimum, available, palette);
    return Roomiest(places, frame);
}

namespace {

// The frame the window manager has drawn around `window`, as the window
// system tells it now (the widget's own idea of it can lag behind); none
// before the window was framed.
QMargins OwnFrame(const QWidget* window) {
    const QWindow* native = window->windowHandle();
    return native ? native->frameMargins() : QMargins();
}

bool Framed(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return !(window->windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen && type != Qt::Desktop;
}

bool Resizable(const QWidget* window) { return window->minimumSize() != window->maximumSize(); }

// The palette, when it shows and is not `window` itself.
const QWidget* PaletteBeside(const QWidget* window) {
    const auto* palette = dynamic_cast<const QWidget*>(dazaRorirUtil::gTw);
    if (!palette || palette == window || !palette->isVisible() || palette->isMinimized()) return nullptr;
    // A message box the palette asks is its own: it opens over the palette,
    // as any window's box over its window, not beside it over another
    // window. The palette's dialogs, which the user works in, keep clear.
    if (qobject_cast<const QMessageBox*>(window) && window->parentWidget() &&
        window->parentWidget()->window() == palette)
        return nullptr;
    return palette;
}

const QScreen* ScreenOf(const QWidget* window, const QRect& frame) {
    if (const QScreen* s = QGuiApplication::screenAt(frame.center())) return s;
    if (const QScreen* s = window->screen()) return s;
    return QGuiApplication::primaryScreen();
}

// Where the window's frame is: as the window system has it once the window
// has been framed; before, where the program put it (move() on a window
// not shown yet places its frame).
QRect FrameOf(const QWidget* window) {
    const QWindow* native = window->windowHandle();
    if (native && !native->frameMargins().isNull()) return native->frameGeometry();
    return QRect(window->pos(), window->size().grownBy(FrameMargins(window)));
}

// `frame`: where the window's frame is to go, before the rule.
void Place(QWidget* window, const QRect& frame) {
    const QScreen* screen = ScreenOf(window, frame);
    if (!screen) return;
    const QMargins margins = FrameMargins(window);
    const QWidget* palette = PaletteBeside(window);
    const QSize minimum = window->minimumSize().boundedTo(window->size()).grownBy(margins);
    const QRect placed = PlacedFrame(frame, minimum, screen->availableGeometry(), palette ? FrameOf(palette) : QRect());
    // Where the program put it, as it put it, when that keeps the rule.
    if (placed == frame && window->testAttribute(Qt::WA_Moved) && frame == FrameOf(window)) return;
    if (placed.size() != frame.size()) window->resize(placed.size().shrunkBy(margins));
    if (!window->testAttribute(Qt::WA_WState_Created)) return window->move(placed.topLeft());
    // A window the system has made is placed by its inside: move() puts that
    // where the widget's idea of its frame says.
    const QPoint inside = placed.topLeft() + QPoint(margins.left(), margins.top());
    const QPoint frameToInside = window->geometry().topLeft() - window->pos();
    window->move(inside - frameToInside);
}

QRect CentredOver(const QWidget* window, const QRect& over) {
    QRect frame = FrameOf(window);
    frame.moveCenter(over.center());
    return frame;
}

// Where the platform starts a window that was given no place: a dialog
// centred over its owner, or the screen; another window at the top left.
QRect StartOf(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (qobject_cast<const QDialog*>(window)) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        return CentredOver(window, owner && owner->isVisible() ? FrameOf(owner) : available);
    }
    QRect frame = FrameOf(window);
    frame.moveTopLeft(available.topLeft());
    return frame;
}

}  // namespace

QMargins FrameMargins(const QWidget* window) {
    if (!Framed(window)) return {};
    const QMargins own = OwnFrame(window);
    if (!own.isNull()) return own;
    QMargins widest;
    bool resizableSeen = false;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !Framed(other)) continue;
        const QMargins m = OwnFrame(other);
        if (m.isNull()) continue;
        widest = QMargins(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                          std::max(widest.right(), m.right()), std::max(widest.bottom(), m.bottom()));
        resizableSeen = resizableSeen || Resizable(other);
    }
    // Before the window manager has framed any window (a document opened as
    // the program starts), the most a common one draws: a frame guessed too
    // large only leaves a little room.
    // The window manager draws in the screen's own pixels, whatever the
    // program's scale.
    const auto scaled = [scale = window->devicePixelRatioF()](int pixels) { return int(std::ceil(pixels / scale)); };
    if (widest.isNull())
        widest = QMargins(scaled(kFrameGuess), scaled(kTitleBarGuess), scaled(kFrameGuess), scaled(kFrameGuess));
    // A window the user can resize gets a grip along its bottom edge, which
    // the frames of fixed windows lack.
    if (Resizable(window) && !resizableSeen) widest.setBottom(widest.bottom() + scaled(kResizeGrip));
    return widest;
}

void KeepOnScreen(QWidget* window) {
    Place(window, window->testAttribute(Qt::WA_Moved) ? FrameOf(window) : StartOf(window));
}

void PlaceBeside(QWidget* window, const QWidget* owner) {
    if (!owner || !owner->isVisible()) return KeepOnScreen(window);
    const QRect ownerFrame = FrameOf(owner->window());
    QRect frame = FrameOf(window);
    frame.moveTopLeft(QPoint(ownerFrame.right() + 1 + kPaletteGap, ownerFrame.top()));
    const QScreen* screen = ScreenOf(window, ownerFrame);
    if (!screen) return;
    const QSize minimum = window->minimumSize().boundedTo(window->size()).grownBy(FrameMargins(window));
    const QWidget* palette = PaletteBeside(window);
    Place(window, PlacedBeside(frame, minimum, screen->availableGeometry(), ownerFrame,
                               palette ? FrameOf(palette) : QRect()));
}

void PlaceOver(QWidget* window, const QWidget* owner) {
    if (owner && owner->isVisible()) return Place(window, CentredOver(window, FrameOf(owner->window())));
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    Place(window, CentredOver(window, screen ? screen->availableGeometry() : QRect()));
}

namespace {

// The windows shown before the palette (the Log window of a notice told
// while the program starts) that it would cover as it opens are placed by
// the rule again, now that there is a palette to keep clear of.
void ClearOfOpeningPalette(const QWidget* palette) {
    const QRect covered = FrameOf(palette);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == palette || !other->isVisible() || other->isMinimized() || !Framed(other)) continue;
        const QRect frame = FrameOf(other);
        if (frame.intersects(covered)) Place(other, frame);
    }
}

}  // namespace

void KeepEveryWindowOnScreen() {
    static QPointer<QObject> keeper;
    if (keeper) return;
    keeper = WatchWindowsShown([](QWidget* w) {
        // Pop-up menus and help tags place themselves by the pointer.
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) return;
        KeepOnScreen(w);
        if (w == PaletteBeside(nullptr)) ClearOfOpeningPalette(w);
    });
}

}  // namespace onscreen
