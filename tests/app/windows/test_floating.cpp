// Floating windows float: under a common window manager (openbox, started
// on this test's own display) the palette, the LCD window, the body-settings
// window and the simulation panels stay above the document windows also
// after a click on a document, as the user clicks on the robot model; and
// they stay with the program: another program's window goes above them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "app/core/MenuMnemonics.h"
#include "app/core/MenuTable.h"
#include "app/widgets/OnScreen.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/UiSink.h"
#include "player/gui/LCDWindow.h"
#include "remote/gui/ETXERXControlWindow.h"

using namespace programwindows;

namespace {

// The window manager's stacking, bottom first: the client windows it manages.
QList<WId> Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(20000)) return {};
    QList<WId> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(out))
        ids << WId(m.captured().toULongLong(nullptr, 16));
    return ids;
}

// A click on `w` as the user's pointer gives it, through the window manager.
// The server takes the move and the click in the order they were sent (a
// move awaited with --sync waited many seconds when the pointer was already
// there, as a test clicks where an earlier one did).
bool ClickThroughTheWindowManager(QWidget* w) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// Floating windows in `floating` below the document window after a click on it.
QStringList SunkBelow(QWidget* document, QWidget* clickOn, const QList<QWidget*>& floating) {
    if (!ClickThroughTheWindowManager(clickOn)) return {QStringLiteral("xdotool failed")};
    // The window manager raises the document as it handles the click. The
    // document's activation is no sign of that: the focus can come first.
    if (!OwnWindowManager::caughtUp()) return {QStringLiteral("the window manager did not answer")};
    if (!QTest::qWaitFor([&] { return document->isActiveWindow(); }, 20000))
        return {QStringLiteral("the click did not reach ") + document->windowTitle()};
    QStringList sunk;
    const QList<WId> stack = Stacking();
    const qsizetype doc = stack.indexOf(document->winId());
    for (QWidget* f : floating)
        if (stack.indexOf(f->winId()) < doc) sunk << f->windowTitle() + QStringLiteral(" sank behind ") + document->windowTitle();
    return sunk;
}

class FloatingTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(mWm.start());
        ProgramWindowsTest::SetUp();
    }
    void TearDown() override {
        ProgramWindowsTest::TearDown();
        mWm.stop();
    }
    // A new document through the palette's File > New, shown; null when none came.
    static CodeWindow* NewDocument(QWidget* palette) {
        Menu(palette, QStringLiteral("FileNew"))();
        auto* code = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        if (!code || !code->RobotPane || !QTest::qWaitForWindowExposed(code, 20000)) return nullptr;
        return code;
    }
    OwnWindowManager mWm;
};

// The check itself: a plain window does sink behind the document clicked.
TEST_F(FloatingTest, APlainWindowSinksBehindADocumentClicked) {
    CodeWindow* code = NewDocument(palette());
    ASSERT_TRUE(code);
    QWidget plain;
    plain.setWindowTitle(QStringLiteral("Plain"));
    plain.resize(200, 100);
    // Over the document, clear of the spot clicked (its editor's middle),
    // with room for the frame above it. Placed before it is shown: moved
    // later, it could still stand where the window manager first put it,
    // over that spot, when the click came.
    const QPoint clicked = code->DataEF->mapToGlobal(code->DataEF->rect().center());
    plain.move(clicked + QPoint(-100, 40));
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain, 20000));
    ASSERT_TRUE(OwnWindowManager::caughtUp());
    EXPECT_EQ(SunkBelow(code, code->DataEF, {&plain}).size(), 1);
}

// The windows `open` shows, each once it is on the screen.
QList<QWidget*> WindowsShownBy(const std::function<void()>& open) {
    const QSet<QWidget*> before = ShownWindows();
    open();
    QList<QWidget*> shown;
    for (QWidget* w : ShownWindows() - before)
        if (QTest::qWaitForWindowExposed(w, 20000)) shown << w;
    return shown;
}

