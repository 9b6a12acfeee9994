// The snapshot naming dialog run modally as the export runs it: its filling
// from the settings, the delayed preview, the name checks, the pose buttons
// through the program's renderer hook, and what OK and Cancel leave behind.
#include "snapshots/gui/PoseShotNameWindow.h"

#include "app/core/SnapPoseModule.h"
#include "app/widgets/ShapeControl.h"
#include "app/widgets/UpDownArrows.h"
#include "platform/Choosers.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "snapshots/ShutterSound.h"
#include "snapshots/SnapshotCaption.h"
#include "snapshots/SnapshotExport.h"
#include "snapshots/jpeg/JPEGClass.h"

#include <QApplication>
#include <QDesktopServices>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using snapshots::PoseShotNameWindow;

// Twenty-four values in four groups of six, the same numbers that the G6A to G6D lines give in the
// selection test below.
const QString kG24 = QStringLiteral("MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,"
                                    "100,76,145,93,100,100");

QImage Picture(QColor colour = QColor(40, 90, 200), int side = 200) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// An unreadable file gives an empty array, so the content checks on it fail instead of crashing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the file addresses the program would hand to the file browser.
class OpenedFolders : public QObject {
    Q_OBJECT
public:
    // The handler is found by its slot name "open" and serves the whole process, so nothing really
    // opens a file browser while this object lives.
    OpenedFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Qt keeps a bare pointer to the handler; it must be withdrawn before the object goes.
    ~OpenedFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// Gives each test its own settings and picture folders in a temporary directory, and puts back the
// program-wide state that the dialog reads: the settings, the recorded choosers and messages, and
// the pose renderer.
class NamingDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, home.filePath("prefs"));
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Pictures, home.filePath("Pictures"));
        // Comes after the folder overrides, because the default snapshot folder is built from the
        // Pictures folder. In the other order the exports would go to the user's own pictures.
        SnapPoseModule::InitSnapPose();  // the defaults, with no settings file yet
        // The tests take the presence of this file as the sign that the dialog stored its
        // settings, so none may be there at the start.
        QFile::remove(PreferFile());
        platform::recordingChoosers().reset();
        // A fixed list of fonts, so the font menu does not depend on the machine.
        platform::recordingChoosers().families = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")};
        platform::recordingUiSink().reset();
        PoseShotNameWindow::poseRenderer() = nullptr;
    }
    void TearDown() override {
        // A test may have set a renderer that refers to its own local variables, so it must not
        // outlive the test.
        PoseShotNameWindow::poseRenderer() = nullptr;
        platform::SpecialFolders::clearOverrides();
    }
    QString PreferFile() const { return home.filePath("prefs/Tavisk Utilities/KV7Snap/KV7Snap.prf"); }

    // Runs the dialog as the export does; `during` works it and closes it.
    bool Run(QImage& picture, QString& name, QString& text, const std::function<void(PoseShotNameWindow&)>& during) {
        PoseShotNameWindow dialog;
        // SetFileName blocks in the dialog's own event loop. A zero timer set beforehand fires
        // inside that loop, with the dialog already shown, which is where `during` can work it.
        // The result is true for OK and false for Cancel; picture, name and text are changed in
        // place.
        QTimer::singleShot(0, &dialog, [&] {
            during(dialog);
            if (dialog.isVisible()) dialog.reject();  // a failed step must not hang the test
        });
        return dialog.SetFileName(picture, name, text);
    }

    // Made anew for each test and removed with everything in it when the fixture goes.
    QTemporaryDir home;
};

