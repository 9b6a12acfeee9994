// The windows of the application shell under the offscreen platform:
// splash steps and timing, disclaimer, start-up order, menu bars, the
// Window menu, controller commands, the log window and the picture button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

#include "app/core/InstanceChannel.h"
#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "app/core/WindowRegistry.h"
#include "app/gui/App.h"
#include "app/gui/DiplomaticWindow.h"
#include "app/gui/LogWindow.h"
#include "app/gui/MyPicBtnClass.h"
#include "app/gui/StandIns.h"
#include "app/gui/WelcomeWindow.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

using namespace dazaRorirUtil;

namespace {

// A file that can't be opened reads as empty, just like an empty one. A test that compares two
// reads therefore has to check first that one of them holds something.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The folder is made first because saving an image doesn't create it. The result of the save is
// ignored, so a picture that can't be written fails no test.
void saveShot(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}
// Collects the windows first and deletes them afterwards, since deleting one may take others on
// the list with it. The guarded pointer of such a window then reads null, which delete accepts.
// Widgets with a parent are left to that parent.
void deleteWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget()) windows << w;
    }
    for (const auto& w : windows) delete w.data();
}
// Separators become "-", so that one list comparison covers the entries, their order and their
// grouping.
QStringList menuTexts(QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

class ShellTest : public ::testing::Test {
protected:
    // The preferences folder is pointed at a fresh temporary directory, so a test neither reads
    // nor changes the user's own settings. The sink, the log, the recent files and the preferences
    // are global and would otherwise carry over from the test before.
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, mHome.path());
        platform::recordingUiSink().reset();
        platform::Log::clear();
        gRecent.clear();
        gPref.reset();
    }
    // The windows go first, while the folder override and the global objects are still in place.
    // Clearing the log sink last keeps a sink set by one test from receiving lines of the next.
    void TearDown() override {
        deleteWindows();
        platform::SpecialFolders::clearOverrides();
        gPref.reset();
        gRecent.clear();
        platform::Log::setSink(nullptr);
    }
    QString prefFile() const { return mHome.path() + QStringLiteral("/Tavisk Utilities/KV7Basic/KV7Basic.Pref"); }
    // Writes a one-line program into the temporary folder and returns its path. The check is an
    // EXPECT because a gtest ASSERT can't be used in a function that returns a value.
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
    // Runs inside each of the four steps and notes the text on screen at that moment. That is the
    // text of the step before, which is why the first entry is empty.
    auto during = [&] { shownDuringStep << splash.msg->text(); };
    splash.mAfterTick = [&](int step) {
        if (step == 4) saveShot(splash, "splash_finished.png");
    };
    splash.ShowAsWelcome({during, during, during, during});
    EXPECT_EQ(shownDuringStep, (QStringList{"", "KV7Basic is basic set...", "It sets it concerning the character...",
                                            "The initialization file is read..."}));
    EXPECT_EQ(splash.mStatusAfterTick.last(), QStringLiteral("Finished"));
    // The times count up from the start. Ticks at 100, 200, 300, 400, 500 and 1000 ms would pass:
    // each of the first five gaps is at least 95, the last gap is at least 495, and the fifth tick
    // comes before 900.
    ASSERT_EQ(splash.mTickTimes.size(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_GE(splash.mTickTimes[i] - (i ? splash.mTickTimes[i - 1] : 0), 95) << i;
    EXPECT_GE(splash.mTickTimes[5] - splash.mTickTimes[4], 495);
    EXPECT_LT(splash.mTickTimes[4], 900);
    // A click during start-up does not close it; the About box closes on a click.
    WelcomeWindow about;
    // Shown directly and not through ShowAsWelcome, so no steps run, the message stays empty and a
    // click closes the window.
    about.show();
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(about.msg->text().isEmpty());
}

TEST_F(ShellTest, DisclaimerTickingDisablesNotAgreeAndAgreeStoresIt) {
    // Agreeing writes the choice through the preferences, and SetUp leaves none, so they are made
    // before the window is.
    gPref = std::make_unique<PreferClass>();
    DiplomaticWindow d;
    d.show();
    saveShot(d, "disclaimer.png");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    // In a plain QDialog Escape rejects and Return can press the default button. Here neither key
    // may answer the notice.
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // The box is ticked, cleared and ticked again, to show that the second button follows it both
    // ways. It must end up ticked, since that is what the stored TRUE below depends on.
    d.CheckBox1->setChecked(true);
    EXPECT_FALSE(d.PushButton2->isEnabled());
    d.CheckBox1->setChecked(false);
    EXPECT_TRUE(d.PushButton2->isEnabled());
    d.CheckBox1->setChecked(true);
    d.PushButton1->click();
    EXPECT_EQ(d.result(), DiplomaticWindow::Agreed);
    EXPECT_TRUE(readAll(prefFile()).contains("NotShowDiplomatic\nTRUE\n"));
}

TEST_F(ShellTest, NotAgreeEndsWithZeroAndLeavesTheSettingsByteIdentical) {
    App app;
    QByteArray before;
    app.mBeforeDisclaimer = [&](DiplomaticWindow& d) {
        before = readAll(prefFile());
        // The click is queued on a zero timer, so it arrives once the dialog's event loop runs.
        // Clicking straight from the hook would come before there is a dialog waiting for an
        // answer.
        QTimer::singleShot(0, &d, [&d] { d.PushButton2->click(); });
    };
    EXPECT_EQ(app.Event_Open(), 0);
    // Without this check the comparison below would also pass if the settings file were missing
    // both times.
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(readAll(prefFile()), before);
    EXPECT_FALSE(app.mInitOK);
    EXPECT_EQ(gTw, nullptr);
}

TEST_F(ShellTest, AgreeWithTheBoxTickedSkipsTheDisclaimerNextTime) {
    {
        App app;
        app.mBeforeDisclaimer = [](DiplomaticWindow& d) {
            QTimer::singleShot(0, &d, [&d] {
                d.CheckBox1->setChecked(true);
                d.PushButton1->click();
            });
        };
        EXPECT_EQ(app.Event_Open(), -1);
        EXPECT_TRUE(app.mInitOK);
        EXPECT_NE(gTw, nullptr);
    }
    // Stands for a restart: the first App has left its scope, and its windows and preferences are
    // dropped, so the second run can learn of the agreement only from the settings file.
    deleteWindows();
    gPref.reset();
    App again;
    bool shown = false;
    again.mBeforeDisclaimer = [&](DiplomaticWindow& d) {
        shown = true;
        // The notice isn't expected, but it is answered all the same. If it did appear, the test
        // would fail on the flag instead of waiting in the dialog.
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
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    // Files from a second launch go through the same opener as those of the command line, so both
    // kinds wait in one queue.
    QObject::connect(&channel, &InstanceChannel::filesReceived, [&](const QStringList& paths) {
        for (const QString& p : paths) app.opener().Event_OpenDocument(p);
    });
    // Queued before start-up, a then b; c follows from the other thread during the splash. Opening
    // the last arrival first gives the window order c, b, a.
    app.opener().Event_OpenDocument(a);
    app.opener().Event_OpenDocument(b);
    std::thread second;
    bool forwarded = false;
    app.mBeforeSplash = [&](WelcomeWindow& splash) {
        splash.mAfterTick = [&](int step) {
            // The forwarding gets its own thread so that this one can go on running the start-up
            // events, in which the channel takes the message. It starts at step 0 to arrive well
            // before the palette is up.
            if (step == 0) second = std::thread([&] { forwarded = InstanceChannel::forwardToRunning({c}); });
            if (step == 3) EXPECT_TRUE(gCodeWinRef.open().isEmpty());  // nothing opens before the palette
        };
    };
    app.mBeforeDisclaimer = [](DiplomaticWindow& d) { QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); }); };
    EXPECT_EQ(app.Event_Open(), -1);
    // The join has to come before the flag is read, as the other thread writes it. A thread still
    // joinable when destroyed would also end the whole program.
    second.join();
    EXPECT_TRUE(forwarded);
    QStringList titles;
    for (QObject* w : gCodeWinRef.open()) titles << qobject_cast<QWidget*>(w)->windowTitle();
    EXPECT_EQ(titles, (QStringList{"c.bas", "b.bas", "a.bas"}));
    // The file opened last heads the recent list, so a comes first here although it was the first
    // to be handed over.
    EXPECT_EQ(gRecent.entries().first(), FileIdentity(a));
}

