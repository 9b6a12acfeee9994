// The stick pad: physical keys polled into codes, the key lock, the target
// buttons and their settings, the help-tag dialog, the codes reaching the
// emulated controller through the palette, and the palette's opener.
#include "RemoteWindowFixture.h"
#include "support/PopupChoice.h"

#include "app/program/App.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/program/ProgramParts.h"
#include "remote/gui/PropoWindow.h"
#include "remote/gui/RCHelpTagWindow.h"
#include "remote/gui/RemoconWindow.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

using namespace remotetest;
using remote::PropoWindow;
using remote::RCHelpTagWindow;
using remote::RemoconWindow;

namespace {

// Scan codes (XKB) of the keys by their letter on a US keyboard.
quint32 Scan(char c) {
    switch (c) {
    case 'I': return 31; case 'J': return 44; case 'O': return 32; case 'M': return 58;
    case 'E': return 26; case 'R': return 27; case 'X': return 53;
    default: return 0;
    }
}

// A key event as a German layout would give it for the key: the key code and
// text differ from the US letter, only the scan code tells the place.
void Key(QWidget* w, char c, bool press, bool autoRepeat = false) {
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, Scan(c), 0, 0,
                QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

class PropoTest : public RemoteWindowTest {
protected:
    PropoWindow& open() {
        PropoWindow* pad = PropoWindow::Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pad));
        pad->Timer1->stop();  // the tests drive the timers by hand
        return *pad;
    }
    // Answers the next help-tag dialog: the texts to type, then OK or Cancel.
    void answerDialog(const QString& help, bool ok, int* opened) {
        QTimer::singleShot(50, [=] {
            RCHelpTagWindow* d = RCHelpTagWindow::current();
            if (!d) return;
            ++*opened;
            d->HelpTagEF->setText(help);
            d->KeyEF->setText(QStringLiteral("q"));
            (ok ? d->PushButton1 : d->PushButton2)->click();
        });
    }
};