TEST_F(NamingDialog, DefaultsShowAndThePreviewFollowsHalfASecondLater) {
    QImage picture = Picture();
    QString name = QStringLiteral("20091231235959"), text = kG24;
    QImage earlyPreview;
    const bool ok = Run(picture, name, text, [&](PoseShotNameWindow& d) {
        EXPECT_EQ(d.windowTitle(), "KV7Snap");
        EXPECT_EQ(d.size(), QSize(590, 400));
        EXPECT_EQ(d.FontPM->currentText(), "System");
        // "System" plus the two families set in SetUp.
        EXPECT_EQ(d.FontPM->count(), 3);
        EXPECT_EQ(d.SizeST->text(), "16");
        EXPECT_EQ(d.PosXST->text(), "10");
        EXPECT_EQ(d.PosYST->text(), "20");
        EXPECT_EQ(d.WidthST->text(), "180");
        EXPECT_TRUE(d.BoldCB->isChecked());
        EXPECT_FALSE(d.ItalicCB->isChecked());
        EXPECT_EQ(d.ColorRT->fillColor(), QColor(255, 0, 0));
        EXPECT_EQ(d.NameEF->text(), name);
        EXPECT_EQ(d.ImageEF->text(), name);
        EXPECT_EQ(d.CodeEF->toPlainText(), kG24);
        // The text holds a MOVE G24 line, but the pose buttons look at the selection and nothing
        // is selected yet.
        EXPECT_FALSE(d.PoseBB[0]->isEnabled());
        // The draw-width group is inside the window, where it can be used.
        EXPECT_TRUE(d.rect().contains(d.WidthSld->geometry()));
        // Every control was set before the dialog showed; one redraw waits
        // half a second after the last of them.
        earlyPreview = d.mNamePic;
        EXPECT_TRUE(d.Timer1.isActive());
        EXPECT_TRUE(d.Timer1.isSingleShot());
        EXPECT_EQ(d.Timer1.interval(), 500);
        // A default CaptionStyle must match the default settings shown in the controls, or the two
        // pictures differ.
        const QImage expected = snapshots::DrawCaption(Picture(), name, snapshots::CaptionStyle{});
        // Waits for the timer to stop instead of for a fixed time, so a slow machine does not fail
        // the test. qWaitFor also runs the events that let the timer fire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.Timer1.isActive(); }, 20000));
        EXPECT_EQ(d.mNamePic, expected);
        EXPECT_FALSE(d.NamePicIW->pixmap().isNull());
        QDir().mkpath(KV7_TEST_OUTPUT);
        d.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/snapshot_naming_dialog.png"));
        d.PushButton2->click();
    });
    EXPECT_TRUE(earlyPreview.isNull());  // not drawn on every edit
    EXPECT_FALSE(ok);
    EXPECT_EQ(picture.size(), QSize(200, 200));
}

