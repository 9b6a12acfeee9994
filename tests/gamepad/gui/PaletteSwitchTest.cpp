// Game-pad control through the palette's switch against the emulated
// controller: the control dialog's Start with the data-port target, the
// frame sent once, and switching off while the feed keeps its own mapping.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "PadTestSupport.h"
#include "app/core/EtxErxAccess.h"
#include "app/core/PreferClass.h"
#include "app/program/PaletteWiring.h"
#include "app/widgets/MyPicBtnClass.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/rbPadMgrClass.h"
#include "link/gui/PaletteTestUtil.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "remote/EtxErxResponder.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "remote/gui/EtxErxInstall.h"
#include "support/controller/LinkTestUtil.h"

using namespace gamepad;
using namespace padtest;
using dazaRorirUtil::Pref;

namespace {

// Switches game-pad control on and off through the palette and watches what reaches an emulated
// controller on a serial port. Each test that starts control writes a setting, puts the device,
// file and target into rbPadModule's static choices, arms clickWhenAsked() and only then calls
// SetGamePadValueAndClick(), which shows the modal control dialog. Afterwards the relay, the
// palette's button, the shared mapping and the messages must agree. The line-loss tests make the
// emulator unplug itself and run the event loop until the switch has gone off.
class PaletteSwitchTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        // The counter has to be installed before anything stores a preference, since the tests use
        // it to see whether choices were written.
        dazaRorirUtil::setModel3DPrefs(&counter);
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        // The remembered port is the emulator's own path, so the palette opens it without asking
        // for one.
        Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        Pref().mNotAutoDisconnect = false;
        robo3D::Init();
        robo3D::gDefaultRoboType = 0;
        PaletteTools::instance().documents = &TheCodeWindowOpener();
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setReplyTimeout(3000);
        palette->engine().setDirectCommandInterval(10);
        InstallGamePadTools();
        // Writes made during the set-up don't count; the tests look at their own.
        counter.writes = 0;
    }
    void TearDown() override {
        remote::SetEtxErxPortLister(nullptr);
        // The palette goes before the base TearDown, which deletes parentless top-level windows
        // and must not meet one that the unique_ptr still owns.
        palette.reset();
        PaletteTools::instance() = PaletteTools();
        dazaRorirUtil::setModel3DPrefs(nullptr);
        PadTest::TearDown();
    }
    // Presses a button of the modal control dialog as soon as it shows.
    void clickWhenAsked(QPushButton* GamePadControlWindow::*button) {
        // This must be armed before the call that opens the dialog, because that call doesn't
        // return until the dialog ends. The timer keeps firing inside the dialog's own event loop.
        // Being a child of the palette, it goes with it if no dialog ever shows.
        auto* poll = new QTimer(palette.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
            if (auto* d = qobject_cast<GamePadControlWindow*>(QApplication::activeModalWidget())) {
                // The timer is given up before the click, so one call presses one button in one
                // dialog.
                poll->deleteLater();
                (d->*button)->click();
            }
        });
        poll->start();
    }

    kv7test::ControllerEmulator emu;
    kv7test::CountingModelPrefs counter;
    std::unique_ptr<TransmitWindow> palette;
};

