// The background window: fields, the delayed rebuild, arrows, floor, close
// and write-back, Save, and pictures and movies opened from files.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/UpDownArrows.h"
#include "platform/Choosers.h"
#include "platform/UiSink.h"
#include "../BackgroundOpener.h"
#include "scene/Scene.h"
#include "simpanels/gui/PicCC.h"
#include "simpanels/gui/SimBckWindow.h"
#include "support/FileSizeLimit.h"

using namespace simpanels;

namespace {
class BckWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingChoosers().reset();
        static_cast<platform::RecordingUiSink&>(platform::UiSink::current()).reset();
    }
    void TearDown() override { Close(); }
    static void Close() {
        if (SimBckWindow* w = SimBckWindow::Existing()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int Messages() {
        return int(static_cast<platform::RecordingUiSink&>(platform::UiSink::current()).messages.size());
    }
    static void Open(const QString& file) {
        platform::recordingChoosers().fileAnswers << file;
        QTest::mouseClick(SimBckWindow::Existing()->FileOpenCnv(), Qt::LeftButton);
    }
    QTemporaryDir dir;
};
}  // namespace

TEST_F(BckWindow, ShowBckWinFillsFieldsAndRebuildsOnceAfterTheDelay) {
    Opener o;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), Solid(40, 30, qRgb(9, 9, 9)), 2, 10, -5);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(640, 360));
    EXPECT_EQ(w->pc()->geometry(), QRect(190, 0, 450, 360));
    EXPECT_EQ(w->ScaleEF()->text(), "2");
    EXPECT_EQ(w->PosXEF()->text(), "10");
    EXPECT_EQ(w->PosYEF()->text(), "-5");
    EXPECT_EQ(w->pc()->OrgWidth(), 40);  // shown at once
    EXPECT_FALSE(o.space->Background);
    EXPECT_TRUE(w->UpdateTimer()->isActive());
    EXPECT_EQ(w->UpdateTimer()->interval(), 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(o.space->Background); }, 30000));
    EXPECT_FALSE(w->UpdateTimer()->isActive());
    EXPECT_EQ(w->RebuildCount(), 1);
    const auto& bg = *o.space->Background;
    EXPECT_EQ(bg.ScaleVector().X, 2);
    EXPECT_EQ(bg.Position().X, 10);
    EXPECT_EQ(bg.Position().Y, -5);
    EXPECT_EQ(bg.Position().Z, 500);
    // Three quick edits: one rebuild, once the delay after the last is over.
    w->ScaleEF()->setText("3");
    w->PosXEF()->setText("4");
    w->PosYEF()->setText("5");
    EXPECT_TRUE(w->UpdateTimer()->isActive());
    EXPECT_EQ(w->RebuildCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->UpdateTimer()->isActive(); }, 30000));
    EXPECT_EQ(w->RebuildCount(), 2);
    EXPECT_EQ(o.space->Background->Position().Y, 5);
    // The arrows step their own field.
    w->ScaleEF()->setText("1");
    QTest::mouseClick(w->ScaleUD(2)->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->ScaleEF()->text(), "1.01");
    w->PosXEF()->setText("0");
    QTest::mouseClick(w->PosXUD(0)->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->PosXEF()->text(), "-10");
    EXPECT_EQ(w->ScaleUD(1)->toolTip(), "Step 0.1");
    EXPECT_EQ(w->PosYUD(0)->toolTip(), "Step 10");
    // Closed before the delay is over: the view gets the edit too.
    w->PosYEF()->setText("7");
    Close();
    EXPECT_EQ(o.space->Background->Position().Y, 7);
    EXPECT_EQ(o.space->Background->Position().X, -10);
    EXPECT_EQ(o.y, 7);
    EXPECT_EQ(o.x, -10);
    EXPECT_EQ(o.scale, 1.01);
    EXPECT_EQ(o.picture.size(), QSize(40, 30));
}