TEST_F(NamingDialog, OkStoresTheCaptionSettingsAndCancelStoresNothing) {
    // A single answer, in RGB order, so blue. The cancelled run asks for no colour, which leaves
    // it for the second run.
    platform::recordingChoosers().colorAnswers = {0x0000FF};
    QImage picture = Picture(QColor(40, 90, 200), 256);
    QString name = QStringLiteral("shot"), text = kG24;
    const bool cancelled = Run(picture, name, text, [](PoseShotNameWindow& d) {
        d.SizeSld->setValue(30);
        d.PushButton2->click();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(SnapPoseModule::gSnapPoseTextSize, 16);
    EXPECT_FALSE(QFile::exists(PreferFile()));
    // The picture handed in is replaced by the preview even on Cancel. Here Cancel came before the
    // first drawing, so the preview was still null; in the test above it had been drawn and the
    // size was kept.
    EXPECT_TRUE(picture.isNull());  // handed back as it stood: nothing was drawn yet

    // Needed because the cancelled run left the picture null.
    picture = Picture(QColor(40, 90, 200), 256);
    const bool confirmed = Run(picture, name, text, [](PoseShotNameWindow& d) {
        d.SizeSld->setValue(24);
        // Sends the signal that a click on the colour field would send; the recorded chooser then
        // answers at once.
        emit d.ColorRT->MouseDown(QPoint(5, 5), Qt::LeftButton, Qt::NoModifier);
        d.CodeEF->setPlainText(QStringLiteral("MOVE G6A,100,76,145,93,100,100\nWAIT"));
        d.PushButton1->click();  // at once, before the preview timer
    });
    EXPECT_TRUE(confirmed);
    ASSERT_EQ(platform::recordingChoosers().requests.size(), 1);
    EXPECT_EQ(platform::recordingChoosers().requests[0].title, "Text Color...");
    // The chooser opens with the current colour, which is still the default red.
    EXPECT_EQ(platform::recordingChoosers().requests[0].color, 0xFF0000u);
    EXPECT_EQ(SnapPoseModule::gSnapPoseTextSize, 24);
    EXPECT_EQ(SnapPoseModule::gSnapPoseTextColor, 0x0000FFu);
    const QByteArray prefer = ReadAll(PreferFile());
    // The settings file has a name on one line and its value on the next, with a colour as decimal
    // red/green/blue.
    EXPECT_TRUE(prefer.contains("gSnapPoseTextSize\n24\n")) << prefer.toStdString();
    EXPECT_TRUE(prefer.contains("gSnapPoseTextColor\n0/0/255\n")) << prefer.toStdString();
    // OK drew the caption first; the picture keeps its size; the text comes back with CR.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(256, 256));
    // The field separates lines with LF, while the program's source text uses CR, so the text is
    // converted on the way out.
    EXPECT_EQ(text, "MOVE G6A,100,76,145,93,100,100\rWAIT");

    // The next dialog opens with what OK stored.
    Run(picture, name, text, [](PoseShotNameWindow& d) {
        EXPECT_EQ(d.SizeST->text(), "24");
        EXPECT_EQ(d.ColorRT->fillColor(), QColor(0, 0, 255));
        d.PushButton2->click();
    });
}

// By keyboard alone: the dialog opened with the focus on the File Name box,
// so typed letters went nowhere and Space unticked it; and Escape did not
// cancel it.
TEST_F(NamingDialog, TypingGoesIntoTheNameAndEscapeCancels) {
    QImage picture = Picture();
    QString name = QStringLiteral("shot"), text = kG24;
    bool closedByEscape = false;
    const bool ok = Run(picture, name, text, [&](PoseShotNameWindow& d) {
        // There is no focus widget until the window is active, and the keys below go to whichever
        // widget has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Moves to the end and drops any selection, so the typed letters are added to "shot" and
        // do not replace it.
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClicks(focus, QStringLiteral(" kick"));
        EXPECT_EQ(d.NameEF->text(), QStringLiteral("shot kick"));
        // The space in " kick" would have unticked the box had the focus been there.
        EXPECT_TRUE(d.NameCB->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Read here, before Run's own reject() could close the dialog and hide that Escape did
        // nothing.
        closedByEscape = !d.isVisible();
    });
    EXPECT_TRUE(closedByEscape);
    EXPECT_FALSE(ok);
}

TEST_F(NamingDialog, OkRefusesNamesThatCannotBeAFileAndStaysOpen) {
    // Path separators of both kinds, the parent folder, an empty name and a control character each
    // have to be caught.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral(".."), QString(), QStringLiteral("x\ty"),
                               QStringLiteral("a\\b")}) {
        SCOPED_TRACE(bad.toStdString());
        platform::recordingUiSink().reset();
        QImage picture = Picture();
        QString name = QStringLiteral("20091231235959"), text;
        bool openAfterOk = false;
        const bool ok = Run(picture, name, text, [&](PoseShotNameWindow& d) {
            d.NameEF->setText(bad);
            d.PushButton1->click();
            // Noted before Cancel, since the dialog is closed either way by the time Run returns.
            openAfterOk = d.isVisible();
            d.PushButton2->click();
        });
        EXPECT_TRUE(openAfterOk);
        EXPECT_FALSE(ok);
        // Exactly one message for each refusal: none would leave the user guessing, and two would
        // mean the name is checked twice.
        EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
        // A refused OK must stop before the settings are stored.
        EXPECT_FALSE(QFile::exists(PreferFile()));
    }
    platform::recordingUiSink().reset();
    QImage picture = Picture();
    // An empty name may come in; what counts is the text in the field when OK is pressed.
    QString name, text;
    EXPECT_TRUE(Run(picture, name, text, [](PoseShotNameWindow& d) {
        d.NameEF->setText(QStringLiteral("pose 1"));
        d.PushButton1->click();
    }));
    EXPECT_EQ(name, "pose 1");
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
}

TEST_F(NamingDialog, NameFieldFillsTheCaptionOnlyWhileFileNameIsChecked) {
    QImage picture = Picture();
    QString name = QStringLiteral("one"), text;
    Run(picture, name, text, [](PoseShotNameWindow& d) {
        d.NameEF->setText(QStringLiteral("two"));
        EXPECT_EQ(d.ImageEF->text(), "two");
        d.NameCB->setChecked(false);
        // With the box unticked the two fields are separate, so the caption keeps "two".
        d.NameEF->setText(QStringLiteral("three"));
        EXPECT_EQ(d.ImageEF->text(), "two");
        d.NameCB->setChecked(true);
        EXPECT_EQ(d.ImageEF->text(), "two");  // until the name is next edited
        d.ImageEF->setText(QStringLiteral("caption"));
        // The link runs one way: editing the caption never changes the file name.
        EXPECT_EQ(d.NameEF->text(), "three");
        d.PushButton1->click();
    });
    // The name handed back comes from the name field, although the caption differs.
    EXPECT_EQ(name, "three");
}

TEST_F(NamingDialog, ArrowsStepTheirSlidersAndStopAtTheEnds) {
    QImage picture = Picture();
    QString name = QStringLiteral("n"), text;
    Run(picture, name, text, [](PoseShotNameWindow& d) {
        // upBy is what one press of Up adds to the slider. It is -1 for the two positions, because
        // a smaller value lies further left or higher in the picture.
        const struct {
            UpDownArrows* arrows;
            QSlider* slider;
            int start, upBy, low, high;
        } cases[] = {
            {d.SizeUD, d.SizeSld, 16, +1, 6, 96},
            {d.PosXUD, d.PosXSld, 10, -1, 10, 180},  // up moves the caption left
            {d.PosYUD, d.PosYSld, 20, -1, 10, 180},  // and up
            {d.WidthUD, d.WidthSld, 180, +1, 30, 180},
        };
        for (const auto& c : cases) {
            // Starts 5 away from the default so that the first step has room. The left position
            // goes from 10 to 15, as Up could not go below 10; the width goes from 180 to 175, as
            // 185 is past its end.
            c.slider->setValue(c.start + 5 > c.high ? c.start - 5 : c.start + 5);
            const int before = c.slider->value();
            emit c.arrows->Up();
            EXPECT_EQ(c.slider->value(), before + c.upBy);
            // The widest range is 10 to 180, 170 steps, so 200 presses reach the end from anywhere
            // and the rest show that the value stays there.
            for (int i = 0; i < 200; ++i) emit c.arrows->Up();
            EXPECT_EQ(c.slider->value(), c.upBy > 0 ? c.high : c.low);
            for (int i = 0; i < 200; ++i) emit c.arrows->Down();
            EXPECT_EQ(c.slider->value(), c.upBy > 0 ? c.low : c.high);
        }
        // The Down presses came last, so the size stands at its low end and the left position at
        // its high end, and the labels have followed.
        EXPECT_EQ(d.SizeST->text(), "6");
        EXPECT_EQ(d.PosXST->text(), "180");
        d.PushButton2->click();
    });
}

TEST_F(NamingDialog, SavedFontThatIsNotInstalledShowsAsSystem) {
    // The stored name differs from the installed one in case only; it is still found and shown in
    // its installed spelling.
    SnapPoseModule::gSnapPoseTextFont = QStringLiteral("dejavu serif");
    QImage picture = Picture();
    QString name = QStringLiteral("n"), text;
    Run(picture, name, text, [](PoseShotNameWindow& d) {
        EXPECT_EQ(d.FontPM->currentText(), "DejaVu Serif");
        d.PushButton2->click();
    });
    SnapPoseModule::gSnapPoseTextFont = QStringLiteral("No Such Font");
    Run(picture, name, text, [](PoseShotNameWindow& d) {
        EXPECT_EQ(d.FontPM->currentText(), "System");
        d.PushButton1->click();
    });
    // OK stores what the menu shows, so the name of the missing font is replaced. The first run
    // was cancelled and stored nothing.
    EXPECT_EQ(SnapPoseModule::gSnapPoseTextFont, "System");
}

// Selects the characters from..to of the source field.
void Select(PoseShotNameWindow& d, int from, int to) {
    QTextCursor c = d.CodeEF->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() returns a copy; the selection takes effect, and the dialog hears of it, only
    // when the cursor is set back.
    d.CodeEF->setTextCursor(c);
}

TEST_F(NamingDialog, SelectedMoveLinesEnableThePoseButtons) {
    const QString groups = QStringLiteral("MOVE G6A,100,76,145,93,100,100\rMOVE G6B,100,30,80\rMOVE G6C,100,30,80\r"
                                          "MOVE G6D,100,76,145,93,100,100\rWAIT\r");
    QImage picture = Picture();
    QString name = QStringLiteral("n"), text = kG24 + QStringLiteral("\rWAIT\r") + groups;
    Run(picture, name, text, [&](PoseShotNameWindow& d) {
        const int g24End = int(kG24.size());
        // The text between the G24 line and the groups is CR, WAIT, CR: six characters. A line
        // break counts as one position in the field, so offsets in the string also hold there.
        const int groupsStart = g24End + 6;
        const struct {
            int from, to;
            bool enabled;
        } cases[] = {
            {0, g24End, true},                                  // a MOVE G24 line
            {g24End + 1, g24End + 5, false},                    // WAIT only
            {groupsStart, groupsStart + int(groups.size()), true},  // the G6A..G6D lines
            {3, 3, false},                                      // a click, nothing selected
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.from);
            Select(d, c.from, c.to);
            EXPECT_EQ(d.PoseST->isEnabled(), c.enabled);
            for (QToolButton* b : d.PoseBB) EXPECT_EQ(b->isEnabled(), c.enabled);
            // mPose holds the pose made from the selection and is emptied again when the selection
            // has none, so a button cannot use an earlier one.
            EXPECT_EQ(d.mPose.isEmpty(), !c.enabled);
        }
        Select(d, groupsStart, groupsStart + int(groups.size()));
        // The four group lines become a single G24 line: the six values of G6A, then those of G6B.
        // The comparison stops after the three values that G6B gives.
        EXPECT_TRUE(d.mPose.startsWith(QLatin1String("MOVE G24,100,76,145,93,100,100,100,30,80,")));
        d.PushButton2->click();
    });
}

