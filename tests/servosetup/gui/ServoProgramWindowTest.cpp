// The servo-direction window over the palette's engine and the emulated
// servo bus: the fresh form, the rows after a read, every way of closing it,
// and the palette button that opens it.
#include "app/core/Model3DPrefsHook.h"
#include "app/core/PreferClass.h"
#include "app/program/App.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/QtUiSink.h"
#include "app/program/ProgramParts.h"
#include "link/TransmitEngine.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "platform/UiSink.h"
#include "servosetup/ServoDirRun.h"
#include "servosetup/gui/ServoProgramWindow.h"
#include "support/BoxAnswers.h"
#include "support/controller/LinkTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace kv7test;
using servosetup::ServoDirRun;
using servosetup::ServoProgramWindow;

namespace {

void save(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}

QString colourOf(const QLabel* l) { return l->styleSheet(); }

// Clicks Read or Write and waits for the run it starts to end.
[[nodiscard]] bool RunThrough(ServoProgramWindow& win, MyPicBtnClass* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(16, 16));
    return WaitFor([&] { return win.run().Running(); }, 20000) && WaitFor([&] { return !win.run().Running(); }, 20000);
}

class ServoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setServoBus(true);
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        dazaRorirUtil::Pref().mNotAutoDisconnect = false;
        robo3D::Init();
        platform::recordingUiSink().reset();
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setReplyTimeout(250);
    }
    void TearDown() override { palette.reset(); }
    bool paletteButtonsEnabled() const { return palette->AccPort[0]->isEnabled() && palette->AccPort[7]->isEnabled(); }

    ControllerEmulator emu;
    std::unique_ptr<TransmitWindow> palette;
};

TEST_F(ServoWindowTest, FreshWindowThenAnAllReadWithBlueRedAndBlackRows) {
    ServoProgramWindow win(palette->engine(), palette.get());
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_EQ(win.size(), QSize(560, 220));
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Servo DIR Program"));
    save(win, "servosetup_servo_dir_fresh.png");
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(win.Rnum[i]->text(), QString::number(i));
        EXPECT_FALSE(win.Rdir[i]->isEnabled());
        EXPECT_FALSE(win.Rdir[i]->isChecked());
        EXPECT_TRUE(win.Rdir[i]->text().isEmpty());
        EXPECT_EQ(win.Rnum[i]->pos(), win.Rdir[i]->pos() + QPoint(22, 3));
    }
    EXPECT_EQ(win.Rdir[7]->pos() - win.Rdir[0]->pos(), QPoint(45, 25));
    EXPECT_EQ(win.PopupMenu1->currentText(), QStringLiteral("0"));
    EXPECT_EQ(win.PopupMenu1->count(), 26);
    EXPECT_EQ(win.PopupMenu1->itemText(25), QStringLiteral("All"));
    EXPECT_FALSE(win.WriteCnv->isEnabled());
    EXPECT_FALSE(win.WriteST->isEnabled());
    EXPECT_FALSE(win.StepBar->isVisible());
    EXPECT_FALSE(win.StepCar->isVisible());
    EXPECT_TRUE(win.MsgST->text().isEmpty());

    // A first read finds a servo on every channel: every row is enabled.
    for (int i = 0; i < 24; ++i) emu.setServoFlag(i, i % 2 == 0);
    win.PopupMenu1->setCurrentIndex(25);
    ASSERT_TRUE(RunThrough(win, win.ReadCnv));
    EXPECT_TRUE(win.Rdir[20]->isEnabled());
    EXPECT_TRUE(win.Rnum[20]->isEnabled());

    // Channels 16 to 23 lose their servos: the next read disables their rows.
    for (int i = 0; i < 24; ++i) emu.setChannelPresent(i, i < 16);
    ASSERT_TRUE(RunThrough(win, win.ReadCnv));
    save(win, "servosetup_servo_dir_read_all.png");
    EXPECT_TRUE(win.Rdir[0]->isChecked());
    EXPECT_TRUE(colourOf(win.Rnum[0]).contains("#0000FF"));
    EXPECT_FALSE(win.Rdir[1]->isChecked());
    EXPECT_TRUE(colourOf(win.Rnum[1]).contains("#FF0000"));
    EXPECT_TRUE(win.Rdir[1]->isEnabled());
    EXPECT_FALSE(win.Rdir[20]->isEnabled());
    EXPECT_FALSE(win.Rnum[20]->isEnabled());
    EXPECT_TRUE(colourOf(win.Rnum[20]).contains("#000000"));
    EXPECT_TRUE(win.WriteCnv->isEnabled());
    EXPECT_TRUE(win.MsgST->text().startsWith(QStringLiteral("Finish...")));
    EXPECT_FALSE(win.StepBar->isVisible());
    EXPECT_TRUE(paletteButtonsEnabled());
    EXPECT_FALSE(palette->engine().mZelOpen);

    // A user's change goes out with Write.
    win.Rdir[1]->setChecked(true);
    ASSERT_TRUE(RunThrough(win, win.WriteCnv));
    EXPECT_TRUE(emu.servoFlag(1));
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