// A scale of 99999999999 was kept (shown cut) and the background vanished;
// 0 hid it too. The scale stays within the scales that show the picture, and
// the field shows the scale in use once it is left.
TEST_F(BckWindow, TheScaleFieldKeepsThePictureInSight) {
    Opener o;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), Solid(40, 30, qRgb(9, 9, 9)), 0, 0, 0);
    EXPECT_EQ(w->ScaleEF()->text(), "0.1") << "a stored scale of 0 shows as the least";
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        const char* typed;
        const char* shown;
        double scale;
    } rows[] = {
        {"99999999999", "100", kMostScale}, {"0", "0.1", kLeastScale}, {"3", "3", 3},
        {"abc", "3", 3},  // no number: the scale it had
        {"-2", "0.1", kLeastScale},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        w->ScaleEF()->setFocus();
        w->ScaleEF()->selectAll();
        QTest::keyClicks(w->ScaleEF(), QString::fromLatin1(r.typed));
        QTest::keyClick(w->ScaleEF(), Qt::Key_Tab);
        EXPECT_EQ(w->ScaleEF()->text(), QString::fromLatin1(r.shown));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->UpdateTimer()->isActive(); }, 30000));
        ASSERT_TRUE(o.space->Background);
        EXPECT_EQ(o.space->Background->ScaleVector().X, r.scale);
    }
    // The arrows stop at the least scale.
    QTest::mouseClick(w->ScaleUD(2)->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->ScaleEF()->text(), "0.1");
    QTest::mouseClick(w->ScaleUD(0)->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->ScaleEF()->text(), "1.1");
    // Closed with a text that is no number: the code window keeps the scale in use.
    w->ScaleEF()->setText("abc");
    Close();
    EXPECT_EQ(o.scale, 1.1);
}

TEST_F(BckWindow, FloorBoxWriteBackAndAClosedOpener) {
    Opener a, b;
    a.floor->Visible = false;
    SimBckWindow* w = SimBckWindow::ShowBckWin(a.Target(), QImage(), 5, 5, 5);
    EXPECT_FALSE(w->CheckBox1()->isChecked());  // starts from the floor
    EXPECT_EQ(w->ScaleEF()->text(), "1");       // no picture: the numbers are ignored
    QTest::mouseClick(w->CheckBox1(), Qt::LeftButton);
    EXPECT_TRUE(a.floor->Visible);
    QTest::mouseClick(w->CheckBox1(), Qt::LeftButton);
    EXPECT_FALSE(a.floor->Visible);
    EXPECT_TRUE(a.robot->Visible);
    Close();
    EXPECT_EQ(a.writes, 0);  // never had a picture
    // Bound to the window that asked last; only that one gets the values.
    SimBckWindow::ShowBckWin(a.Target(), Solid(4, 4, 0), 1, 0, 0);
    SimBckWindow::ShowBckWin(b.Target(), Solid(6, 6, 0), 2, 0, 0);
    Close();
    EXPECT_EQ(a.writes, 0);
    EXPECT_EQ(b.writes, 1);
    EXPECT_EQ(b.picture.size(), QSize(6, 6));
    // The opener closes first: nothing written, nothing built, no crash.
    SimBckWindow::ShowBckWin(b.Target(), Solid(6, 6, 0), 3, 0, 0);
    b.owner.reset();
    QTest::mouseClick(SimBckWindow::Existing()->CheckBox1(), Qt::LeftButton);
    Close();
    EXPECT_EQ(b.writes, 1);
}

TEST_F(BckWindow, SaveWritesThePicture) {
    Opener o;
    QImage pic(5, 3, QImage::Format_RGB32);
    for (int i = 0; i < 15; ++i) pic.setPixel(i % 5, i / 5, qRgb(i * 10, 255 - i, 7));
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), pic, 1, 0, 0);
    const QString file = dir.filePath("saved.png");
    platform::recordingChoosers().fileAnswers << file;
    QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    const QImage back(file);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), pic);
    // A failed save says so and names the file.
    platform::recordingChoosers().fileAnswers << dir.filePath("missing/saved.png");
    w->PushButton1_Action();
    ASSERT_EQ(Messages(), 1);
    EXPECT_TRUE(static_cast<platform::RecordingUiSink&>(platform::UiSink::current()).messages.at(0).message.contains("missing/saved.png"));
}

