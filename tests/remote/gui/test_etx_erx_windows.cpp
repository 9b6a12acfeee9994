// The ETX/ERX port dialog (what OK writes, that Cancel, Return and Escape
// change nothing) and the responder's window against the emulated robot,
// with screenshots.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QCloseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/core/EtxErxAccess.h"
#include "app/core/PreferClass.h"
#include "app/widgets/ShapeControl.h"
#include "gamepad/rbPadModule.h"
#include "link/tools/RemoteRelay.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "remote/gui/ETXERXSettingWindow.h"
#include "remote/gui/EtxErxInstall.h"
#include "support/controller/LinkTestUtil.h"

using dazaRorirUtil::Pref;
using kv7test::WaitFor;
using remote::ETXERXControlWindow;
using remote::ETXERXSettingWindow;

namespace {

QString ShotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Covers the three kinds of value with three names: A gives 3, B gives 0, which is still sent, and
// everything else gives -1, which sends nothing.
class FixedMapping : public rbPadModule::PadMapping {
public:
    int GetNumber(const QString& name) override {
        if (name == "ETX \"A\"") return 3;
        if (name == "ETX \"B\"") return 0;
        return -1;
    }
};

class EtxErxWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setPassive(true);
        // The stored file has to go before the preferences are built, so that they start from
        // defaults and write the file anew. The check two lines down relies on that, and so do the
        // tests that expect no port to be stored yet.
        QFile::remove(dazaRorirUtil::PreferClass::GetPreferFolder() + "/KV7Basic.Pref");
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        ASSERT_TRUE(QFile::exists(Pref().mFile));
        // The robot's line is row 1 on purpose: a dialog that merely stays on its first row picks
        // ttyA and fails the tests.
        listPorts({{"ttyA", "/dev/ttyA", "/dev/ttyA"}, {"ttyRobot", emu.path(), emu.path()}});
        rbPadModule::ResetForTests();
        platform::recordingUiSink().reset();
    }
    void TearDown() override {
        // A test that did not stop the responder leaves its window behind, and Existing() would
        // still find it in the next test.
        if (ETXERXControlWindow* w = ETXERXControlWindow::Existing()) delete w;
        remote::SetEtxErxPortLister(nullptr);
        rbPadModule::ResetForTests();
    }
    static void listPorts(QList<SerialPortInfo> ports) {
        // The lister is replaced as a whole, so a test can call this again in mid-run to plug or
        // unplug ports.
        remote::SetEtxErxPortLister(std::make_unique<kv7test::ListedPorts>(std::move(ports)));
    }
    // Shows the dialog modally and lets `act` work on it while it is shown.
    static bool runDialog(const std::function<void(ETXERXSettingWindow&)>& act) {
        // Queued before ShowModal blocks, the timer fires inside the dialog's own event loop.
        // Capturing act by reference is enough here, since ShowModal returns only after the dialog
        // has ended.
        QTimer::singleShot(0, [&] {
            ETXERXSettingWindow* d = ETXERXSettingWindow::current();
            if (!d) return;
            act(*d);
            if (d->isVisible()) d->reject();  // never left open
        });
        return ETXERXSettingWindow::ShowModal();
    }
    // Answers the dialog that Start shows.
    static void whenDialogShows(const std::function<void(ETXERXSettingWindow&)>& act) {
        // Unlike runDialog this returns before the timer fires, so act is copied into the
        // callback. Call it directly before the Start that opens the dialog; if no dialog is up
        // when it fires, nothing happens.
        QTimer::singleShot(0, [act] {
            if (ETXERXSettingWindow* d = ETXERXSettingWindow::current()) act(*d);
        });
    }
    // The condition is never true, so the wait runs its full time; it gives late bytes and label
    // updates a chance to show.
    static void settle(int ms = 30) { WaitFor([] { return false; }, ms); }
    static bool closedWindowGone() {
        // A window that deletes itself later is only marked for it; sending the deferred deletes
        // makes the result visible at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ETXERXControlWindow::Existing() == nullptr;
    }

    kv7test::ControllerEmulator emu;
};

