// The game-pad control dialog's preselection and buttons, and the simulator
// feed with a recording stand-in for the code window's simulation.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "PadTestSupport.h"
#include "app/core/WindowRegistry.h"
#include "gamepad/gui/GamePadControlWindow.h"
#include "gamepad/gui/GamePadEditorWindow.h"
#include "gamepad/gui/GamePadSimWindow.h"
#include "gamepad/rbPadMgrClass.h"

using namespace gamepad;
using namespace padtest;

namespace {

// Puts counters in place of the responder and the port dialog, and writes one setting file for the
// window to list. Tests set the remembered choices before they build the window, which takes its
// preselection from the rbPadModule globals.
class ControlTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        auto& etx = dazaRorirUtil::EtxErxAccess::instance();
        // The hooks capture this fixture, so they may be called only while it lives. The dialog
        // hook changes the label before it returns true, which lets a test see that the window
        // reads the label again after the dialog.
        etx.portLabel = [this] { return mPortLabel; };
        etx.showResponder = [this] { ++mResponderShown; };
        etx.showPortDialog = [this] {
            ++mPortDialogs;
            mPortLabel = QStringLiteral("/dev/ttyS9/38400bps");
            return true;
        };
        mFile = writeSetting(QStringLiteral("drive.txt"), {{"3: Button 1", "1", "RCIN(1)", "0", "10"}});
    }
    void remember(const QString& device, const QString& file, int control) {
        rbPadModule::gGIM_SelectDeviceName = device;
        rbPadModule::gGIM_SelectFileName = file;
        rbPadModule::gGIM_SelectControl = control;
    }
    QString mPortLabel = QStringLiteral("port/19200bps");
    int mResponderShown = 0, mPortDialogs = 0;
    QString mFile;
};

TEST_F(ControlTest, RememberedChoicesAreSelectedAndStartShowsTheResponder) {
    remember(kPadName, QStringLiteral("drive.txt"), 1);
    GamePadControlWindow w;
    EXPECT_EQ(w.windowTitle(), "Game Pad Control");
    EXPECT_EQ(w.size(), QSize(300, 180));
    EXPECT_EQ(w.DevicePop->currentText(), kPadName);
    EXPECT_EQ(w.LoadPM->currentText(), "drive.txt");
    EXPECT_EQ(w.ControlPM->currentIndex(), 1);
    EXPECT_EQ(w.ControlPM->itemText(2), "Audio Plug Connector");
    EXPECT_TRUE(w.PortPB->isEnabled());
    EXPECT_FALSE(w.PortNameST->isHidden());
    EXPECT_EQ(w.PortNameST->text(), "port/19200bps");
    EXPECT_TRUE(w.StartPB->isEnabled());
    w.show();
    ASSERT_TRUE(w.grab().save(shotPath("gamepad_control.png")));

    w.PortPB->click();
    EXPECT_EQ(mPortDialogs, 1);
    EXPECT_EQ(w.PortNameST->text(), "/dev/ttyS9/38400bps");

    // Start builds the pad manager with the chosen target row and accepts the dialog. Row 1 leads
    // to the responder, row 2 to the simulator feed, and the two exclude each other.
    w.StartPB->click();
    ASSERT_TRUE(w.mRPM);
    EXPECT_EQ(w.mRPM->mControl, 1);
    EXPECT_EQ(mResponderShown, 1);
    EXPECT_EQ(GamePadSimWindow::Current(), nullptr) << "the responder is the target, not the feed";
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ControlTest, TargetsPortLabelAndStartState) {
    mPortLabel.clear();
    // None of the three remembered values can be used, but they fall back differently: device and
    // target go to row 0, while the file list stays without a choice. Start is therefore off until
    // a file is picked.
    remember(QStringLiteral("gone"), QStringLiteral("other.txt"), 7);
    GamePadControlWindow w;
    EXPECT_EQ(w.DevicePop->currentIndex(), 0) << "the remembered device is absent";
    EXPECT_EQ(w.ControlPM->currentIndex(), 0) << "a target outside 0 to 2 selects row 0";
    EXPECT_EQ(w.LoadPM->currentIndex(), -1);
    EXPECT_FALSE(w.StartPB->isEnabled()) << "no file chosen";
    EXPECT_FALSE(w.PortPB->isEnabled());
    EXPECT_TRUE(w.PortNameST->isHidden());
    w.ControlPM->setCurrentIndex(1);
    EXPECT_TRUE(w.PortPB->isEnabled());
    EXPECT_FALSE(w.PortNameST->isHidden());
    EXPECT_EQ(w.PortNameST->text(), "Not Selected");
    w.LoadPM->setCurrentIndex(w.LoadPM->findText(QStringLiteral("drive.txt")));
    EXPECT_TRUE(w.StartPB->isEnabled());
    // A file is chosen by now, so the missing target alone has to switch Start off.
    w.ControlPM->setCurrentIndex(-1);
    EXPECT_FALSE(w.StartPB->isEnabled()) << "no target row";
}

