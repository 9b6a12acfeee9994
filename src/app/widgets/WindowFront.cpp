#include "app/widgets/WindowFront.h"

#include "app/widgets/WindowShown.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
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

namespace {

// The whole desktop as a window: on X11 a transient window whose owner is the
// root window belongs to its program as a whole, and window managers keep it
// above every one of that program's own windows and below another program's
// window the user brings forward. Null where the window system has no such
// owner.
QWindow* programOwner() {
    static QPointer<QWindow> desktop;
    if (!desktop && QGuiApplication::platformName() == QLatin1String("xcb")) {
        desktop = new QWindow;
        desktop->setFlags(Qt::Desktop);
        desktop->create();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, desktop, &QObject::deleteLater);
    }
    return desktop;
}

}  // namespace

// The program's tool windows float above its documents, as a tool window of
// the program's own: a window that asks to stay above every program keeps
// that, and one with a parent window stays above that parent.
void KeepToolWindowsWithTheProgram() {
    static QPointer<QObject> owning;
    if (owning) return;
    owning = WatchWindowsShown([](QWidget* w) {
        if (w->windowType() != Qt::Tool || w->parentWidget() || (w->windowFlags() & Qt::WindowStaysOnTopHint)) return;
        QWindow* native = w->windowHandle();
        QWindow* owner = programOwner();
        if (native && owner && native->transientParent() != owner) native->setTransientParent(owner);
    });
}
