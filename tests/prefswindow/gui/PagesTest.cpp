// The per-type pages of the preferences window: what each shows, its
// buttons, refusals pointing at their cell, the EEPROM write against the
// emulated controller, and a screenshot of each page.
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "app/program/App.h"
#include "app/program/ProgramParts.h"
#include "link/TransmitEngine.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "prefswindow/PrefsSession.h"
#include "prefswindow/gui/DirectionLimitPages.h"
#include "prefswindow/gui/MotorInformationPage.h"
#include "prefswindow/gui/PreferencesWindow.h"
#include "prefswindow/gui/PrefsWindowFixture.h"
#include "prefswindow/gui/SimulationPage.h"
#include "prefswindow/gui/ZeroPointPage.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/gui/ZeroPictures.h"
#include "support/controller/LinkTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace prefswindow;
using platform::SpecialFolders;

// Makes a failed comparison print readable text. It stands outside the unnamed namespace because
// the test library finds it by argument lookup in the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// Channels 0 to 23 in four groups of six, in the layout that row() below produces, so the two can
// be compared as strings.
const QString kDefaultAngles = "100 76 145 93 100 100 / 100 30 80 100 100 100 / 100 30 80 100 100 100 / 100 76 145 93 100 100";

class PagesTest : public prefstest::PrefsWindowFixture {
protected:
    void SetUp() override {
        PrefsWindowFixture::SetUp();
        // The pictures are loaded through gZeroPref, so the base set-up has to run first. Loading
        // them afresh for each test also undoes a test that blanked one.
        servosetup::ZeroPictures::instance().LoadAll(*dazaRorirUtil::gZeroPref);
    }
    // Hides the base's open so that the tests here can call it without an argument.
    PreferencesWindow& open() { return PrefsWindowFixture::open(true); }
    template <class Page>
    Page& page(int row) {
        // Selecting the row is what turns the window to the page, so the call has an effect beyond
        // its result. The Page type must match the row, as a failed cast would give a null pointer
        // that is then dereferenced.
        win->SelLb[1]->setCurrentRow(row);
        return *dynamic_cast<Page*>(win->Gbi[row]);
    }
    // These five tie each row to its page type. Some tests call one merely to bring its page to
    // the front and ignore the result.
    MotorInformationPage& motor() { return page<MotorInformationPage>(0); }
    DirectionPage& direction() { return page<DirectionPage>(1); }
    LimitPage& limit() { return page<LimitPage>(2); }
    ZeroPointPage& zero() { return page<ZeroPointPage>(3); }
    SimulationPage& simulation() { return page<SimulationPage>(4); }
    // Turns one row of the four lists into a single string. The channel is 6 * k + j, so group 3,
    // cell 2 is channel 20.
    static QString row(const ServoLists& lists, int r) {
        QStringList groups;
        for (int k = 0; k < 4; ++k) {
            QStringList cells;
            for (int j = 0; j < 6; ++j) cells << lists.text(r, 6 * k + j);
            groups << cells.join(' ');
        }
        return groups.join(" / ");
    }
    void save(const QString& name) {
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
        win->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
    }

};