TEST_F(NamingDialog, PoseButtonsReRenderWithTheirGroundingOrChangeNothing) {
    QList<int> groundings;
    QSize asked;
    QImage picture = Picture(QColor(40, 90, 200), 128);
    QString name = QStringLiteral("n"), text = kG24;
    Run(picture, name, text, [&](PoseShotNameWindow& d) {
        // The pose buttons are disabled until a pose is selected, and clicking a disabled button
        // does nothing.
        Select(d, 0, int(kG24.size()));
        // No code window: nothing changes.
        PoseShotNameWindow::poseRenderer() = [](int, const QString&, const QSize&) { return QImage(); };
        d.PoseBB[1]->click();
        EXPECT_EQ(d.mPic, Picture(QColor(40, 90, 200), 128));
        PoseShotNameWindow::poseRenderer() = [&](int grounding, const QString& pose, const QSize& size) {
            groundings << grounding;
            asked = size;
            EXPECT_TRUE(pose.startsWith(QLatin1String("MOVE G24,100,76")));
            // Uses the size it was asked for, so the comparison with a 128 pixel picture below
            // also checks that size.
            return Picture(Qt::white, size.width());
        };
        for (QToolButton* b : d.PoseBB) b->click();
        EXPECT_EQ(d.mPic, Picture(Qt::white, 128));
        // Pressed before the preview timer fires, so OK itself has to draw the caption onto the
        // new rendering.
        d.PushButton1->click();
    });
    EXPECT_EQ(groundings, (QList<int>{1, 0, 2}));  // R right foot, F free, L left foot
    EXPECT_EQ(asked, QSize(128, 128));
    // This corner is far from the short caption near the top left, so it shows the picture
    // beneath: white, not the blue that came in.
    EXPECT_EQ(picture.pixelColor(120, 120), QColor(Qt::white));  // the caption went onto the new rendering
}