// Save wrote the picture in place: a disk that filled during the write left
// a cut file where the earlier picture had been.
TEST_F(BckWindow, ASaveThatRunsOutOfRoomKeepsTheEarlierPictureAndSaysWhy) {
    Opener o;
    QImage pic(64, 64, QImage::Format_RGB32);
    QRandomGenerator noise(7);  // a picture no encoder packs into a few bytes
    for (int i = 0; i < 64 * 64; ++i) pic.setPixel(i % 64, i / 64, noise.generate() | 0xFF000000u);
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), pic, 1, 0, 0);
    const QString file = dir.filePath("background.png");
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier picture");
    }
    platform::recordingChoosers().fileAnswers << file;
    {
        testsupport::FileSizeLimit full(64);
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier picture"));
    ASSERT_EQ(Messages(), 1);
    const QString told = static_cast<platform::RecordingUiSink&>(platform::UiSink::current()).messages.at(0).message;
    EXPECT_EQ(told, QStringLiteral("The picture could not be saved as \"%1\": File too large.").arg(file));
    // Saved as the type its name asks for.
    const QString jpeg = dir.filePath("background.jpg");
    platform::recordingChoosers().fileAnswers << jpeg;
    QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    QFile saved(jpeg);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(3) == QByteArray("\xFF\xD8\xFF")) << "a JPEG file";
}

TEST_F(BckWindow, PicturesAndOtherFilesFromTheOpenButton) {
    Opener o;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), QImage(), 1, 0, 0);
    Open(QString());  // Cancel
    EXPECT_FALSE(o.space->Background);
    EXPECT_EQ(Messages(), 0);
    const QString text = dir.filePath("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture\n");
    f.close();
    Open(text);
    EXPECT_EQ(Messages(), 1);
    EXPECT_FALSE(o.space->Background);
    EXPECT_EQ(w->pc()->OrgWidth(), 0);
    const QString png = dir.filePath("still.png");
    ASSERT_TRUE(Solid(30, 20, qRgb(200, 0, 0)).save(png));
    Open(png);
    EXPECT_EQ(w->pc()->OrgWidth(), 30);
    EXPECT_EQ(w->pc()->File(), png);
    ASSERT_TRUE(o.space->Background);
    EXPECT_EQ(w->logic().mType, 0);
    // A broken picture: a message, the old picture kept.
    const QString broken = dir.filePath("broken.png");
    QFile bf(broken);
    ASSERT_TRUE(bf.open(QIODevice::WriteOnly));
    bf.write("\x89PNG\r\n\x1a\n broken");
    bf.close();
    const auto before = o.space->Background;
    Open(broken);
    EXPECT_EQ(Messages(), 2);
    EXPECT_EQ(o.space->Background, before);
    EXPECT_EQ(w->logic().mPic.size(), QSize(30, 20));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/background_window.png"));
}

// Narrowed until the picture view had no width and widened again, the view
// once stayed blank.
TEST_F(BckWindow, PictureComesBackAfterTheWindowWasNarrowedToNothingAndWidened) {
    Opener o;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), Solid(40, 30, qRgb(0, 0, 200)), 1, 0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QWidget* canvas = w->pc()->cv();
    ASSERT_NE(canvas, nullptr);
    auto middle = [&] { return canvas->grab().toImage().pixelColor(canvas->width() / 2, canvas->height() / 2); };
    ASSERT_EQ(middle(), QColor(0, 0, 200));
    w->resize(10, 10);  // stops at the minimum, which keeps the column of controls whole
    EXPECT_EQ(w->size(), w->minimumSize());
    EXPECT_EQ(w->pc()->width(), w->width() - 190);
    w->resize(640, 360);
    EXPECT_EQ(w->pc()->geometry(), QRect(190, 0, 450, 360));
    EXPECT_EQ(middle(), QColor(0, 0, 200));
}

// A file the media backend called loaded but that gave no frame once left
// the window shrunk around an empty player, without a word.
TEST_F(BckWindow, AMovieFileThatGivesNoFrameIsRefusedByNameAndTheWindowStays) {
    QFile text(dir.filePath("x.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a text file, not a movie.\n");
    text.close();
    QFile noise(dir.filePath("x.avi"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    QRandomGenerator bytes(76);
    for (int i = 0; i < 4096; ++i) noise.putChar(char(bytes.bounded(256)));
    noise.close();

    Opener o;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), Solid(40, 30, qRgb(9, 9, 9)), 1, 0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QSize size = w->size();
    int messages = Messages();
    for (const QString& file : {text.fileName(), noise.fileName()}) {
        SCOPED_TRACE(file.toStdString());
        Open(file);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Messages() == messages + 1; },
                                    SimBckWindow::kMovieOpenTimeoutMs + 5000));
        messages = Messages();
        const auto& sink = static_cast<platform::RecordingUiSink&>(platform::UiSink::current());
        EXPECT_TRUE(sink.messages.last().message.contains(file)) << sink.messages.last().message.toStdString();
        EXPECT_EQ(w->size(), size);
        EXPECT_TRUE(w->pc()->isVisible());
        EXPECT_FALSE(w->mp()->isVisible());
        EXPECT_EQ(w->logic().mType, 0);
        EXPECT_EQ(w->pc()->OrgWidth(), 40);
        EXPECT_FALSE(w->MovieOpenTimer()->isActive());
    }
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/background_window_refused_movie.png"));
}