TEST_F(FloatingTest, TheFloatingWindowsStayAboveADocumentClicked) {
    QWidget* p = palette();
    CodeWindow* code = NewDocument(p);
    ASSERT_TRUE(code);
    QList<QWidget*> floating{p};
    for (const auto& open : {Click(code->RobotPane->BodyPosBtn), Click(code->PlaySetCV),
                             Menu(p, QStringLiteral("ControllerMenuIRRemocon"))})
        floating += WindowsShownBy(open);
    // The LCD window of a run.
    QTest::keyClicks(code->DataEF, QStringLiteral("CLS"));
    QTest::keyClick(code->DataEF, Qt::Key_Return);
    QTest::keyClicks(code->DataEF, QStringLiteral("END"));
    QTest::mouseClick(code->SrcPlayCV, Qt::LeftButton, {}, code->SrcPlayCV->rect().center());
    LCDWindow* lcd = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = dynamic_cast<LCDWindow*>(w); l && l->isVisible()) lcd = l;
            return lcd != nullptr;
        },
        20000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lcd));
    floating << lcd;
    ASSERT_EQ(floating.size(), 5);
    // The user clicks on the model, then in the text.
    QStringList sunk = SunkBelow(code, code->RobotPane, floating);
    sunk += SunkBelow(code, code->DataEF, floating);
    EXPECT_TRUE(sunk.isEmpty()) << Lines(sunk);
    platform::recordingUiSink().answers = QList<int>(4, 2);
}

// A minimised LCD that a new run brought back took the keys from the code
// window under the window manager: Shift+F5 went to the LCD, and the run
// went on. The LCD shows, and the keys stay where the user types.
TEST_F(FloatingTest, ANewRunShowsTheMinimisedLcdAndTheCodeWindowKeepsTheKeys) {
    CodeWindow* code = NewDocument(palette());
    ASSERT_TRUE(code);
    for (const char* line : {"LCDINIT", "L1:", "PRINT \"HELLO\""}) {
        QTest::keyClicks(code->DataEF, QString::fromLatin1(line));
        QTest::keyClick(code->DataEF, Qt::Key_Return);
    }
    QTest::keyClicks(code->DataEF, QStringLiteral("GOTO L1"));
    const auto lcd = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<LCDWindow*>(w); l && l->isVisible()) return l;
        return static_cast<LCDWindow*>(nullptr);
    };
    const auto runAndStop = [&](bool run) {
        code->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(code));
        QTest::keyClick(code->DataEF, Qt::Key_F5, run ? Qt::NoModifier : Qt::ShiftModifier);
        return QTest::qWaitFor([&] { return code->SrcPlayCV->isVisible() != run; }, 20000);
    };
    ASSERT_TRUE(runAndStop(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lcd() && lcd()->windowHandle() && lcd()->windowHandle()->isExposed(); }, 20000));
    lcd()->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lcd()->isMinimized(); }, 5000));
    ASSERT_TRUE(runAndStop(false));
    ASSERT_TRUE(runAndStop(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lcd()->isMinimized(); }, 20000)) << "a new run shows the LCD again";
    QTest::qWait(500);  // the window manager's answer to the LCD's return
    EXPECT_EQ(QApplication::activeWindow(), code) << "the code window keeps the keys";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : code, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->SrcPlayCV->isVisible(); }, 20000)) << "Shift+F5 stopped the run";
    platform::recordingUiSink().answers = QList<int>(4, 2);
}

// The LCD of a run opened at the screen's top left, over the code window's
// menu bar and tool strip. It opens beside the code window that runs, clear
// of it and of the palette, as the window manager frames them.
TEST_F(FloatingTest, TheLcdOfARunOpensBesideTheCodeWindowClearOfItAndOfThePalette) {
    CodeWindow* code = NewDocument(palette());
    ASSERT_TRUE(code);
    // The user types and presses F5 in the code window the window manager
    // has made active: the run's shortcut belongs to the active window.
    code->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(code));
    for (const char* line : {"LCDINIT", "PRINT \"HELLO\""}) {
        QTest::keyClicks(code->DataEF, QString::fromLatin1(line));
        QTest::keyClick(code->DataEF, Qt::Key_Return);
    }
    QTest::keyClicks(code->DataEF, QStringLiteral("END"));
    // F5 is the window's shortcut: it runs once the window the user types
    // in is the active one, which the manager makes it some time after it
    // is shown.
    code->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(code, 20000));
    QTest::keyClick(code->DataEF, Qt::Key_F5);
    LCDWindow* lcd = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = dynamic_cast<LCDWindow*>(w); l && l->isVisible()) lcd = l;
            return lcd && lcd->windowHandle() && lcd->windowHandle()->isExposed();
        },
        20000));
    // The frames as the window system has them, once the window manager
    // has framed the LCD and left it where it put it: a widget's own idea
    // of its frame can lag behind the window manager's framing of it.
    const QRect frame = Frame(lcd), codeFrame = Frame(code), paletteFrame = Frame(palette());
    EXPECT_FALSE(frame.intersects(codeFrame)) << "the LCD over the code window";
    EXPECT_FALSE(frame.intersects(paletteFrame)) << "the LCD over the palette";
    EXPECT_TRUE(lcd->screen()->availableGeometry().contains(frame));
    // Beside the code window's top, where the user looks while it runs.
    EXPECT_EQ(frame.top(), codeFrame.top());
    EXPECT_EQ(frame.left(), codeFrame.right() + 1 + onscreen::kPaletteGap);
    platform::recordingUiSink().answers = QList<int>(4, 2);
}

