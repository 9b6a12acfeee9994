// The controller palette against the emulated controller: its form, the
// buttons during a command, Shift-click abort, the delete confirmation,
// the information dialog, the read-back, the robot-type selector, new
// documents and the close guard.
#include "link/gui/TransmitWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "PaletteTestUtil.h"

#include "app/core/ControllerPalette.h"
#include "app/core/PreferClass.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/program/PaletteWiring.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "compiler/frontend/rbDataClass.h"
#include "link/ControllerInfoFormat.h"
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "link/gui/CntlrInfoWindow.h"
#include "link/gui/PortSettingWindow.h"
#include "model3d/robo3D.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

using namespace kv7test;
using dazaRorirUtil::Pref;

namespace {

QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

// A close from the window system (the close box), not the program's own.
void closeAsTheUserDoes(QWidget& w) {
    QCloseEvent e;
    QCoreApplication::sendEvent(w.windowHandle(), &e);
}

// Each test gets a new palette connected to an emulated controller through the port path in the
// preferences. A test lays out the emulator's behaviour and the answers to message boxes, starts a
// command, lets the event loop run until the exchange ends, and then reads the palette's widgets,
// the recorded messages and the bytes the emulator received. The preferences, the UI sink, the
// tools and the robot types are global, so SetUp puts most of them into a known state before the
// palette is built.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a palette that was never made.
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        dazaRorirUtil::setModel3DPrefs(&counter);
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        // The port has to be in the preferences before the palette is constructed. Tests that
        // change the link preferences later call SyncLinkSettings() to hand them on.
        Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        Pref().mNotAutoDisconnect = false;
        robo3D::Init();
        robo3D::gDefaultRoboType = 0;
        // The sink outlives the single test; without the reset, beeps and messages of an earlier
        // test would be counted in this one.
        platform::recordingUiSink().reset();
        PaletteTools::instance().documents = &TheCodeWindowOpener();  // as the program installs it
        palette = std::make_unique<TransmitWindow>();
        // Long enough that a test can look at a command still waiting for its reply. Tests that
        // wait for the silence to be noticed shorten it to 100 or 200.
        palette->engine().setReplyTimeout(3000);
        palette->engine().setDirectCommandInterval(10);
        // Set to zero last, so that a settings write made while the palette is set up does not
        // count in the tests.
        counter.writes = 0;
    }
    void TearDown() override {
        // The test bodies create or open code windows and the information dialog without deleting
        // them; they are cleared away here, so that the next test starts with an empty registry
        // and no current dialog.
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) delete w;
        if (CntlrInfoWindow* d = CntlrInfoWindow::current()) delete d;
        // The palette goes before the document opener and the settings hook are taken away, so it
        // cannot reach for them during its destruction. The hook has to be unset because it points
        // at a member of this fixture, which dies after the test.
        palette.reset();
        PaletteTools::instance().documents = nullptr;
        dazaRorirUtil::setModel3DPrefs(nullptr);
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }
    // Waits for two things: the exchange has ended and mZelOpen has dropped. With
    // mNotAutoDisconnect set, mZelOpen can stay true after an exchange, and this wait would then
    // run out and return false.
    bool idle() { return WaitFor([&] { return !palette->engine().IsBusy() && !palette->engine().mZelOpen; }); }

    ControllerEmulator emu;
    CountingModelPrefs counter;
    std::unique_ptr<TransmitWindow> palette;
};

TEST_F(PaletteTest, FormOfTheMainWindow) {
    TransmitWindow& w = *palette;
    EXPECT_EQ(w.windowTitle(), "Controller");
    EXPECT_EQ(w.centralWidget()->size(), QSize(630, 64));
    EXPECT_EQ(dazaRorirUtil::gTw, &w);
    EXPECT_EQ(TransmitWindow::instance(), &w);
    EXPECT_EQ(w.findChildren<MyPicBtnClass*>().size(), 15) << "14 in the top row and the force-disconnect button";
    // Left to right along the top row.
    const QList<QWidget*> row = {w.NewBtn,     w.OpenBtn,    w.AccPort[0], w.AccPort[1], w.AccPort[2],
                                 w.AccPort[3], w.AccPort[6], w.RSCtrBtn,   w.RemWin,     w.RCBtn,
                                 w.AccPort[8], w.AccPort[7], w.AccPort[4], w.AccPort[5]};
    // The AccPort index is not the place in the row: 6 follows 3, and 8 and 7 stand before 4 and
    // 5. Strictly rising positions also catch two buttons put on the same spot.
    for (int i = 1; i < row.size(); ++i) EXPECT_LT(row[i - 1]->x(), row[i]->x()) << i;
    EXPECT_EQ(w.ZeroSelBB->geometry(), QRect(84, 28, 12, 12));
    // isHidden() is asked because the window is not shown yet: isVisible() would be false for
    // every child, also for those that appear with the window.
    EXPECT_TRUE(w.PrgPB->isHidden());
    EXPECT_TRUE(w.FoceClose->isHidden());
    EXPECT_EQ(w.AccPort[0]->toolTip(), "Delete Program...");
    EXPECT_EQ(w.AccPort[5]->toolTip(), "Serial Port Setting...\n" + emu.path() + "/ ");
    EXPECT_EQ(w.RCBtn->toolTip(), "RC");
    EXPECT_EQ(w.ZeroSelBB->toolTip(), robo3D::gRoboName[0]);
    EXPECT_TRUE(w.RSCtrBtn->Toggle);
    w.show();
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(ShotPath("palette.png")));
    // The picture is of the whole window, so the point in the central widget is first converted to
    // window coordinates. Using it directly as a pixel index holds for a device pixel ratio of 1.
    const QPoint grey = w.centralWidget()->mapTo(&w, QPoint(345, 4));
    EXPECT_EQ(QColor(shot.pixel(grey)).name(), "#e0e0e0");
}

