/*
 * An event filter on the application keeps the window menu in step with the windows as they show,
 * hide and change title. A window's first show adds it, a hide by the program removes it, and
 * mListed records which entries were made here, so those made elsewhere are left alone.
 */
#include "app/widgets/WindowEntries.h"

#include "app/core/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

QString TitleOf(const QWidget* w) {
    // "[*]" is Qt's placeholder for the modified mark, which windowTitle() returns as it stands.
    QString title = w->windowTitle();
    return title.remove(QStringLiteral("[*]"));
}

class WindowLister : public QObject {
public:
    WindowLister(std::function<bool(const QWidget*)> hasCommand, QObject* parent)
        : QObject(parent), mHasCommand(std::move(hasCommand)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowTitleChange) return false;
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        auto& menu = dazaRorirUtil::gWindowMenu;
        if (type == QEvent::WindowTitleChange) {
            if (mListed.contains(w)) menu.setTitle(w, TitleOf(w));
        } else if (event->spontaneous()) {
            // The window system hides a window it minimises and shows it
            // again as it is restored: it stays listed all the while.
        } else if (type == QEvent::Hide) {
            if (mListed.remove(w)) menu.remove(w);
        } else if (listable(w) && !menu.contains(w)) {
            mListed.insert(w);
            // A window hidden and shown again comes here twice; the unique connection keeps
            // forget() from being connected twice.
            connect(w, &QObject::destroyed, this, &WindowLister::forget, Qt::UniqueConnection);
            menu.add(w, TitleOf(w));
        }
        return false;
    }

private:
    // By the time destroyed() is emitted the widget part is gone, so the pointer serves only as a
    // key. Left in the set, it could make a later window at the same address pass for listed.
    void forget(QObject* window) { mListed.remove(window); }
    bool listable(const QWidget* w) const {
        const Qt::WindowType kind = w->windowType();
        if (kind == Qt::Popup || kind == Qt::ToolTip || kind == Qt::SplashScreen || kind == Qt::Desktop) return false;
        return !w->isModal() && !(mHasCommand && mHasCommand(w));
    }

    std::function<bool(const QWidget*)> mHasCommand;
    // The windows listed here (a code window lists itself).
    QSet<const QObject*> mListed;
};

}  // namespace

void ListEveryWindowInTheWindowMenu(std::function<bool(const QWidget*)> hasCommand) {
    static QPointer<QObject> lister;
    // A further call changes nothing, and its hasCommand is dropped, as long as the first lister
    // lives.
    if (lister || !qApp) return;
    lister = new WindowLister(std::move(hasCommand), qApp);
    qApp->installEventFilter(lister);
}