// Whether the window manager lets the user minimise `w`.
bool MinimisableByTheWindowManager(QWidget* w) {
    return XOutput(QStringLiteral("xprop"), w, {QStringLiteral("_NET_WM_ALLOWED_ACTIONS")}).contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"));
}

// Whether the window manager has made `w` the active window.
bool ActiveByTheWindowManager(QWidget* w) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    if (!xprop.waitForFinished(20000)) return false;
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).match(QString::fromLatin1(xprop.readAllStandardOutput()));
    return id.hasMatch() && WId(id.captured().toULongLong(nullptr, 16)) == w->winId();
}

// A minimised Terminal could not be brought back from the program: only the
// code windows and the LCD were listed in the Window menu. Every window the
// window manager lets the user minimise is listed under its title while it
// shows; its entry, chosen by keys on the palette's Window menu, brings it
// forward restored; a window closed leaves the menu. A modal dialog is left
// out, as while it runs no other window's menu opens; the palette and the
// snapshot list have Window-menu commands of their own.
TEST_F(FloatingTest, EveryWindowTheUserCanMinimiseComesBackFromTheWindowMenu) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    QStringList tried;
    const Look comesBack = [&](QWidget* w, const QString& name) -> QStringList {
        if (w == p || w->isModal() || w->inherits("snapshots::SnaplistWindow")) return {};
        // The ETX/ERX responder has no frame: its own button minimises it.
        auto* etx = qobject_cast<remote::ETXERXControlWindow*>(w);
        if (!etx && !MinimisableByTheWindowManager(w)) return {name + QStringLiteral(": cannot be minimised")};
        tried << name;
        const QString title = w->windowTitle().remove(QStringLiteral("[*]"));
        if (etx) QTest::mouseClick(etx->MinimiseBB, Qt::LeftButton);
        else QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(w->winId())});
        if (!QTest::qWaitFor([w] { return w->isMinimized(); }, 5000)) return {name + QStringLiteral(": not minimised")};
        // The palette brought forward as the user does, through the window
        // manager; the keys once it has made the palette the active window
        // (a popup opened before that closes as the focus moves on).
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(p->winId())});
        if (!QTest::qWaitFor([p] { return p->isActiveWindow() && ActiveByTheWindowManager(p); }, 5000))
            return {name + QStringLiteral(": the palette is not active")};
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == p ? target : p, Qt::Key_W, Qt::AltModifier);
        QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu != bar(p)->menuNamed(QStringLiteral("WindowMenu")))
            return {name + QStringLiteral(": Alt+W opened no Window menu")};
        // Down to the entry, as the user goes, then Return.
        const auto onEntry = [&] {
            return menu->activeAction() && dazaRorirUtil::WithoutMnemonic(menu->activeAction()->text()) == title;
        };
        for (qsizetype i = 0; i <= menu->actions().size() && !onEntry(); ++i) QTest::keyClick(menu, Qt::Key_Down);
        if (!onEntry()) {
            QStringList entries;
            for (QAction* a : menu->actions()) entries << dazaRorirUtil::WithoutMnemonic(a->text());
            QTest::keyClick(menu, Qt::Key_Escape);
            w->showNormal();
            return {name + QStringLiteral(": \"") + title + QStringLiteral("\" is not in the Window menu: ") +
                    entries.join(QStringLiteral(", "))};
        }
        QTest::keyClick(menu, Qt::Key_Return);
        if (!QTest::qWaitFor([w] { return w->isVisible() && !w->isMinimized(); }, 5000))
            return {name + QStringLiteral(": its entry left it minimised")};
        if (!QTest::qWaitForWindowActive(w, 5000)) return {name + QStringLiteral(": its entry did not bring it forward")};
        return {};
    };
    QStringList faults = OpenEveryWindow(comesBack);
    for (const char* name : {"Terminal", "Number converter", "BlueSMiRF panel", "RBT-001 terminal", "Command test",
                             "Data monitor", "IR remote", "Stick pad", "Command reference", "Code window", "LCD", "Log",
                             "ETX/ERX responder"})
        EXPECT_TRUE(tried.contains(QString::fromLatin1(name))) << name << " was not tried: " << Lines(tried);
    // Every window closed has left the menu: each entry is a window shown.
    QStringList shown;
    for (QWidget* w : ShownWindows()) shown << w->windowTitle().remove(QStringLiteral("[*]"));
    QMenu* menu = bar(p)->menuNamed(QStringLiteral("WindowMenu"));
    for (qsizetype i = dazaRorirUtil::kWindowMenuFixedItems; i < menu->actions().size(); ++i) {
        const QString entry = dazaRorirUtil::WithoutMnemonic(menu->actions().at(i)->text());
        if (!shown.contains(entry)) faults << QStringLiteral("\"") + entry + QStringLiteral("\" stays listed, closed");
    }
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Another program's window, brought to the front as the user brings it (its
// activation through the window manager), stands above the palette and the
// other floating windows: they stayed on top of every program on the desktop.
TEST_F(FloatingTest, AnotherProgramsWindowGoesAboveTheFloatingWindows) {
    QWidget* p = palette();
    CodeWindow* code = NewDocument(p);
    ASSERT_TRUE(code);
    QList<QWidget*> floating{p};
    for (const auto& open : {Click(code->RobotPane->BodyPosBtn), Menu(p, QStringLiteral("ControllerMenuIRRemocon"))})
        floating += WindowsShownBy(open);
    ASSERT_EQ(floating.size(), 3);

    // The other program: a plain X client of its own, over the palette.
    const QPoint at = p->frameGeometry().topLeft();
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("Other program"), QStringLiteral("-geometry"),
                                             QStringLiteral("+%1+%2").arg(at.x()).arg(at.y()), QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted(20000));
    QString id;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Other program$")});
            if (!search.waitForFinished(20000)) return false;
            id = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
            return !id.isEmpty() && Stacking().contains(WId(id.toULongLong()));
        },
        20000));
    // The user goes back to the document, then to the other program.
    ASSERT_TRUE(ClickThroughTheWindowManager(code->DataEF));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}), 0);
    QStringList covering;
    const bool above = QTest::qWaitFor(
        [&] {
            const QList<WId> stack = Stacking();
            covering.clear();
            for (QWidget* f : floating)
                if (stack.indexOf(f->winId()) > stack.indexOf(WId(id.toULongLong())))
                    covering << f->windowTitle() + QStringLiteral(" stays above the other program's window");
            return covering.isEmpty();
        },
        5000);
    EXPECT_TRUE(above) << Lines(covering);
    other.kill();
    other.waitForFinished(20000);
}

