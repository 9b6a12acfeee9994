// A window asked for comes back: a tool window that was minimised comes
// forward restored and active when its menu item or button, or the program
// itself, asks for it again; the LCD, which a run writes to, stays as the
// user left it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/windows/ProgramWindows.h"
#include "app/core/MenuMnemonics.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewHooks.h"
#include "platform/UiSink.h"
#include "player/gui/LCDWindow.h"

using namespace programwindows;

namespace {

class ToolWindowTest : public ProgramWindowsTest {
protected:
    // The Window menu's entry of a window, chosen on `bar`'s window.
    static std::function<void()> WindowEntry(QWidget* window, QWidget* code) {
        return [window, code] {
            KV7MenuBar* b = bar(window);
            ASSERT_NE(b, nullptr);
            QMenu* menu = b->menuNamed(QStringLiteral("WindowMenu"));
            ASSERT_NE(menu, nullptr);
            QAction* entry = nullptr;
            for (QAction* a : menu->actions())
                if (dazaRorirUtil::WithoutMnemonic(a->text()) == code->windowTitle().remove(QStringLiteral("[*]"))) entry = a;
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        };
    }
    static void Away(QWidget* from) {
        // Something else in front meanwhile: the palette.
        if (QWidget* p = dynamic_cast<QWidget*>(dazaRorirUtil::gTw); p && p != from) {
            p->activateWindow();
            QTest::qWaitForWindowActive(p, 2000);
        }
    }
};

TEST_F(ToolWindowTest, AMinimisedWindowAskedForAgainComesForwardRestored) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    Menu(p, QStringLiteral("FileNew"))();
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code && code->RobotPane);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(code));
    const auto speech = [] { robotview::RobotViewHooks::instance().simTools.showSpeechRecognition(); };
    struct Asking {
        const char* name;
        std::function<void()> ask;
    };
    QList<Asking> windows;
    for (const Opening& o : PaletteMenuWindows(p)) windows.append({o.name, o.open});
    windows += QList<Asking>{
        {"Stick pad", Click(tw->RCBtn)},
        {"Body settings", Click(code->RobotPane->BodyPosBtn)},
        {"Simulator settings", Click(code->PlaySetCV)},
        {"Find", Click(code->FindCnv)},
        {"Speech recognition, asked for by a run", speech},
    };
    QStringList faults;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        const QSet<QWidget*> before = ShownWindows();
        w.ask();
        const QSet<QWidget*> opened = ShownWindows() - before;
        ASSERT_EQ(opened.size(), 1);
        QPointer<QWidget> window = *opened.begin();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->showMinimized();  // as the window manager's minimise button does
        ASSERT_TRUE(window->isMinimized());
        Away(window);
        w.ask();
        ASSERT_TRUE(window);
        if (window->isMinimized() || !window->isVisible()) faults << QString::fromLatin1(w.name) + QStringLiteral(": stays minimised");
        else if (!QTest::qWaitForWindowActive(window, 5000))
            faults << QString::fromLatin1(w.name) + QStringLiteral(": not in front");
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The palette and a code window, from the Window menu.
    for (const auto& [name, window, ask] :
         {std::make_tuple("Controller palette", p, Menu(code, QStringLiteral("WindowShowControllerWindow"))),
          std::make_tuple("Code window", static_cast<QWidget*>(code), WindowEntry(p, code))}) {
        window->showMinimized();
        ask();
        if (window->isMinimized()) faults << QString::fromLatin1(name) + QStringLiteral(": stays minimised");
        else if (!QTest::qWaitForWindowActive(window, 5000)) faults << QString::fromLatin1(name) + QStringLiteral(": not in front");
    }
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    platform::recordingUiSink().answers = QList<int>(4, 2);  // the changed document is not saved
}

// The LCD shown by the run's first PRINT: the user minimised it while the
// run went on printing, and each PRINT brought it back. Once minimised it
// could not be brought back from the program at all: not in the Window
// menu, and not by a new run. The minimise holds for the run; the Window
// menu lists it and brings it back, and a new run shows it again.
TEST_F(ToolWindowTest, TheLcdMinimisedDuringARunStaysMinimisedUntilTheWindowMenuOrANewRunShowsIt) {
    Menu(palette(), QStringLiteral("FileNew"))();
    auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_TRUE(code && code->RobotPane);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(code));
    for (const char* line : {"DIM I AS INTEGER", "LCDINIT", "L1:", "I = I + 1", "LOCATE 0,0", "PRINT FORMAT(I, DEC, 5)"}) {
        QTest::keyClicks(code->DataEF, QString::fromLatin1(line));
        QTest::keyClick(code->DataEF, Qt::Key_Return);
    }
    QTest::keyClicks(code->DataEF, QStringLiteral("GOTO L1"));
    const auto lcd = [] {
        LCDWindow* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<LCDWindow*>(w); l && l->isVisible()) found = l;
        return found;
    };
    const auto printed = [&lcd] { return lcd() ? lcd()->Buffer().Rows().value(0).trimmed() : QString(); };
    for (const char* when : {"not yet shown", "closed by the user"}) {
        SCOPED_TRACE(when);
        QTest::mouseClick(code->SrcPlayCV, Qt::LeftButton, {}, code->SrcPlayCV->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return lcd() != nullptr; }, 20000)) << "the first PRINT shows the LCD";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lcd()));
        lcd()->showMinimized();  // as the window manager's minimise button does
        const QString before = printed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return printed() != before; }, 20000)) << "the run goes on printing";
        EXPECT_TRUE(lcd()->isMinimized()) << "a PRINT restored the minimised LCD";
        // Listed in the Window menu of every window; its entry brings it back.
        for (QWidget* w : {palette(), static_cast<QWidget*>(code)}) {
            QMenu* menu = bar(w)->menuNamed(QStringLiteral("WindowMenu"));
            QStringList entries;
            for (QAction* a : menu->actions()) entries << dazaRorirUtil::WithoutMnemonic(a->text());
            EXPECT_TRUE(entries.contains(QStringLiteral("LCD"))) << Lines(entries);
        }
        WindowEntry(code, lcd())();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lcd()->isMinimized(); }, 5000)) << "the Window menu restored it";
        // Minimised again, it holds until a new run.
        lcd()->showMinimized();
        const QString again = printed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return printed() != again; }, 20000));
        EXPECT_TRUE(lcd()->isMinimized());
        QTest::mouseClick(code->SrcStopCV, Qt::LeftButton, {}, code->SrcStopCV->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([code] { return code->SrcPlayCV->isVisible(); }, 20000));
        code->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(code));
        QTest::mouseClick(code->SrcPlayCV, Qt::LeftButton, {}, code->SrcPlayCV->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return lcd() && !lcd()->isMinimized(); }, 20000)) << "a new run shows it again";
        EXPECT_TRUE(code->isActiveWindow()) << "without taking the keys from the code window";
        QTest::mouseClick(code->SrcStopCV, Qt::LeftButton, {}, code->SrcStopCV->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([code] { return code->SrcPlayCV->isVisible(); }, 20000));
        lcd()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(lcd(), nullptr);
    }
    platform::recordingUiSink().answers = QList<int>(4, 2);  // the changed document is not saved
}

}  // namespace
