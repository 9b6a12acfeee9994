// The whole program as it is put together: the real controller palette and
// code windows under the application's start-up, their menu bars and the
// Window menu, and the files handed over while the program starts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

#include "app/core/ControllerPalette.h"
#include "app/core/MenuMnemonics.h"
#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "app/core/WindowRegistry.h"
#include "app/program/App.h"
#include "app/program/DiplomaticWindow.h"
#include "app/widgets/MenuBar.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/program/ProgramParts.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "link/gui/TransmitWindow.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/FileIdentity.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "terminal/gui/BinDecHexWin.h"
#include "terminal/gui/BlueSMiRFWindow.h"
#include "terminal/gui/TerminalWindow.h"

using namespace dazaRorirUtil;
using platform::SpecialFolders;

namespace {

// A file that can't be opened reads as empty, the same as an empty file, so a caller that needs
// the content has to check for that itself.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A menu dump without the enabled column (each window enables what it
// handles) and without the Window-menu entries of the open documents.
QString structureOf(const QString& dump) {
    // Works line by line: lines for open documents are dropped, the on/off column is cut from the
    // rest, and empty lines vanish in the split. Two dumps then compare equal when their items,
    // order and hidden marks agree.
    QStringList out;
    for (const QString& line : dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.trimmed().startsWith(QLatin1String("(entry)"))) continue;
        QString l = line;
        // The lookahead only lets the column go at the end of a line or right before a closing
        // "|hidden", which itself stays. "Save|off|hidden" becomes "Save|hidden" and "Save|on"
        // becomes "Save", while an "|on" further forward in a line is kept.
        l.remove(QRegularExpression(QStringLiteral("\\|(on|off)(?=$|\\|hidden$)")));
        out << l;
    }
    return out.join(QLatin1Char('\n'));
}

// The title a window shows, without the modified-mark placeholder.
QString titleOf(QWidget* w) { return w->windowTitle().remove(QStringLiteral("[*]")); }

std::string joined(const QStringList& l) { return l.join(QLatin1Char('|')).toStdString(); }

// Without a menu bar the result is a marker text, so the comparison in the test fails with a
// readable message instead of crashing on a null pointer.
QStringList windowMenu(QWidget* window) {
    QStringList texts;
    auto* bar = window->findChild<KV7MenuBar*>();
    if (!bar) return {QStringLiteral("<no menu bar>")};
    for (QAction* a : bar->menuNamed(QStringLiteral("WindowMenu"))->actions()) {
        // Separators have to be left out here, because the cut by position below counts only real
        // items.
        if (!a->isSeparator()) texts << WithoutMnemonic(a->text());
    }
    return texts.mid(2);  // the entries after "Controller Window" and "Show Snaplist"
}

// Each test gets its own temporary folder and its own App. mApp is declared after mHome and is
// therefore destroyed before it, so the folder still exists while the App goes away; both outlive
// TearDown.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures}) {
            // All three folders point at the same temporary directory, so what the program looks
            // up through them is kept apart from the user's own files.
            SpecialFolders::setOverride(kind, mHome.path());
        }
        // These objects are global and outlive a single test in the same process; a beep, recent
        // file or preference left by an earlier test would otherwise count in this one.
        platform::recordingUiSink().reset();
        platform::Log::clear();
        gRecent.clear();
        gPref.reset();
        InstallProgramParts(mApp);
        mApp.mBeforeDisclaimer = [](DiplomaticWindow& d) {
            // The click is queued rather than made at once, so it runs when an event loop next
            // gets control. With the window as context object, a window destroyed earlier cancels
            // the click, and the captured reference is not used after its end.
            QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); });
        };
    }
    void TearDown() override {
        // Deleting one window may destroy others in the list. The QPointers turn null when that
        // happens, where plain pointers would lead to a second delete.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const auto& w : windows) {
            // A window with a parent is left alone, since Qt deletes it together with that parent.
            if (w && !w->parentWidget()) delete w.data();
        }
        // The overrides and preferences go only after the windows, so whatever a window does while
        // being destroyed still meets the test's folders and settings.
        SpecialFolders::clearOverrides();
        gPref.reset();
        gRecent.clear();
    }
    // Creates the file with one line of source, along with missing parent folders, and returns its
    // full path. Calling it again with the same name overwrites the file. The check is an EXPECT
    // because ASSERT can't be used in a function that returns a value.
    QString doc(const QString& relative) {
        const QString p = mHome.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MOVE G24,100\r\n");
        return p;
    }
    // Null when gTw is null or isn't a widget.
    QWidget* palette() { return dynamic_cast<QWidget*>(gTw); }

    QTemporaryDir mHome;
    App mApp;
};

