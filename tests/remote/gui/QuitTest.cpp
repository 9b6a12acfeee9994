// File > Quit while the ETX/ERX responder answers the robot on a
// pseudo-terminal: the responder stops, its port closes and the program
// quits (the palette, the last window, closes).
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "RemoteWindowFixture.h"
#include "app/program/App.h"
#include "app/program/DiplomaticWindow.h"
#include "app/widgets/MenuBar.h"
#include "link/tools/RemoteRelay.h"
#include "remote/EtxErxResponder.h"
#include "support/EtxErxSetting.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "remote/gui/EtxErxInstall.h"

using remote::ETXERXControlWindow;

using kv7test::EtxSetting;

namespace {

// Quits the program from its menu while the responder is talking to an emulated robot, and checks
// that port, responder window and palette all go. SetUp offers the emulator's pseudo-terminal as
// the only port and installs the game-pad hooks; TearDown puts the shared hooks and port lister
// back. The test hands the fixture's palette to an App, runs its start-up and then works through
// the menu bar.
class QuitTest : public remotetest::RemoteWindowTest {
protected:
    void SetUp() override {
        RemoteWindowTest::SetUp();
        ASSERT_TRUE(robot.start()) << robot.error().toStdString();
        robot.setPassive(true);
        remote::SetEtxErxPortLister(std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{{"ttyRobot", robot.path(), robot.path()}}));
        dazaRorirUtil::Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", robot.path(), robot.path()};
        // Copied before InstallEtxErx changes the shared hooks. The selectSetting override comes
        // after it so that it is not overwritten.
        hooksBefore = PaletteTools::instance().gamePad;
        remote::InstallEtxErx(PaletteTools::instance().gamePad);
        PaletteTools::instance().gamePad.selectSetting = [] { return std::make_shared<EtxSetting>(); };
    }
    void TearDown() override {
        // A responder left by a failed test goes first, while the hooks, the port lister and the
        // emulator still exist.
        if (ETXERXControlWindow* w = ETXERXControlWindow::Existing()) delete w;
        PaletteTools::instance().gamePad = hooksBefore;
        remote::SetEtxErxPortLister(nullptr);
        RemoteWindowTest::TearDown();
    }
    kv7test::ControllerEmulator robot;
    linktools::GamePadHooks hooksBefore;
};

TEST_F(QuitTest, QuitWithTheResponderRunningStopsItAndQuits) {
    // The program's start: the palette is the main window, closed last on quit.
    App app;
    // Taken before release() gives the palette away; it turns null when the palette is deleted.
    QPointer<TransmitWindow> main(palette.get());
    app.setPaletteFactory([this] { return palette.release(); });
    // Clicks the button from the window's event loop, so start-up goes on without a user.
    app.mBeforeDisclaimer = [](DiplomaticWindow& d) { QTimer::singleShot(0, &d, [&d] { d.PushButton1->click(); }); };
    ASSERT_EQ(app.Event_Open(), -1);
    ASSERT_TRUE(main && main->isVisible());
    dazaRorirUtil::Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", robot.path(), robot.path()};

    KV7MenuBar* bar = main->findChild<KV7MenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Controller > Game Pad, as the user turns game-pad control on.
    ASSERT_TRUE(bar->choose(QStringLiteral("ControllerMenuGamePad")));
    QPointer<ETXERXControlWindow> responder = ETXERXControlWindow::Existing();
    ASSERT_TRUE(responder);
    ASSERT_TRUE(responder->isVisible());
    ASSERT_TRUE(responder->responder().mZelOpen);
    // Built with a length because a "\0" literal would compare as an empty array.
    ASSERT_TRUE(kv7test::WaitFor([&] { return robot.hostBytes() == QByteArray(1, '\0'); }));

    QAction* quit = bar->item(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->isEnabled());
    quit->trigger();
    ASSERT_TRUE(responder) << "closed, not yet deleted";
    EXPECT_FALSE(responder->isVisible());
    EXPECT_FALSE(responder->responder().mZelOpen) << "its port is closed";
    EXPECT_TRUE(!main || !main->isVisible()) << "the quit went through to the palette";
    EXPECT_EQ(dazaRorirUtil::gTw, nullptr);
    // No event loop is running here, so the deferred deletions must be delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(responder.isNull());
    EXPECT_TRUE(main.isNull());
}

}  // namespace