// A two-second movie of 160 x 120 in `dir`; empty when it cannot be made.
QString MakeMovie(const QTemporaryDir& dir) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) return {};
    const QString movie = dir.filePath("ball.avi");
    QProcess make;
    make.start(gst, {"-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                     "video/x-raw,width=160,height=120,framerate=25/1", "!", "jpegenc", "!", "avimux", "!",
                     "filesink", "location=" + movie});
    if (!make.waitForFinished(30000) || !QFile::exists(movie)) return {};
    return movie;
}

// The window, opened for `o`, showing a movie made in `dir` that it opened
// from its file; nullptr (the failure reported) when there was none.
SimBckWindow* ShowMovie(Opener& o, const QTemporaryDir& dir) {
    const QString movie = MakeMovie(dir);
    EXPECT_FALSE(movie.isEmpty());
    if (movie.isEmpty()) return nullptr;
    SimBckWindow* w = SimBckWindow::ShowBckWin(o.Target(), QImage(), 1, 0, 0);
    platform::recordingChoosers().fileAnswers << movie;
    QTest::mouseClick(w->FileOpenCnv(), Qt::LeftButton);
    const bool loaded = QTest::qWaitFor([&] { return w->logic().mType == 1; }, 60000);
    EXPECT_TRUE(loaded) << "the movie did not load";
    return loaded ? w : nullptr;
}

TEST_F(BckWindow, ClosingTheWindowWhileItShowsAMovieEndsThePlayerWithoutACrash) {
    if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (scripts/install-deps.sh)";
    Opener o;
    SimBckWindow* w = ShowMovie(o, dir);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->RebuildCount() >= 1; }, 60000)) << "no first frame";
    QPointer<SimBckWindow> gone(w);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(BckWindow, MovieFramesFollowThePlayer) {
    if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (scripts/install-deps.sh)";
    Opener o;
    SimBckWindow* w = ShowMovie(o, dir);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), w->mp()->x() + w->mp()->width());
    EXPECT_EQ(w->height(), w->mp()->height() + 16);
    EXPECT_EQ(w->mp()->x(), 190);
    EXPECT_TRUE(w->mp()->isVisible());
    EXPECT_FALSE(w->pc()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->RebuildCount() >= 1; }, 60000)) << "no first frame";
    EXPECT_EQ(w->logic().mPic.size(), QSize(160, 120));
    ASSERT_TRUE(o.space->Background);
    // Paused: ten ticks, no rebuild.
    QTest::qWait(10 * SimBckWindow::kCaptureTickMs + 50);
    EXPECT_EQ(w->RebuildCount(), 1);
    w->player()->setPosition(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->RebuildCount() == 2; }, 60000)) << "no frame after the seek";
    EXPECT_NEAR(w->logic().mMoviePos, 1000, 40);
    QTest::qWait(10 * SimBckWindow::kCaptureTickMs);
    EXPECT_EQ(w->RebuildCount(), 2);
    EXPECT_EQ(o.space->Background->Trimesh(0)->picture->size(), QSize(160, 120));
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/background_window_movie.png"));
    // A picture stops the movie and the follower.
    const QString png = dir.filePath("still.png");
    ASSERT_TRUE(Solid(30, 20, qRgb(0, 0, 200)).save(png));
    Open(png);
    EXPECT_EQ(w->logic().mType, 0);
    EXPECT_EQ(w->player()->playbackState(), QMediaPlayer::StoppedState);
    EXPECT_TRUE(w->pc()->isVisible());
    // The tick that was waiting finds a picture and starts no other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->CaptureTimer()->isActive(); }, 20000));
    QTest::qWait(3 * SimBckWindow::kCaptureTickMs);  // time for a tick that must not come
    EXPECT_FALSE(w->CaptureTimer()->isActive());
}