// The window manager's frame around `w`: left, right, top, bottom.
QList<int> FrameExtents(QWidget* w) {
    QList<int> extents;
    const QString out = XOutput(QStringLiteral("xprop"), w, {QStringLiteral("_NET_FRAME_EXTENTS")});
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\\b\\d+\\b")).globalMatch(out.section(QLatin1Char('='), 1)))
        extents << m.captured().toInt();
    return extents;
}

// The ETX/ERX responder under a window manager showed close and maximise
// buttons that did nothing and cut its title to "ET... RX": it shows its
// whole title, and the one button it has minimises it.
TEST_F(FloatingTest, TheEtxErxResponderShowsItsWholeTitleAndNoButtonThatDoesNothing) {
    bool seen = false;
    QStringList faults = PadWindows([&](QWidget* w, const QString& name) {
        auto* etx = qobject_cast<remote::ETXERXControlWindow*>(w);
        if (!etx) return QStringList();
        seen = true;
        QStringList found;
        QList<int> extents;
        QTest::qWaitFor([&] { return (extents = FrameExtents(etx)).size() == 4; }, 5000);
        if (extents.size() != 4 || extents[2] > 2)
            found << name + QStringLiteral(": framed by the window manager, with its title bar's buttons");
        const QFontMetrics fm(etx->TitleST->font());
        if (etx->TitleST->text() != QStringLiteral("ETX, ERX") || fm.horizontalAdvance(etx->TitleST->text()) > etx->TitleST->width())
            found << name + QStringLiteral(": the title is not shown whole");
        QTest::mouseClick(etx->MinimiseBB, Qt::LeftButton);
        if (!QTest::qWaitFor([etx] { return etx->isMinimized(); }, 5000)) found << name + QStringLiteral(": its minimise button did nothing");
        return found;
    });
    EXPECT_TRUE(seen) << Lines(faults);
    EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
}

