// The zero-point window: layout per robot type, the buttons against the
// emulated controller, the edit mode with its files, the icons and the
// palette's opener.
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/program/App.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/QtUiSink.h"
#include "app/program/ProgramParts.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/editing/EditBuffer.h"
#include "link/TransmitEngine.h"
#include "link/gui/PortSettingWindow.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "platform/Choosers.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "servosetup/KV7ZeroPreferClass.h"
#include "servosetup/ZeroSequencer.h"
#include "servosetup/gui/DragCanvas.h"
#include "servosetup/gui/UpdownArrowClass.h"
#include "servosetup/gui/ZeroPictures.h"
#include "servosetup/gui/ZeroWindow.h"
#include "support/BoxAnswers.h"
#include "support/FileSizeLimit.h"
#include "support/controller/LinkTestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace kv7test;
using namespace servosetup;
using dazaRorirUtil::gZeroPref;
using platform::SpecialFolders;

// Drives ZeroWindow by mouse, keyboard and dropped files, and checks both ends: the widgets and
// the settings file on one side, the bytes and memory of an emulated controller on the other. The
// fixture shares one temporary preferences folder, one gZeroPref and one TransmitWindow, whose
// engine the windows made by open() use. A click or key starts work in the window's sequencer,
// which talks to the emulator through that engine. This work goes on after the click returns, so
// the tests wait for it before they look at results.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// The pictures are there to be looked at; no test compares them. Neither making the folder nor
// saving is checked, so a picture that cannot be written fails nothing.
void save(QWidget& w, const QString& name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
}

// A file that cannot be opened gives an empty list, and a text that ends in a line feed gives an
// empty last entry. Tests that go through two results side by side therefore compare their sizes
// first.
QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

class ZeroWindowTest : public ::testing::Test {
protected:
    // The order matters: the folder override stands before the settings objects are made, and the
    // emulator runs before its path is stored as the port. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, home.path());
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        // With the emulator as the remembered port, Read opens it without asking. It is set before
        // the TransmitWindow is made; a test that wants no port clears it and makes a new
        // TransmitWindow.
        dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        robo3D::Init();
        for (int t = 0; t < 4; ++t) dazaRorirUtil::InitMotorName(t);
        gZeroPref = std::make_unique<KV7ZeroPreferClass>();
        ZeroPictures::instance().LoadAll(*gZeroPref);
        platform::recordingUiSink().reset();
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setReplyTimeout(1000);
    }
    // The window goes before the palette because it was built on the palette's engine, and the
    // settings go after both. FrontEditor is shared by the windows and may hold a lambda that
    // refers to a local of the finished test, so it is emptied here even if the test stopped
    // early.
    void TearDown() override {
        win.reset();
        palette.reset();
        gZeroPref.reset();
        SpecialFolders::clearOverrides();
        ZeroWindow::FrontEditor() = nullptr;
    }
    // A second call destroys the window of the first, so a reference returned earlier must not be
    // used after it. The call returns once the window is exposed and has finished its layout; if
    // either takes too long, the failure is recorded but the window is still returned.
    ZeroWindow& open(int t, bool m = true, bool e = false) {
        win = std::make_unique<ZeroWindow>(palette->engine(), palette.get());
        win->Prepare(t, m, e);
        win->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
        EXPECT_TRUE(WaitFor([&] { return win->mInitializeFinish; }, 20000));
        return *win;
    }
    // Waits for whatever the sequencer is doing, so it serves after Write, Init, Cancel and a
    // changed value as well as after Read. It is true at once when nothing was started, and false
    // when the time runs out, which is why callers assert it.
    bool readDone() { return WaitFor([&] { return win->sequencer().IsIdle(); }, 10000); }
    QString prefPath() const { return gZeroPref->mFile; }

    // Members are destroyed in reverse order, so the folder and the emulator outlast the palette
    // and the window that use them.
    QTemporaryDir home;
    ControllerEmulator emu;
    std::unique_ptr<TransmitWindow> palette;
    std::unique_ptr<ZeroWindow> win;
};

