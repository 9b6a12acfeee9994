// The windows of the application shell under the offscreen platform:
// splash steps and timing, disclaimer, start-up order, menu bars, the
// Window menu, controller commands and the log window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

#include "app/core/ControllerPalette.h"
#include "app/core/HelpLinks.h"
#include "app/core/InstanceChannel.h"
#include "app/core/MenuMnemonics.h"
#include "app/core/Model3DPrefsHook.h"
#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "app/core/SnapPoseModule.h"
#include "app/core/WindowRegistry.h"
#include "app/program/App.h"
#include "app/program/DiplomaticWindow.h"
#include "app/widgets/LogWindow.h"
#include "app/program/WelcomeWindow.h"
#include "platform/FileIdentity.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;

namespace {

// Drives App, its splash, disclaimer, menu bars and log window in one process and checks the
// program-wide lists and the recorded messages afterwards. TestPalette and TestCodeWindow enter
// themselves in gTw, gCodeWinRef and gWindowMenu, and useTestWindows hands them to an App so that
// Event_Open can run the start-up. Event_Open returns only after the disclaimer is answered, so
// tests queue the click on a timer from mBeforeDisclaimer. ShellTest redirects the folders, clears
// shared state around each test and deletes the windows before it resets the settings.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Pictures are kept for people to look at; a failed save does not fail the test.
void saveShot(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}
// The windows are collected as QPointers first, because deleting one may take others with it. A
// pointer to a window already gone is null, and deleting null does nothing. Windows with a parent
// are left to that parent.
void deleteWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget()) windows << w;
    }
    for (const auto& w : windows) delete w.data();
}
QStringList menuTexts(QMenu* m) {
    QStringList t;
    // As the user reads them; the mnemonics are checked on their own.
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : WithoutMnemonic(a->text()));
    return t;
}

// The least controller palette: the program's menu bar with no handler of
// its own, taking the palette's place in gTw and noting the commands.
class TestPalette : public QMainWindow, public MenuTarget, public IControllerPalette {
public:
    TestPalette() : mBar(new KV7MenuBar(this, this)) {
        setMenuBar(mBar);
        gTw = this;
    }
    // Clears gTw only while it still points here, so that a palette registered later is not thrown
    // out by the end of an older one.
    ~TestPalette() override {
        if (gTw == this) gTw = nullptr;
    }
    // All kinds of command go into one list as text, names as they are, bytes in hex and values in
    // decimal, so a test sees their order across the kinds.
    void RbCmdSend(const QString& command, const QByteArray&) override { mCommands << command; }
    void Cmd_Excute(const QByteArray& bytes, bool, const QString&) override { mCommands << QString::fromLatin1(bytes.toHex()); }
    void Cmd_DirectValue(int value, bool, const QString&) override { mCommands << QString::number(value); }
    void MyCmd_GET_PROGRAM_CODE() override { mCommands << QStringLiteral("GET_PROGRAM_CODE"); }
    void SetGamePadValueAndClick(bool value) override {
        mCommands << (value ? QStringLiteral("GAMEPAD_ON") : QStringLiteral("GAMEPAD_OFF"));
    }
    void ShowPalette() override { show(); }
    // Declines the item, so a command can reach mCommands only through the palette calls above.
    bool menuAction(const QString&, int) override { return false; }
    KV7MenuBar* bar() const { return mBar; }
    QStringList mCommands;

private:
    KV7MenuBar* mBar;
};

// The least code window: its menu bar handles Close, and the window keeps
// the program-wide lists (open windows, Window menu) a code window keeps.
class TestCodeWindow : public QMainWindow, public MenuTarget {
public:
    TestCodeWindow(const QString& path, const QString& title) : mFile(path), mBar(new KV7MenuBar(this, this)) {
        // Qt deletes the window after it closes, so these windows are made with new and must not
        // be used once closed.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(title);
        setMenuBar(mBar);
        gCodeWinRef.append(this);
        gWindowMenu.add(this, title);
        // The Window menus show their own copy of the title, so a later change has to be passed
        // on.
        connect(this, &QWidget::windowTitleChanged, this, [this](const QString& t) { gWindowMenu.setTitle(this, t); });
    }
    // Needed for a window deleted without being closed, as deleteWindows does.
    ~TestCodeWindow() override { forget(); }
    bool menuAction(const QString& name, int) override {
        if (name != QLatin1String("FileClose")) return false;
        close();
        return true;
    }
    void enableMenuItems(QSet<QString>& enabled) override { enabled.insert(QStringLiteral("FileClose")); }
    QString file() const { return mFile; }
    KV7MenuBar* bar() const { return mBar; }

protected:
    // Leaves the lists at once, because Qt deletes a closed window later and until then it would
    // still count as open.
    void closeEvent(QCloseEvent* e) override {
        forget();
        e->accept();
    }

private:
    // Runs twice for a window that was closed, once from closeEvent and once from the destructor,
    // so both removals must accept a window that is no longer listed.
    void forget() {
        CloseThisWindow(this);
        gCodeWinRef.remove(this);
    }
    QString mFile;
    KV7MenuBar* mBar;
};