TEST_F(PaletteTest, DuringACommandOnlyTheControllerButtonsAreDisabledAndShiftClickEndsIt) {
    // The emulator keeps quiet, so the command stays pending and the busy state can be examined
    // without racing against a reply.
    emu.setFailure(ControllerEmulator::Failure::Silent);
    TransmitWindow& w = *palette;
    w.show();
    w.AccPort_Action(2);  // run: no answer comes
    ASSERT_TRUE(w.engine().IsBusy());
    // The number is kept while the exchange runs, so that its outcome can be asked for after the
    // abort.
    const quint64 id = w.engine().CurrentExchange();
    // Indexes 0 to 7 are locked during a command. AccPort[8] is left out and checked with the
    // usable widgets below: it opens the servo-direction window.
    for (int i = 0; i <= 7; ++i) EXPECT_FALSE(w.AccPort[i]->isEnabled()) << i;
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from the different widget classes.
    for (QWidget* usable : {static_cast<QWidget*>(w.AccPort[8]), static_cast<QWidget*>(w.NewBtn),
                            static_cast<QWidget*>(w.OpenBtn), static_cast<QWidget*>(w.RemWin),
                            static_cast<QWidget*>(w.RSCtrBtn), static_cast<QWidget*>(w.RCBtn),
                            static_cast<QWidget*>(w.ZeroSelBB)})
        EXPECT_TRUE(usable->isEnabled()) << usable->toolTip().toStdString();
    EXPECT_TRUE(w.PrgPB->isVisible());
    EXPECT_TRUE(w.FoceClose->isVisible());
    w.grab().save(ShotPath("palette_busy.png"));

    QTest::mouseClick(w.PrgPB, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_TRUE(w.engine().IsBusy()) << "a plain click does nothing";
    // The same click at the same place with Shift held. It ends the exchange within the click, so
    // the results are checked without waiting; the exchange counts as Failed, not Finished.
    QTest::mouseClick(w.PrgPB, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_FALSE(w.engine().IsBusy());
    EXPECT_EQ(w.engine().State(id), TransmitEngine::ExchangeState::Failed);
    EXPECT_FALSE(w.engine().mZelOpen);
    EXPECT_TRUE(w.PrgPB->isHidden());
    for (int i = 0; i <= 7; ++i) EXPECT_TRUE(w.AccPort[i]->isEnabled()) << i;
}

TEST_F(PaletteTest, ShiftClickKeepsThePortWhenTheSettingsSaySo) {
    Pref().mNotAutoDisconnect = true;
    // The palette was built with the preference false; this call passes the changed value on.
    palette->SyncLinkSettings();
    emu.setFailure(ControllerEmulator::Failure::Silent);
    palette->show();
    palette->AccPort_Action(3);
    ASSERT_TRUE(palette->engine().IsBusy());
    QTest::mouseClick(palette->PrgPB, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_FALSE(palette->engine().IsBusy());
    // The abort ends only the exchange here. The port stays open, and the force-disconnect button
    // stays visible as the way to close it by hand.
    EXPECT_TRUE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->FoceClose->isVisible());
    palette->FoceClose_Action();
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->FoceClose->isHidden());
}

TEST_F(PaletteTest, DeleteAsksFirstAndSendsTheEmptyProgram) {
    // The queued number is the answer to the next message box: 0 cancels, 1 takes the action
    // button.
    sink().answers = {0};
    palette->AccPort_Action(0);
    ASSERT_EQ(sink().messages.size(), 1);
    const platform::MessageRequest& m = sink().messages[0];
    EXPECT_EQ(m.icon, 3);
    EXPECT_EQ(m.title, "Delete");
    EXPECT_EQ(m.actionCaption, "Delete");
    EXPECT_EQ(m.cancelCaption, "Cancel");
    EXPECT_EQ(m.alternateCaption, "");
    EXPECT_EQ(m.message, "The program sent by the controller is deleted");
    EXPECT_EQ(m.explanation, "Do you delete it?");
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_FALSE(palette->engine().IsBusy()) << "cancel sends nothing";
    // The condition is never true, so this just runs the event loop for the given time. A byte
    // sent late, after the cancel had returned, would show up in the transcript.
    WaitFor([] { return false; }, 30);
    EXPECT_TRUE(emu.hostBytes().isEmpty());

    sink().answers = {1};
    palette->AccPort_Action(0);
    ASSERT_TRUE(palette->engine().IsBusy());
    // The command has only just been started, so the shorter delay is in place before the upload
    // reaches its end.
    palette->engine().setEndOfUploadDelay(10);
    ASSERT_TRUE(idle());
    const QByteArray block = emu.lastUpload();
    ASSERT_EQ(block.size(), 129);
    EXPECT_EQ(block.left(8), "NoData!!");
    // Bytes 14 and 15 are the stored length, low byte first: 16 00 is 22, the 16 bytes of header
    // plus the 6 bytes of code that follow. Bytes 8 to 13 hold the date and time, which differ
    // from run to run, so they are left unchecked.
    EXPECT_EQ(block.mid(14, 8).toHex(), "1600c41000c41300");
}

// The menu's Delete Program hands "DELETE" with no data to the palette; the
// engine refused it as an empty program while the button worked.
TEST_F(PaletteTest, MenuDeleteProgramWasRefusedAsAnEmptyProgram) {
    // The upload carries its date and time. With the clock standing still, the button's and the
    // menu's results can be compared byte for byte.
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 19), QTime(6, 0, 0)));
    palette->engine().setEndOfUploadDelay(10);
    // A fill pattern makes visible which bytes an upload wrote and which it left alone. The same
    // pattern is put back before the second run, so both start from equal memory.
    const QByteArray before(512, '\x55');
    emu.setExtRom(0, before);
    sink().answers = {1};
    palette->AccPort_Action(0);
    ASSERT_TRUE(palette->engine().IsBusy());
    ASSERT_TRUE(idle());
    const QByteArray byButton = emu.extRom(0, 512);
    // Guards the comparison at the end: if the button had written nothing, a menu command that did
    // nothing either would look equal to it.
    ASSERT_NE(byButton, before);

    emu.setExtRom(0, before);
    emu.clearTranscript();
    sink().answers = {1};
    ASSERT_TRUE(dazaRorirUtil::RunControllerMenuCommand(QStringLiteral("ControllerDeleteProgram")));
    // Read right after the start, while the exchange is the current one; its final state and
    // failure message are looked up by this number after it has ended.
    const quint64 id = palette->engine().CurrentExchange();
    ASSERT_TRUE(idle());
    platform::Clock::setFixed(std::nullopt);
    EXPECT_EQ(palette->engine().State(id), TransmitEngine::ExchangeState::Finished)
        << palette->engine().FailureMessage(id).toStdString();
    EXPECT_EQ(emu.extRom(0, 512), byButton) << "the menu leaves the program area as the button does";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

