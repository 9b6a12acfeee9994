#include "app/widgets/TabKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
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

}  // namespace

void KeepTabLeadingOn() {
    static QPointer<QObject> leader;
    if (leader || !qApp) return;
    leader = new TabLeader(qApp);
    qApp->installEventFilter(leader);
}