TEST_F(PagesTest, EachPageShowsItsListsAndControlsAndIsPhotographed) {
    PreferencesWindow& w = open();
    MotorInformationPage& m = motor();
    const ServoList* g6b = m.sLb->list(1);
    // Six servos and a leading label column. Channel 8 in group 1 therefore sits in column 3,
    // which is why that cell is the one tested for editing below.
    EXPECT_EQ(g6b->columnCount(), 7);
    QStringList heading;
    for (int j = 0; j < 7; ++j) heading << g6b->horizontalHeaderItem(j)->text();
    EXPECT_EQ(heading, QStringList({"G6B", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(g6b->item(0, 0)->text(), "Name");
    EXPECT_EQ(g6b->item(1, 0)->text(), "Angle");
    EXPECT_FALSE(g6b->item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g6b->item(1, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(m.sLb->text(0, 8), robo3D::gDefaultName[0][8]);
    EXPECT_EQ(m.HeadMotorPM->count(), 6);
    EXPECT_EQ(m.HeadMotorPM->isEnabled(), m.HeadMotorCB->isChecked());
    // Flipping the box checks the other state as well, whichever one the settings started with.
    m.HeadMotorCB->setChecked(!m.HeadMotorCB->isChecked());
    EXPECT_EQ(m.HeadMotorPM->isEnabled(), m.HeadMotorCB->isChecked());
    save("prefswindow_page_motor.png");
    EXPECT_TRUE(direction().dLb->list(0)->item(1, 1)->flags() & Qt::ItemIsUserCheckable);
    save("prefswindow_page_direction.png");
    EXPECT_EQ(limit().aLb->text(1, 0), QString::number(robo3D::gDefaultLimitMax[0][0]));
    save("prefswindow_page_limit.png");
    ZeroPointPage& z = zero();
    EXPECT_EQ(z.zLb->list(3)->rowCount(), 1);
    EXPECT_FALSE(z.PushButton11->isVisible());
    // The well is 110 pixels square and the picture 100, which leaves a margin of 5 on each side
    // when it is centred.
    EXPECT_EQ(z.ZeroPicIW->size(), QSize(110, 110));
    ASSERT_FALSE(z.ZeroPicIW->pixmap().isNull());
    EXPECT_EQ(z.ZeroPicIW->pixmap().size(), QSize(100, 100));
    save("prefswindow_page_zero.png");
    SimulationPage& s = simulation();
    EXPECT_EQ(s.TouchPM->count(), 9);
    EXPECT_EQ(s.TouchPM->itemText(0), "None");
    save("prefswindow_page_simulation.png");
    EXPECT_EQ(w.shownPage(), w.Gbi[4]);
}

TEST_F(PagesTest, InitAngleShowsTheDefaultPoseOnEveryTypeAndCancelTakesItBack) {
    // Taken before the window opens, so that it holds the tables as no page has yet touched them.
    const IndividualState opening = IndividualState::Capture();
    PreferencesWindow& w = open();
    for (int t = 0; t < kTypes; ++t) {
        SCOPED_TRACE(t);
        w.RoboPM->setCurrentIndex(t);
        // A refused switch would leave the earlier type in place, and the rest of the loop would
        // then test that one again.
        ASSERT_EQ(w.RoboType(), t);
        MotorInformationPage& m = motor();
        // Spoils one angle and one name before the button is pressed: the angle must go back to
        // its default while the name stays.
        m.sLb->setText(1, 4, "120");
        m.sLb->setText(0, 2, "Edited");
        m.PushButton4->click();
        EXPECT_EQ(row(*m.sLb, 1), kDefaultAngles);
        EXPECT_EQ(m.sLb->text(0, 2), "Edited");  // only the angle rows are refilled
    }
    w.CancelPB->click();
    // By now the four types have been edited and switched between, so this also shows that
    // changing the type does not write the edits into the tables.
    EXPECT_EQ(IndividualState::Capture(), opening);
}

// The pages with the palette's engine on an emulated controller.
class EepromPagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        // Set before the palette is built, because it takes up the port from the settings at that
        // point. A later change needs SyncLinkSettings.
        dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        palette = std::make_unique<TransmitWindow>();
    }
    void TearDown() override {
        PagesTest::TearDown();
        // The palette goes while the emulator still exists, so its engine does not lose the other
        // end of the port first.
        palette.reset();
    }
    kv7test::ControllerEmulator emu;
    std::unique_ptr<TransmitWindow> palette;
};

TEST_F(EepromPagesTest, WriteToEepromAsksThenStoresTheShownAnglesInTheEmulatedController) {
    open();
    // Changed after the window was opened, so the question must read the name when the button is
    // pressed.
    robo3D::gRoboName[0] = "Shown";
    MotorInformationPage& m = motor();
    m.PushButton4->click();

    // A cell the image cannot hold: refused, the cell selected, nothing sent.
    for (const char* bad : {"abc", "300"}) {
        platform::recordingUiSink().reset();
        m.sLb->setText(1, 13, QString::fromLatin1(bad));
        m.PushButton7->click();
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
        // Channel 13 is 6 * 2 + 1, so it is the second servo of list 2. The label column moves it
        // to column 2, and row 1 holds the angles.
        EXPECT_EQ(m.sLb->list(2)->currentColumn(), 2);
        EXPECT_EQ(m.sLb->list(2)->currentRow(), 1);
    }
    m.sLb->setText(1, 13, "30");
    platform::recordingUiSink().reset();
    platform::recordingUiSink().answers = {0};  // the question cancelled
    m.PushButton7->click();
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains("\"Shown\""));
    // Gives a write that was started by mistake time to reach the emulator, as an immediate look
    // could miss it. The emptiness check also covers the two refused attempts above.
    QTest::qWait(100);
    EXPECT_TRUE(emu.hostBytes().isEmpty());

    // Drops the cancelling answer too, so the next question gets the default reply, which is to
    // write.
    platform::recordingUiSink().reset();
    m.PushButton7->click();
    ASSERT_TRUE(kv7test::WaitFor([] { return platform::recordingUiSink().messages.size() == 2; }, 10000));
    EXPECT_TRUE(platform::recordingUiSink().messages[1].message.contains("was written"));
    // One byte per channel, the default pose in hex: 64 4C 91 5D is 100 76 145 93. Channel 13 is
    // 1E, the 30 typed above.
    const QByteArray image = QByteArray::fromHex("644C915D6464641E50646464641E50646464644C915D6464");
    EXPECT_EQ(emu.intRom(0x0FC0, 24).toHex(), image.toHex());
    // The expected traffic is six bytes per servo: B4 4B, the address with its low byte first,
    // then the angle twice. Channel 1 gives B4 4B C1 0F 4C 4C. The low byte ends at C0 + 23 = D7,
    // so it does not carry into the high byte.
    QByteArray wire;
    for (int c = 0; c < kServos; ++c)
        wire += QByteArray::fromHex("B44B") + char(0xC0 + c) + char(0x0F) + image[c] + image[c];
    EXPECT_EQ(emu.hostBytes().toHex(), wire.toHex());
}

// The write's outcome was lost when the window closed before the write ended.
TEST_F(EepromPagesTest, WriteToEepromTellsItsOutcomeAfterTheWindowWasClosed) {
    open();
    MotorInformationPage& m = motor();
    QTest::mouseClick(m.PushButton4, Qt::LeftButton);
    platform::recordingUiSink().reset();
    QTest::mouseClick(m.PushButton7, Qt::LeftButton);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);  // the question, answered Write
    // The window has to close in the middle of the write. Had the write already ended, the test
    // would pass without proving anything.
    ASSERT_TRUE(palette->engine().IsBusy());
    QTest::mouseClick(win->CancelPB, Qt::LeftButton);
    EXPECT_FALSE(win->isVisible());
    // Destroys the window and its pages, so the outcome cannot depend on them. The reference m is
    // dead from here on.
    win.reset();
    ASSERT_TRUE(kv7test::WaitFor([] { return platform::recordingUiSink().messages.size() == 2; }, 10000));
    EXPECT_TRUE(platform::recordingUiSink().messages[1].message.contains("was written"));
    EXPECT_EQ(emu.intRom(0x0FC0, 24).toHex(), "644c915d6464641e50646464641e50646464644c915d6464");
}

// The outcome box came while the palette still ended the write: until its OK
// the palette showed the write as running and held the port; and a success
// came with a warning icon.
TEST_F(EepromPagesTest, WriteToEepromOutcomeBoxComesOnceThePaletteHasEndedTheWrite) {
    open();
    MotorInformationPage& m = motor();
    QTest::mouseClick(m.PushButton4, Qt::LeftButton);
    // The starting values are the ones the checks below reject, so a state that was not recorded
    // cannot pass for a good one.
    struct Seen {
        int icon = -1;
        bool portOpen = true, barShown = true, busy = true;
    };
    std::optional<Seen> seen;
    platform::recordingUiSink().reset();
    // Runs at the moment a box is asked for, which is the instant that matters: by the time the
    // wait below returns, the palette could have moved on. The question passes through here as
    // well, so the text picks out the outcome, and the 1 returned answers the question with Write.
    platform::recordingUiSink().answerer = [&](const platform::MessageRequest& r) {
        if (r.message.contains("was written"))
            seen = Seen{r.icon, palette->engine().mZelOpen, !palette->PrgPB->isHidden(), palette->engine().IsBusy()};
        return 1;
    };
    QTest::mouseClick(m.PushButton7, Qt::LeftButton);  // the question, answered Write
    ASSERT_TRUE(kv7test::WaitFor([&] { return seen.has_value(); }, 10000));
    EXPECT_EQ(seen->icon, 0) << "information, not caution";
    EXPECT_FALSE(seen->portOpen);
    EXPECT_FALSE(seen->barShown);
    EXPECT_FALSE(seen->busy);
}

// A port that would not open was told twice: in the palette's box, which
// says why, and then again as "could not be written".
TEST_F(EepromPagesTest, WriteToEepromThroughAPortThatWillNotOpenIsToldInOneBox) {
    // /dev/null is a device and not a folder, so a path beneath it cannot be opened on any machine
    // or by any user.
    dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{"/dev/null/tty", "/dev/null/tty", "/dev/null/tty"};
    // The palette was built in the set-up with the emulator's port and has to be told to take up
    // the new one.
    palette->SyncLinkSettings();
    open();
    MotorInformationPage& m = motor();
    QTest::mouseClick(m.PushButton4, Qt::LeftButton);
    platform::recordingUiSink().reset();
    QTest::mouseClick(m.PushButton7, Qt::LeftButton);  // the question, answered Write
    // The outcome is told from the event loop, queued before this.
    bool toldBefore = false;
    // Waiting for the expected box would stop too early to notice a second one. Once this timer
    // has fired, an outcome queued earlier has had its turn.
    QTimer::singleShot(0, [&] { toldBefore = true; });
    ASSERT_TRUE(kv7test::WaitFor([&] { return toldBefore; }));
    EXPECT_FALSE(palette->engine().IsBusy());
    const auto& messages = platform::recordingUiSink().messages;
    ASSERT_EQ(messages.size(), 2) << "the question and one box: " << messages.last().message.toStdString();
    EXPECT_EQ(messages[1].message, "The controller was not able to connect it...");
}

TEST_F(PagesTest, LimitAndDirectionPresetsFillTheirListsAndARefusedSwitchShowsTheCell) {
    PreferencesWindow& w = open();
    w.RoboPM->setCurrentIndex(2);
    LimitPage& l = limit();
    l.PushButton12->click();
    // Row 0 holds the lower limit and row 1 the upper. Channels 9 and 15 are the same position in
    // groups 1 and 2, so the preset must have reached both.
    EXPECT_EQ(l.aLb->text(0, 9) + "/" + l.aLb->text(1, 9), "10/135");
    EXPECT_EQ(l.aLb->text(0, 15) + "/" + l.aLb->text(1, 15), "10/135");
    l.PushButton1->click();
    // Takes the lower limit from one group and the upper from the other, so one comparison touches
    // both groups.
    EXPECT_EQ(l.aLb->text(0, 9) + "/" + l.aLb->text(1, 15), "60/145");

    w.RoboPM->setCurrentIndex(1);
    DirectionPage& d = direction();
    d.PushButton2->click();
    // The same servo position, 4, in the first and the last group: 22 is 6 * 3 + 4. The preset
    // sets them differently in row 0 and alike in row 1.
    EXPECT_TRUE(d.dLb->checked(0, 4) && d.dLb->checked(1, 4));
    EXPECT_TRUE(!d.dLb->checked(0, 22) && d.dLb->checked(1, 22));

    limit();
    // A lower limit of 150 above an upper one of 100 is a pair that cannot be accepted when the
    // type is left.
    l.aLb->setText(0, 20, "150");
    l.aLb->setText(1, 20, "100");
    // With the faulty page out of sight, the refusal has to bring it back before pointing at the
    // cell.
    direction();  // another page in front
    platform::recordingUiSink().reset();
    w.RoboPM->setCurrentIndex(3);
    // The window and its popup must both fall back to type 1, or the popup would name a type other
    // than the one whose values are shown.
    EXPECT_EQ(w.RoboType(), 1);
    EXPECT_EQ(w.RoboPM->currentIndex(), 1);
    EXPECT_EQ(w.shownPage(), w.Gbi[2]);
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(l.aLb->list(3)->currentRow(), 0);
    // Channel 20 is 6 * 3 + 2, the third servo of list 3, so column 3 after the label column.
    EXPECT_EQ(l.aLb->list(3)->currentColumn(), 3);
}

TEST_F(PagesTest, ZeroPageInitializeReachesTheSettingsFileOnOkAndAMissingPictureLeavesTheWellEmpty) {
    PreferencesWindow& w = open();
    w.RoboPM->setCurrentIndex(2);
    ZeroPointPage& z = zero();
    z.zLb->setText(0, 7, "150");
    z.PushButton9->click();
    const QString g6 = "100 76 145 93 100 100";
    // The zero preset is not the default pose: its two middle groups are 100 throughout, where the
    // default pose has 30 and 80. The 150 typed into channel 7 must be gone.
    EXPECT_TRUE(row(*z.zLb, 0).startsWith(g6 + " / 100 100 100 100 100 100"));
    EXPECT_TRUE(row(*z.zLb, 0).endsWith(g6));
    // An empty image stands for a picture that could not be loaded. Type 2 was shown before, so
    // the well must also let go of the earlier picture.
    servosetup::ZeroPictures::instance().mPic[3] = QImage();
    w.RoboPM->setCurrentIndex(3);
    EXPECT_TRUE(z.ZeroPicIW->pixmap().isNull());
    w.OkPB->click();
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    // Read by a new object, so the values must come from the file and not from the settings in
    // memory.
    servosetup::KV7ZeroPreferClass reread;
    reread.ReadData();
    EXPECT_EQ(reread.mZeroPose[2][7], 100);
    // Channel 20 is the third servo of the last group, whose preset reads 100 76 145.
    EXPECT_EQ(reread.mZeroPose[2][20], 145);
}

TEST_F(PagesTest, SimulationPortsAndThePresetReachTheTablesOnlyThroughOk) {
    const IndividualState opening = IndividualState::Capture();
    {
        PreferencesWindow& w = open();
        SimulationPage& s = simulation();
        // The preset fills the ports and the acceleration values but must leave speech recognition
        // as it was.
        const bool speech = s.SpeechRecogCB->isChecked();
        s.PushButton10->click();
        EXPECT_EQ(s.AccPM[0]->currentText(), "6");
        EXPECT_EQ(s.AccPM[1]->currentText(), "5");
        EXPECT_EQ(s.AccRollEF[2]->text(), "78");
        EXPECT_EQ(s.SpeechRecogCB->isChecked(), speech);
        w.CancelPB->click();
        EXPECT_EQ(IndividualState::Capture(), opening);
    }
    PreferencesWindow& w = open();
    w.RoboPM->setCurrentIndex(1);
    SimulationPage& s = simulation();
    s.PushButton10->click();
    // Row 0 is None, so port n sits in row n + 1 and row 8 is port 7.
    s.TouchPM->setCurrentIndex(8);  // "7"
    w.OkPB->click();
    EXPECT_EQ(robo3D::gAccPitch[1][0], 6);
    EXPECT_EQ(robo3D::gAccRoll[1][0], 5);
    EXPECT_EQ(robo3D::gAccPitch[1][1], 48);
    // Index 0 of the stored row holds the port, so the values start at index 1: the 78 seen in
    // AccRollEF[2] ends up in entry 3.
    EXPECT_EQ(robo3D::gAccRoll[1][3], 78);
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[1], 7);

    open();
    win->RoboPM->setCurrentIndex(1);
    SimulationPage& again = simulation();
    again.AccPM[0]->setCurrentIndex(0);  // "None"
    win->OkPB->click();
    // None is stored as -1, since 0 is itself a port.
    EXPECT_EQ(robo3D::gAccPitch[1][0], -1);
}

