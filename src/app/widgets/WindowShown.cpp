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
        // A spontaneous show is the window system giving a window back (a
        // minimised window restored), not the program showing it.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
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