TEST_F(ProgramTest, ThePaletteAndACodeWindowCarryTheMenuBarOfTheTable) {
    ASSERT_EQ(mApp.Event_Open(), -1);
    ASSERT_NE(palette(), nullptr);
    ASSERT_TRUE(mApp.menuAction(QStringLiteral("FileNew"), -1));
    ASSERT_EQ(gCodeWinRef.open().size(), 1);
    auto* code = qobject_cast<QWidget*>(gCodeWinRef.open().first());
    ASSERT_NE(code, nullptr);
    const QString table = structureOf(QString::fromUtf8(readAll(QStringLiteral(KV7_TEST_DATA "/app/menu_tree.txt"))));
    // A missing table file would read as empty text, so this stops the test before the comparison
    // and points to the real cause.
    ASSERT_FALSE(table.isEmpty());
    for (QWidget* w : {palette(), code}) {
        SCOPED_TRACE(w->metaObject()->className());
        auto* bar = w->findChild<KV7MenuBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(structureOf(bar->dump()).toStdString(), table.toStdString());
        // The one code window is the only entry expected, in the palette's menu as well: the
        // palette isn't listed among the documents.
        EXPECT_EQ(joined(windowMenu(w)), joined({titleOf(code)}));
    }
}

TEST_F(ProgramTest, FilesHandedOverBeforeStartUpOpenInRealWindowsAndTheWindowMenuFollowsThem) {
    const QString first = doc(QStringLiteral("one/walk.bas"));
    const QString second = doc(QStringLiteral("two/walk.bas"));
    const QString third = doc(QStringLiteral("run.bas"));
    for (const QString& p : {first, second, third}) mApp.opener().Event_OpenDocument(p);
    ASSERT_EQ(mApp.Event_Open(), -1);
    // Last arrived first; the two walk.bas are two documents.
    QList<QWidget*> windows;
    // With first, second and third handed over in that order, index 0 is run.bas, index 1 is
    // two/walk.bas and index 2 is one/walk.bas. That is why the expected entries below name the
    // folder of second before that of first.
    for (QObject* o : gCodeWinRef.open()) windows << qobject_cast<QWidget*>(o);
    ASSERT_EQ(windows.size(), 3);
    const QStringList titles = {titleOf(windows[0]), titleOf(windows[1]), titleOf(windows[2])};
    EXPECT_EQ(joined(titles), "run.bas|walk.bas|walk.bas");
    // The two walk.bas showed as two identical entries: the menu names their folders.
    const QStringList entries = {QStringLiteral("run.bas"),
                                 QStringLiteral("walk.bas (%1)").arg(QDir::toNativeSeparators(QFileInfo(second).absolutePath())),
                                 QStringLiteral("walk.bas (%1)").arg(QDir::toNativeSeparators(QFileInfo(first).absolutePath()))};
    for (QWidget* w : {palette(), windows[0], windows[1], windows[2]}) EXPECT_EQ(joined(windowMenu(w)), joined(entries));

    // Closing the middle walk.bas removes its entry only, by identity.
    QPointer<QWidget> middle = windows[1];
    ASSERT_TRUE(middle->close());
    // Deferred deletions normally wait for an event loop, and none is running here. Sending them
    // now completes any deletion the close has posted before the menus are read. windows[1] may
    // dangle from here on and isn't used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList left = {titles[0], titles[2]};  // a name no longer shared shows alone
    for (QWidget* w : {palette(), windows[0], windows[2]}) EXPECT_EQ(joined(windowMenu(w)), joined(left));
    EXPECT_EQ(gWindowMenu.entries().size(), 2);
    // Both walk.bas windows had the same title, so only the pointer shows that the right one is
    // left.
    EXPECT_EQ(gWindowMenu.entries().at(1).window.data(), windows[2]);
    // Closing a document leaves it in the recent files, so all three remain.
    EXPECT_EQ(gRecent.entries().size(), 3);
}

