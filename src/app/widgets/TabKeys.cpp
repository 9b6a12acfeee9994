#include "app/widgets/TabKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// Every widget is polished once before it first shows: a table made at any
// time, in any window, passes here.
class TabLeader : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* view = qobject_cast<QAbstractItemView*>(watched)) view->setTabKeyNavigation(false);
        return false;
    }
};

// Ctrl+Tab, which a text field leaves alone, goes on as a plain Tab does.
class CtrlTabAsTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
            return false;
        QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
        QCoreApplication::sendEvent(watched, &plain);
        return true;
    }
};

}  // namespace

void TabLeavesField(QPlainTextEdit* field) {
    field->setTabChangesFocus(true);
    field->installEventFilter(new CtrlTabAsTab(field));
}

void KeepTabLeadingOn() {
    static QPointer<QObject> leader;
    if (leader || !qApp) return;
    leader = new TabLeader(qApp);
    qApp->installEventFilter(leader);
}
