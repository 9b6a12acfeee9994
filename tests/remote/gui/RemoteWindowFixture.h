/*
 * Gives each remote-control window test a fresh set of the program's globals and puts them back
 * afterwards. SetUp builds in order of dependence: the settings folder override, the emulator, the
 * preferences that point at the emulator's port, then the palette that works from them. Values fed
 * to the program's variables collect in sim as pairs of value and variable number, while bytes for
 * the controller go through the palette to the emulator, so a test can tell which way a key went.
 * TearDown closes windows first, then drops the palette and the globals.
 */
#pragma once
// The remote-control windows with a controller palette on the emulated
// controller, the settings in a temporary folder and a recording simulator.
#include "app/core/PreferClass.h"
#include "app/core/SimVarFeed.h"
#include "link/TransmitEngine.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "remote/IRRemModule.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "support/controller/LinkTestUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Stays in the global namespace beside QString, where GoogleTest's argument-dependent lookup finds
// it and prints failures as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace remotetest {

using SimCall = std::pair<int, int>;

inline void SaveShot(QWidget& w, const QString& name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    EXPECT_TRUE(w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + name));
}

class RemoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, home.path());
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        dazaRorirUtil::Pref().mNotAutoDisconnect = false;
        robo3D::Init();
        dazaRorirUtil::gRCPrefer = std::make_unique<remote::KV7ControllerRCPreferClass>();
        dazaRorirUtil::gRCPrefer->ReadData();
        // The callback holds this, so TearDown has to clear the target before the fixture is gone.
        dazaRorirUtil::setSimVarValTarget([this](int value, int number) { sim.emplace_back(value, number); });
        remote::IRRemModule::Clear();
        platform::recordingUiSink().reset();
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setReplyTimeout(1000);
    }
    void TearDown() override {
        // The palette is skipped because its unique_ptr owns it. The others delete themselves on
        // close, but only through a posted event, which the next call delivers here as no event
        // loop runs between tests.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != palette.get() && w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        palette.reset();
        dazaRorirUtil::setSimVarValTarget(nullptr);
        dazaRorirUtil::gRCPrefer.reset();
        remote::IRRemModule::Clear();
        platform::SpecialFolders::clearOverrides();
    }
    QString prefFile() const {
        return home.filePath(QStringLiteral("Tavisk Utilities/KV7Controller RC/KV7Controller RC2.Pref"));
    }
    QStringList prefLines() const {
        QFile f(prefFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    // Until the palette's exchange has ended and the port is released again.
    bool released() {
        // Not being busy is not enough: the port closes as a separate step, and a test that reads
        // the transcript wants both behind it.
        return kv7test::WaitFor([&] { return !palette->engine().IsBusy() && !palette->engine().mZelOpen; });
    }

    QTemporaryDir home;
    kv7test::ControllerEmulator emu;  // declared before the palette: it outlives it
    std::unique_ptr<TransmitWindow> palette;
    std::vector<SimCall> sim;
};

}  // namespace remotetest
