#include "app/widgets/OnScreen.h"

#include "app/widgets/WindowShown.h"

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace onscreen {

QRect PlacedInside(const QRect& frame, const QRect& available) {
    QRect placed = frame;
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    placed.moveTopLeft({left, top});
    return placed;
}

void KeepOnScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect placed = PlacedInside(frame, screen->availableGeometry());
    // move() places a window's frame.
    if (placed.topLeft() != frame.topLeft()) window->move(placed.topLeft());
}

void KeepEveryWindowOnScreen() {
    static QPointer<QObject> keeper;
    if (keeper) return;
    keeper = WatchWindowsShown([](QWidget* w) {
        const Qt::WindowType type = w->windowType();
        // Pop-up menus and help tags place themselves by the pointer.
        if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop) KeepOnScreen(w);
    });
}

}  // namespace onscreen