// Opens documents in test code windows and lists them front first.
struct TestDocumentHost : IDocumentHost {
    QString askOpenFile(const QStringList&) override { return {}; }
    QList<QPair<QObject*, QString>> openDocuments() override {
        QList<QObject*> windows = gCodeWinRef.open();
        // Moves the front window to the head and keeps the others in order: with A, B, C open and
        // C in front the result is C, A, B.
        if (QObject* front = gCodeWinRef.front()) {
            windows.removeAll(front);
            windows.prepend(front);
        }
        QList<QPair<QObject*, QString>> docs;
        for (QObject* w : windows) {
            if (auto* cw = dynamic_cast<TestCodeWindow*>(w)) docs.append({cw, cw->file()});
        }
        return docs;
    }
    void bringToFront(QObject* window) override {
        if (auto* w = qobject_cast<QWidget*>(window)) w->raise();
    }
    void OpenRoboDoc(const QString& path, int) override {
        (new TestCodeWindow(path, QFileInfo(path).fileName()))->show();
        // The tests of the recent list rely on this push: the document opened last becomes the
        // first entry.
        PushOpenRecent(path);
    }
    void OpenRoboObject(const QString&, int) override {}
    void NewImported(const QString&, const QString&, int) override {}
};

// The application with the test palette and code windows.
void useTestWindows(App& app) {
    // Static, so that it outlives every App that is given its address.
    static TestDocumentHost host;
    app.setDocumentHost(&host);
    // The palette has no parent, so deleteWindows in TearDown removes it.
    app.setPaletteFactory([] { return new TestPalette(); });
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, mHome.path());
        // Start-up makes the snapshot folder below Pictures, so that folder is redirected as well.
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Pictures, mHome.filePath(QStringLiteral("Pictures")));
        platform::recordingUiSink().reset();
        platform::Log::clear();
        gRecent.clear();
        gPref.reset();
    }
    void TearDown() override {
        // The windows go first, while the folders, the settings and the recent list they may use
        // are still in place.
        deleteWindows();
        platform::SpecialFolders::clearOverrides();
        gPref.reset();
        gRecent.clear();
        // Detaches the log window, so that a later test's log lines do not go to it.
        platform::Log::setSink(nullptr);
    }
    QString prefFile() const { return mHome.path() + QStringLiteral("/Tavisk Utilities/KV7Basic/KV7Basic.Pref"); }
    QString doc(const QString& name) {
        const QString p = mHome.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MOVE G24,100\r\n");
        return p;
    }
    QTemporaryDir mHome;
};

TEST_F(ShellTest, SplashRunsFiveTimedStepsShowingEachFinishedStep) {
    WelcomeWindow splash;
    QStringList shownDuringStep;
    // Reads the label while a step is running, so it finds the caption of the step finished
    // before; during the first step it is still empty.
    auto during = [&] { shownDuringStep << splash.msg->text(); };
    // The wait each tick sets for the next one: read off the timer rather
    // than the clock, which a loaded machine stretches.
    QList<int> waits;
    splash.mAfterTick = [&](int step) {
        // The interval is read after the tick has set it. The wait before the first tick was set
        // earlier and is not in the list, so five values stand for six ticks.
        if (auto* timer = splash.findChild<QTimer*>()) waits << timer->interval();
        if (step == 4) saveShot(splash, "splash_finished.png");
    };
    splash.ShowAsWelcome({during, during, during, during});
    EXPECT_EQ(shownDuringStep, (QStringList{"", "KV7Basic is basic set...", "It sets it concerning the character...",
                                            "The initialization file is read..."}));
    EXPECT_EQ(splash.mStatusAfterTick.last(), QStringLiteral("Finished"));
    ASSERT_EQ(splash.mTickTimes.size(), 6);
    // A default Qt timer may be off by 5 percent, so 100 ms is checked as 95 and the final 500 ms
    // below, more tightly, as 495. For i = 0 the time is counted from the start.
    for (int i = 0; i < 5; ++i) EXPECT_GE(splash.mTickTimes[i] - (i ? splash.mTickTimes[i - 1] : 0), 95) << i;
    EXPECT_GE(splash.mTickTimes[5] - splash.mTickTimes[4], 495);
    EXPECT_EQ(waits, (QList<int>{100, 100, 100, 100, 500}));
    // A click during start-up does not close it; the About box closes on a click.
    WelcomeWindow about;
    about.show();
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(about.msg->text().isEmpty());
}