TEST_F(ControlTest, AudioPlugConnectorStartsTheFeedAndOtherButtonsGiveNothing) {
    remember(kPadName, QStringLiteral("drive.txt"), 2);
    {
        // The block ends this window before the next one is built from new remembered values. The
        // feed holds the same manager object as the window, not a second one made from the file.
        GamePadControlWindow w;
        w.StartPB->click();
        ASSERT_TRUE(w.mRPM);
        EXPECT_EQ(w.mRPM->mControl, 2);
        ASSERT_NE(GamePadSimWindow::Current(), nullptr);
        EXPECT_EQ(GamePadSimWindow::Current()->mRPM, w.mRPM);
        EXPECT_TRUE(GamePadSimWindow::Current()->Timer1->isActive());
        EXPECT_EQ(mResponderShown, 0);
    }
    remember(kPadName, QStringLiteral("drive.txt"), 0);
    {
        GamePadControlWindow w;
        w.PushButton2->click();
        EXPECT_FALSE(w.mRPM);
    }
    {
        GamePadControlWindow w;
        w.PushButton3->click();
        EXPECT_FALSE(w.mRPM);
        EXPECT_NE(GamePadEditorWindow::Current(), nullptr) << "Edit leaves the editor open";
    }
    EXPECT_EQ(rbPadModule::gGIM_SelectControl, 0) << "Cancel and Edit remember nothing";
}

TEST_F(ControlTest, AFileDeletedAfterListingStartsNothing) {
    remember(kPadName, QStringLiteral("drive.txt"), 2);
    GamePadControlWindow w;
    // Set after the window has taken over target 2. If Start stored its choice before finding the
    // file gone, this 0 would turn into 2.
    rbPadModule::gGIM_SelectControl = 0;
    QFile::remove(mFile);
    w.StartPB->click();
    EXPECT_FALSE(w.mRPM);
    EXPECT_EQ(rbPadModule::gGIM_SelectControl, 0);
    EXPECT_EQ(GamePadSimWindow::Current(), nullptr);
}

// A damaged file is no empty setting: Start says so, naming the line, with
// the note the editor's own load shows.
TEST_F(ControlTest, StartOnADamagedFileShowsTheEditorsNote) {
    ASSERT_TRUE(replaceInFile(mFile, "PadCount\n1\n", "PadCount\none\n"));
    remember(kPadName, QStringLiteral("drive.txt"), 0);
    GamePadControlWindow w;
    w.show();
    QTest::mouseClick(w.StartPB, Qt::LeftButton);
    ASSERT_EQ(sink().messages.size(), 1);
    // Kept as a copy, because the editor adds a second message to the same list further down and
    // the two are then compared.
    const platform::MessageRequest note = sink().messages[0];
    EXPECT_EQ(note.message, "The setting file " + mFile +
                                " does not read cleanly; what could be read was read, and the file stays as it is "
                                "until you save it.");
    EXPECT_EQ(note.explanation, "line 20: the count \"one\" is not a number");

    GamePadEditorWindow* editor = GamePadEditorWindow::Instance();
    // The damaged file is still listed, so choosing its row runs the editor's load and must give
    // the same message and explanation as Start did.
    ASSERT_EQ(editor->LoadPM->count(), 1);
    ASSERT_TRUE(chooseRow(editor->LoadPM, 0));
    ASSERT_EQ(sink().messages.size(), 2);
    EXPECT_EQ(sink().messages[1].message, note.message);
    EXPECT_EQ(sink().messages[1].explanation, note.explanation);
}