// Works on the dialog from inside its modal loop and then reads the file that OK wrote. The
// expectations in the callback describe a dialog with no stored port; those after it describe the
// saved text.
TEST_F(EtxErxWindowsTest, DialogOpensOnTheDefaultsAndOkWritesTheChoice) {
    const bool ok = runDialog([](ETXERXSettingWindow& d) {
        EXPECT_EQ(d.windowTitle(), "ETX, ERX Communications ");
        EXPECT_EQ(d.size(), QSize(355, 250));
        EXPECT_EQ(d.StaticText2->text(), "Please select the port where ETX/ERX is connected...");
        ASSERT_EQ(d.PortPM->count(), 2);
        EXPECT_EQ(d.PortPM->currentIndex(), 0);
        EXPECT_EQ(d.BaudPM->count(), 11);
        EXPECT_EQ(d.BaudPM->currentText(), "19200");
        EXPECT_FALSE(d.XonCB->isChecked());
        EXPECT_FALSE(d.CtsCB->isChecked());
        EXPECT_FALSE(d.DtrCB->isChecked());
        // Asked relative to the dialog, so the answer is about the button's own hidden state and
        // not about whether the dialog is on screen.
        EXPECT_FALSE(d.CancelPB1->isVisibleTo(&d));
        EXPECT_TRUE(d.OkPB->isDefault());
        EXPECT_TRUE(d.grab().save(ShotPath("etxerx_settings.png")));
        // Looked up by text, while the file must hold both forms: 57600 is row 7, so index 7 and
        // value 57600 are expected below.
        d.BaudPM->setCurrentIndex(d.BaudPM->findText("57600"));
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    const QString text = QString::fromUtf8(fileBytes(Pref().mFile));
    // One contiguous block is compared, which also pins the order of the keys and the three lines
    // a port takes: its name and two driver names.
    EXPECT_TRUE(text.contains("ETxERxSerialPort\nttyA\n/dev/ttyA\n/dev/ttyA\nETxERxBaudIndex\n7\n"
                              "ETxERxBaudValue\n57600\nETxERxXON\nFALSE\nETxERxCTS\nFALSE\nETxERxDTR\nFALSE\n"))
        << text.toStdString();
}

TEST_F(EtxErxWindowsTest, CancelAndEscapeLeaveTheSettingsFileAsItWasAndReturnStores) {
    // Only the name is stored, with empty driver names, so finding row 1 below shows that the
    // match goes by name.
    Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
    Pref().mETxERxBaudIndex = 99;  // not a row
    ASSERT_TRUE(Pref().WriteData());
    // Taken after the odd index is written, so that a cancel which quietly corrects 99 to a valid
    // row would show up as a changed file.
    const QByteArray before = fileBytes(Pref().mFile);
    // Escape cancels as the Cancel button does; it was ignored.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        const bool ok = runDialog([escape](ETXERXSettingWindow& d) {
            EXPECT_EQ(d.PortPM->currentIndex(), 1) << "the stored port's row";
            EXPECT_EQ(d.BaudPM->currentText(), "19200") << "an index outside the list";
            // Changes something first; otherwise a cancel that stored the dialog's state would
            // leave the same bytes and pass unnoticed.
            d.XonCB->setChecked(true);
            if (escape) QTest::keyClick(d.XonCB, Qt::Key_Escape);
            // In the Escape pass the dialog must be closed by now, in the Cancel pass still open.
            // Only the latter goes on to click the button.
            EXPECT_EQ(d.isVisible(), !escape);
            if (d.isVisible()) QTest::mouseClick(d.CancelPB, Qt::LeftButton);
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(Pref().mETxERxXON);
        EXPECT_EQ(fileBytes(Pref().mFile), before);
    }
    // Return presses OK, its default button; it neither stored nor closed.
    const bool ok = runDialog([](ETXERXSettingWindow& d) {
        d.XonCB->setChecked(true);
        QTest::keyClick(d.XonCB, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Pref().mETxERxXON);
    // The two passes above left the file equal to before, so the difference comes from this Return
    // alone.
    EXPECT_NE(fileBytes(Pref().mFile), before);
}

TEST_F(EtxErxWindowsTest, OkTakesThePortAsListedWhenTheDialogOpened) {
    runDialog([this](ETXERXSettingWindow& d) {
        d.PortPM->setCurrentIndex(1);
        // The choice is made before the list changes, so OK must use the entry taken when the
        // dialog opened; asking the lister again would no longer find ttyRobot.
        listPorts({{"ttyA", "/dev/ttyA", "/dev/ttyA"}});  // unplugged while the dialog is open
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    EXPECT_EQ(Pref().mETxERxPortInfo, (SerialPortInfo{"ttyRobot", emu.path(), emu.path()}));

    listPorts({});
    runDialog([](ETXERXSettingWindow& d) {
        // With an empty list no row can be current, although a port is stored. OK must then keep
        // the stored port and still save the rate: row 9 is 115200.
        EXPECT_EQ(d.PortPM->currentIndex(), -1);
        d.BaudPM->setCurrentIndex(9);
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    EXPECT_EQ(Pref().mETxERxPortInfo->mName, "ttyRobot") << "no port listed: the stored one stays";
    EXPECT_EQ(Pref().mETxERxBaudValue, 115200);
}

// The dialog was a plain list: a port the system does not list (a udev
// link, a pseudo-terminal) could not be chosen, as it can in the palette's.
TEST_F(EtxErxWindowsTest, DialogTakesATypedDevicePathAndTheResponderOpensIt) {
    listPorts({{"ttyA", "/dev/ttyA", "/dev/ttyA"}});  // the robot's line is not listed
    runDialog([this](ETXERXSettingWindow& d) {
        ASSERT_TRUE(d.PortPM->isEditable());
        // The field already holds a port name; selecting it makes the typed path replace it
        // instead of being added to it.
        d.PortPM->lineEdit()->selectAll();
        QTest::keyClicks(d.PortPM->lineEdit(), emu.path());
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    ASSERT_TRUE(Pref().mETxERxPortInfo.has_value());
    EXPECT_EQ(Pref().mETxERxPortInfo->mName, emu.path());
    // This callback presses nothing, so runDialog rejects the dialog and the stored path is left
    // for the next steps.
    runDialog([this](ETXERXSettingWindow& d) { EXPECT_EQ(d.PortPM->currentText(), emu.path()) << "shown as typed"; });

    // A name that is no port is refused, and the dialog stays open.
    runDialog([](ETXERXSettingWindow& d) {
        d.PortPM->lineEdit()->selectAll();
        QTest::keyClicks(d.PortPM->lineEdit(), QStringLiteral("ttyNowhere"));
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // A failed ASSERT leaves only this callback, not the test; runDialog then rejects the
        // dialog, so the test cannot hang.
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
        EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains("ttyNowhere"));
        QTest::mouseClick(d.CancelPB, Qt::LeftButton);
    });
    EXPECT_EQ(Pref().mETxERxPortInfo->mName, emu.path());

    rbPadModule::gRPM = std::make_shared<FixedMapping>();
    ETXERXControlWindow* w = ETXERXControlWindow::Instance();
    ASSERT_TRUE(w->Start());
    // One zero byte is what the responder sends on starting; its arrival proves that the typed
    // path was opened, not merely stored.
    EXPECT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray(1, '\0'); }));
    EXPECT_EQ(w->PortNameST->text(), emu.path() + "/19200bps");
    w->Stop();
}

TEST_F(EtxErxWindowsTest, RunningResponderShowsItsLabelsAndLastAnswer) {
    // Must be in place before bytes arrive, since without a mapping the responder answers nothing.
    rbPadModule::gRPM = std::make_shared<FixedMapping>();
    // No port stored yet: Start asks, and the dialog's OK stores the robot's port.
    whenDialogShows([](ETXERXSettingWindow& d) {
        d.PortPM->setCurrentIndex(1);
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    ETXERXControlWindow* w = ETXERXControlWindow::Instance();
    EXPECT_FALSE(w->isVisible()) << "built hidden";
    ASSERT_TRUE(w->Start());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "ETX, ERX");
    EXPECT_EQ(w->size(), QSize(160, 55 + ETXERXControlWindow::kTitleHeight)) << "its title strip above its 160 x 55";
    EXPECT_EQ(w->TitleST->text(), "ETX, ERX");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->PortNameST->text().endsWith("/19200bps")) << w->PortNameST->text().toStdString();
    EXPECT_EQ(w->BaudST->text(), "Baud: 19200bps");
    // Waits for the start byte, so that the byte counts below begin from a known one.
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray(1, '\0'); }));

    // Switches the result line on; the second click further down switches it off.
    w->TRShowBB->click();
    emu.inject("ABC");
    // 67 is the code of C, the last byte sent. The three bytes to the robot are the start zero, 3
    // for A and 0 for B; C maps to -1 and adds none.
    ASSERT_TRUE(WaitFor([&] { return w->RawResST->text() == "67" && emu.hostBytes().size() == 3; }));
    settle();
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(emu.hostBytes(), QByteArray("\0\x03\x00", 3));
    EXPECT_TRUE(w->ResST->isVisible());
    // Reads as the count, the command and its value. C is counted although it sent nothing, hence
    // 3 and not 2.
    EXPECT_EQ(w->ResST->text(), "3: C / -1");
    EXPECT_EQ(w->ConnectOval->fillColor(), QColor::fromHsvF(0.3f, 1, 1));
    EXPECT_TRUE(w->grab().save(ShotPath("etxerx_responder.png")));

    // Released: hidden again only at the next answer.
    w->TRShowBB->click();
    EXPECT_TRUE(w->ResST->isVisible());
    emu.inject("A");
    // The three bytes from before and one answer to this A.
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 4; }));
    settle();
    EXPECT_FALSE(w->ResST->isVisible());

    // A close from the window system is the user's: only the game-pad switch closes it.
    QCloseEvent byUser;
    // sendEvent would mark the event as the program's own, so the flag is set by hand and the
    // event goes through notify, which leaves it as it is.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    qApp->notify(w, &byUser);  // as delivered from the window system, spontaneous
    EXPECT_FALSE(byUser.isAccepted());
    EXPECT_TRUE(w->isVisible());

    // A click on the lamp sends a zero to the robot: the fifth byte, after 0, 3, 0 and 3.
    QTest::mouseClick(w->ConnectOval, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 5; }));
    EXPECT_EQ(emu.hostBytes().back(), '\0');

    // The guarded pointer turns null when the window is destroyed; the plain pointer w must not be
    // used after Stop.
    QPointer<ETXERXControlWindow> old(w);
    w->Stop();
    ASSERT_TRUE(closedWindowGone());
    EXPECT_TRUE(old.isNull());
    // A new window brings a new responder, so the count starts at zero and the port is closed
    // until Start.
    ETXERXControlWindow* fresh = ETXERXControlWindow::Instance();
    EXPECT_EQ(fresh->responder().mCount, 0);
    EXPECT_FALSE(fresh->responder().mZelOpen);
}