TEST_F(ShellTest, DisclaimerTickingDisablesNotAgreeAndAgreeStoresIt) {
    // The disclaimer stores its tick in gPref, so the settings must exist first; building them
    // also writes the default file read at the end.
    gPref = std::make_unique<PreferClass>();
    DiplomaticWindow d;
    d.show();
    saveShot(d, "disclaimer.png");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    // Escape closes an ordinary QDialog; here the window has to stay until a button is chosen.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.CheckBox1->setChecked(true);
    EXPECT_FALSE(d.PushButton2->isEnabled());
    // Unticking must bring the button back, or a tick made by mistake would leave only Agree.
    d.CheckBox1->setChecked(false);
    EXPECT_TRUE(d.PushButton2->isEnabled());
    d.CheckBox1->setChecked(true);
    d.PushButton1->click();
    EXPECT_EQ(d.result(), DiplomaticWindow::Agreed);
    // The name and the value stand on two lines, and TRUE has to follow its key directly.
    EXPECT_TRUE(readAll(prefFile()).contains("NotShowDiplomatic\nTRUE\n"));
}

// Return presses "Agree", the default button, unless the keyboard is on
// "Not Agree"; Escape chooses neither.
TEST_F(ShellTest, DisclaimerReturnPressesAgreeOrTheButtonWithTheFocus) {
    gPref = std::make_unique<PreferClass>();
    const struct {
        const char* name;
        int tabs;  // Tab presses before Return, from the first control
        bool tick;
        int result;
    } cases[] = {
        {"as it opens", 0, false, DiplomaticWindow::Agreed},
        {"on Not Agree", 1, false, DiplomaticWindow::NotAgreed},
        {"on the check box, ticked", 2, true, DiplomaticWindow::Agreed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiplomaticWindow d;
        d.show();
        d.activateWindow();
        // Until the window is active there is no focus widget, and the key clicks below would be
        // sent to a null pointer.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(d.isVisible());
        for (int i = 0; i < c.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (c.tick) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Also shows that the Tab presses reached the check box, as Space would otherwise have
        // gone to another control.
        ASSERT_EQ(d.CheckBox1->isChecked(), c.tick);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.result);
    }
    // The three cases share gPref; only the last one ticks the box before agreeing, so the value
    // comes from there.
    EXPECT_TRUE(gPref->mNotShowDiplomatic);
}

TEST_F(ShellTest, AgreeWithTheBoxUntickedWritesNothing) {
    gPref = std::make_unique<PreferClass>();
    // The constructor has just written the defaults. With the file gone, any write by the dialog
    // would make it appear again.
    ASSERT_TRUE(QFile::remove(prefFile()));
    DiplomaticWindow d;
    d.show();
    d.PushButton1->click();
    EXPECT_EQ(d.result(), DiplomaticWindow::Agreed);
    EXPECT_FALSE(QFile::exists(prefFile()));
    EXPECT_FALSE(gPref->mNotShowDiplomatic);
}

// A robot-type configuration whose reset fails.
struct FailingModel3D : Model3DPrefsHook {
    // On a first start the PreferClass constructor calls init, so this exception strikes while the
    // settings object is being built.
    void init() override { throw std::runtime_error("forced"); }
    void handleXKey(const QString&, const QStringList&) override {}
    void readModel3DPrefer() override {}
    void writeModel3DPrefer() override {}
    void accCalcSlop() override {}
    QStringList servoNames(int) override { return QStringList(24, QString()); }
    int defaultRoboType() override { return 0; }
};

TEST_F(ShellTest, AFailedSettingsStepLeavesDefaultSettingsNotANullObject) {
    FailingModel3D failing;
    setModel3DPrefs(&failing);
    gPref.reset();
    ReadPreference();
    // The hook is a bare pointer to a local object and is taken back before the checks, since a
    // failed ASSERT would leave the test at once.
    setModel3DPrefs(nullptr);
    ASSERT_NE(gPref, nullptr);
    // A usable object with the normal defaults is expected, because later steps of the start-up
    // read gPref without asking whether it exists.
    EXPECT_FALSE(gPref->mNotShowDiplomatic);
    EXPECT_EQ(gPref->mETxERxBaudValue, 19200);
}

TEST_F(ShellTest, NotAgreeEndsWithZeroAndLeavesTheSettingsByteIdentical) {
    App app;
    useTestWindows(app);
    QByteArray before;
    app.mBeforeDisclaimer = [&](DiplomaticWindow& d) {
        // Taken after the start-up has written its default file and before the dialog is answered,
        // so the comparison shows what refusing alone changes.
        before = readAll(prefFile());
        // Runs once the dialog has its event loop. With the dialog as context object, the call is
        // dropped if the dialog is gone before then.
        QTimer::singleShot(0, &d, [&d] { d.PushButton2->click(); });
    };
    EXPECT_EQ(app.Event_Open(), 0);
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(readAll(prefFile()), before);
    EXPECT_FALSE(app.InitOK());
    // The palette factory must not have run, since a palette would have put itself into gTw.
    EXPECT_EQ(gTw, nullptr);
}

TEST_F(ShellTest, AgreeWithTheBoxTickedSkipsTheDisclaimerNextTime) {
    {
        App app;
        useTestWindows(app);
        app.mBeforeDisclaimer = [](DiplomaticWindow& d) {
            QTimer::singleShot(0, &d, [&d] {
                d.CheckBox1->setChecked(true);
                d.PushButton1->click();
            });
        };
        EXPECT_EQ(app.Event_Open(), -1);
        EXPECT_TRUE(app.InitOK());
        EXPECT_NE(gTw, nullptr);
        // The snapshot folder is taken and made before the splash.
        EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, mHome.filePath(QStringLiteral("Pictures/KV7Snap")));
        EXPECT_TRUE(QFileInfo(SnapPoseModule::gSnapPoseFolder).isDir());
    }
    // The block ends the first App but not the palette its factory made. Windows and settings are
    // removed by hand, so the second start must take the tick from the file.
    deleteWindows();
    gPref.reset();
    App again;
    useTestWindows(again);
    bool shown = false;
    again.mBeforeDisclaimer = [&](DiplomaticWindow& d) {
        shown = true;
        // The click stays in place although no dialog is expected: if one did appear, the test
        // would fail at the check on shown instead of waiting for ever.
        QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); });
    };
    EXPECT_EQ(again.Event_Open(), -1);
    EXPECT_FALSE(shown);
}