TEST_F(PaletteSwitchTest, DataPortFrameReachesTheControllerOnceAndSwitchingOffDropsTheMapping) {
    // Both rules match while the hat is centred, value 0, so the mapping has something to send as
    // soon as it starts.
    writeSetting(QStringLiteral("relay.txt"),
                 {{"6: Hat 0", "0", "1", "0", "5"}, {"6: Hat 0", "0", "2", "0", "7"}});
    rbPadModule::gGIM_SelectDeviceName = kPadName;
    rbPadModule::gGIM_SelectFileName = QStringLiteral("relay.txt");
    // Target 2 leads to the data port; the ETX/ERX tests below use 1.
    rbPadModule::gGIM_SelectControl = 2;
    clickWhenAsked(&GamePadControlWindow::StartPB);
    palette->SetGamePadValueAndClick(true);
    ASSERT_TRUE(palette->relay().isOn());
    EXPECT_TRUE(palette->relay().padTimerRunning());
    ASSERT_TRUE(rbPadModule::gRPM);
    EXPECT_EQ(counter.writes, 1) << "the choices are stored";

    const QByteArray frame = QByteArray::fromHex("ff05f8410107");
    EXPECT_TRUE(kv7test::WaitFor([&] { return emu.hostBytes() == frame; }, 20000)) << emu.hostBytes().toHex().data();
    // A condition that is never true makes this a plain wait of 500 ms with events running, long
    // enough for a repeated frame to show up.
    kv7test::WaitFor([] { return false; }, 500);
    EXPECT_EQ(emu.hostBytes().toHex(), frame.toHex()) << "sent once";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();

    GamePadSimWindow* feed = GamePadSimWindow::Current();
    ASSERT_NE(feed, nullptr) << "the data port's mapping also runs the feed";
    palette->SetGamePadValueAndClick(false);
    EXPECT_FALSE(palette->relay().isOn());
    // Switching off clears the shared mapping and the shared devices. The feed must hold on to its
    // own mRPM, or it would stop along with the relay.
    EXPECT_FALSE(rbPadModule::gRPM);
    EXPECT_FALSE(rbPadModule::gGIM);
    ASSERT_TRUE(feed->mRPM);
    // Up is not the rule's value 0, so variable 1 reads 0; centred again it matches and gives 5.
    // Both answers follow the hat, which shows that the feed reads the pad live and not a kept
    // value.
    SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_UP);
    EXPECT_EQ(feed->mRPM->GetNumber(QStringLiteral("1")), 0) << "the feed still reads the pad";
    SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(feed->mRPM->GetNumber(QStringLiteral("1")), 5);
}

// A lost line used to leave the relay on: each later frame opened the port
// again and asked the user again. The switch goes off with one message.
TEST_F(PaletteSwitchTest, DataPortLineLostTurnsTheSwitchOffWithOneMessage) {
    writeSetting(QStringLiteral("relay.txt"), {{"6: Hat 0", "0", "1", "0", "5"}});
    rbPadModule::gGIM_SelectDeviceName = kPadName;
    rbPadModule::gGIM_SelectFileName = QStringLiteral("relay.txt");
    rbPadModule::gGIM_SelectControl = 2;
    // The failure is set before control starts, so the line goes with the first byte the
    // controller receives. The byte count of 1 at the end confirms that nothing was sent after it.
    emu.setFailure(kv7test::ControllerEmulator::Failure::Unplug, 1);
    clickWhenAsked(&GamePadControlWindow::StartPB);
    palette->SetGamePadValueAndClick(true);
    ASSERT_TRUE(palette->relay().isOn());
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.unplugged(); }, 20000));
    // The clock starts when the line is gone, so the one-second limit covers only the time the
    // palette needs to notice.
    QElapsedTimer since;
    since.start();
    EXPECT_TRUE(kv7test::WaitFor([&] { return !palette->relay().isOn(); }, 20000));
    EXPECT_LT(since.elapsed(), 1000);
    // The relay and the palette's button are separate states; both must go off, or the button
    // would show control that no longer runs.
    EXPECT_FALSE(palette->RSCtrBtn->Value);
    EXPECT_FALSE(rbPadModule::gRPM);
    // Long enough for several more frames, had the relay gone on.
    kv7test::WaitFor([] { return false; }, 500);
    ASSERT_EQ(sink().messages.size(), 1) << "the port was not opened again";
    EXPECT_TRUE(sink().messages[0].explanation.contains(QStringLiteral("lost")))
        << sink().messages[0].explanation.toStdString();
    EXPECT_EQ(emu.hostByteCount(), 1);
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->linkSettings().mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
}