TEST_F(ZeroWindowTest, EachTypeTakesItsPictureSizePlacesAndNames) {
    const struct {
        int type;
        QSize size;
    } cases[] = {{0, {470, 540}}, {1, {470, 540}}, {2, {560, 540}}};
    // In these sizes the window is 120 pixels higher than its picture: the canvas is 420 high and
    // the window 540.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ZeroWindow& w = open(c.type);
        EXPECT_EQ(w.size(), c.size);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Set Motor Zero Point..."));
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(w.nzcv[i]->pos(), QPoint(gZeroPref->mLAPosX[c.type][i], gZeroPref->mLAPosY[c.type][i]));
            EXPECT_EQ(w.nzst[i]->pos(), w.nzcv[i]->pos() + QPoint(14, 3));
            EXPECT_EQ(w.nzcv[i]->toolTip(), dazaRorirUtil::gMotorName[c.type][i]);
            // 100 is how a zero point of 0 is shown, and also what stands there before a read.
            EXPECT_EQ(w.nzst[i]->text(), QStringLiteral("100"));
        }
        EXPECT_EQ(w.RoboPicCV->size(), QSize(c.size.width(), 420));
        EXPECT_TRUE(w.ZeroPicPM->isVisible());
        EXPECT_EQ(w.ZeroPicPM->count(), 4);
        EXPECT_EQ(w.ZeroPicPM->currentIndex(), c.type);
        // The button is off for type 0.
        EXPECT_EQ(w.EditModeCnv->isEnabled(), c.type >= 1);
        save(w, QStringLiteral("servosetup_zero_type%1.png").arg(c.type));
    }
    // With the second argument false the type menu is hidden, as when the window is opened from a
    // code window.
    ZeroWindow& fromCode = open(1, false);
    EXPECT_FALSE(fromCode.ZeroPicPM->isVisible());
    EXPECT_TRUE(fromCode.ContextRows().size() == 2);
    ZeroWindow& zero = open(0);
    EXPECT_TRUE(zero.ContextRows().isEmpty());

    // A 500 x 400 picture gives a window of 500 x 520.
    const QString pic = home.filePath(QStringLiteral("big.png"));
    QImage big(500, 400, QImage::Format_RGB32);
    big.fill(Qt::cyan);
    ASSERT_TRUE(big.save(pic));
    ZeroWindow& w = open(1);
    ASSERT_TRUE(w.SetCustomPicture(pic));
    // The window may take its new size after SetCustomPicture has returned, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(500, 520); }, 20000));
}

TEST_F(ZeroWindowTest, ButtonsFollowTheReadAndDriveTheController) {
    emu.setSram(832, QByteArray(24, '\0'));
    // A zero point is one signed byte per channel from address 832 on, shown as 100 plus the byte.
    // 0xFF in channel 4 is -1, so that channel reads as 99.
    emu.setSram(832 + 4, QByteArray(1, char(0xFF)));
    editing::StringBuffer editor(QStringLiteral("MOVE G6A,100\rEND"));
    editor.setSelection(2, 0);
    ZeroWindow::FrontEditor() = [&]() -> editing::EditBuffer* { return &editor; };
    ZeroWindow& w = open(0);
    // The state before a read: only Read of the five buttons is usable and the values are locked.
    // It is checked once on the fresh window and again after Cancel, which has to lead back to it.
    auto expectBefore = [&] {
        EXPECT_TRUE(w.ReadCnv->isEnabled());
        for (QWidget* b : {static_cast<QWidget*>(w.WriteCnv), static_cast<QWidget*>(w.InsertCnv),
                           static_cast<QWidget*>(w.InitCnv), static_cast<QWidget*>(w.CancelCnv)})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(w.ZeroPicPM->isEnabled());
        for (int i = 0; i < 24; ++i) EXPECT_FALSE(w.nzcv[i]->isEnabled());
    };
    expectBefore();
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_FALSE(w.ReadCnv->isEnabled());  // no second read while one runs
    ASSERT_TRUE(readDone());
    EXPECT_FALSE(w.ReadCnv->isEnabled());
    for (QWidget* b : {static_cast<QWidget*>(w.WriteCnv), static_cast<QWidget*>(w.InsertCnv),
                       static_cast<QWidget*>(w.InitCnv), static_cast<QWidget*>(w.CancelCnv)})
        EXPECT_TRUE(b->isEnabled());
    // After a read the type can no longer be switched, because the values shown belong to the type
    // that was read.
    EXPECT_FALSE(w.ZeroPicPM->isEnabled());
    EXPECT_FALSE(w.EditModeCnv->isEnabled());
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(w.nzcv[i]->isEnabled());
    EXPECT_EQ(w.nzst[4]->text(), QStringLiteral("99"));
    EXPECT_EQ(w.MsgST->text(), QStringLiteral("Finish..."));
    save(w, QStringLiteral("servosetup_zero_after_read.png"));

    // Drops the bytes of the read, so that the comparison below sees the one command sent by the
    // click.
    emu.clearTranscript();
    QTest::mouseClick(w.nzcv[3], Qt::LeftButton, {}, QPoint(50, 8));
    ASSERT_TRUE(readDone());
    // Channel 3 lies at 832 + 3 = 835, which is 0x0343. It goes out low byte first as 43 03,
    // followed by the new zero point 01, shown as 101.
    EXPECT_EQ(emu.hostBytes(), QByteArray::fromHex("f8430301"));
    EXPECT_EQ(w.nzst[3]->text(), QStringLiteral("101"));
    QTest::mouseClick(w.InitCnv, Qt::LeftButton, {}, QPoint(16, 16));
    // The text changes at once, before the controller has been told. Init goes back to the values
    // as read and not to 100 throughout: channel 4 still gives 99 in the inserted lines below.
    EXPECT_EQ(w.nzst[3]->text(), QStringLiteral("100"));
    ASSERT_TRUE(readDone());

    QTest::mouseClick(w.InsertCnv, Qt::LeftButton, {}, QPoint(16, 16));
    // Four ZERO lines of six values go in between the two lines of the text, without cutting the
    // MOVE line. Channel 4 is the fifth value of the first group, hence the 99 there.
    EXPECT_EQ(editor.text(), QStringLiteral("MOVE G6A,100\rZERO G6A,100,100,100,100,99,100\r"
                                            "ZERO G6B,100,100,100,100,100,100\rZERO G6C,100,100,100,100,100,100\r"
                                            "ZERO G6D,100,100,100,100,100,100\rEND"));
    ZeroWindow::FrontEditor() = nullptr;
    // Clears the count, so that the one beep expected below is that of Insert without an editor.
    platform::recordingUiSink().reset();
    QTest::mouseClick(w.InsertCnv, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);

    QTest::mouseClick(w.CancelCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(readDone());
    expectBefore();

    emu.clearTranscript();
    w.CancelPB->click();
    ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }, 20000));
    // Even after Cancel, Close sends the single reset byte and leaves the port closed.
    EXPECT_EQ(emu.hostBytes(), QByteArray::fromHex("fc"));
    EXPECT_FALSE(palette->engine().mZelOpen);
}

