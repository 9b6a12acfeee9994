#pragma once
// The whole program started, and its windows opened as a user opens them:
// a menu item chosen on a window's own menu bar, a button clicked. A modal
// dialog is looked at while it runs and then dismissed with Escape; other
// windows are looked at once they are on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/core/ControllerPalette.h"
#include "app/widgets/MenuBar.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/program/StartedProgram.h"

namespace programwindows {

inline void Shot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(KV7_TEST_OUTPUT "/windows");
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    w->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
}

inline std::string Lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// The visible top-level windows (pop-up menus and help tags aside).
inline QSet<QWidget*> ShownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip) shown.insert(w);
    return shown;
}

class ProgramWindowsTest : public StartedProgram {
protected:
    using Look = std::function<QStringList(QWidget*, const QString&)>;

    QWidget* palette() { return dynamic_cast<QWidget*>(dazaRorirUtil::gTw); }
    static KV7MenuBar* bar(QWidget* w) { return w->findChild<KV7MenuBar*>(); }

    // Chooses a menu item of `window` as a user does.
    static std::function<void()> Menu(QWidget* window, const QString& item) {
        return [window, item] {
            KV7MenuBar* b = bar(window);
            ASSERT_NE(b, nullptr);
            b->refresh();
            QAction* a = b->item(item);
            ASSERT_NE(a, nullptr) << item.toStdString();
            ASSERT_TRUE(a->isEnabled()) << item.toStdString();
            a->trigger();
        };
    }
    static std::function<void()> Click(QWidget* button) {
        return [button] {
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible() && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        };
    }

    // Runs the user's action; each window it opens (a modal dialog while the
    // action runs, or the windows left open afterwards) is given to `look`
    // once it is on the screen, then closed again unless `keep` is set.
    QStringList Open(const QString& name, const std::function<void()>& action, const Look& look,
                     bool keep = false) {
        QStringList found;
        const QSet<QWidget*> before = ShownWindows();
        bool modalSeen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || before.contains(modal) || !modal->windowHandle() || !modal->windowHandle()->isExposed())
                return;
            poll.stop();
            modalSeen = true;
            QCoreApplication::sendPostedEvents();
            Shot(modal, name);
            found += look(modal, name);
            if (modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape);
            if (modal->isVisible()) modal->close();
        });
        poll.start();
        action();
        poll.stop();
        if (modalSeen) return found;
        const QSet<QWidget*> opened = ShownWindows() - before;
        if (opened.isEmpty()) found << name + QStringLiteral(": no window opened");
        for (QWidget* w : opened) {
            QPointer<QWidget> guard(w);
            if (!QTest::qWaitForWindowExposed(w)) {
                found << name + QStringLiteral(": never shown");
                continue;
            }
            QCoreApplication::sendPostedEvents();
            Shot(w, name);
            found += look(w, name);
            if (!keep && guard) guard->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return found;
    }
};

}  // namespace programwindows