// Runs `ask`, which waits on a modal window, and says which of `floating`
// the window manager stacked above that window (or that none came); the
// modal window is then dismissed with Escape.
QStringList FloatingAboveTheModal(const QList<QWidget*>& floating, const std::function<void()>& ask) {
    QStringList above{QStringLiteral("no modal window came")};
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
        const QList<WId> stack = Stacking();
        if (!stack.contains(modal->winId())) return;
        poll.stop();
        above.clear();
        for (QWidget* f : floating)
            if (stack.indexOf(f->winId()) > stack.indexOf(modal->winId()))
                above << f->windowTitle() + QStringLiteral(" stands above ") + modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    poll.start();
    ask();
    return above;
}

// A question of the program stands above the floating windows: the save
// question of a document under the IR remote pad was hidden behind the pad.
TEST_F(FloatingTest, AQuestionStandsAboveTheFloatingWindows) {
    QWidget* p = palette();
    CodeWindow* code = NewDocument(p);
    ASSERT_TRUE(code);
    const QList<QWidget*> floating = QList<QWidget*>{p} + WindowsShownBy(Menu(p, QStringLiteral("ControllerMenuIRRemocon")));
    ASSERT_EQ(floating.size(), 2);
    QTest::keyClicks(code->DataEF, QStringLiteral("END"));
    ASSERT_TRUE(QTest::qWaitFor([code] { return code->isWindowModified(); }, 20000));

    // The real question box, looked at while it waits for the answer.
    QtUiSink real;
    platform::UiSink::install(&real);
    const QStringList above = FloatingAboveTheModal(floating, Menu(code, QStringLiteral("FileClose")));
    platform::UiSink::install(nullptr);
    EXPECT_TRUE(above.isEmpty()) << Lines(above);
    EXPECT_TRUE(code->isVisible()) << "Escape kept the document";
    platform::recordingUiSink().answers = QList<int>(4, 2);
}

// Every dialog the program waits on opens above the floating windows too,
// not only its message boxes (the body settings over the Go to line dialog).
TEST_F(FloatingTest, AModalDialogOpensAboveTheFloatingWindows) {
    QWidget* p = palette();
    CodeWindow* code = NewDocument(p);
    ASSERT_TRUE(code);
    const QList<QWidget*> floating = QList<QWidget*>{p} + WindowsShownBy(Click(code->RobotPane->BodyPosBtn));
    ASSERT_EQ(floating.size(), 2);
    const QStringList above = FloatingAboveTheModal(floating, Menu(code, QStringLiteral("EditMenuGotoLine")));
    EXPECT_TRUE(above.isEmpty()) << Lines(above);
}

// The find window was a plain window, which window managers give zoom and
// minimise buttons; it asks for a close box only, as a tool window.
TEST_F(FloatingTest, TheFindWindowAsksForItsCloseBoxOnly) {
    QWidget* p = palette();
    CodeWindow* code = NewDocument(p);
    ASSERT_TRUE(code);
    const QList<QWidget*> shown = WindowsShownBy(Menu(code, QStringLiteral("EditFind")));
    ASSERT_EQ(shown.size(), 1);
    const QString props = XOutput(QStringLiteral("xprop"), shown[0], {QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_MOTIF_WM_HINTS")});
    EXPECT_TRUE(props.contains("_NET_WM_WINDOW_TYPE_UTILITY")) << props.toStdString();
    // The motif hints: flags, functions, decorations (minimise 0x20, zoom 0x40).
    const QRegularExpressionMatch hints =
        QRegularExpression(QStringLiteral(R"(_MOTIF_WM_HINTS\S* = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+))")).match(props);
    ASSERT_TRUE(hints.hasMatch()) << props.toStdString();
    const uint functions = hints.captured(2).toUInt(nullptr, 16), decorations = hints.captured(3).toUInt(nullptr, 16);
    EXPECT_EQ(decorations & 0x60u, 0u) << props.toStdString();
    EXPECT_EQ(functions & 0x18u, 0u) << "no minimise or zoom function: " << props.toStdString();
    EXPECT_NE(functions & 0x20u, 0u) << "the close function: " << props.toStdString();
    shown[0]->close();
}

}  // namespace