// The read is a series of exchanges; a line lost under one ends the read once,
// and the steps still to come do not open the port again.
TEST_F(ZeroWindowTest, LineLostDuringAReadEndsItOnceWithoutReopening) {
    int dialogs = 0;
    // Replaces the port window by a counter, so an attempt to ask for a port shows up as a number
    // instead of a window waiting for an answer.
    palette->engine().mShowPortSettings = [&] { ++dialogs; };
    ZeroWindow& w = open(0);
    emu.setFailure(ControllerEmulator::Failure::Unplug, 10);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(WaitFor([&] { return emu.unplugged(); }, 20000));
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(WaitFor([&] { return w.sequencer().IsIdle(); }, 20000));
    // The limit equals the reply timeout set in SetUp, so the read has to end because the line was
    // lost and not because a reply ran out of time.
    EXPECT_LT(since.elapsed(), 1000);
    // Taken once the sequencer is idle; a later byte would mean that a remaining step still went
    // out.
    const int sent = emu.hostByteCount();
    // Long enough for several more steps of the read, had it gone on.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(emu.hostByteCount(), sent);
    EXPECT_TRUE(w.MsgST->text().contains(QStringLiteral("lost"))) << w.MsgST->text().toStdString();
    EXPECT_LE(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->linkSettings().mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
    // The palette lives on until TearDown while the counter does not, so the callback is removed
    // here.
    palette->engine().mShowPortSettings = nullptr;
}

// A controller that went quiet mid-read was told as "The controller does not
// answer the direct command.": the window names what the user asked for,
// the palette's log the command that went unanswered.
TEST_F(ZeroWindowTest, AControllerThatStopsAnsweringIsToldAsTheReadOfZeroPoints) {
    // Shorter than the value from SetUp, as this test has to wait until a reply is given up.
    palette->engine().setReplyTimeout(100);
    ZeroWindow& w = open(0);
    emu.setFailure(ControllerEmulator::Failure::DropAfter, 40);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    // The window's message and the palette's log are both checked, so the sequencer and the engine
    // must both have come to rest.
    ASSERT_TRUE(WaitFor([&] { return w.sequencer().IsIdle() && !palette->engine().IsBusy(); }, 20000));
    EXPECT_EQ(w.MsgST->text().toStdString(), "The controller stopped answering while reading zero points.");
    EXPECT_TRUE(palette->mZelLog().contains(QStringLiteral("The controller does not answer the ")))
        << palette->mZelLog().toStdString();
}

// The step bar once showed full for the first steps of a read: its maximum
// stayed 0 until the last group of servos had been read.
TEST_F(ZeroWindowTest, StepBarIsNeverFullBeforeTheReadEnds) {
    // With one servo absent the number of steps falls below the 80 counted for all 24, so the test
    // can see the maximum being corrected during the read.
    emu.setChannelPresent(20, false);
    ZeroWindow& w = open(0);
    QList<QPair<int, int>> steps;
    // Each value is stored with the maximum in force at that moment. Looking at the maximum after
    // the read would show only its final value.
    QObject::connect(w.StepBar, &QProgressBar::valueChanged, w.StepBar,
                     [&](int v) { steps.append({v, w.StepBar->maximum()}); });
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(readDone());
    ASSERT_GT(steps.size(), 10);
    // Values of 0 or less are the bar at rest and not steps. The size is asserted again
    // afterwards, because first() and last() need entries and the loop would otherwise check
    // nothing.
    steps.removeIf([](const QPair<int, int>& s) { return s.first <= 0; });
    ASSERT_GT(steps.size(), 10);
    EXPECT_EQ(steps.first(), qMakePair(1, 80)) << "the first step counts against all 24 servos";
    // The last step is left out, since there the bar may be full.
    for (int i = 0; i + 1 < steps.size(); ++i)
        EXPECT_LT(steps[i].first, steps[i].second) << "step " << steps[i].first << " of " << steps[i].second;
    // By the end the maximum must be the count for 23 servos, with channel 20 left out.
    EXPECT_EQ(steps.last().second, ZeroSequencer::StepCount([] {
                  std::array<bool, 24> p{};
                  p.fill(true);
                  p[20] = false;
                  return p;
              }()));
}

TEST_F(ZeroWindowTest, DraggedMarkerIsSavedAndOnlyItsLinesChange) {
    const int t = 1;
    ZeroWindow& w = open(t);
    const QStringList before = fileLines(prefPath());
    w.SetEditMode(true);
    ASSERT_EQ(w.RoboPicCV->CountPics(), 23);
    // In edit mode the pictures on the canvas stand in for the value widgets, which are hidden,
    // and Close is locked until the edit is saved or cancelled.
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(w.nzcv[i]->isVisible());
    EXPECT_FALSE(w.CancelPB->isEnabled());
    save(w, QStringLiteral("servosetup_zero_edit_mode.png"));
    // Five pixels inside the picture of marker 5, so that the press takes hold of it. The marker
    // moves by the way the mouse goes, whatever point inside it was pressed.
    const QPoint start(w.RoboPicCV->GetX(5) + 5, w.RoboPicCV->GetY(5) + 5);
    QTest::mousePress(w.RoboPicCV, Qt::LeftButton, {}, start);
    QTest::mouseMove(w.RoboPicCV, start + QPoint(10, 5));
    QTest::mouseRelease(w.RoboPicCV, Qt::LeftButton, {}, start + QPoint(10, 5));
    // Worked out before the save, because DoEditSave puts the new place into these same arrays.
    const QPoint moved = QPoint(gZeroPref->mLAPosX[t][5] + 10, gZeroPref->mLAPosY[t][5] + 5);
    ASSERT_TRUE(w.DoEditSave());
    EXPECT_EQ(w.nzcv[5]->pos(), moved);
    const QStringList after = fileLines(prefPath());
    // The loop below indexes both lists with one counter, so they must have equal length.
    ASSERT_EQ(after.size(), before.size());
    QList<int> changed;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed << i + 1;
    const int left = 9 + 72 * t + 15;
    EXPECT_EQ(changed, (QList<int>{2, left, left + 1})) << after[1].toStdString();

    // The first window is gone from here on. The new one has to lay itself out from the stored
    // place.
    ZeroWindow& again = open(t);
    EXPECT_EQ(again.nzcv[5]->pos(), moved);

    // Cancel puts the stored places back.
    again.SetEditMode(true);
    // Stored places count from the top of the window and canvas places from the top of the canvas,
    // which is 60 pixels lower. Taking off 60 therefore finds the marker on the canvas, and 3 more
    // pixels each way lie inside it.
    QTest::mousePress(again.RoboPicCV, Qt::LeftButton, {}, moved - QPoint(0, 60) + QPoint(3, 3));
    QTest::mouseMove(again.RoboPicCV, moved - QPoint(0, 60) + QPoint(40, 40));
    QTest::mouseRelease(again.RoboPicCV, Qt::LeftButton, {}, moved - QPoint(0, 60) + QPoint(40, 40));
    again.DoEditCancel(false);
    ASSERT_TRUE(WaitFor([&] { return again.nzcv[5]->pos() == moved; }, 20000));
    EXPECT_TRUE(again.nzcv[5]->isVisible());
}

TEST_F(ZeroWindowTest, DroppedPicturesAndFilesInEditMode) {
    ZeroWindow& w = open(2);
    const QString png = home.filePath(QStringLiteral("a.png"));
    QImage pic(300, 250, QImage::Format_RGB32);
    pic.fill(Qt::yellow);
    ASSERT_TRUE(pic.save(png));
    platform::recordingUiSink().reset();
    w.DropFile(png);  // outside edit mode: a beep, nothing else
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    EXPECT_EQ(w.size(), QSize(560, 540));

    w.SetEditMode(true);
    w.DropFile(png);
    // The picture's height of 250 plus 120 gives 370.
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(300, 370); }, 20000));
    // Only whether the file exists is noted, as a filled or an empty array; its contents are not
    // read.
    const QByteArray settingsBefore = QFile(prefPath()).exists() ? QByteArray("x") : QByteArray();
    ASSERT_TRUE(w.DoEditSave());
    // The settings hold a bare file name. The picture itself is copied into the preferences folder
    // under a name that starts with the type.
    const QString name = gZeroPref->mPicFileName[2];
    EXPECT_TRUE(name.startsWith(QStringLiteral("type2-")) && name.endsWith(QStringLiteral(".png"))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(gZeroPref->mPreferFolder).filePath(name)));
    EXPECT_FALSE(settingsBefore.isEmpty());

    // A picture named like the settings file never replaces it.
    const QString sneaky = home.filePath(QStringLiteral("sub/KV7Zero.Pref"));
    QDir().mkpath(home.filePath(QStringLiteral("sub")));
    // The format is named because QImage cannot tell it from the suffix Pref.
    ASSERT_TRUE(pic.save(sneaky, "PNG"));
    w.SetEditMode(true);
    w.DropFile(sneaky);
    ASSERT_TRUE(w.DoEditSave());
    // The first line shows that the file still holds settings and not the bytes of the picture.
    EXPECT_TRUE(fileLines(prefPath()).first() == QStringLiteral("SettingType"));
    EXPECT_NE(gZeroPref->mPicFileName[2], QStringLiteral("KV7Zero.Pref"));

    // Suffixes: ".dat" without letter case imports, anything else is a picture.
    const QString datPng = home.filePath(QStringLiteral("x.dat.png"));
    ASSERT_TRUE(pic.save(datPng, "PNG"));
    const QString dat = home.filePath(QStringLiteral("X.DAT"));
    {
        // The inner block closes the file, so its text is on disk before DropFile reads it.
        QFile f(dat);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MOTOR_7]\r\nZeroLeft= 40\r\nZeroTop= 50\r\n");
    }
    w.SetEditMode(true);
    w.DropFile(datPng);
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(300, 370); }, 20000));
    w.DropFile(dat);
    // The imported numbers are canvas places and show on the canvas at once, before a save.
    EXPECT_EQ(w.RoboPicCV->GetX(7), 40);
    EXPECT_EQ(w.RoboPicCV->GetY(7), 50);
    platform::recordingUiSink().reset();
    const QString junk = home.filePath(QStringLiteral("junk.png"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    w.DropFile(junk);
    // A file that is no picture gives a beep and changes nothing else: the import made before it
    // is still there to be saved.
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    ASSERT_TRUE(w.DoEditSave());
    EXPECT_EQ(gZeroPref->mLAPosX[2][7], 40);
    // The top place is stored for the window: 50 on the canvas plus 60 is 110. The left place
    // needs no shift and stays 40.
    EXPECT_EQ(gZeroPref->mLAPosY[2][7], 110);

    // Shift-Cancel: the built-in picture and places, an empty name; the copy stays.
    const QString copied = QDir(gZeroPref->mPreferFolder).filePath(gZeroPref->mPicFileName[2]);
    w.SetEditMode(true);
    w.DoEditCancel(true);
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(560, 540); }, 20000));
    EXPECT_TRUE(gZeroPref->mPicFileName[2].isEmpty());
    EXPECT_EQ(gZeroPref->mLAPosX[2][9], 491);
    EXPECT_TRUE(QFile::exists(copied));
    // The sixth line holds the picture name of type 2. It is empty on disk without a DoEditSave,
    // so this form of Cancel writes the settings itself.
    EXPECT_EQ(fileLines(prefPath()).at(5), QString());

    // A save that cannot be written (a full disk) says so, stays in edit
    // mode and leaves the settings file as it was.
    w.SetEditMode(true);
    const QStringList settingsBeforeFailure = fileLines(prefPath());
    // The settings must be longer than the limit of 64 set below, or the write would succeed and
    // the test would prove nothing.
    ASSERT_GT(settingsBeforeFailure.join(QString()).size(), 64);
    {
        // The limit ends with this block, so the checks and the tests after it can write files
        // again.
        testsupport::FileSizeLimit full(64);
        QTest::mouseClick(w.EditSaveCnv, Qt::LeftButton, {}, QPoint(8, 8));
    }
    EXPECT_TRUE(w.mEditMode);
    EXPECT_FALSE(w.MsgST->text().isEmpty());
    EXPECT_EQ(fileLines(prefPath()), settingsBeforeFailure);
    w.DoEditCancel(false);
}