TEST_F(NamingDialog, SnapFolderOpensOnlyAnExistingFolder) {
    OpenedFolders opened;
    // A path that exists but is a file, to show that existence alone is not enough.
    QFile plain(home.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folder = home.filePath("snaps");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture = Picture();
    QString name = QStringLiteral("n"), text;
    Run(picture, name, text, [&](PoseShotNameWindow& d) {
        for (const QString& setting : {QString(), home.filePath("missing"), plain.fileName(), folder}) {
            // Changed while the dialog is open, so the button must read the setting at each click
            // and not when the dialog was made.
            SnapPoseModule::gSnapPoseFolder = setting;
            d.PushButton3->click();
        }
        EXPECT_TRUE(d.isVisible());
        d.PushButton2->click();
    });
    EXPECT_EQ(opened.paths, QStringList{folder});
    // A missing folder is not created just because the user asked to see it.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("missing")));
}

TEST_F(NamingDialog, ExportWithTheDialogSavesTheConfirmedSnapshot) {
    // The proposed file name is made from the clock, so this moment gives 20091231235959.
    platform::Clock::setFixed(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)));
    snapshots::recordingShutterSound().plays = 0;
    // Checked before exporting, so that a wrong setting cannot write into a real folder.
    ASSERT_EQ(SnapPoseModule::gSnapPoseFolder, home.filePath("Pictures/KV7Snap"));
    SnapPoseModule::SetSnapshotNamer(PoseShotNameWindow::NameSnapshot);
    int playsAtDialog = -1;
    QString proposed;
    // The export creates the dialog itself and blocks in it, so the test has no pointer to it. The
    // timer fires inside that modal loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PoseShotNameWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // The sound belongs to taking the picture: it has played once before the dialog appears,
        // and the check after the export shows that OK does not play it again.
        playsAtDialog = snapshots::recordingShutterSound().plays;
        proposed = d->NameEF->text();
        d->PushButton1->click();
    });
    SnapPoseModule::DoExpotJPEGImage(Picture(), kG24);
    // The namer and the clock are shared by the whole program and are not reset by the fixture.
    SnapPoseModule::SetSnapshotNamer(nullptr);
    platform::Clock::setFixed(std::nullopt);
    EXPECT_EQ(proposed, "20091231235959");
    EXPECT_EQ(playsAtDialog, 1);
    EXPECT_EQ(snapshots::recordingShutterSound().plays, 1);
    const QString file = home.filePath("Pictures/KV7Snap/20091231235959.jpg");
    // The pose text travels in the JPEG comment, and the one read back is the text that went in.
    EXPECT_EQ(JPEGClass::FromFile(file).GetComment(), kG24.toUtf8());
}

