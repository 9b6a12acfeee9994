#pragma once
// The whole program started, and its windows opened as a user opens them:
// a menu item chosen on a window's own menu bar, a button clicked. A modal
// dialog is looked at while it runs and then dismissed with Escape; other
// windows are looked at once they are on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/core/ControllerPalette.h"
#include "app/widgets/MenuBar.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/program/App.h"
#include "app/program/DiplomaticWindow.h"
#include "app/program/ProgramParts.h"
#include "app/program/StartedProgram.h"
#include "app/program/WelcomeWindow.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "music/MidiFixtures.h"
#include "music/gui/MusicWindow.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "terminal/gui/TerminalWindow.h"

namespace programwindows {

inline void Shot(QWidget* w, const QString& name) {
    // A translated program's windows apart from the English ones.
    const QString language = platform::Localization::language();
    const QString folder = QStringLiteral(KV7_TEST_OUTPUT "/windows") +
                           (language == QLatin1String("en") ? QString() : QLatin1Char('-') + language);
    QDir().mkpath(folder);
    QString file = name;
    // Letters of any script kept: the pages of a translated window are named in its language.
    file.replace(QRegularExpression(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption),
                 QStringLiteral("_"));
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

// A common window manager (openbox) on the test's own display, as a user
// has one: it frames the windows, places them and keeps their stacking.
class OwnWindowManager {
public:
    // Started and managing; false when it did not come up.
    bool start();
    void stop();
    ~OwnWindowManager() { stop(); }
    // Returns once the window manager has handled everything the display
    // sent it before this call (a click's raise and focus, a window's move
    // or map): it answers a new window's question for its frame only after
    // those. False when it gave no answer.
    static bool caughtUp();

private:
    QProcess mWm;
};

// "x,y wxh", for a fault's text.
QString RectText(const QRect& r);

// The output of a tool (xprop, xwininfo) run on the window `w`.
QString XOutput(const QString& tool, QWidget* w, const QStringList& more = {});

// The window's frame as the window manager drew it, in the screen's own
// pixels, read from the X server once the window manager (an
// OwnWindowManager) has caught up and the window's own place and size are
// the server's. Empty when the window is not framed.
QRect Frame(QWidget* w);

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

    // Answers the next file dialog as the user does: the path typed into its
    // name field, then Return.
    static void TypeIntoNextFileDialog(const QString& path) {
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || !d->windowHandle() || !d->windowHandle()->isExposed()) return;
            poll->stop();
            poll->deleteLater();
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return d->reject();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll->start();
    }

public:
    // A look that ends a dialog one way and then tries another (Return, then
    // Return on Cancel) asks for it again: the action runs once more and the
    // look is given the fresh window, told which round it is.
    struct LookRound {
        int round = 0;
        bool again = false;
    };
    static LookRound& Round() {
        static LookRound r;
        return r;
    }

protected:

    // Runs the user's action; each window it opens (a modal dialog while the
    // action runs, or the windows left open afterwards) is given to `look`
    // once it is on the screen, then closed again unless `keep` is set.
    QStringList Open(const QString& name, const std::function<void()>& action, const Look& look,
                     bool keep = false) {
        const LookRound outer = Round();  // an Open within a look keeps the look's round
        QStringList found;
        for (int round = 0; round < 4; ++round) {
            Round() = {round, false};
            found += OpenOnce(name, action, look, keep);
            if (!Round().again) break;
        }
        Round() = outer;
        return found;
    }
    QStringList OpenOnce(const QString& name, const std::function<void()>& action, const Look& look, bool keep) {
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

    struct Opening {
        const char* name;
        std::function<void()> open;
    };
    // The tool windows the palette's menus open, each with its menu item.
    static QList<Opening> PaletteMenuWindows(QWidget* p) {
        return {
            {"Music editor", Menu(p, QStringLiteral("EditMusic"))},
            {"Command test", Menu(p, QStringLiteral("ControllerTest"))},
            {"Data monitor", Menu(p, QStringLiteral("ControllerMenuADIN"))},
            {"IR remote", Menu(p, QStringLiteral("ControllerMenuIRRemocon"))},
            {"Snapshot list", Menu(p, QStringLiteral("WindowShowSnaplist"))},
            {"Command reference", Menu(p, QStringLiteral("HelpShowCommandList"))},
        };
    }

    // Every window and dialog of the program, each opened as a user opens it
    // (the windows a tool or a code window opens through that window, and the
    // dialogs those open in turn) and given to `look`; the palette is looked
    // at as it stands. Every window rule walks this one list.
    QStringList OpenEveryWindow(const Look& look);

    // The windows a game-pad mapping started from the palette's switch opens.
    QStringList PadWindows(const Look& look);

private:
    // The tool and code windows the menus and buttons open.
    QStringList OpenTheWindowsOfTheMenusAndButtons(const Look& look);
    // Chooses the entry `item` of the menu that `button` pops up, with the keys.
    static std::function<void()> MenuOfButton(QToolButton* button, const QString& item);
};

// Starts the program on an empty home and gives the splash window and the
// disclaimer to `look` as each is on the screen (the disclaimer is then
// agreed to); the program is ended again. Says which of the two were seen.
struct StartUpSeen {
    bool splash = false, disclaimer = false;
};
inline StartUpSeen LookAtStartUpWindows(const std::function<void(QWidget*, const QString&)>& look) {
    QTemporaryDir home;
    using platform::SpecialFolders;
    for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
        SpecialFolders::setOverride(kind, home.path());
    platform::recordingUiSink().reset();
    StartUpSeen seen;
    {
        App app;
        InstallProgramParts(app);
        app.mBeforeSplash = [&](WelcomeWindow& splash) {
            auto* poll = new QTimer(&splash);
            poll->setInterval(1);
            QObject::connect(poll, &QTimer::timeout, &splash, [&, poll, w = &splash] {
                if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed()) return;
                poll->stop();
                seen.splash = true;
                Shot(w, QStringLiteral("Splash"));
                look(w, QStringLiteral("Splash"));
            });
            poll->start();
        };
        app.mBeforeDisclaimer = [&](DiplomaticWindow& d) {
            QTimer::singleShot(0, &d, [&] {
                if (QTest::qWaitForWindowExposed(&d)) {
                    seen.disclaimer = true;
                    Shot(&d, QStringLiteral("Disclaimer"));
                    look(&d, QStringLiteral("Disclaimer"));
                }
                d.PushButton1->click();
            });
        };
        EXPECT_EQ(app.Event_Open(), -1);
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const auto& w : windows)
            if (w && !w->parentWidget()) delete w.data();
    }
    SpecialFolders::clearOverrides();
    return seen;
}

}  // namespace programwindows