// The lower bar, the palette's count of each exchange, was drawn full with
// busy stripes for the whole run: its range stayed 0 to 0.
TEST_F(ServoWindowTest, ExchangeBarShowsACountNeverABusyBar) {
    ServoProgramWindow win(palette->engine(), palette.get());
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    int shown = 0, busy = 0;
    QTimer look;  // looks at the bar as the user sees it, all through the run
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!win.StepCar->isVisible()) return;
        ++shown;
        if (win.StepCar->minimum() == 0 && win.StepCar->maximum() == 0) ++busy;
        EXPECT_LE(win.StepCar->value(), win.StepCar->maximum());
    });
    look.start(0);
    win.PopupMenu1->setCurrentIndex(25);
    ASSERT_TRUE(RunThrough(win, win.ReadCnv));
    look.stop();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(busy, 0) << "of " << shown << " looks";
}

// A line lost under a read ends the run once, says so once, and does not
// open the port again for the servos that were still to come.
TEST_F(ServoWindowTest, LineLostDuringAReadEndsItOnceWithoutReopening) {
    ServoProgramWindow win(palette->engine(), palette.get());
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    int dialogs = 0;
    palette->engine().mShowPortSettings = [&] { ++dialogs; };
    win.PopupMenu1->setCurrentIndex(25);
    emu.setFailure(ControllerEmulator::Failure::Unplug, 4 * 5 + 1);  // inside the sixth command
    QTest::mouseClick(win.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(WaitFor([&] { return win.run().Running(); }, 20000));
    ASSERT_TRUE(WaitFor([&] { return emu.unplugged(); }, 20000));
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(WaitFor([&] { return !win.run().Running(); }, 20000));
    EXPECT_LT(since.elapsed(), 1000);
    const int sends = win.run().Sends();
    // Long enough for several more commands of the run, had it gone on.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(win.run().Sends(), sends);
    EXPECT_TRUE(win.MsgST->text().contains(QStringLiteral("lost"))) << win.MsgST->text().toStdString();
    EXPECT_LE(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->linkSettings().mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
    palette->engine().mShowPortSettings = nullptr;
}

TEST_F(ServoWindowTest, EveryCloseMidRunReleasesThePort) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way == 0 ? "Close" : way == 1 ? "close box" : "Escape");
        ServoProgramWindow win(palette->engine(), palette.get());
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        win.PopupMenu1->setCurrentIndex(25);
        QTest::mouseClick(win.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
        ASSERT_TRUE(WaitFor([&] { return emu.servoBusCommands().size() >= 4; }));
        EXPECT_FALSE(paletteButtonsEnabled());
        if (way == 0) {
            win.CancelPB->click();
        } else if (way == 1) {
            QCloseEvent e;
            QCoreApplication::sendEvent(win.windowHandle(), &e);
        } else {
            QTest::keyClick(&win, Qt::Key_Escape);
        }
        EXPECT_FALSE(win.isVisible());
        EXPECT_FALSE(win.run().Running());
        EXPECT_FALSE(palette->engine().mZelOpen);
        EXPECT_TRUE(paletteButtonsEnabled());
        emu.clearTranscript();
    }
    // Keep-connected holds: the port stays open after a run.
    dazaRorirUtil::Pref().mNotAutoDisconnect = true;
    palette->SyncLinkSettings();
    ServoProgramWindow win(palette->engine(), palette.get());
    win.PopupMenu1->setCurrentIndex(3);
    QTest::mouseClick(win.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(WaitFor([&] { return win.run().mHasRead && !win.run().Running(); }, 20000));
    win.CancelPB->click();
    EXPECT_TRUE(palette->engine().mZelOpen);
    EXPECT_TRUE(paletteButtonsEnabled());
}

// The window's Close and Read once ended whatever exchange the palette ran
// ("The command was ended before it finished."). No event loop runs between
// the start of the write and the clicks, so the write is under way at each.
TEST_F(ServoWindowTest, CloseAndReadDuringAnEepromWriteLeaveTheWriteToFinish) {
    emu.setServoBus(false);
    emu.setFailure(ControllerEmulator::Failure::Slow, 5);
    TransmitEngine& engine = palette->engine();
    const QByteArray data = QByteArray::fromHex("0a141e28323c4650");
    engine.mAllowClose = true;
    const quint64 write = engine.Cmd_INTROM_WRITE(0x0FC0, data);
    ASSERT_EQ(engine.State(write), TransmitEngine::ExchangeState::Running);
    {
        ServoProgramWindow win(engine, palette.get());
        win.show();
        QTest::mouseClick(win.CancelPB, Qt::LeftButton);
        EXPECT_FALSE(win.isVisible());
        EXPECT_EQ(engine.State(write), TransmitEngine::ExchangeState::Running) << "Close of a window with no run";
    }
    ServoProgramWindow win(engine, palette.get());
    win.show();
    win.PopupMenu1->setCurrentIndex(25);
    QTest::mouseClick(win.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(engine.State(write), TransmitEngine::ExchangeState::Running) << "a Read the engine refused";
    EXPECT_FALSE(win.run().Running());
    EXPECT_TRUE(win.MsgST->text().contains(QStringLiteral("busy"))) << win.MsgST->text().toStdString();
    EXPECT_FALSE(win.StepBar->isVisibleTo(&win));
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(win.Rdir[i]->isEnabled()) << i;
    EXPECT_FALSE(win.WriteCnv->isEnabled());
    QTest::mouseClick(win.CancelPB, Qt::LeftButton);
    EXPECT_EQ(engine.State(write), TransmitEngine::ExchangeState::Running);

    ASSERT_TRUE(WaitForEnd(engine, write, 20000));
    EXPECT_EQ(engine.State(write), TransmitEngine::ExchangeState::Finished) << engine.FailureMessage(write).toStdString();
    EXPECT_EQ(emu.intRom(0x0FC0, data.size()).toHex(), data.toHex());
    EXPECT_TRUE(emu.violations().isEmpty());
    EXPECT_FALSE(engine.mZelOpen) << "the write gave the port back as it ended";
}

// The status line cut its messages at 282 pixels, the busy refusal among
// them, with no way to read the rest.
TEST_F(ServoWindowTest, StatusLineMessagesCanBeReadWhole) {
    emu.setServoBus(false);
    emu.setFailure(ControllerEmulator::Failure::Slow, 5);
    TransmitEngine& engine = palette->engine();
    engine.mAllowClose = true;
    const quint64 write = engine.Cmd_INTROM_WRITE(0x0FC0, QByteArray(4, char(100)));
    ServoProgramWindow win(engine, palette.get());
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    QTest::mouseClick(win.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));  // refused: the palette is busy
    const QString text = win.MsgST->text();
    ASSERT_TRUE(text.contains(QStringLiteral("busy"))) << text.toStdString();
    const bool fits = win.MsgST->fontMetrics().horizontalAdvance(text) <= win.MsgST->contentsRect().width();
    EXPECT_TRUE(fits || win.MsgST->toolTip() == text) << "shown cut, and its help tag holds nothing";
    EXPECT_LE(win.MsgST->geometry().right(), win.width()) << "the line stays inside the window";
    save(win, "servo_window_busy.png");
    ASSERT_TRUE(WaitForEnd(engine, write, 20000));
}

// A read against a controller that does not answer ended in "The controller
// does not answer the servo co...": the line stopped at 282 pixels, under
// half the window, with the picture's empty strip beside it.
TEST_F(ServoWindowTest, NoAnswerMessageIsShownWhole) {
    emu.setFailure(ControllerEmulator::Failure::Silent);
    ServoProgramWindow win(palette->engine(), palette.get());
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    ASSERT_TRUE(RunThrough(win, win.ReadCnv));
    const QString text = win.MsgST->text();
    ASSERT_TRUE(text.contains(QStringLiteral("does not answer"))) << text.toStdString();
    EXPECT_FALSE(win.MsgST->isCut()) << text.toStdString();
    EXPECT_LE(win.MsgST->geometry().right(), win.width());
    EXPECT_TRUE(win.MsgST->isVisible());
    const QWidget* top = win.childAt(win.MsgST->geometry().center());
    EXPECT_TRUE(top == win.MsgST) << "the line is drawn above the picture";
    save(win, "servo_window_no_answer.png");
}

TEST_F(ServoWindowTest, ThePalettesButtonOpensTheWindow) {
    App app;
    InstallProgramParts(app);
    bool seen = false;
    QTimer::singleShot(50, [&] {
        auto* w = qobject_cast<ServoProgramWindow*>(QApplication::activeModalWidget());
        seen = w != nullptr;
        if (w) w->CancelPB->click();
    });
    palette->AccPort_Action(8);
    EXPECT_TRUE(seen);
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

// Tab reached neither Read nor Write: both are reached by Tab and pressed
// by Space, as the boxes are toggled by it.
TEST_F(ServoWindowTest, ReadAndWriteAreReachedByTabAndPressedBySpace) {
    ServoProgramWindow win(palette->engine(), palette.get());
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    auto focusOn = [&](QWidget* target) {
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &win, Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    emu.setServoFlag(0, true);
    ASSERT_TRUE(focusOn(win.ReadCnv));
    QTest::keyClick(win.ReadCnv, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return win.run().Running(); }, 20000));
    ASSERT_TRUE(WaitFor([&] { return !win.run().Running(); }, 20000));
    ASSERT_TRUE(win.Rdir[0]->isChecked());
    ASSERT_TRUE(focusOn(win.Rdir[0]));
    QTest::keyClick(win.Rdir[0], Qt::Key_Space);
    ASSERT_FALSE(win.Rdir[0]->isChecked());
    ASSERT_TRUE(focusOn(win.WriteCnv));
    QTest::keyClick(win.WriteCnv, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return win.run().Running(); }, 20000));
    ASSERT_TRUE(WaitFor([&] { return !win.run().Running(); }, 20000));
    EXPECT_FALSE(emu.servoFlag(0)) << "Space on Write wrote the direction";
    EXPECT_TRUE(focusOn(win.CancelPB));
}