// Refusals and line diagnostics went to the error log, whose window then
// covered the palette's New, Open and Delete buttons.
TEST_F(PaletteTest, ErrorLogWindowRaisedForEveryRefusal) {
    // The log is shared by the whole process, so lines left by earlier tests have to go before its
    // emptiness can mean anything.
    platform::Log::clear();
    palette->engine().setReplyTimeout(100);
    // An unknown command is refused within the call, so the status text can be checked at once.
    // The run command below has to wait for its reply timeout first.
    palette->RbCmdSend(QStringLiteral("NO_SUCH_COMMAND"), QByteArray());
    EXPECT_EQ(palette->MsgST->text(), "Unknown controller command: NO_SUCH_COMMAND");
    emu.setFailure(ControllerEmulator::Failure::Silent);
    palette->AccPort_Action(2);
    ASSERT_TRUE(idle());
    EXPECT_EQ(palette->MsgST->text(), "The controller does not answer the run command.");
    // Both failures must stay out of the program's error log; the status line and the palette's
    // own traffic log are where they belong.
    EXPECT_TRUE(platform::Log::lines().isEmpty()) << platform::Log::lines().join('\n').toStdString();
    EXPECT_TRUE(palette->mZelLog().contains("The controller does not answer the run command.")) << "kept in the traffic log";
}