TEST_F(PropoTest, KeyChordsGiveTheirCodesWithoutText) {
    PropoWindow& pad = open();
    EXPECT_EQ(pad.windowTitle(), "PROPO");
    EXPECT_EQ(pad.size(), QSize(300, 300));
    struct Case {
        const char* keys;
        int code;
        const char* shown;
    };
    const Case cases[] = {
        {"I", 1, "1"},        {"EI", 17, "16+1=17"}, {"RM", 120, "112+8=120"}, {"XO", 25, "9+7=25"},
        {"XM", 26, "9+8=26"}, {"XI", 10, "9+1=10"},  {"IJ", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        sim.clear();
        pad.Timer2_Action();
        for (const char* k = c.keys; *k; ++k) Key(&pad, *k, true);
        pad.Timer1_Action();
        EXPECT_EQ(sim, (std::vector<SimCall>{{c.code, 1}}));
        EXPECT_EQ(pad.ValST->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(pad.Timer2->isActive());
        for (const char* k = c.keys; *k; ++k) Key(&pad, *k, false);
    }
    pad.Timer2_Action();
    pad.Timer1_Action();  // every key released: nothing is sent
    EXPECT_EQ(sim.size(), 1u);
    EXPECT_EQ(pad.ValST->text(), "1");
}

TEST_F(PropoTest, AHeldKeyIsSentAgainOnlyAfterTheLock) {
    PropoWindow& pad = open();
    Key(&pad, 'E', true);
    pad.Timer1_Action();
    Key(&pad, 'E', true, true);  // the system's repeat changes nothing
    pad.Timer1_Action();
    EXPECT_EQ(sim.size(), 1u);
    pad.Timer2_Action();
    pad.Timer1_Action();
    EXPECT_EQ(sim, (std::vector<SimCall>{{16, 1}, {16, 1}}));
    pad.StickBB[14]->click();  // a button is not locked
    EXPECT_EQ(sim.back(), SimCall(112, 1));
    EXPECT_EQ(pad.ValST->text(), "112");
    pad.StickBB[16]->click();
    EXPECT_EQ(sim.back(), SimCall(0, 1));
    EXPECT_EQ(pad.ValST->text(), "0");
}

TEST_F(PropoTest, NothingIsSentWhileAnotherWindowIsActive) {
    PropoWindow& pad = open();
    Key(&pad, 'I', true);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(pad.Timer1->isActive());
    Key(&pad, 'E', true);
    pad.Timer1_Action();  // the held I was forgotten with the activation
    EXPECT_TRUE(sim.empty());
    pad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
    EXPECT_TRUE(pad.Timer1->isActive());
}

TEST_F(PropoTest, ScreenshotShowsTheChordAndTheButtons) {
    PropoWindow& pad = open();
    Key(&pad, 'E', true);
    Key(&pad, 'I', true);
    pad.Timer1_Action();
    ASSERT_EQ(pad.ValST->text(), "16+1=17");
    EXPECT_TRUE(pad.TypeRB[1]->isChecked());
    EXPECT_FALSE(pad.TypeRB[0]->isChecked());
    EXPECT_EQ(pad.StickBB[0]->toolTip(), "( i )");
    EXPECT_EQ(pad.StickBB[16]->text(), "0");
    SaveShot(pad, QStringLiteral("propo.png"));
}

TEST_F(PropoTest, ComSendsTheCodeByteThroughThePaletteAndReleasesThePort) {
    PropoWindow& pad = open();
    pad.TypeRB[0]->click();
    EXPECT_EQ(dazaRorirUtil::gRCPrefer->mControllerType, 0);
    EXPECT_EQ(prefLines().value(1), "0");
    Key(&pad, 'E', true);
    Key(&pad, 'I', true);
    pad.Timer1_Action();
    Key(&pad, 'E', false);
    Key(&pad, 'I', false);
    ASSERT_TRUE(released());
    EXPECT_EQ(emu.hostBytes().toHex(' '), "11");
    emu.clearTranscript();
    pad.StickBB[14]->click();
    ASSERT_TRUE(released());
    EXPECT_EQ(emu.hostBytes().toHex(' '), "70");
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join(' ').toStdString();
    EXPECT_TRUE(sim.empty());
}

// A key of either pad that the controller did not answer was told as "The
// controller does not answer the direct command.": the palette names the key
// sent, and its log the command that went unanswered.
TEST_F(PropoTest, AKeyNotAnsweredIsToldAsTheKeyOfItsPad) {
    palette->engine().setReplyTimeout(100);
    emu.setFailure(kv7test::ControllerEmulator::Failure::Silent);
    PropoWindow& propo = open();
    propo.TypeRB[0]->click();
    RemoconWindow* remocon = RemoconWindow::Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(remocon));
    bool chosen = false;
    kv7test::ChooseInNextPopup(QStringLiteral("Communication"), &chosen);
    QTest::mouseClick(remocon, Qt::RightButton, Qt::NoModifier, QPoint(6, 200));
    ASSERT_TRUE(chosen);
    const struct {
        const char* pad;
        std::function<void()> press;
        const char* said;
    } cases[] = {
        {"PROPO", [&] { QTest::mouseClick(propo.StickBB[14], Qt::LeftButton); }, "sending the PROPO key"},
        {"Remocon", [&] { QTest::mouseClick(remocon->IRRCnv[5], Qt::LeftButton); }, "sending the Remocon key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pad);
        emu.clearTranscript();
        c.press();
        ASSERT_TRUE(released());
        EXPECT_FALSE(emu.hostBytes().isEmpty());
        EXPECT_EQ(palette->MsgST->text().toStdString(),
                  QStringLiteral("The controller stopped answering while %1.").arg(QLatin1String(c.said)).toStdString());
        EXPECT_TRUE(palette->mZelLog().contains(QStringLiteral("The controller does not answer the direct command.")))
            << palette->mZelLog().toStdString();
    }
}

// The settings file cannot be written (a path under a regular file fails
// for root too): the pad says so and keeps the choice for this run.
TEST_F(PropoTest, AFailedWriteOfTheSettingsFileIsReported) {
    PropoWindow& pad = open();
    dazaRorirUtil::gRCPrefer->mFile = QStringLiteral("/dev/null/x/KV7Controller RC2.Pref");
    QTest::mouseClick(pad.TypeRB[0], Qt::LeftButton);
    ASSERT_TRUE(pad.TypeRB[0]->isChecked());
    EXPECT_EQ(dazaRorirUtil::gRCPrefer->mControllerType, 0);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(platform::recordingUiSink().messages[0].message, "The remote-control settings could not be saved.");
    EXPECT_TRUE(platform::recordingUiSink().messages[0].explanation.contains("/dev/null/x/"));
}

TEST_F(PropoTest, RightClickOrAltClickEditsTheHelpTagAndSendsNothing) {
    PropoWindow& pad = open();
    int opened = 0;
    answerDialog(QStringLiteral("walk"), true, &opened);
    QTest::mouseClick(pad.StickBB[0], Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(pad.StickBB[0]->toolTip(), "walk ( q )");
    EXPECT_EQ(prefLines().value(3), "walk");
    EXPECT_EQ(prefLines().value(21), "q");
    answerDialog(QStringLiteral("run"), false, &opened);
    QTest::mouseClick(pad.StickBB[0], Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(pad.StickBB[0]->toolTip(), "walk ( q )");
    EXPECT_EQ(dazaRorirUtil::gRCPrefer->mButtonHelpTag[0], "walk");
    EXPECT_TRUE(sim.empty());
    EXPECT_EQ(pad.ValST->text(), "0");
}

// Escape cancels the help-tag dialog, where it was bound to nothing; Return
// in the key field stores, as OK does.
TEST_F(PropoTest, HelpTagDialogFormEscapeAndReturn) {
    PropoWindow& pad = open();
    const QString tagBefore = pad.StickBB[1]->toolTip();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Return");
        bool checked = false;
        QTimer::singleShot(50, [&] {
            RCHelpTagWindow* d = RCHelpTagWindow::current();
            if (!d) return;
            checked = true;
            EXPECT_EQ(d->windowTitle(), "Button Help Tag");
            EXPECT_EQ(d->size(), QSize(300, 109));
            EXPECT_EQ(d->KeyEF->text(), ",");
            EXPECT_TRUE(d->PushButton1->isDefault());
            SaveShot(*d, QStringLiteral("rc_help_tag.png"));
            d->KeyEF->setFocus();
            d->KeyEF->setText(QStringLiteral("comma key"));
            QTest::keyClick(d->KeyEF, escape ? Qt::Key_Escape : Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
        });
        pad.StickBB_HelpTag(1);
        EXPECT_TRUE(checked);
        EXPECT_EQ(pad.StickBB[1]->toolTip(), escape ? tagBefore : QStringLiteral("( comma key )"));
    }
}

// A key held on the pad sends its code again on every poll; once the line
// is lost the repeat ends with the one message, and the port the line went
// with is not opened again behind the user's back.
TEST_F(PropoTest, LineLostWhileAKeyIsHeldStopsTheRepeatWithOneMessage) {
    PropoWindow* pad = PropoWindow::Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    QTest::mouseClick(pad->TypeRB[0], Qt::LeftButton);
    ASSERT_EQ(pad->logic().mRemType, 0);
    int dialogs = 0;
    palette->engine().mShowPortSettings = [&] { ++dialogs; };
    emu.setFailure(kv7test::ControllerEmulator::Failure::Unplug, 3);  // inside the third code
    Key(pad, 'E', true);  // held, never released until the end
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.unplugged(); }, 20000));
    QElapsedTimer since;
    since.start();
    auto& messages = platform::recordingUiSink().messages;
    ASSERT_TRUE(kv7test::WaitFor([&] { return !messages.isEmpty(); }, 20000));
    EXPECT_LT(since.elapsed(), 1000);
    // Long enough for several more polls of the held key, had it gone on.
    kv7test::WaitFor([] { return false; }, 600);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].explanation.contains(QStringLiteral("lost"))) << messages[0].explanation.toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(emu.hostBytes().toHex(' '), "10 10 10");
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->linkSettings().mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
    Key(pad, 'E', false);
    palette->engine().mShowPortSettings = nullptr;
}