// Close after a box was changed but not written dropped the change without
// a word. Close asks first; Cancel keeps the window as it was, Write writes
// and then closes, Discard closes.
TEST_F(ServoWindowTest, CloseAfterADirectionChangedButNotWrittenAsksWhetherToWriteIt) {
    const struct {
        const char* answer;
        bool closes;
        bool written;
    } cases[] = {{"Cancel", false, false}, {"Write", true, true}, {"Discard", true, false}};
    QtUiSink real;
    platform::UiSink::install(&real);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        emu.setServoFlag(0, true);
        ServoProgramWindow win(palette->engine(), palette.get());
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        ASSERT_TRUE(RunThrough(win, win.ReadCnv));
        QTest::mouseClick(win.Rdir[0], Qt::LeftButton);
        ASSERT_FALSE(win.Rdir[0]->isChecked());
        const QStringList asked =
            AnswerBoxesByKeys([&] { QTest::mouseClick(win.CancelPB, Qt::LeftButton); }, {QString::fromLatin1(c.answer)});
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("Do you want to write the changed directions to the servos?"));
        EXPECT_EQ(WaitFor([&] { return !win.isVisible(); }, c.closes ? 20000 : 300), c.closes);
        EXPECT_EQ(emu.servoFlag(0), !c.written);
        if (!c.closes) EXPECT_FALSE(win.Rdir[0]->isChecked()) << "the change is kept";
        EXPECT_TRUE(WaitFor([&] { return paletteButtonsEnabled(); }, 20000));
    }
    platform::UiSink::install(nullptr);
}

}  // namespace