TEST_F(ShellTest, FilesFromTheCommandLineAndASecondLaunchOpenAfterThePaletteLastFirst) {
    const QString a = doc(QStringLiteral("a.bas"));
    const QString b = doc(QStringLiteral("b.bas"));
    const QString c = doc(QStringLiteral("c.bas"));
    App app;
    useTestWindows(app);
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &InstanceChannel::filesReceived, [&](const QStringList& paths) {
        for (const QString& p : paths) app.opener().Event_OpenDocument(p);
    });
    // Both files arrive before the start-up has run, so they have to be held until the palette is
    // there.
    app.opener().Event_OpenDocument(a);
    app.opener().Event_OpenDocument(b);
    std::thread second;
    bool forwarded = false;
    app.mBeforeSplash = [&](WelcomeWindow& splash) {
        splash.mAfterTick = [&](int step) {
            // The second launch runs in a thread of its own, because this thread has to keep its
            // event loop going to receive the files. Started at step 0, it delivers c.bas while
            // the splash is still up.
            if (step == 0) second = std::thread([&] { forwarded = InstanceChannel::forwardToRunning({c}); });
            if (step == 3) {
                EXPECT_TRUE(gCodeWinRef.open().isEmpty());  // nothing opens before the palette
            }
        };
    };
    app.mBeforeDisclaimer = [](DiplomaticWindow& d) { QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); }); };
    EXPECT_EQ(app.Event_Open(), -1);
    // Joining comes before reading forwarded, which the other thread writes. A std::thread
    // destroyed while still joinable would also end the program.
    second.join();
    EXPECT_TRUE(forwarded);
    QStringList titles;
    for (QObject* w : gCodeWinRef.open()) titles << qobject_cast<QWidget*>(w)->windowTitle();
    // The files arrived as a, b, c and open in the reverse order, so a.bas is opened last and
    // heads the recent list checked next.
    EXPECT_EQ(titles, (QStringList{"c.bas", "b.bas", "a.bas"}));
    EXPECT_EQ(gRecent.entries().first(), platform::ResolvedPath(a));
}