TEST_F(ShellTest, EveryWindowsMenuTreeEqualsTheTable) {
    App app;
    StandInPalette palette;
    const QByteArray golden = readAll(QStringLiteral(KV7_TEST_DATA "/app/menu_tree.txt"));
    // Taken before the code window below exists, so the Window menu in this dump has no entry for
    // it.
    const QString dump = palette.bar()->dump();
    // With no table to compare against, the current dump is written to the output folder and the
    // test still fails on the next check. The written file can be read to see what the menus hold.
    if (golden.isEmpty()) {
        QFile out(QStringLiteral(KV7_TEST_OUTPUT "/menu_tree.txt"));
        if (out.open(QIODevice::WriteOnly)) out.write(dump.toUtf8());
    }
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(dump.toUtf8().toStdString(), golden.toStdString());
    StandInCodeWindow code(QString(), QStringLiteral("Untitled01.bas"), QString());
    QString codeDump = code.bar()->dump();
    // A code window's menus may differ from the palette's in two places: Close is enabled, and the
    // window itself is listed. Both are turned back into the palette's form, so any other
    // difference makes the comparison fail.
    codeDump.replace(QStringLiteral("  FileClose|Close|Ctrl+W|on"), QStringLiteral("  FileClose|Close|Ctrl+W|off"));
    codeDump.replace(QStringLiteral("  (entry)|Untitled01.bas||on\n"), QString());
    EXPECT_EQ(codeDump.toStdString(), dump.toStdString());
}