TEST_F(ZeroWindowTest, OpenedForEditingEntersEditModeAfterTheFirstLayout) {
    // Type 0 has its edit button switched off, yet it can be edited when the window is opened for
    // editing.
    ZeroWindow& w = open(0, false, true);
    ASSERT_TRUE(WaitFor([&] { return w.mEditMode; }, 20000));
    EXPECT_EQ(w.RoboPicCV->CountPics(), 23);
    w.DoEditCancel(false);
}

// The icon is 64 x 32: the framed picture on the left, the mask on the right. The frame is one
// pixel wide, at 0 and 31, which leaves 1 to 30 for the picture. The 100 x 50 picture fills these
// 30 x 30 pixels, so its proportions are not kept.
TEST(ZeroIconTest, PictureScaledIntoTheFrameBesideABlackMask) {
    QImage pic(100, 50, QImage::Format_RGB32);
    pic.fill(Qt::red);
    const QImage icon = ZeroPictures::MakeIcon(pic);
    EXPECT_EQ(icon.size(), QSize(64, 32));
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(icon.pixelColor(31, 31), QColor(Qt::black));
    EXPECT_EQ(icon.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(1, 1).red(), 255);
    EXPECT_EQ(icon.pixelColor(30, 30).red(), 255);
    for (int x = 32; x < 64; ++x) EXPECT_EQ(icon.pixelColor(x, 10), QColor(Qt::black));
}