TEST_F(ShellTest, EveryWindowsMenuTreeEqualsTheTable) {
    App app;
    TestPalette palette;
    const QByteArray golden = readAll(QStringLiteral(KV7_TEST_DATA "/app/menu_tree.txt"));
    const QString dump = palette.bar()->dump();
    // Without the table the current tree is saved to the output folder, where it can be inspected;
    // the test still fails at the ASSERT below.
    if (golden.isEmpty()) {
        QFile out(QStringLiteral(KV7_TEST_OUTPUT "/menu_tree.txt"));
        if (out.open(QIODevice::WriteOnly)) out.write(dump.toUtf8());
    }
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(dump.toUtf8().toStdString(), golden.toStdString());
    TestCodeWindow code(QString(), QStringLiteral("Untitled01.bas"));
    QString codeDump = code.bar()->dump();
    // A code window may differ from the palette in two lines only: Close is on, and the Window
    // menu holds the window's own entry. Both are turned back to the palette's form. The palette
    // was dumped before this window existed and so has no entry line.
    codeDump.replace(QStringLiteral("  FileClose|&Close|Ctrl+W|on"), QStringLiteral("  FileClose|&Close|Ctrl+W|off"));
    codeDump.replace(QStringLiteral("  (entry)|&Untitled01.bas||on\n"), QString());
    EXPECT_EQ(codeDump.toStdString(), dump.toStdString());
}

TEST_F(ShellTest, WindowMenusOfAllWindowsFollowTheCodeWindowsByIdentity) {
    App app;
    TestPalette palette;
    // Two windows share one title on purpose, so a list that matched by text could not tell them
    // apart.
    auto* w1 = new TestCodeWindow(QString(), QStringLiteral("walk.bas"));
    auto* w2 = new TestCodeWindow(QString(), QStringLiteral("walk.bas"));
    auto* w3 = new TestCodeWindow(QString(), QStringLiteral("run.bas"));
    const QStringList three = {"Controller Window", "Show Snaplist", "-", "walk.bas", "walk.bas", "run.bas"};
    for (KV7MenuBar* bar : {palette.bar(), w1->bar(), w2->bar(), w3->bar()}) {
        EXPECT_EQ(menuTexts(bar->menuNamed(QStringLiteral("WindowMenu"))), three);
    }
    // Closes the second walk.bas. Removal by title might have taken w1 instead, and the menu texts
    // would look the same, so the window pointers are compared.
    w2->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(gWindowMenu.entries().size(), 2);
    EXPECT_EQ(gWindowMenu.entries().at(0).window.data(), w1);
    EXPECT_EQ(gWindowMenu.entries().at(1).window.data(), w3);
    const QStringList two = {"Controller Window", "Show Snaplist", "-", "walk.bas", "run.bas"};
    for (KV7MenuBar* bar : {palette.bar(), w1->bar(), w3->bar()}) {
        EXPECT_EQ(menuTexts(bar->menuNamed(QStringLiteral("WindowMenu"))), two);
    }
    // Only the title is changed; the signal connected in the constructor carries it to the
    // palette's menu.
    w3->setWindowTitle(QStringLiteral("run2.bas"));
    EXPECT_EQ(menuTexts(palette.bar()->menuNamed(QStringLiteral("WindowMenu"))).last(), QStringLiteral("run2.bas"));
    delete w1;
    delete w3;
}

TEST_F(ShellTest, ControllerCommandsReachThePaletteByName) {
    App app;
    TestPalette palette;
    auto& sink = platform::recordingUiSink();
    for (const char* item : {"ControllerRunProgram", "ControllerStopProgram", "ControllerResetProgram",
                             "ControllerControllerInfo"}) {
        palette.bar()->choose(QString::fromUtf8(item));
    }
    EXPECT_EQ(palette.mCommands, (QStringList{"RUN", "STOP", "RESET", "CONTROLER_INFORMATION"}));
    // Deleting asks first; cancelling sends nothing.
    sink.answers = {0, 1};
    palette.bar()->choose(QStringLiteral("ControllerDeleteProgram"));
    EXPECT_EQ(palette.mCommands.size(), 4);
    palette.bar()->choose(QStringLiteral("ControllerDeleteProgram"));
    EXPECT_EQ(palette.mCommands.last(), QStringLiteral("DELETE"));
    EXPECT_EQ(sink.messages.size(), 2);
    // Items without a handler are disabled and do nothing.
    EXPECT_FALSE(palette.bar()->choose(QStringLiteral("ControllerMoterControl")));
    EXPECT_FALSE(palette.bar()->item(QStringLiteral("EditCompare"))->isVisible());
}