TEST_F(ShellTest, WindowMenusOfAllWindowsFollowTheCodeWindowsByIdentity) {
    App app;
    StandInPalette palette;
    // Two windows share a title on purpose: an entry has to be tied to its window and not to its
    // text.
    auto* w1 = new StandInCodeWindow(QString(), QStringLiteral("walk.bas"), QString());
    auto* w2 = new StandInCodeWindow(QString(), QStringLiteral("walk.bas"), QString());
    auto* w3 = new StandInCodeWindow(QString(), QStringLiteral("run.bas"), QString());
    const QStringList three = {"Controller Window", "Show Snaplist", "-", "walk.bas", "walk.bas", "run.bas"};
    for (KV7MenuBar* bar : {palette.bar(), w1->bar(), w2->bar(), w3->bar()}) {
        EXPECT_EQ(menuTexts(bar->menuNamed(QStringLiteral("WindowMenu"))), three);
    }
    w2->close();
    QCoreApplication::processEvents();
    // The titles alone can't tell which walk.bas has gone, so the window pointers are compared: w1
    // and w3 must be left, in that order.
    ASSERT_EQ(gWindowMenu.entries().size(), 2);
    EXPECT_EQ(gWindowMenu.entries().at(0).window.data(), w1);
    EXPECT_EQ(gWindowMenu.entries().at(1).window.data(), w3);
    const QStringList two = {"Controller Window", "Show Snaplist", "-", "walk.bas", "run.bas"};
    for (KV7MenuBar* bar : {palette.bar(), w1->bar(), w3->bar()}) {
        EXPECT_EQ(menuTexts(bar->menuNamed(QStringLiteral("WindowMenu"))), two);
    }
    // A new title has to reach the menu without the window being closed or opened again.
    w3->setWindowTitle(QStringLiteral("run2.bas"));
    EXPECT_EQ(menuTexts(palette.bar()->menuNamed(QStringLiteral("WindowMenu"))).last(), QStringLiteral("run2.bas"));
    // Deleted by hand so that they go before the palette and the App, which are locals and last
    // until the end of the test.
    delete w1;
    delete w3;
}

TEST_F(ShellTest, ControllerCommandsReachThePaletteByName) {
    App app;
    StandInPalette palette;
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
    // This item is hidden altogether, not merely greyed.
    EXPECT_FALSE(palette.bar()->item(QStringLiteral("EditCompare"))->isVisible());
}

// Records the index that comes with a text size choice and turns down other names. It also enables
// that menu item, because a disabled QAction ignores trigger().
struct SizeTarget : MenuTarget {
    QList<int> chosen;
    bool menuAction(const QString& name, int index) override {
        if (name != QLatin1String("TextSizeMenu")) return false;
        chosen << index;
        return true;
    }
    void enableMenuItems(QSet<QString>& e) override { e.insert(QStringLiteral("TextSizeMenu")); }
};