TEST_F(NamingDialog, CancellingTheReplaceQuestionKeepsTheDialogOpenWithItsCaption) {
    platform::Clock::setFixed(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)));
    const QString file = home.filePath("Pictures/KV7Snap/20091231235959.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        // The block closes the file, so the old content is on disk before the export looks for it.
        // Its name is the one that the fixed clock proposes.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the older snapshot");
    }
    SnapPoseModule::SetSnapshotNamer(PoseShotNameWindow::NameSnapshot);
    auto& sink = platform::recordingUiSink();
    sink.answers = {0, 1};  // Cancel, then Replace
    bool openAfterCancel = false;
    QString captionAfterCancel;
    int questionsWhileOpen = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PoseShotNameWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->ImageEF->setFocus();
        d->ImageEF->selectAll();
        QTest::keyClicks(d->ImageEF, QStringLiteral("Left kick"));
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        // The question is asked and answered within the click, so the count and the dialog's state
        // can be read as soon as the click returns.
        questionsWhileOpen = int(sink.messages.size());
        openAfterCancel = d->isVisible();
        captionAfterCancel = d->ImageEF->text();
        // If the dialog closed on Cancel there is nothing left to click; the checks after the
        // export report it.
        if (!openAfterCancel) return;
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        // Without this an OK that is refused again would leave the export waiting for ever.
        if (d->isVisible()) d->reject();
    });
    SnapPoseModule::DoExpotJPEGImage(Picture(), kG24);
    SnapPoseModule::SetSnapshotNamer(nullptr);
    platform::Clock::setFixed(std::nullopt);
    EXPECT_EQ(questionsWhileOpen, 1);
    EXPECT_TRUE(openAfterCancel) << "Cancel returns to the dialog";
    EXPECT_EQ(captionAfterCancel, QStringLiteral("Left kick"));
    // One question for each OK, both asked while the dialog was open. A third would mean that the
    // export asks again on its own when it writes the file.
    ASSERT_EQ(sink.messages.size(), 2) << "no question after the dialog has closed";
    EXPECT_EQ(sink.messages[1].actionCaption, QStringLiteral("Replace"));
    EXPECT_EQ(JPEGClass::FromFile(file).GetComment(), kG24.toUtf8());
}