// A pulled adapter said "Inappropriate ioctl for device" in the box: it
// names the robot's line and what to do, and the Log keeps the system's words.
TEST_F(EtxErxWindowsTest, ALostLineIsToldInWordsAboutTheRobotsLine) {
    Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
    ETXERXControlWindow* w = ETXERXControlWindow::Instance();
    ASSERT_TRUE(w->Start());
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray(1, '\0'); }));
    // The log is shared with whatever ran earlier, so only the lines added from here on are
    // searched.
    const qsizetype logged = platform::Log::lines().size();
    emu.stop();  // the adapter pulled
    ASSERT_TRUE(WaitFor([] { return !platform::recordingUiSink().messages.isEmpty(); }, 5000));
    const platform::MessageRequest& box = platform::recordingUiSink().messages.last();
    EXPECT_EQ(box.message, "The line to the robot on ttyRobot was lost; ETX/ERX has stopped.");
    EXPECT_EQ(box.explanation.toStdString(),
              "Check that the robot's serial cable and its adapter are plugged in, then switch ETX/ERX on again.");
    const QStringList log = platform::Log::lines().mid(logged);
    EXPECT_EQ(log.filter(QStringLiteral("ETX/ERX line on ttyRobot failed: ")).size(), 1) << log.join('\n').toStdString();
    // A lost line ends like a Stop: the window goes as well, without a click.
    ASSERT_TRUE(closedWindowGone());
}