TEST_F(PagesTest, AStoredHeadChannelWithoutARowShowsAsAnExtraRowAndIsKept) {
    // Channel 12 is not among the six usual rows of the popup. Without a row of its own it would
    // have no selection to show, and OK could not hand it back unchanged.
    robo3D::gHeadMotorNum[0] = 12;
    robo3D::gHeadMotorUse[0] = true;
    open();
    MotorInformationPage& m = motor();
    EXPECT_EQ(m.HeadMotorPM->count(), 7);
    EXPECT_EQ(m.HeadMotorPM->currentText(), "12");
    win->OkPB->click();
    EXPECT_EQ(robo3D::gHeadMotorNum[0], 12);
}

TEST_F(PagesTest, OkAfterVisitingEveryTypeWithoutEditsLeavesTheFilesByteIdentical) {
    // Values that a control could easily alter just by showing them: a channel without a row, an
    // angle above 255, a name with outer spaces, a font that is not installed, an unusual size and
    // a fraction.
    robo3D::gHeadMotorNum[1] = 12;
    robo3D::gAccPitch[2][0] = 9;
    dazaRorirUtil::gZeroPref->mZeroPose[3][5] = 300;
    robo3D::gDefaultName[0][4] = " spaced  ";
    dazaRorirUtil::Pref().mSrcTextFont = QStringLiteral("NoSuchFont");
    dazaRorirUtil::Pref().mSrcTextSize = 17;
    robo3D::gAngleUnit = 20.5;
    // Writes the planted values out first, so that the files compared below contain them. An empty
    // result means that the files were saved.
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const QStringList files = prefstest::PrefsTestHome::Files();
    auto read = prefstest::PrefsTestHome::Snapshot;
    const auto before = read();
    PreferencesWindow& w = open();
    // Type 0 comes last, so it is returned to after the other three and its values pass through
    // the pages again.
    for (int t : {1, 2, 3, 0}) {
        w.RoboPM->setCurrentIndex(t);
        ASSERT_EQ(w.RoboType(), t);
    }
    w.OkPB->click();
    // A message here would mean that OK had objected to a value, and unchanged files would then
    // prove nothing.
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    const auto after = read();
    // Files are compared one by one so that a failure names the file that changed.
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(after[i], before[i]) << files[i].toStdString();
}

}  // namespace