TEST_F(PaletteTest, InformationButtonFillsTheInformationDialog) {
    // The first five fields come from these six bytes: 01 gives 1, 02 05 gives 2.5, hex 40 gives
    // 64K, hex be gives 190 and 05 gives 5.
    emu.setInfo(H("01020540be05"));
    emu.setSram(1266, H("3fed"));
    // The stored program header: eight bytes of name, whose control characters are shown as middle
    // dots, then 07 06 17 for 2007/06/23 and 0c 3a 22 for 12:58:34. The length 00 01 has its low
    // byte first and is 256.
    emu.setExtRom(0, QByteArray("Walk") + QByteArray(4, '\x14') + H("0706170c3a22" "0001"));
    palette->show();
    EXPECT_FALSE(CntlrInfoWindow::current()) << "no dialog before an exchange";
    palette->AccPort_Action(4);
    ASSERT_TRUE(WaitFor([] { return CntlrInfoWindow::current() != nullptr; }));
    // The dialog may exist before the last read is in, so the fields are compared only once the
    // exchange is over.
    ASSERT_TRUE(idle());
    CntlrInfoWindow* d = CntlrInfoWindow::current();
    const QStringList expected = {"1",          "2.5",      "64K Byte", "190 Byte", "5",
                                  "3FED",       "Walk\u00B7\u00B7\u00B7\u00B7", "2007/06/23", "12:58:34", "256 Byte"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d->CtrlrEF[i]->text(), expected[i]) << i;
    EXPECT_EQ(d->windowTitle(), "Controller Information");
    // The captions a user reads, spelled right.
    QStringList captions;
    for (const QLabel* l : d->findChildren<QLabel*>()) captions << l->text();
    for (const char* caption : {"Firmware ver:", "Variable:"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption << " in " << captions.join('|').toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->grab().save(ShotPath("controller_information.png")));
    EXPECT_TRUE(d->CtrlrEF[7]->toolTip().isEmpty());
    // A second exchange refills the same dialog; a stored date and time that
    // are none say so, the bytes as read in their help tags.
    emu.setInfo(H("03010420100a"));
    // Offset 8 skips the name and overwrites just date and time. The year is written as 20
    // followed by the stored number, so 6f, which is 111, reads 20111; 7f and be are 127 and 190,
    // and 80 a2 46 are 128, 162 and 70.
    emu.setExtRom(8, H("6f7fbe80a246"));
    palette->AccPort_Action(4);
    // The dialog is already there from the first exchange, so its existence says nothing now. The
    // changed first field is the sign that the new information has arrived.
    ASSERT_TRUE(WaitFor([&] { return d->CtrlrEF[0]->text() == "3"; }));
    EXPECT_EQ(CntlrInfoWindow::current(), d);
    ASSERT_TRUE(idle());
    EXPECT_EQ(d->CtrlrEF[7]->text(), "Out of range");
    EXPECT_EQ(d->CtrlrEF[7]->toolTip(), "As read: 20111/127/190");
    EXPECT_EQ(d->CtrlrEF[8]->text(), "Out of range");
    EXPECT_EQ(d->CtrlrEF[8]->toolTip(), "As read: 128:162:70");
    EXPECT_TRUE(d->grab().save(ShotPath("controller_information_out_of_range.png")));
}

TEST_F(PaletteTest, ReadBackOpensTheProgramInANewCodeWindow) {
    const QByteArray code = H("c41000c41300");
    // The same 16-byte header as above: name, date, time, and a length that counts the header too.
    // With 6 bytes of code the length is 22, so its high byte is 0.
    const QByteArray block = QByteArray("Walk") + QByteArray(4, '\x14') + H("0706170c3a22") + char(16 + code.size()) +
                             char(0) + code;
    emu.setExtRom(0, block);
    // Changed after the palette was built: the window opened by the read-back must take the type
    // that is set when the command runs.
    robo3D::gDefaultRoboType = 2;
    sink().answers = {1};
    palette->AccPort_Action(6);
    EXPECT_EQ(sink().beeps, 2) << "one beep for the button, one for the confirmation";
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].title, "Read Program") << "an English default";
    EXPECT_EQ(sink().messages[0].actionCaption, "Start");
    // Opening the window is the last step of the read-back, so waiting for it covers the whole
    // exchange; the limit is generous because the length is read first and the program after it.
    ASSERT_TRUE(WaitFor([] { return !CodeWindowRegistry::instance().open().isEmpty(); }, 20000));
    CodeWindow* w = CodeWindowRegistry::instance().open().last();
    EXPECT_TRUE(w->ObjectCodeBase());
    // The window keeps the block as it was read, header included, and not just the code.
    EXPECT_EQ(w->Data().mTrs, block);
    EXPECT_EQ(w->mRoboType, 2);
    EXPECT_TRUE(w->Title().endsWith(".obj"));
}

TEST_F(PaletteTest, RobotTypeSelectorSavesAtOnceAndFollowsRenames) {
    palette->ZeroSelBB_Action(2);
    EXPECT_EQ(robo3D::gDefaultRoboType, 2);
    EXPECT_EQ(palette->ZeroSelBB->toolTip(), robo3D::gRoboName[2]);
    EXPECT_EQ(counter.writes, 1);
    palette->ZeroSelBB_Action(2);
    EXPECT_EQ(counter.writes, 2) << "choosing the chosen row saves again";
    // The row number in the menu is the robot type, so row 2 has to carry the check mark after
    // type 2 was chosen.
    const QList<QAction*> rows = palette->ZeroSelBB->menu()->actions();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[2]->isChecked());
    EXPECT_FALSE(rows[0]->isChecked());

    robo3D::gRoboName[2] = "Walker";
    // The name list is a plain global that tells nobody about a change; this call brings menu and
    // help tag up to date. The actions are fetched anew afterwards, since the pointers in rows may
    // belong to the menu's former contents.
    palette->SetSelectRobotTypeBB();
    EXPECT_EQ(palette->ZeroSelBB->menu()->actions()[2]->text(), "Walker");
    EXPECT_EQ(palette->ZeroSelBB->toolTip(), "Walker");

    palette->NewBtn_Action();
    ASSERT_EQ(CodeWindowRegistry::instance().open().size(), 1);
    CodeWindow* doc = CodeWindowRegistry::instance().open().first();
    EXPECT_EQ(doc->mRoboType, 2) << "the new document takes the robot type in use";
    EXPECT_TRUE(doc->Title().startsWith("Untitled"));
}