// The responder used to close its port without a word, leaving its window
// naming the port and the switch on.
TEST_F(PaletteSwitchTest, EtxErxLineLostTurnsTheSwitchOffAndSaysSo) {
    remote::InstallEtxErx(PaletteTools::instance().gamePad);
    // The remembered port below has only a name. The lister supplies the list in which ttyRobot
    // stands for the emulator's path.
    remote::SetEtxErxPortLister(
        std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{{"ttyRobot", emu.path(), emu.path()}}));
    Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
    emu.setPassive(true);
    writeSetting(QStringLiteral("etx.txt"), {{"6: Hat 0", "0", "ETX \"A\"", "0", "5"}});
    rbPadModule::gGIM_SelectDeviceName = kPadName;
    rbPadModule::gGIM_SelectFileName = QStringLiteral("etx.txt");
    rbPadModule::gGIM_SelectControl = 1;
    clickWhenAsked(&GamePadControlWindow::StartPB);
    palette->SetGamePadValueAndClick(true);
    ASSERT_TRUE(palette->relay().isOn());
    // A QPointer, because the window is expected to delete itself later in this test and a plain
    // pointer could not show that.
    QPointer<remote::ETXERXControlWindow> w = remote::ETXERXControlWindow::Existing();
    ASSERT_TRUE(w && w->isVisible() && w->responder().mZelOpen);
    // Drops whatever the start reported, so the count below holds only what the lost line causes.
    sink().reset();
    emu.setFailure(kv7test::ControllerEmulator::Failure::Unplug, 2);  // the answer to the robot's byte
    emu.inject("A");
    ASSERT_TRUE(kv7test::WaitFor([&] { return !sink().messages.isEmpty(); }, 20000));
    // Gives a second message time to arrive before they are counted.
    kv7test::WaitFor([] { return false; }, 100);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_TRUE(sink().messages[0].message.contains(QStringLiteral("ttyRobot")))
        << sink().messages[0].message.toStdString();
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(palette->RSCtrBtn->Value);
    // The window's deletion is posted, so it is carried out here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "no window left naming the port";
}

// Start on a port that was gone closed the control dialog, started nothing,
// said nothing, and forgot the port ("Not Selected" next time).
TEST_F(PaletteSwitchTest, EtxErxStartOnAPortThatIsGoneNamesItAndKeepsIt) {
    remote::InstallEtxErx(PaletteTools::instance().gamePad);
    remote::SetEtxErxPortLister(std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{}));
    // /dev/null is not a folder, so no device can exist under this path on any machine that runs
    // the test.
    Pref().mETxERxPortInfo = SerialPortInfo{"/dev/null/ttyUSB7", "", ""};
    writeSetting(QStringLiteral("etx.txt"), {{"6: Hat 0", "0", "ETX \"A\"", "0", "5"}});
    rbPadModule::gGIM_SelectDeviceName = kPadName;
    rbPadModule::gGIM_SelectFileName = QStringLiteral("etx.txt");
    rbPadModule::gGIM_SelectControl = 1;
    sink().reset();
    clickWhenAsked(&GamePadControlWindow::StartPB);
    palette->SetGamePadValueAndClick(true);
    // A failed start has to leave the switch as if it had not been touched, with one message that
    // names the port.
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(palette->RSCtrBtn->Value);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_TRUE(sink().messages[0].message.contains(QStringLiteral("/dev/null/ttyUSB7")))
        << sink().messages[0].message.toStdString();
    // The choice outlives the failure, so the user can plug the device in again and start without
    // picking the port anew.
    ASSERT_TRUE(Pref().mETxERxPortInfo.has_value());
    EXPECT_EQ(Pref().mETxERxPortInfo->mName, QStringLiteral("/dev/null/ttyUSB7"));
    EXPECT_EQ(dazaRorirUtil::EtxErxAccess::instance().portLabel(), QStringLiteral("/dev/null/ttyUSB7/19200bps"))
        << "the control dialog names the chosen port again";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(remote::ETXERXControlWindow::Existing(), nullptr);
}

TEST_F(PaletteSwitchTest, CancellingTheDialogLeavesNoMapping) {
    clickWhenAsked(&GamePadControlWindow::PushButton2);
    palette->SetGamePadValueAndClick(true);
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(rbPadModule::gRPM);
    // Cancel stores nothing, while Start in the first test makes exactly one write.
    EXPECT_EQ(counter.writes, 0);
}

}  // namespace