// Records what the feed passes on as pairs of value and variable index. A plain QObject stands in
// for the code window, as the feed passes values on only while one is registered.
class FeedTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        dazaRorirUtil::setSimVarValTarget([this](int value, int index) { fed << std::pair{value, index}; });
        dazaRorirUtil::gCodeWinRef.append(&mCodeWindow);
        const QString file = writeSetting(QStringLiteral("feed.txt"), {{"3: Button 1", "1", "1", "0", "5"}});
        mMapping = std::make_shared<rbPadMgrClass>(file, kPadName, true);
    }
    void TearDown() override {
        // The list was given the address of a member of this fixture, so the entry has to go
        // before the fixture does.
        dazaRorirUtil::gCodeWinRef.remove(&mCodeWindow);
        PadTest::TearDown();
    }
    QObject mCodeWindow;
    std::shared_ptr<rbPadMgrClass> mMapping;
    QList<std::pair<int, int>> fed;
};

TEST_F(FeedTest, PassesTheFirstVariableAndHoldsBackTheIgnoredValue) {
    GamePadSimWindow* w = GamePadSimWindow::Instance();
    EXPECT_EQ(w->windowTitle(), "GamePad Simulation");
    EXPECT_EQ(w->size(), QSize(200, 84));
    EXPECT_TRUE(w->IgnoreCB->isChecked());
    EXPECT_EQ(w->IgnoreCB->text(), "Value to ignore");
    EXPECT_EQ(w->IgnoreValEF->text(), "0");
    w->SetPadMnager(mMapping);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 25);

    press(1, true);
    // Calling the tick directly avoids waiting for the 25 ms timer. Two ticks with the button held
    // give two equal entries, so an unchanged value is passed on again each time.
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(fed, (QList<std::pair<int, int>>{{5, 1}, {5, 1}}));
    EXPECT_EQ(w->ResLb->text(), "5");
    ASSERT_TRUE(w->grab().save(shotPath("gamepad_feed.png")));

    fed.clear();
    press(1, false);
    w->Timer1_Action();
    EXPECT_TRUE(fed.isEmpty()) << "0 is held back";
    // A value held back does not reach the label either, so it still shows the 5 passed before.
    EXPECT_EQ(w->ResLb->text(), "5");
    w->IgnoreCB->setChecked(false);
    w->Timer1_Action();
    EXPECT_EQ(fed, (QList<std::pair<int, int>>{{0, 1}}));

    fed.clear();
    w->IgnoreCB->setChecked(true);
    // Only the leading number counts, so 12 is now the value to ignore, and the 0 of the released
    // button goes through although the box is checked.
    w->IgnoreValEF->setText(QStringLiteral("12abc"));
    EXPECT_EQ(w->mFeed.mIgnoreVal, 12);
    w->Timer1_Action();
    EXPECT_EQ(fed, (QList<std::pair<int, int>>{{0, 1}}));

    // Closing ends the feed; the next use is fresh.
    w->close();
    // The window is removed by a deferred delete, which needs this push because no event loop runs
    // here. Instance then builds a new window with the default 0, not the 12 typed before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GamePadSimWindow::Current(), nullptr);
    EXPECT_EQ(GamePadSimWindow::Instance()->IgnoreValEF->text(), "0");
}

TEST_F(FeedTest, WithoutACodeWindowNothingIsPassedOn) {
    // TearDown removes the same entry again, so a second removal has to do no harm.
    dazaRorirUtil::gCodeWinRef.remove(&mCodeWindow);
    GamePadSimWindow* w = GamePadSimWindow::Instance();
    w->SetPadMnager(mMapping);
    press(1, true);
    w->Timer1_Action();
    EXPECT_TRUE(fed.isEmpty());
    EXPECT_TRUE(w->ResLb->text().isEmpty());
}

}  // namespace
