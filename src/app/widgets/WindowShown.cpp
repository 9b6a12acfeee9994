#include "app/widgets/WindowShown.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class ShownWatcher : public QObject {
public:
    ShownWatcher(std::function<void(QWidget*)> act, QObject* parent) : QObject(parent), mAct(std::move(act)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) mAct(w);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> mAct;
};

}  // namespace

QObject* WatchWindowsShown(std::function<void(QWidget*)> act) {
    if (!qApp) return nullptr;
    auto* watcher = new ShownWatcher(std::move(act), qApp);
    qApp->installEventFilter(watcher);
    return watcher;
}