struct SizeTarget : MenuTarget {
    QList<int> chosen;
    // The entries share one name, so the index is the only thing that tells one size from another.
    bool menuAction(const QString& name, int index) override {
        if (name != QLatin1String("TextSizeMenu")) return false;
        chosen << index;
        return true;
    }
    void enableMenuItems(QSet<QString>& e) override { e.insert(QStringLiteral("TextSizeMenu")); }
};

// A window that can save only after a change made without any menu opening.
struct SaveTarget : MenuTarget {
    bool dirty = false;
    int saves = 0;
    bool menuAction(const QString& name, int) override {
        if (name != QLatin1String("FileSave")) return false;
        ++saves;
        return true;
    }
    // Save is offered only while dirty is set, and changing dirty tells the menu bar nothing, so
    // the bar has to ask again by itself.
    void enableMenuItems(QSet<QString>& e) override {
        if (dirty) e.insert(QStringLiteral("FileSave"));
    }
};

TEST_F(ShellTest, AShortcutSeesTheStateOfNowNotOfTheLastMenuRefresh) {
    SaveTarget target;
    QMainWindow window;
    auto* bar = new KV7MenuBar(&target, &window);
    window.setMenuBar(bar);
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.show();
    window.activateWindow();
    // Shortcuts work only in the active window, so the first check would pass for the wrong reason
    // if the window were not active yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(target.saves, 0);
    target.dirty = true;  // e.g. typing
    // No menu was opened and no refresh called since dirty changed. A bar that trusted the state
    // from its last refresh would still hold Save disabled and saves would stay 0.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(target.saves, 1);
}