TEST_F(ZeroWindowTest, ThePalettesZeroButtonOpensTheWindow) {
    App app;
    InstallProgramParts(app);
    bool seen = false;
    // The timer is set before the window is opened, because AccPort_Action returns only when the
    // modal window has closed. The timer fires inside the window's own event loop and closes it
    // from there.
    QTimer::singleShot(100, [&] {
        auto* w = qobject_cast<ZeroWindow*>(QApplication::activeModalWidget());
        seen = w != nullptr;
        if (w) w->CancelPB->click();
    });
    palette->AccPort_Action(7);
    EXPECT_TRUE(seen);
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

TEST_F(ZeroWindowTest, TheCodeWindowsZeroButtonOpensItForItsTypeWithoutTheMenu) {
    App app;
    InstallProgramParts(app);
    auto* code = new CodeWindow;
    code->mRoboType = 2;
    // Both start with values that fail the checks below, so a window that did not open cannot
    // pass.
    int type = -1;
    bool menuShown = true;
    QTimer::singleShot(150, [&] {
        auto* w = qobject_cast<ZeroWindow*>(QApplication::activeModalWidget());
        if (!w) return;
        type = w->mRoboType;
        menuShown = w->ZeroPicPM->isVisible();
        w->CancelPB->click();
    });
    emit code->ZeroBtn->Action();
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
    // The code window has no parent to delete it, and it goes before the App made above it.
    delete code;
}

// A read refused for a zero pose out of range said why in a line cut after
// "the ser".
// Close after a Read that got no port asked for the port again: it sent the
// reset whenever a read had been started, though nothing had gone out.
TEST_F(ZeroWindowTest, CloseAfterAReadThatGotNoPortClosesWithoutAskingAgain) {
    dazaRorirUtil::Pref().mPortInfo.reset();
    // Made anew because the palette from SetUp was built while the port was still set.
    palette = std::make_unique<TransmitWindow>();  // a program started without a port
    int asked = 0;
    // Keeps looking for the port window and dismisses it each time it appears. A dismissed window
    // is no longer visible at the next tick, so asked counts windows and not ticks.
    QTimer cancel;
    cancel.setInterval(10);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        PortSettingWindow* d = PortSettingWindow::current();
        if (!d || !d->isVisible()) return;
        ++asked;
        QTest::mouseClick(d->CancelPB, Qt::LeftButton);
    });
    cancel.start();
    ZeroWindow& w = open(0);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(readDone());
    EXPECT_EQ(asked, 1) << "Read asks for the port";
    // No value was read, so Close has nothing on the controller to reset.
    EXPECT_FALSE(w.sequencer().mHasRead);
    QTest::mouseClick(w.CancelPB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }, 20000));
    EXPECT_EQ(asked, 1) << "Close sends nothing, so it asks for no port";
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(ZeroWindowTest, ARefusedReadSaysWhyInFull) {
    // Outside the range a read accepts. The message has to name the channel and the value.
    gZeroPref->mZeroPose[0][5] = 250;
    ZeroWindow& w = open(0);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    // Taken right after the click with no wait, since the read is refused before any exchange
    // starts.
    const QString text = w.MsgST->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("The zero pose of channel 5 is 250"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("the servos are not read.")));
    EXPECT_TRUE(emu.hostBytes().isEmpty()) << "a refused read sends nothing";
    const QRect room = w.MsgST->contentsRect();
    const QFontMetrics fm(w.MsgST->font());
    // A wrapped text is measured as broken to the width of the label, an unwrapped one as a single
    // line. Either way the result must fit into the label, or the end of the message would be cut
    // off.
    const QRect needed = w.MsgST->wordWrap() ? fm.boundingRect(room, Qt::TextWordWrap, text)
                                             : QRect(room.topLeft(), QSize(fm.horizontalAdvance(text), fm.height()));
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());
    EXPECT_LT(w.MsgST->geometry().right(), w.width()) << "inside the window";
    save(w, QStringLiteral("servosetup_zero_refused_read.png"));

    // A short message takes the line as it was.
    gZeroPref->mZeroPose[0][5] = 100;
    // The same window is prepared again, to show that the room made for the long message is given
    // back.
    w.Prepare(0, true, false);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(readDone());
    EXPECT_EQ(w.MsgST->text(), QStringLiteral("Finish..."));
    EXPECT_FALSE(w.MsgST->wordWrap());
    EXPECT_EQ(w.MsgST->geometry().top(), 521);
}