// A 300-character name was found too long only after the dialog had closed:
// "The snapshot could not be saved." and the caption was gone.
TEST_F(NamingDialog, ANameTooLongForAFileIsRefusedWhileTheDialogIsOpen) {
    SnapPoseModule::SetSnapshotNamer(PoseShotNameWindow::NameSnapshot);
    auto& sink = platform::recordingUiSink();
    const QString tooLong(300, QLatin1Char('a'));
    bool openAfterOk = false;
    QString captionAfterOk;
    int messagesWhileOpen = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PoseShotNameWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // While the box is ticked each edit of the name is copied into the caption, which would
        // overwrite the "Left kick" that this test looks for.
        if (d->NameCB->isChecked()) QTest::mouseClick(d->NameCB, Qt::LeftButton);
        ASSERT_FALSE(d->NameCB->isChecked());
        d->ImageEF->setFocus();
        d->ImageEF->selectAll();
        QTest::keyClicks(d->ImageEF, QStringLiteral("Left kick"));
        d->NameEF->setFocus();
        d->NameEF->selectAll();
        QTest::keyClicks(d->NameEF, tooLong);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        messagesWhileOpen = int(sink.messages.size());
        openAfterOk = d->isVisible();
        captionAfterOk = d->ImageEF->text();
        if (!openAfterOk) return;
        QTest::keyClick(d->NameEF, Qt::Key_End);
        // Removes 200 of the 300 characters from the end and leaves 100, the name of the file
        // looked for below.
        for (int i = 0; i < 200; ++i) QTest::keyClick(d->NameEF, Qt::Key_Backspace);
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
    SnapPoseModule::DoExpotJPEGImage(Picture(), kG24);
    SnapPoseModule::SetSnapshotNamer(nullptr);
    EXPECT_TRUE(openAfterOk) << "the dialog stays open";
    EXPECT_EQ(captionAfterOk, QStringLiteral("Left kick"));
    ASSERT_EQ(messagesWhileOpen, 1);
    EXPECT_EQ(sink.messages[0].message, QStringLiteral("The name is too long for a file name."));
    EXPECT_TRUE(sink.messages[0].explanation.contains(QStringLiteral("300"))) << sink.messages[0].explanation.toStdString();
    // The message gives the length typed and the longest allowed: 251 characters plus the four of
    // ".jpg" make 255, the usual limit for a file name.
    EXPECT_TRUE(sink.messages[0].explanation.contains(QStringLiteral("251")));
    ASSERT_EQ(sink.messages.size(), 1) << "nothing after the dialog: " << sink.messages.last().message.toStdString();
    const QString file = home.filePath("Pictures/KV7Snap/" + QString(100, QLatin1Char('a')) + ".jpg");
    EXPECT_EQ(JPEGClass::FromFile(file).GetComment(), kG24.toUtf8());
}

}  // namespace

#include "PoseShotNameWindowTest.moc"