TEST_F(EtxErxWindowsTest, PaletteSwitchReachesTheResponderThroughItsHooks) {
    // The hooks start empty and InstallEtxErx fills them; the test then drives the responder only
    // through them and the access object, as the palette would.
    linktools::GamePadHooks hooks;
    remote::InstallEtxErx(hooks);
    auto& access = dazaRorirUtil::EtxErxAccess::instance();
    EXPECT_EQ(access.portLabel(), "");

    // Start with no port stored: the dialog, cancelled; no beep.
    whenDialogShows([](ETXERXSettingWindow& d) { QTest::mouseClick(d.CancelPB, Qt::LeftButton); });
    EXPECT_FALSE(hooks.etxStart());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    // The cancelled start has still built the window, so closing it is a step of its own.
    hooks.etxCloseWindow();
    ASSERT_TRUE(closedWindowGone());

    Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
    // The label comes from the stored name and rate; no port is open at this point.
    EXPECT_EQ(access.portLabel(), "ttyRobot/19200bps");
    access.showResponder();
    ASSERT_NE(ETXERXControlWindow::Existing(), nullptr);
    EXPECT_TRUE(ETXERXControlWindow::Existing()->isVisible());
    EXPECT_FALSE(ETXERXControlWindow::Existing()->responder().mZelOpen) << "shown, not started";
    EXPECT_TRUE(hooks.etxStart());
    hooks.etxStop();
    ASSERT_TRUE(closedWindowGone());
}

}  // namespace