TEST_F(ProgramTest, ShortcutsFollowTheStateReachedByTypingWithoutOpeningAMenu) {
    const QString path = doc(QStringLiteral("edit.bas"));
    mApp.opener().Event_OpenDocument(path);
    ASSERT_EQ(mApp.Event_Open(), -1);
    ASSERT_EQ(gCodeWinRef.open().size(), 1);
    auto* code = qobject_cast<QWidget*>(gCodeWinRef.open().first());
    code->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(code));
    QPlainTextEdit* editor = nullptr;  // the one that shows the document
    for (auto* e : code->findChildren<QPlainTextEdit*>()) {
        if (e->toPlainText().contains(QLatin1String("MOVE G24,100"))) editor = e;
    }
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // The typed text goes after the existing line instead of into it.
    editor->moveCursor(QTextCursor::End);
    // Saving is enabled only once the text differs from the file; the menu
    // has not been opened since the window came to the front.
    QTest::keyClicks(editor, QStringLiteral("WAIT\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->isWindowModified(); }, 20000)) << "the title marks the change";
    // The key goes to the editor, not through the menu, so the save happens only if the shortcut
    // is already enabled at this moment.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(readAll(path).contains("WAIT")) << readAll(path).toStdString();
}

// Saved after thirty other files were opened, the file worked on last was
// not moved up in Open Recent: it was not written and was gone after a
// restart.
TEST_F(ProgramTest, ASaveMovesTheFileFirstInOpenRecentAndARestartKeepsIt) {
    const QString path = doc(QStringLiteral("walk.bas"));
    mApp.opener().Event_OpenDocument(path);
    ASSERT_EQ(mApp.Event_Open(), -1);
    ASSERT_EQ(gCodeWinRef.open().size(), 1);
    auto* code = qobject_cast<CodeWindow*>(gCodeWinRef.open().first());
    // Each push goes to the front: other29.bas ends at index 0, other0.bas at 29 and walk.bas at
    // 30. Only the list changes; no further windows open.
    for (int i = 0; i < 30; ++i) PushOpenRecent(doc(QStringLiteral("other%1.bas").arg(i)));  // opened meanwhile
    ASSERT_EQ(gRecent.entries().value(30), platform::ResolvedPath(path));
    code->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(code));
    code->DataEF->setFocus();
    QTest::keyClicks(code->DataEF, QStringLiteral("WAIT\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->isWindowModified(); }, 20000));
    QTest::keyClick(code->DataEF, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(readAll(path).contains("WAIT"));
    EXPECT_EQ(gRecent.entries().value(0), platform::ResolvedPath(path));
    QMenu* recent = code->MenuBar1->menuNamed(QStringLiteral("FileOpenRecent"));
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(WithoutMnemonic(recent->actions().first()->text()), RecentEntryText(platform::ResolvedPath(path)));
    // Stands in for the restart: the list in memory is emptied and read back through a new
    // preferences object, so the entry can only come from what the save stored.
    gRecent.clear();
    gPref = std::make_unique<PreferClass>();
    gPref->ReadOpenRecent();
    EXPECT_EQ(gRecent.entries().value(0), platform::ResolvedPath(path)) << "after a restart";
}

}  // namespace

TEST_F(ProgramTest, TheCommandListItemAndTheReferencesButtonOpenTheCommandReference) {
    ASSERT_EQ(mApp.Event_Open(), -1);
    // Start-up is over, so beeps counted from here belong to the command under test.
    platform::recordingUiSink().reset();
    mApp.menuAction(QStringLiteral("HelpShowCommandList"), -1);
    ASSERT_TRUE(RbCmdRfcWin::isOpen());
    RbCmdRfcWin* w = RbCmdRfcWin::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_GT(w->CommandLB->topLevelItemCount(), 100) << "the shipped seed was copied";
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    // If this window stayed open, the last isOpen() check would pass whatever the button did.
    delete w;
    ASSERT_TRUE(mApp.menuAction(QStringLiteral("FileNew"), -1));
    auto* code = qobject_cast<CodeWindow*>(gCodeWinRef.open().first());
    ASSERT_NE(code, nullptr);
    emit code->ReferencesBB->Action();
    EXPECT_TRUE(RbCmdRfcWin::isOpen());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

namespace {

TEST_F(ProgramTest, TheTerminalsBlueSMiRFAndConverterButtonsOpenTheirWindows) {
    ASSERT_EQ(mApp.Event_Open(), -1);
    platform::recordingUiSink().reset();
    ASSERT_TRUE(mApp.menuAction(QStringLiteral("ControllerTerminal"), -1));
    terminal::TerminalWindow* term = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<terminal::TerminalWindow*>(w)) term = t;
    ASSERT_NE(term, nullptr);
    term->SMiRfUtilBB->click();
    ASSERT_NE(terminal::BlueSMiRFWindow::instance(), nullptr);
    EXPECT_TRUE(terminal::BlueSMiRFWindow::instance()->isVisible());
    // The utility window must work on the same core object as the terminal whose button opened it.
    EXPECT_EQ(terminal::BlueSMiRFWindow::instance()->mTw(), &term->core());
    term->CalcUtilBB->click();
    ASSERT_NE(terminal::BinDecHexWin::instance(), nullptr);
    EXPECT_TRUE(terminal::BinDecHexWin::instance()->isVisible());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

TEST_F(ProgramTest, ThePalettesOpenButtonAsksForADocumentAndOpensItInACodeWindow) {
    const QString path = doc(QStringLiteral("picked.bas"));
    ASSERT_EQ(mApp.Event_Open(), -1);
    auto* pal = dynamic_cast<TransmitWindow*>(gTw);
    ASSERT_NE(pal, nullptr);
    platform::recordingUiSink().reset();
    bool asked = false;
    // Queued before the click, because a modal dialog keeps the click from returning until it is
    // closed. The timer fires inside the dialog's own event loop, picks the file and accepts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        asked = true;
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, but it is public in QDialog; the call is
        // virtual, so the file dialog's version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(pal->OpenBtn, Qt::LeftButton, {}, pal->OpenBtn->rect().center());
    EXPECT_TRUE(asked) << "the open dialog came up";
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    ASSERT_EQ(gCodeWinRef.open().size(), 1);
    auto* code = qobject_cast<CodeWindow*>(gCodeWinRef.open().first());
    ASSERT_NE(code, nullptr);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link. A file that doesn't exist gives an empty path, which can't match the one created
    // above.
    EXPECT_EQ(QFileInfo(code->Data().mFile).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
}

}  // namespace