TEST_F(ShellTest, TextSizeEntriesCarryTheirIndexWhateverTheirPosition) {
    SizeTarget target;
    QWidget host;
    KV7MenuBar bar(&target, &host);
    QMenu* sizes = bar.menuNamed(QStringLiteral("kMenu_EditMenuTextSize"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(menuTexts(sizes), (QStringList{"8", "6", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"}));
    // Enables the entries through enableMenuItems; trigger() on a disabled action does nothing.
    bar.refresh();
    sizes->actions().at(1)->trigger();  // "6"
    sizes->actions().at(0)->trigger();  // "8"
    sizes->actions().at(11)->trigger();  // "24"
    // The menu starts with 8 and then 6, but the indexes follow the size: 6 has index 0, 8 has
    // index 1 and 24 has index 11. Using the position would have given 1, 0, 11.
    EXPECT_EQ(target.chosen, (QList<int>{0, 1, 11}));
}

TEST_F(ShellTest, OpenRecentShowsTheListNewestFirstAfterARestart) {
    QStringList paths;
    for (int i = 0; i < 3; ++i) paths << doc(QStringLiteral("r%1.bas").arg(i));
    {
        gPref = std::make_unique<PreferClass>();
        for (const QString& p : paths) PushOpenRecent(p);
    }
    // Only the list in memory is emptied, so the entries checked below must come from the file.
    gRecent.clear();
    gPref = std::make_unique<PreferClass>();
    gPref->ReadOpenRecent();
    App app;
    TestPalette palette;
    QStringList want;
    // Prepending turns the order of pushing, r0, r1, r2, into r2, r1, r0.
    for (const QString& p : paths) want.prepend(RecentEntryText(platform::ResolvedPath(p)));
    EXPECT_EQ(menuTexts(palette.bar()->menuNamed(QStringLiteral("FileOpenRecent"))), want);
}

struct ThrowingHost : IDocumentHost {
    QString askOpenFile(const QStringList&) override { return {}; }
    QList<QPair<QObject*, QString>> openDocuments() override { return {}; }
    void bringToFront(QObject*) override {}
    void OpenRoboDoc(const QString&, int) override { throw std::runtime_error("forced"); }
    void OpenRoboObject(const QString&, int) override {}
    void NewImported(const QString&, const QString&, int) override {}
};

TEST_F(ShellTest, AFailureWhileOpeningWritesItsLineToTheLogWindow) {
    LogWindow::install();
    App app;
    ThrowingHost host;
    app.setDocumentHost(&host);
    // Marks the start-up as finished, so the document is opened at once instead of being held, and
    // the exception is raised inside this call.
    app.opener().SetInitOK();
    app.opener().Event_OpenDocument(doc(QStringLiteral("fail.bas")));
    ASSERT_NE(LogWindow::instance(), nullptr);
    EXPECT_EQ(LogWindow::instance()->windowTitle(), QStringLiteral("Log"));
    // Each log line ends in a CR alone, and the second failure is added behind the first.
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...OpenDazaRorir in App\r"));
    app.opener().Event_OpenDocument(doc(QStringLiteral("fail2.bas")));
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...OpenDazaRorir in App\rError...OpenDazaRorir in App\r"));
    LogWindow::instance()->close();
    // Closing only schedules the deletion; this carries it out, so that instance() is null before
    // the next log line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LogWindow::instance(), nullptr);
    platform::Log::SetLog(QStringLiteral("Error...X in Y"));
    // A log line after the window is gone makes a new one, which holds that line and not the
    // earlier ones.
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...X in Y\r"));
}

// Receives what the program hands to the desktop (folders, web pages).
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name through the meta-object system, so it must stay a slot with exactly this
    // name.
    void open(const QUrl& url) { urls << url; }
};

class DesktopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* scheme : {"file", "https", "http"}) {
            // The handlers take the addresses away from the desktop, so no file manager or browser
            // starts during the tests.
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &mCatcher, "open");
        }
    }
    void TearDown() override {
        // The registration refers to mCatcher, a member of the fixture, and is undone before that
        // object is destroyed.
        for (const char* scheme : {"file", "https", "http"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        SnapPoseModule::gSnapPoseFolder.clear();
        ShellTest::TearDown();
    }
    UrlCatcher mCatcher;
};

TEST_F(DesktopTest, ShowSnapshotFolderRemakesTheFolderAndOpensIt) {
    App app;
    TestPalette palette;
    SnapPoseModule::gSnapPoseFolder.clear();
    // With no folder set the item still counts as handled, but nothing is opened.
    EXPECT_TRUE(app.menuAction(QStringLiteral("FileShowSnapshotFolder"), -1));
    EXPECT_TRUE(mCatcher.urls.isEmpty());
    SnapPoseModule::InitSnapPose();
    // Removes the folder that InitSnapPose has made, so the menu item has to make it again before
    // opening it.
    ASSERT_TRUE(QDir(SnapPoseModule::gSnapPoseFolder).removeRecursively());
    EXPECT_TRUE(palette.bar()->choose(QStringLiteral("FileShowSnapshotFolder")));
    EXPECT_TRUE(QFileInfo(SnapPoseModule::gSnapPoseFolder).isDir());
    EXPECT_EQ(mCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(SnapPoseModule::gSnapPoseFolder)});
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

TEST_F(DesktopTest, HelpLinksOpenTheirHttpsPageInTheBrowser) {
    App app;
    TestPalette palette;
    EXPECT_TRUE(palette.bar()->choose(QStringLiteral("KV7BasicManual日本語")));
    EXPECT_TRUE(palette.bar()->choose(QStringLiteral("QUENTALSoftwaresEnglish")));
    ASSERT_EQ(mCatcher.urls.size(), 2);
    EXPECT_EQ(mCatcher.urls.at(0), QUrl(HelpLinkAddress(QStringLiteral("KV7BasicManual日本語"))));
    EXPECT_EQ(mCatcher.urls.at(1).scheme(), QStringLiteral("https"));
    // The "(Web translation)" captions do nothing.
    EXPECT_FALSE(palette.bar()->choose(QStringLiteral("QUENTALBlogWebtranslation")));
    EXPECT_EQ(mCatcher.urls.size(), 2);
}

// With no file manager or browser, Show Snapshot Folder and the Help links
// ended without a word.
TEST_F(DesktopTest, WhatCouldNotBeOpenedIsSaid) {
    App app;
    QList<QUrl> asked;
    // Takes the place of the call to the desktop, notes the address and reports failure. As
    // nothing is passed on, mCatcher stays empty at the end.
    app.mOpenUrl = [&](const QUrl& url) {
        asked << url;
        return false;
    };
    TestPalette palette;
    SnapPoseModule::InitSnapPose();
    EXPECT_TRUE(palette.bar()->choose(QStringLiteral("FileShowSnapshotFolder")));
    EXPECT_TRUE(palette.bar()->choose(QStringLiteral("QUENTALSoftwaresEnglish")));
    ASSERT_EQ(asked.size(), 2);
    const auto& messages = platform::recordingUiSink().messages;
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].message,
              QStringLiteral("The snapshot folder could not be opened: ") + SnapPoseModule::gSnapPoseFolder);
    EXPECT_EQ(messages[1].message,
              QStringLiteral("The page could not be opened: ") + HelpLinkAddress(QStringLiteral("QUENTALSoftwaresEnglish")));
    EXPECT_FALSE(messages[1].explanation.isEmpty());
    EXPECT_TRUE(mCatcher.urls.isEmpty());
}