TEST_F(ShellTest, TextSizeEntriesCarryTheirIndexWhateverTheirPosition) {
    SizeTarget target;
    QWidget host;
    KV7MenuBar bar(&target, &host);
    // The menu is looked up under one name, while its entries report to the target under another,
    // TextSizeMenu.
    QMenu* sizes = bar.menuNamed(QStringLiteral("kMenu_EditMenuTextSize"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(menuTexts(sizes).mid(0, 3), (QStringList{"8", "6", "9"}));
    // The refresh asks the target what to enable, so it has to come before the entries are
    // triggered.
    bar.refresh();
    // Position and index differ: "6" stands second but carries 0, and "8" stands first but carries
    // 1. Triggering them in this order gives 0, 1.
    sizes->actions().at(1)->trigger();  // "6"
    sizes->actions().at(0)->trigger();  // "8"
    EXPECT_EQ(target.chosen, (QList<int>{0, 1}));
}

TEST_F(ShellTest, OpenRecentShowsTheListNewestFirstAfterARestart) {
    QStringList paths;
    for (int i = 0; i < 3; ++i) paths << doc(QStringLiteral("r%1.bas").arg(i));
    {
        gPref = std::make_unique<PreferClass>();
        for (const QString& p : paths) PushOpenRecent(p);
    }
    // The list in memory is emptied and new preferences are made, so the entries read back can
    // only come from what was stored.
    gRecent.clear();
    gPref = std::make_unique<PreferClass>();
    gPref->ReadOpenRecent();
    App app;
    StandInPalette palette;
    QStringList want;
    // Prepending reverses the order of the pushes: r0, r1, r2 become r2, r1, r0, newest at the
    // top.
    for (const QString& p : paths) want.prepend(RecentEntryText(FileIdentity(p)));
    EXPECT_EQ(menuTexts(palette.bar()->menuNamed(QStringLiteral("FileOpenRecent"))), want);
}

// Opens nothing and throws as soon as a source document is to be opened, to force the failure that
// the opener must catch and log.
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
    // Until this call the opener only queues files, and the forced failure would not happen yet.
    app.opener().SetInitOK();
    app.opener().Event_OpenDocument(doc(QStringLiteral("fail.bas")));
    ASSERT_NE(LogWindow::instance(), nullptr);
    EXPECT_EQ(LogWindow::instance()->windowTitle(), QStringLiteral("Log"));
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...OpenDazaRorir in App\r"));
    // The second failure adds its line to the same window; each line ends in a carriage return.
    app.opener().Event_OpenDocument(doc(QStringLiteral("fail2.bas")));
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...OpenDazaRorir in App\rError...OpenDazaRorir in App\r"));
    LogWindow::instance()->close();
    // No event loop is running here, so the deletion that closing has scheduled is carried out by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LogWindow::instance(), nullptr);
    // The next log line after the window is gone brings up a new one, holding that line alone.
    platform::Log::SetLog(QStringLiteral("Error...X in Y"));
    EXPECT_EQ(LogWindow::instance()->logText(), QStringLiteral("Error...X in Y\r"));
}

// --- picture button ---------------------------------------------------------

QImage sourcePicture(QRgb a, QRgb b) {
    // 2 x 1 image pixels (a, b) and an opaque mask.
    QImage src(4, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, a);
    src.setPixel(1, 0, b);
    // The right half is the mask. Black keeps the first picture pixel opaque, and white makes the
    // second transparent, as the checks on the looks below show.
    src.setPixel(2, 0, qRgb(0, 0, 0));
    src.setPixel(3, 0, qRgb(255, 255, 255));
    return src;
}

TEST(PicBtnLooks, PixelRules) {
    struct Row {
        const char* what;
        QRgb in;
        QRgb pressed, hover, disabled;
    };
    // Pressed halves each channel and drops the remainder, 25 to 12. Hover raises each by a fifth
    // up to 255, so 100 gives 120, 128 gives 154 and 255 stays. Disabled puts the largest channel
    // in all three, so (100, 50, 25) turns into a grey of 100.
    const Row rows[] = {
        {"black stays black", qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"white", qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"red", qRgb(255, 0, 0), qRgb(127, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255)},
        {"dark red", qRgb(128, 0, 0), qRgb(64, 0, 0), qRgb(154, 0, 0), qRgb(128, 128, 128)},
        {"mixed", qRgb(100, 50, 25), qRgb(50, 25, 12), qRgb(120, 60, 30), qRgb(100, 100, 100)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(PressedPixel(r.in), r.pressed);
        EXPECT_EQ(HoverPixel(r.in), r.hover);
        EXPECT_EQ(DisabledPixel(r.in), r.disabled);
    }
    const PicBtnLooks looks = ComputePicBtnLooks(sourcePicture(qRgb(255, 255, 255), qRgb(255, 0, 0)));
    ASSERT_EQ(looks.up.size(), QSize(2, 1));
    EXPECT_EQ(looks.dwn.pixel(0, 0), qRgba(127, 127, 127, 255));
    EXPECT_EQ(qAlpha(looks.dis.pixel(1, 0)), 0);  // white mask: transparent
    EXPECT_EQ(qRed(looks.dis.pixel(0, 0)), qGreen(looks.dis.pixel(0, 0)));
}

TEST(PicBtn, AReleaseCountsOnlyInsideAndNotOnTheFirstRowOrColumn) {
    MyPicBtnClass btn(DefaultPicBtnPicture(32, 32));
    btn.Toggle = true;
    btn.show();
    int actions = 0;
    QObject::connect(&btn, &MyPicBtnClass::Action, [&] { ++actions; });
    struct Edge {
        QPoint at;
        bool click;
    };
    // On a 32 by 32 button, coordinates 1 to 31 count. Row or column 0 doesn't although it lies on
    // the button, and 32 is just outside. The press is at the same inner point each time, so only
    // the release decides.
    const Edge edges[] = {{{0, 5}, false}, {{5, 0}, false}, {{32, 5}, false}, {{5, 32}, false},
                          {{1, 1}, true},  {{31, 31}, true}};
    int clicks = 0;
    for (const Edge& e : edges) {
        QTest::mousePress(&btn, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&btn, Qt::LeftButton, {}, e.at);
        if (e.click) ++clicks;
        EXPECT_EQ(actions, clicks) << e.at.x() << "," << e.at.y();
    }
    EXPECT_FALSE(btn.Value);  // two flips
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(btn.Value);
    EXPECT_EQ(btn.mPic, btn.mUp);
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn.mPic, btn.mDwn);
    btn.SetEnable(false);
    EXPECT_EQ(btn.mPic, btn.mDis);
    QTest::mouseClick(&btn, Qt::LeftButton, {}, QPoint(5, 5));
    // Two clicks have counted since the loop; the one on the disabled button adds no action.
    EXPECT_EQ(actions, clicks + 2);
    btn.SetEnable(true);
    // Enabling again shows the up look, even though the button showed the down look before it was
    // disabled.
    EXPECT_EQ(btn.mPic, btn.mUp);
}

TEST(PicBtn, TheFourLooksOfAResourcePicture) {
    const QImage pic = LoadButtonPicture(QStringLiteral("RunAppBtn"));
    ASSERT_FALSE(pic.isNull());
    QWidget strip;
    strip.resize(4 * 40, 40);
    strip.setStyleSheet(QStringLiteral("background: white;"));
    QList<MyPicBtnClass*> buttons;
    // The buttons stand 40 pixels apart with a margin of 4, so the third, for example, starts at
    // 84.
    for (int i = 0; i < 4; ++i) {
        auto* b = new MyPicBtnClass(pic, &strip);
        b->move(4 + 40 * i, 4);
        buttons << b;
    }
    strip.show();
    // The looks are set by hand, without a mouse; the update calls below ask for the repaint. The
    // fourth button gets its look through SetEnable instead.
    buttons[1]->mPic = buttons[1]->mDwn;
    buttons[2]->mPic = buttons[2]->mOvr;
    buttons[3]->SetEnable(false);
    for (auto* b : buttons) b->update();
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    strip.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/picbtn_looks.png"));
    EXPECT_EQ(buttons[0]->size(), QSize(32, 32));
    // The corners are outside the rounded mask.
    EXPECT_EQ(qAlpha(buttons[0]->mUp.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(buttons[0]->mUp.pixel(16, 16)), 255);
}

}  // namespace
