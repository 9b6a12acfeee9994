// Game-pad control through the palette's switch against the emulated
// controller: the control dialog's Start with the data-port target, the
// frame sent once, and switching off while the feed keeps its own mapping.
#include <QPushButton>
#include <QTimer>

#include "PadTestSupport.h"
#include "app/core/PreferClass.h"
#include "app/program/PaletteWiring.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/rbPadMgrClass.h"
#include "link/gui/PaletteTestUtil.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "support/controller/LinkTestUtil.h"

using namespace gamepad;
using namespace padtest;
using dazaRorirUtil::Pref;

namespace {

class PaletteSwitchTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        dazaRorirUtil::setModel3DPrefs(&counter);
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        Pref().mNotAutoDisconnect = false;
        robo3D::Init();
        robo3D::gDefaultRoboType = 0;
        PaletteTools::instance().documents = &TheCodeWindowOpener();
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setReplyTimeout(3000);
        palette->engine().setDirectCommandInterval(10);
        InstallGamePadTools();
        counter.writes = 0;
    }
    void TearDown() override {
        palette.reset();
        PaletteTools::instance() = PaletteTools();
        dazaRorirUtil::setModel3DPrefs(nullptr);
        PadTest::TearDown();
    }
    // Presses a button of the modal control dialog as soon as it shows.
    void clickWhenAsked(QPushButton* GamePadControlWindow::*button) {
        auto* poll = new QTimer(palette.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
            if (auto* d = qobject_cast<GamePadControlWindow*>(QApplication::activeModalWidget())) {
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
    writeSetting(QStringLiteral("relay.txt"),
                 {{"6: Hat 0", "0", "1", "0", "5"}, {"6: Hat 0", "0", "2", "0", "7"}});
    rbPadModule::gGIM_SelectDeviceName = kPadName;
    rbPadModule::gGIM_SelectFileName = QStringLiteral("relay.txt");
    rbPadModule::gGIM_SelectControl = 2;
    clickWhenAsked(&GamePadControlWindow::StartPB);
    palette->SetGamePadValueAndClick(true);
    ASSERT_TRUE(palette->relay().isOn());
    EXPECT_TRUE(palette->relay().padTimerRunning());
    ASSERT_TRUE(rbPadModule::gRPM);
    EXPECT_EQ(counter.writes, 1) << "the choices are stored";

    const QByteArray frame = QByteArray::fromHex("ff05f8410107");
    EXPECT_TRUE(kv7test::WaitFor([&] { return emu.hostBytes() == frame; }, 20000)) << emu.hostBytes().toHex().data();
    kv7test::WaitFor([] { return false; }, 500);
    EXPECT_EQ(emu.hostBytes().toHex(), frame.toHex()) << "sent once";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();

    GamePadSimWindow* feed = GamePadSimWindow::Current();
    ASSERT_NE(feed, nullptr) << "the data port's mapping also runs the feed";
    palette->SetGamePadValueAndClick(false);
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(rbPadModule::gRPM);
    EXPECT_FALSE(rbPadModule::gGIM);
    ASSERT_TRUE(feed->mRPM);
    SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_UP);
    EXPECT_EQ(feed->mRPM->GetNumber(QStringLiteral("1")), 0) << "the feed still reads the pad";
    SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(feed->mRPM->GetNumber(QStringLiteral("1")), 5);
}

TEST_F(PaletteSwitchTest, CancellingTheDialogLeavesNoMapping) {
    clickWhenAsked(&GamePadControlWindow::PushButton2);
    palette->SetGamePadValueAndClick(true);
    EXPECT_FALSE(palette->relay().isOn());
    EXPECT_FALSE(rbPadModule::gRPM);
    EXPECT_EQ(counter.writes, 0);
}

}  // namespace
