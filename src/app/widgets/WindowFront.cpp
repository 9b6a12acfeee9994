#include "app/widgets/WindowFront.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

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