TEST_F(PaletteTest, ZeroPointAndServoButtonsOpenTheirWindowsOrBeep) {
    PaletteTools& tools = PaletteTools::instance();
    QList<QList<int>> zero;
    int servo = 0;
    // The flags are stored as numbers, so one comparison below checks every argument: type 1,
    // selector on, edit off, and the same from the button as from the menu.
    tools.showForZero = [&](int type, bool selector, bool edit) { zero << QList<int>{type, selector, edit}; };
    tools.showServoDirection = [&] { ++servo; };
    robo3D::gDefaultRoboType = 1;
    palette->AccPort_Action(7);
    palette->menuAction("ControllerZeroPointSetting", -1);
    palette->AccPort_Action(8);
    EXPECT_EQ(zero, (QList<QList<int>>{{1, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(servo, 1);
    // tools refers to the shared instance, so this empties every hook. It also removes the lambdas
    // that refer to this test's local variables before those go out of scope.
    tools = PaletteTools();
    palette->AccPort_Action(8);
    // The count is exact: the presses that found a window to open must not have beeped.
    EXPECT_EQ(sink().beeps, 1) << "no servo-direction window in this build";
}

TEST_F(PaletteTest, GamePadButtonSpringsBackWhenTheChoiceIsCancelled) {
    // An empty pointer stands for a cancelled choice. The button has to return to its up picture,
    // with Over still set because the mouse is on it.
    PaletteTools::instance().gamePad.selectSetting = [] { return std::shared_ptr<linktools::PadSetting>(); };
    QTest::mouseClick(palette->RSCtrBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_FALSE(palette->RSCtrBtn->Value);
    EXPECT_TRUE(palette->RSCtrBtn->Over);
    EXPECT_EQ(palette->RSCtrBtn->mPic, palette->RSCtrBtn->mUp);
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_EQ(counter.writes, 0) << "settings untouched";
    // The hooks live in a shared instance and would otherwise still answer in the next test.
    PaletteTools::instance() = PaletteTools();
}

// A ready choice for the game-pad hook: data-port control with one variable. GetNumber() changes
// nothing, so the tests need no pad and the variable stays as given.
class DataPortSetting : public linktools::PadSetting {
public:
    int control() const override { return kDataPort; }
    void GetNumber() override {}
    QList<linktools::PadVariable> variables() const override { return {{"1", 5, 0}}; }
};

TEST_F(PaletteTest, GamePadMenuCommandAlwaysSwitchesOnAndTheButtonSwitchesOff) {
    PaletteTools::instance().gamePad.selectSetting = [] { return std::make_shared<DataPortSetting>(); };
    // Called through the global pointer, as code outside the palette reaches it. No mouse is
    // involved, so Over is false below, while a click leaves it true.
    dazaRorirUtil::gTw->SetGamePadValueAndClick(true);
    EXPECT_TRUE(palette->RSCtrBtn->Value);
    EXPECT_FALSE(palette->RSCtrBtn->Over);
    EXPECT_TRUE(palette->relay().isOn());
    EXPECT_TRUE(palette->relay().padTimerRunning());
    // One write for switching on; the cancelled choice in the test before leads to none.
    EXPECT_EQ(counter.writes, 1) << "the settings hold the game-pad choice";
    QTest::mouseClick(palette->RSCtrBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_FALSE(palette->RSCtrBtn->Value);
    EXPECT_TRUE(palette->RSCtrBtn->Over);
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(palette->relay().padTimerRunning());
    PaletteTools::instance() = PaletteTools();
}

// The game pad's frames to a controller that does not answer were told as
// "The controller does not answer the direct command.".
TEST_F(PaletteTest, AGamePadFrameNotAnsweredIsToldAsTheGamePadsButtons) {
    PaletteTools::instance().gamePad.selectSetting = [] { return std::make_shared<DataPortSetting>(); };
    palette->engine().setReplyTimeout(100);
    emu.setFailure(ControllerEmulator::Failure::Silent);
    // The pad timer runs ten times as fast as the reply timeout, so it fires repeatedly while the
    // first frame is still waiting for its answer.
    palette->relay().setPadInterval(10);
    QTest::mouseClick(palette->RSCtrBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    ASSERT_TRUE(palette->relay().padTimerRunning());
    const QString said = "The controller stopped answering while sending the game pad's buttons and sticks.";
    EXPECT_TRUE(WaitFor([&] { return palette->MsgST->text() == said; }, 5000)) << palette->MsgST->text().toStdString();
    // The click switches off only because the relay is still on: an unanswered frame is reported
    // but does not end the game-pad mode. Had the relay stopped by itself, this click would start
    // it again.
    QTest::mouseClick(palette->RSCtrBtn, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_FALSE(palette->relay().isOn());
    PaletteTools::instance() = PaletteTools();
}

TEST_F(PaletteTest, CloseGuardRefusesWhileACodeWindowHoldsUnsavedText) {
    palette->show();
    // Two unsaved windows show that the guard speaks once for all of them: one beep and one
    // message are expected below, not one for each window.
    auto* doc = new CodeWindow;
    ASSERT_TRUE(doc->OpenRoboDoc());
    auto* doc2 = new CodeWindow;
    ASSERT_TRUE(doc2->OpenRoboDoc());
    doc->SetEditorText("GOTO 1\r");
    // CheckDirty() is called by hand after each change of text, so that the unsaved state is
    // current when the guard asks for it.
    doc->CheckDirty();
    doc2->SetEditorText("END\r");
    doc2->CheckDirty();

    closeAsTheUserDoes(*palette);
    EXPECT_TRUE(palette->isVisible()) << "the close is refused";
    EXPECT_EQ(dazaRorirUtil::gTw, palette.get());
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message,
              "The quit of KV7Basic is stopped because there are some data not saved...");

    // Quitting: the palette does not object; the code windows ask for themselves.
    EXPECT_FALSE(palette->Event_CancelClose(true));

    // A new document starts out empty, so going back to an empty text leaves nothing to save.
    doc->SetEditorText("");
    doc->CheckDirty();
    doc2->SetEditorText("");
    doc2->CheckDirty();
    sink().reset();
    closeAsTheUserDoes(*palette);
    EXPECT_FALSE(palette->isVisible()) << "nothing unsaved: the palette closes";
    EXPECT_EQ(sink().beeps, 0);
    // The global pointer is cleared by the close itself; the palette object still exists, held by
    // the fixture.
    EXPECT_EQ(dazaRorirUtil::gTw, nullptr);
}

TEST_F(PaletteTest, TrafficLogStartsAnewWithEveryCommand) {
    palette->SetLog(QByteArray("\x01"), QByteArray("\xF0"));
    palette->SetLog(QString("note"));
    palette->SetLog(QByteArray(), QByteArray());
    palette->SetLog(QString());
    EXPECT_EQ(palette->mZelLog(), "R: 01\rW: F0\rnote\r");
    // The log is emptied when the command starts. It is checked right after the call, before the
    // event loop can bring in the new command's traffic.
    palette->AccPort_Action(2);
    EXPECT_EQ(palette->mZelLog(), "");
    ASSERT_TRUE(idle());
}

// An upload that the controller stops answering ended with a status line
// cut after "... block 2 of 4. Th", with no way to read the rest.
TEST_F(PaletteTest, ALongFailureCanBeReadWholeOnHoverAndInTheLog) {
    palette->show();
    palette->engine().setReplyTimeout(200);
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 134);  // block 1 is answered, block 2 not
    // These 400 bytes make four blocks, the 4 in the message. The emulator falls silent after 134
    // bytes, which are 4 before the first block and 130 for the block itself.
    palette->RbCmdSend(QStringLiteral("TRANSMITION"), QByteArray(400, '\x11'));
    ASSERT_TRUE(idle());
    const QString failure = QStringLiteral(
        "The upload failed: the controller did not answer block 2 of 4. The program in the controller may be incomplete.");
    EXPECT_EQ(palette->MsgST->text(), failure);
    EXPECT_TRUE(palette->MsgST->isCut());
    EXPECT_EQ(palette->MsgST->toolTip(), failure);
    EXPECT_TRUE(palette->mZelLog().contains(failure));
    EXPECT_TRUE(palette->grab().save(ShotPath("palette_long_failure.png")));
    // The help tag has to be removed again when a shorter text follows, or hovering would show the
    // old failure.
    palette->MsgST->setStatus(QStringLiteral("Disconnected..."));
    EXPECT_TRUE(palette->MsgST->toolTip().isEmpty()) << "a text that fits needs no help tag";
}

// A wrong answer to Run, Stop or Reset was written over by "Disconnected...",
// the same line as after a good run.
TEST_F(PaletteTest, WrongAnswerToAOneByteCommandStaysOnTheStatusLine) {
    palette->show();
    emu.setFailure(ControllerEmulator::Failure::WrongReply);  // every byte answered with its complement
    // The emulator returns the complement, so each text shows a pair: FB comes back as 04, FA as
    // 05 and FC as 03. The right answer to these commands is the command byte itself.
    const struct {
        int button;
        const char* text;
    } rows[] = {
        {2, "The controller answered the run command with 04 instead of FB."},
        {3, "The controller answered the stop command with 05 instead of FA."},
        {1, "The controller answered the reset command with 03 instead of FC."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        QTest::mouseClick(palette->AccPort[r.button], Qt::LeftButton);
        // idle() also waits for the disconnect, so the text is read after the moment at which a
        // disconnect notice could have replaced it.
        ASSERT_TRUE(idle());
        EXPECT_EQ(palette->MsgST->text(), r.text);
        EXPECT_TRUE(palette->mZelLog().contains(r.text)) << palette->mZelLog().toStdString();
    }
}

// Messages named the command by its wire name ("... does not answer
// CONTROLER_INFORMATION.", "TRANSMITION").
TEST_F(PaletteTest, MessagesNameTheCommandAsTheUserKnowsIt) {
    palette->show();
    palette->engine().setReplyTimeout(100);
    emu.setFailure(ControllerEmulator::Failure::Silent);
    // Each row holds a function because the commands start differently: by a click, by a click
    // with an answer laid ready for the confirmation, or by a direct call.
    const struct {
        std::function<void()> start;
        const char* text;
    } rows[] = {
        {[&] { QTest::mouseClick(palette->AccPort[4], Qt::LeftButton); },
         "The controller does not answer the controller information request."},
        {[&] { QTest::mouseClick(palette->AccPort[2], Qt::LeftButton); }, "The controller does not answer the run command."},
        {[&] {
             sink().answers = {1};  // "Delete"
             QTest::mouseClick(palette->AccPort[0], Qt::LeftButton);
         },
         "The controller does not answer the program delete."},
        {[&] { palette->RbCmdSend(QStringLiteral("TRANSMITION"), QByteArray(10, 'p')); },
         "The controller does not answer the program upload."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        r.start();
        ASSERT_TRUE(idle());
        EXPECT_EQ(palette->MsgST->text(), r.text);
    }
}

// The bar was full before the reply it waits for: a one-byte command's bar
// (no count: drawn busy) before anything came, an upload's while the last
// block's reply was still awaited.
TEST_F(PaletteTest, ProgressBarIsNotFullWhileAReplyIsAwaited) {
    palette->show();
    // The waiting condition picks the moment to look at the bar: everything has been sent and only
    // the last reply is missing. For the upload that is 4 + 130 + 129 = 263 bytes received and
    // mZelStep at 4.
    const struct {
        const char* what;
        ControllerEmulator::Failure failure;
        int count;
        std::function<void()> start;
        std::function<bool()> waiting;  // the last reply is due
    } rows[] = {
        // First: the emulator counts the bytes to drop after from its start.
        {"upload of two blocks", ControllerEmulator::Failure::DropAfter, 4 + 130,
         [&] { palette->RbCmdSend(QStringLiteral("TRANSMITION"), QByteArray(200, 'p')); },
         [&] { return emu.hostBytes().size() == 4 + 130 + 129 && palette->engine().mZelStep == 4; }},
        {"run", ControllerEmulator::Failure::Silent, 0, [&] { QTest::mouseClick(palette->AccPort[2], Qt::LeftButton); },
         [&] { return emu.hostBytes().size() == 1; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the bytes of the row before, since the waiting conditions compare the exact
        // number received.
        emu.clearTranscript();
        emu.setFailure(r.failure, r.count);
        r.start();
        // The reply timeout is still the long one from SetUp, which leaves time to examine the bar
        // before the exchange fails by itself.
        ASSERT_TRUE(WaitFor(r.waiting));
        EXPECT_TRUE(palette->PrgPB->isVisible());
        EXPECT_LT(palette->PrgPB->value(), palette->PrgPB->maximum())
            << palette->PrgPB->value() << " of " << palette->PrgPB->maximum() << ", " << palette->PrgST->text().toStdString();
        palette->grab().save(ShotPath((std::string("palette_waiting_") + r.what + ".png").c_str()));
        ASSERT_TRUE(palette->FoceClose->isVisible());
        // Ends the pending exchange by hand, so the next row starts with a free engine and does
        // not have to sit out the timeout.
        QTest::mouseClick(palette->FoceClose, Qt::LeftButton, {}, palette->FoceClose->rect().center());
        ASSERT_TRUE(idle());
    }
}

// A failed Run, Stop, Reset, information or read-back was told only in the
// palette's one-line status, cut at its width: the user reads it whole in a
// box, and the line keeps its short form with the whole text as help tag.
TEST_F(PaletteTest, AFailedCommandTheUserStartedIsToldWholeInABox) {
    palette->show();
    palette->engine().setReplyTimeout(100);
    using F = ControllerEmulator::Failure;
    const struct {
        const char* what;
        F failure;
        std::function<void()> start;
        const char* text;
    } rows[] = {
        {"read-back", F::None,
         [&] {
             // The length is in the last two of these 16 bytes. A length of 0 is smaller than the
             // header itself, so there is no program to read.
             emu.setExtRom(0, QByteArray(16, '\0'));  // a stored length of 0
             sink().answers = {1};                     // "Start"
             QTest::mouseClick(palette->AccPort[6], Qt::LeftButton);
         },
         "The controller holds no program (its stored length is 0 bytes)."},
        {"run", F::Silent, [&] { QTest::mouseClick(palette->AccPort[2], Qt::LeftButton); },
         "The controller does not answer the run command."},
        {"stop", F::Silent, [&] { QTest::mouseClick(palette->AccPort[3], Qt::LeftButton); },
         "The controller does not answer the stop command."},
        {"reset", F::WrongReply, [&] { QTest::mouseClick(palette->AccPort[1], Qt::LeftButton); },
         "The controller answered the reset command with 03 instead of FC."},
        {"information", F::Silent, [&] { QTest::mouseClick(palette->AccPort[4], Qt::LeftButton); },
         "The controller does not answer the controller information request."},
        {"menu run", F::Silent,
         [&] { ASSERT_TRUE(dazaRorirUtil::RunControllerMenuCommand(QStringLiteral("ControllerRunProgram"))); },
         "The controller does not answer the run command."},
        {"pulled", F::Unplug, [&] { QTest::mouseClick(palette->AccPort[2], Qt::LeftButton); },
         "Error... The connection to the controller was lost."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        sink().reset();
        emu.setFailure(r.failure, r.failure == F::Unplug ? 1 : 0);
        r.start();
        // Waiting for any message would not do: the read-back first records its own confirmation
        // box. The title of the last one tells the failure box from it.
        ASSERT_TRUE(WaitFor([&] {
            return !palette->engine().IsBusy() && !sink().messages.isEmpty() && sink().messages.last().title == "Controller";
        }));
        const platform::MessageRequest& box = sink().messages.last();
        EXPECT_EQ(box.message, r.text);
        EXPECT_EQ(box.icon, 2);
        EXPECT_EQ(palette->MsgST->text(), r.text);
        // The help tag is there only if the line had to be cut; a text that fits has an empty one.
        EXPECT_EQ(palette->MsgST->toolTip().toStdString(), palette->MsgST->isCut() ? r.text : "");
        // Gives a second box time to appear, so that the count of exactly one below means
        // something.
        WaitFor([] { return false; }, 50);
        EXPECT_EQ(std::count_if(sink().messages.begin(), sink().messages.end(),
                                [](const platform::MessageRequest& m) { return m.title == "Controller"; }),
                  1);
    }
}

// A read-back whose controller went quiet between its two reads was told
// as "The controller does not answer the external EEPROM read."
TEST_F(PaletteTest, AReadBackThatStoppedIsToldInWordsTheUserKnows) {
    palette->show();
    palette->engine().setReplyTimeout(100);
    // The length 20 00, low byte first, is 32: the 16 bytes of header and 16 more, so a second
    // read is needed after the one for the length.
    emu.setExtRom(0, QByteArray(14, 'h') + QByteArray::fromHex("2000"));  // 32 bytes stored
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 8);            // the length read is answered
    sink().answers = {1};                                                 // "Start"
    QTest::mouseClick(palette->AccPort[6], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return !palette->engine().IsBusy() && !sink().messages.isEmpty() && sink().messages.last().title == "Controller";
    }));
    const QString said = QStringLiteral("The controller stopped answering while the program was read back.");
    EXPECT_EQ(sink().messages.last().message.toStdString(), said.toStdString());
    EXPECT_EQ(palette->MsgST->text().toStdString(), said.toStdString());
    // The two places differ on purpose: box and status line say what the user was doing, the log
    // says which request went unanswered.
    EXPECT_TRUE(palette->mZelLog().contains(QStringLiteral("The controller does not answer the external EEPROM read.")))
        << "the Log names the read: " << palette->mZelLog().toStdString();
}

// Against a controller answering with random bytes the information dialog
// opened with a date "20111/127/190" and a name of junk, without a word.
TEST_F(PaletteTest, InformationAnsweredWithRandomBytesFailsWithABox) {
    palette->show();
    for (const int seed : {1, 2}) {
        SCOPED_TRACE(seed);
        sink().reset();
        // The transcript must hold this round's bytes alone, because it is compared below with the
        // single byte F0.
        emu.clearTranscript();
        emu.setFailure(ControllerEmulator::Failure::RandomReply, seed);
        QTest::mouseClick(palette->AccPort[4], Qt::LeftButton);
        // The information command asks no question first, so any message here is already the
        // failure box.
        ASSERT_TRUE(WaitFor([&] { return !palette->engine().IsBusy() && !sink().messages.isEmpty(); }));
        const platform::MessageRequest& box = sink().messages.last();
        EXPECT_EQ(box.title, "Controller");
        EXPECT_EQ(box.icon, 2);
        // The byte received depends on the seed, so only the text before and after it is compared.
        EXPECT_TRUE(box.message.startsWith("The controller answered the controller information request with "))
            << box.message.toStdString();
        EXPECT_TRUE(box.message.endsWith(" instead of F0.")) << box.message.toStdString();
        // The exchange stops at the first wrong reply; reading on would fill the dialog with
        // whatever bytes came.
        EXPECT_EQ(emu.hostBytes(), H("f0")) << "nothing more asked of it";
        EXPECT_EQ(CntlrInfoWindow::current(), nullptr) << "no dialog of junk";
    }
}

// A palette command whose port dialog was cancelled ended without a word.
TEST_F(PaletteTest, ACommandWithoutAPortSaysSoOnce) {
    // Without a port the command has to ask for one first, which opens the port dialog.
    Pref().mPortInfo.reset();
    palette->SyncLinkSettings();
    palette->show();
    int dialogs = 0;
    const auto cancelTheDialog = [&] {
        // The cancel is queued before the command starts, because the click or menu call returns
        // only after the dialog is closed. The timer then fires in the dialog's event loop. If no
        // dialog comes up, the counter stays behind and the test fails.
        QTimer::singleShot(0, [&] {
            if (PortSettingWindow* d = PortSettingWindow::current()) {
                ++dialogs;
                QTest::mouseClick(d->CancelPB, Qt::LeftButton);
            }
        });
    };
    cancelTheDialog();
    QTest::mouseClick(palette->AccPort[2], Qt::LeftButton);  // Run
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(palette->MsgST->text(), "No serial port is chosen.");
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_TRUE(sink().messages.isEmpty()) << "said once, in the status line";
    EXPECT_TRUE(palette->mZelLog().contains("No serial port is chosen."));

    // Empties the line, so that the same text found after the menu command must have been written
    // by that command.
    palette->MsgST->setStatus(QString());
    cancelTheDialog();
    ASSERT_TRUE(dazaRorirUtil::RunControllerMenuCommand(QStringLiteral("ControllerStopProgram")));
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(palette->MsgST->text(), "No serial port is chosen.") << "Controller > Stop Program";
}

}  // namespace
