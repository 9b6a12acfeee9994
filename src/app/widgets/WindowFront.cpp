#include "app/widgets/WindowFront.h"

#include "app/widgets/WindowShown.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool takesText(QWidget* w) {
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    return false;
}

}  // namespace

void FocusFirstField(QWidget* window) {
    QList<QWidget*> fields;
    const QRect inside(QPoint(0, 0), window->size());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || !takesText(w)) continue;
        // A field parked outside the window is not one the user sees.
        if (!inside.intersects(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))) continue;
        fields << w;
    }
    if (fields.isEmpty()) return;
    auto at = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
    const auto first = std::min_element(fields.begin(), fields.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = at(a), pb = at(b);
        if (qAbs(pa.y() - pb.y()) * 2 < qMin(a->height(), b->height())) return pa.x() < pb.x();
        return pa.y() < pb.y();
    });
    (*first)->setFocus(Qt::OtherFocusReason);
}

void ShowInFront(QWidget* window) {
    if (!window) return;
    // show() alone keeps a minimised window minimised.
    if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // Typing goes where the work is from the first showing on.
    if (!window->isVisible() && !window->focusWidget()) FocusFirstField(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// The floating windows are kept above the others by the window manager's
// "above" layer; a modal window left in the normal layer would open under
// them. The flag goes on the native window once it is shown: set during the
// show event it is overwritten by the widget's own flags as the window maps.
void KeepModalsAboveFloatingWindows() {
    static QPointer<QObject> layer;
    if (layer) return;
    layer = WatchWindowsShown([](QWidget* w) {
        if (!w->isModal()) return;
        QPointer<QWidget> guard(w);
        QMetaObject::invokeMethod(
            w,
            [guard] {
                QWindow* native = guard ? guard->windowHandle() : nullptr;
                if (native && native->isVisible() && !(native->flags() & Qt::WindowStaysOnTopHint))
                    native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
            },
            Qt::QueuedConnection);
    });
}
