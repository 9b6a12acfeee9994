#include "app/widgets/TabKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

namespace {

// Ctrl+Tab (with Shift: back) on a text field moves the focus on as a plain
// Tab does from a one-line field, also from a text area whose Tab types a
// tab; Qt leaves Ctrl+Tab alone there, so the keyboard had no way on.
bool CtrlTabLeadsOn(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
        return false;
    auto* plain = qobject_cast<QPlainTextEdit*>(watched);
    auto* rich = qobject_cast<QTextEdit*>(watched);
    if (!plain && !rich) return false;
    const bool typesTab = plain ? !plain->tabChangesFocus() : !rich->tabChangesFocus();
    const auto tabLeads = [&](bool on) { plain ? plain->setTabChangesFocus(on) : rich->setTabChangesFocus(on); };
    if (typesTab) tabLeads(true);
    QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
    QCoreApplication::sendEvent(watched, &tab);
    if (typesTab) tabLeads(false);
    return true;
}

// Every widget is polished once before it first shows: a table made at any
// time, in any window, passes here, and every key pressed in a text field.
class TabLeader : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched)) view->setTabKeyNavigation(false);
            // A form that scrolls: Tab goes to its controls, each scrolled
            // into view as it is reached; the scroll area itself was one more
            // stop that showed no focus.
            if (auto* area = qobject_cast<QScrollArea*>(watched); area && HasTabStops(area->widget()))
                area->setFocusPolicy(Qt::NoFocus);
        }
        return CtrlTabLeadsOn(watched, event);
    }

private:
    static bool HasTabStops(const QWidget* form) {
        if (!form) return false;
        const QList<QWidget*> controls = form->findChildren<QWidget*>();
        return std::any_of(controls.cbegin(), controls.cend(), [](const QWidget* c) { return c->focusPolicy() & Qt::TabFocus; });
    }
};

class CtrlTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return CtrlTabLeadsOn(watched, event); }
};

}  // namespace

void TabLeavesField(QPlainTextEdit* field) {
    field->setTabChangesFocus(true);
    field->installEventFilter(new CtrlTab(field));
}

void KeepTabLeadingOn() {
    static QPointer<QObject> leader;
    if (leader || !qApp) return;
    leader = new TabLeader(qApp);
    qApp->installEventFilter(leader);
}