TEST_F(PropoTest, ComSurvivesClosingThePadAndARestart) {
    App app;
    InstallProgramParts(app);
    emit palette->RCBtn->Action();
    PropoWindow* pad = PropoWindow::current();
    ASSERT_NE(pad, nullptr);
    pad->TypeRB[0]->click();
    pad->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(PropoWindow::current(), nullptr);
    emit palette->RCBtn->Action();
    ASSERT_NE(PropoWindow::current(), nullptr);
    EXPECT_TRUE(PropoWindow::current()->TypeRB[0]->isChecked());
    PropoWindow::current()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A restart: the settings are made again in start-up step 0.
    dazaRorirUtil::gRCPrefer.reset();
    dazaRorirUtil::Initialize();
    ASSERT_TRUE(dazaRorirUtil::gRCPrefer);
    EXPECT_EQ(dazaRorirUtil::gRCPrefer->mControllerType, 0);
    pad = PropoWindow::Show();
    EXPECT_TRUE(pad->TypeRB[0]->isChecked());
    EXPECT_EQ(pad->logic().mRemType, 0);
    // The palette's remote button and the Controller menu show the infrared pad.
    emit palette->RemWin->Action();
    ASSERT_NE(remote::RemoconWindow::current(), nullptr);
    remote::RemoconWindow::current()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.menuAction(QStringLiteral("ControllerMenuIRRemocon"), 0));
    EXPECT_NE(remote::RemoconWindow::current(), nullptr);
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

}  // namespace