// Tab reached none of the picture buttons: every button is reached by Tab
// and pressed by Space, in edit mode and after a read alike.
TEST_F(ZeroWindowTest, EveryButtonIsReachedByTabAndPressedBySpace) {
    emu.setSram(832, QByteArray(24, '\0'));
    ZeroWindow& w = open(1);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The widgets Tab visits, once round from where the focus is.
    auto tabChain = [&w] {
        // Stops at the first widget met twice. The limit of 80 is well above the 24 values and the
        // buttons, so it only ends a search that would not come round.
        QList<QWidget*> chain;
        for (int i = 0; i < 80; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (f && chain.contains(f)) break;
            if (f) chain << f;
            QTest::keyClick(f ? f : &w, Qt::Key_Tab);
        }
        return chain;
    };
    // A failed ASSERT leaves only this lambda and not the test, so callers check afterwards what
    // the button did.
    auto pressBySpace = [&](QWidget* button) {
        for (int i = 0; i < 80 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
    };
    QList<QWidget*> chain = tabChain();
    for (QWidget* b : {static_cast<QWidget*>(w.ReadCnv), static_cast<QWidget*>(w.EditModeCnv), static_cast<QWidget*>(w.CancelPB)})
        EXPECT_TRUE(chain.contains(b)) << b->toolTip().toStdString();

    pressBySpace(w.EditModeCnv);
    ASSERT_TRUE(w.mEditMode);
    chain = tabChain();
    EXPECT_TRUE(chain.contains(w.EditSaveCnv));
    EXPECT_TRUE(chain.contains(w.EditCancelCnv));
    pressBySpace(w.EditCancelCnv);
    ASSERT_FALSE(w.mEditMode);

    pressBySpace(w.ReadCnv);
    ASSERT_TRUE(readDone());
    ASSERT_TRUE(w.sequencer().mHasRead);
    // Taken again after each change of mode, since different buttons are enabled and Tab passes
    // over disabled ones.
    chain = tabChain();
    for (QWidget* b : {static_cast<QWidget*>(w.WriteCnv), static_cast<QWidget*>(w.InsertCnv),
                       static_cast<QWidget*>(w.InitCnv), static_cast<QWidget*>(w.CancelCnv), static_cast<QWidget*>(w.CancelPB)})
        EXPECT_TRUE(chain.contains(b)) << b->toolTip().toStdString();
    // Raises channel 3 from 0 to 1, so that Write has a changed value whose arrival can be seen.
    QTest::mouseClick(w.nzcv[3], Qt::LeftButton, {}, QPoint(50, 8));
    ASSERT_TRUE(readDone());
    pressBySpace(w.WriteCnv);
    ASSERT_TRUE(readDone());
    EXPECT_EQ(emu.intRom(4064 + 3, 1), QByteArray(1, '\x01')) << "Space on Write wrote the changed zero point";
    pressBySpace(w.CancelCnv);
    ASSERT_TRUE(readDone());
    EXPECT_FALSE(w.sequencer().mHasRead) << "Space on Cancel went back to before the read";
}

// After Read, Tab visited only Write, Insert, Init, Cancel and Close: no
// value took the focus, so a zero point could not be changed without a
// mouse. Read, the change and Write by the keyboard alone.
TEST_F(ZeroWindowTest, AZeroPointIsChangedAndWrittenByTheKeyboardAlone) {
    emu.setSram(832, QByteArray(24, '\0'));
    // Starts the lasting memory at zero, so that all 24 bytes can be compared after Write.
    emu.setIntRom(4064, QByteArray(24, '\0'));
    ZeroWindow& w = open(0);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Returns false when 80 presses do not reach the target, so the test fails instead of hanging.
    auto tabTo = [&](QWidget* target) {
        for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    // The keyboard starts at Read (it started at Close, and Space closed the window).
    ASSERT_EQ(QApplication::focusWidget(), w.ReadCnv);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(readDone());
    ASSERT_TRUE(w.sequencer().mHasRead);
    EXPECT_EQ(QApplication::focusWidget(), w.nzcv[0]) << "the read done, the keyboard is at the first value";

    // Once round: the values follow Cancel, in servo order.
    ASSERT_TRUE(tabTo(w.CancelCnv));
    QList<QWidget*> chain;
    // Starts with the focus on Cancel, so the first Tab should land on value 0 and the 24th on
    // value 23.
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget();
    }
    EXPECT_EQ(chain, QList<QWidget*>(w.nzcv.begin(), w.nzcv.end()));

    ASSERT_TRUE(tabTo(w.nzcv[3]));
    // The steps build on one another and must stay in this order: Right adds 1, Page Up adds 10,
    // Down takes 1 away, giving 101, 111 and 110. The last byte sent is the shown value less 100,
    // so 111 goes out as 0b.
    const struct {
        Qt::Key key;
        const char* shown;
        QByteArray sent;
    } steps[] = {
        {Qt::Key_Right, "101", QByteArray::fromHex("f8430301")},
        {Qt::Key_PageUp, "111", QByteArray::fromHex("f843030b")},
        {Qt::Key_Down, "110", QByteArray::fromHex("f843030a")},
    };
    for (const auto& s : steps) {
        emu.clearTranscript();
        QTest::keyClick(w.nzcv[3], s.key);
        ASSERT_TRUE(readDone());
        EXPECT_EQ(w.nzst[3]->text(), QString::fromLatin1(s.shown));
        EXPECT_EQ(emu.hostBytes().toHex().toStdString(), s.sent.toHex().toStdString()) << "the servo moves at once";
    }
    // A key press changes the working memory at 832. The lasting copy at 4064 is checked after
    // Write.
    EXPECT_EQ(emu.sram(832 + 3, 1), QByteArray(1, '\x0a'));

    ASSERT_TRUE(tabTo(w.WriteCnv));
    QTest::keyClick(w.WriteCnv, Qt::Key_Space);
    ASSERT_TRUE(readDone());
    QByteArray written(24, '\0');
    written[3] = '\x0a';
    EXPECT_EQ(emu.intRom(4064, 24).toHex().toStdString(), written.toHex().toStdString());
    // The settings keep the value as shown, 110, while the controller holds the difference from
    // 100, which is 10.
    EXPECT_EQ(dazaRorirUtil::Pref().mLastZeroSettings[3], 110);

    // Cancel goes back to before the read, and the keyboard back to Read.
    ASSERT_TRUE(tabTo(w.CancelCnv));
    QTest::keyClick(w.CancelCnv, Qt::Key_Space);
    ASSERT_TRUE(readDone());
    EXPECT_FALSE(w.sequencer().mHasRead);
    EXPECT_EQ(QApplication::focusWidget(), w.ReadCnv);
}

// Close after a change that was not written dropped it without a word: the
// reset put the servo back to its old zero. Close asks first; Cancel keeps
// the window as it was, Write writes and then closes, Discard closes.
TEST_F(ZeroWindowTest, CloseAfterAChangeNotWrittenAsksWhetherToWriteIt) {
    // For each answer, whether the window closes and whether the new zero point reaches the
    // lasting memory.
    const struct {
        const char* answer;
        bool closes;
        bool written;
    } cases[] = {{"Cancel", false, false}, {"Write", true, true}, {"Discard", true, false}};
    QtUiSink real;
    // The recording sink shows no boxes. The real one is needed here so that the question appears
    // and can be answered by keys.
    platform::UiSink::install(&real);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both memories are set back for each case, because the Write case leaves a 1 behind that
        // would spoil the check for Discard.
        emu.setSram(832, QByteArray(24, '\0'));
        emu.setIntRom(4064, QByteArray(24, '\0'));
        ZeroWindow& w = open(0);
        QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
        ASSERT_TRUE(readDone());
        QTest::mouseClick(w.nzcv[3], Qt::LeftButton, {}, QPoint(50, 8));
        ASSERT_TRUE(readDone());
        emu.clearTranscript();
        const QStringList asked = AnswerBoxesByKeys([&] { QTest::mouseClick(w.CancelPB, Qt::LeftButton); }, {QString::fromLatin1(c.answer)});
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("Do you want to write the changed zero points to the controller?"));
        // For Cancel the wait is meant to run out: 300 is time enough for an unwanted close to
        // show. A close that is expected gets the long limit.
        EXPECT_EQ(WaitFor([&] { return !w.isVisible(); }, c.closes ? 20000 : 300), c.closes);
        EXPECT_EQ(emu.intRom(4064 + 3, 1), QByteArray(1, c.written ? '\x01' : '\0'));
        // Only the end is compared, since writing sends bytes of its own before the reset.
        EXPECT_EQ(emu.hostBytes().endsWith('\xfc'), c.closes) << "the reset follows only a close";
        if (!c.closes) {
            EXPECT_EQ(w.nzst[3]->text(), QStringLiteral("101"));
            EXPECT_TRUE(w.CancelPB->isEnabled());
        }
    }
    // Nothing changed since the write: Close asks nothing.
    ZeroWindow& w = open(0);
    QTest::mouseClick(w.ReadCnv, Qt::LeftButton, {}, QPoint(16, 16));
    ASSERT_TRUE(readDone());
    EXPECT_TRUE(AnswerBoxesByKeys([&] { QTest::mouseClick(w.CancelPB, Qt::LeftButton); }, {}).isEmpty());
    EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }, 20000));
    // The sink is a local of this test, so it is taken out of use before it is destroyed.
    platform::UiSink::install(nullptr);
}

}  // namespace