// A deleted entry's file opened nothing without a word.
TEST_F(ShellTest, AnOpenRecentEntryReopensItsFileAndADeletedOneSaysWhy) {
    const QString kept = doc(QStringLiteral("kept.bas"));
    const QString gone = doc(QStringLiteral("gone.bas"));
    gPref = std::make_unique<PreferClass>();
    App app;
    useTestWindows(app);
    app.opener().SetInitOK();
    TestPalette palette;
    PushOpenRecent(kept);
    PushOpenRecent(gone);
    QMenu* recent = palette.bar()->menuNamed(QStringLiteral("FileOpenRecent"));
    ASSERT_EQ(recent->actions().size(), 2);
    // Removed after the menu was built, so the entry is still there to be chosen.
    QFile::remove(gone);
    recent->actions().at(0)->trigger();  // gone.bas, the newest
    EXPECT_TRUE(gCodeWinRef.open().isEmpty());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages.first().explanation, kNoSuchFile());
    // The failed entry is not taken out of the menu, so kept.bas stays at position 1, where the
    // next lines trigger it.
    EXPECT_EQ(menuTexts(recent), (QStringList{RecentEntryText(platform::ResolvedPath(gone)), RecentEntryText(platform::ResolvedPath(kept))}));
    recent->actions().at(1)->trigger();
    ASSERT_EQ(gCodeWinRef.open().size(), 1);
    EXPECT_EQ(qobject_cast<QWidget*>(gCodeWinRef.open().first())->windowTitle(), QStringLiteral("kept.bas"));
    // Chosen again, the open window comes to the front instead of a second one.
    recent->actions().at(1)->trigger();
    EXPECT_EQ(gCodeWinRef.open().size(), 1);
}

// A document that its user keeps open when asked.
class KeptCodeWindow : public TestCodeWindow {
public:
    KeptCodeWindow() : TestCodeWindow(QString(), QStringLiteral("kept.bas")) {}
    int asked = 0;
    bool keep = true;

protected:
    // Ignoring the event keeps the window open and also skips the base class, which would take it
    // out of the program-wide lists. The count goes up either way.
    void closeEvent(QCloseEvent* e) override {
        ++asked;
        if (keep) e->ignore();
        else TestCodeWindow::closeEvent(e);
    }
};

TEST_F(ShellTest, QuitAsksEachDocumentOnceAndAKeptOneStopsItWithThePaletteOpen) {
    App app;
    useTestWindows(app);
    app.mBeforeDisclaimer = [](DiplomaticWindow& d) { QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); }); };
    ASSERT_EQ(app.Event_Open(), -1);
    // The palette interface is not itself a QObject, so dynamic_cast crosses to the QObject side
    // of the same object first; qobject_cast can go on from there.
    QPointer<QWidget> palette = qobject_cast<QWidget*>(dynamic_cast<QObject*>(gTw));
    ASSERT_TRUE(palette);
    auto* kept = new KeptCodeWindow();
    kept->show();
    // One refusal stops the whole quit: the document was asked once, and both it and the palette
    // stay visible.
    EXPECT_FALSE(app.QuitProgram());
    EXPECT_EQ(kept->asked, 1);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(palette && palette->isVisible());
    kept->keep = false;
    EXPECT_TRUE(app.QuitProgram());
    EXPECT_EQ(kept->asked, 2);
    // Closed windows are deleted by posted events, which are carried out here before the lists are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gCodeWinRef.open().isEmpty());
    // The palette may be either hidden or deleted by now; the QPointer turns null in the second
    // case, so both are accepted.
    EXPECT_TRUE(!palette || !palette->isVisible());
}

}  // namespace

#include "test_app_shell.moc"
