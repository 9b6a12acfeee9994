// The snapshot list without its window: which files are snapshots, the pose
// text a snapshot gives back, whole-picture thumbnails and their cache.
#include "snapshots/SnapshotList.h"
#include "snapshots/SnapshotPicture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Four quadrants of distinct colours, so a crop shows as missing colours.
QImage Quadrants(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // The right and lower parts take what the halving leaves over: a width of 5 gives 2 and 3. So
    // an odd size leaves no pixel of the uninitialised image unpainted.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return picture;
}

// JPEG loses some colour and scaling blends neighbours, so each channel may be off by up to 39;
// the four quadrant colours stay far enough apart to be told from each other.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

class SnapshotList : public ::testing::Test {
protected:
    // Gives the full path. A failed save is reported but the test goes on; saving under a name
    // already used replaces that file, which two tests below rely on.
    QString Save(const QString& name, const QImage& picture, const QString& text) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(snapshots::SaveAsJPEG(file, picture, text, 90));
        return file;
    }
    // GoogleTest builds the fixture anew for each test, so each starts with an empty folder,
    // removed again at its end.
    QTemporaryDir dir;
};

TEST_F(SnapshotList, OnlyJpegFilesAreListedSortedByName) {
    Save("20091231235959.jpg", Quadrants(20, 20), "MOVE G24,100");
    // Saved second but first by name, so the order expected below can't come from the order of
    // saving. The capital extension has to count as well.
    Save("20090101000000.JPG", Quadrants(20, 20), "");
    ASSERT_TRUE(Quadrants(20, 20).save(dir.filePath("picture.png")));
    // A folder with a picture's extension must not be listed.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    const QStringList files = snapshots::ListSnapshotFiles(dir.path());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], dir.filePath("20090101000000.JPG"));
    EXPECT_EQ(files[1], dir.filePath("20091231235959.jpg"));
    // A folder that does not exist and an empty path both give an empty list.
    EXPECT_TRUE(snapshots::ListSnapshotFiles(dir.filePath("missing")).isEmpty());
    EXPECT_TRUE(snapshots::ListSnapshotFiles(QString()).isEmpty());
}

TEST_F(SnapshotList, PoseTextOnlyFromACommentHoldingMove) {
    const struct {
        const char* comment;
        bool given;
    } cases[] = {
        {"MOVE G24,100,76", true},
        {"move g6a,100,76,145,93,100,100", true},  // lower case counts too
        {"Holiday picture", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        // Each case writes over the same file, so a text kept from the case before would show up
        // here.
        const QString file = Save("shot.jpg", Quadrants(20, 20), QString::fromUtf8(c.comment));
        // The text comes back whole and in its own case, or not at all.
        EXPECT_EQ(snapshots::SnapshotPoseText(file), c.given ? QString::fromUtf8(c.comment) : QString());
    }
    EXPECT_TRUE(snapshots::SnapshotPoseText(dir.filePath("gone.jpg")).isEmpty());
}

TEST_F(SnapshotList, ThumbnailShowsTheWholePictureWithItsAspect) {
    const QImage square = snapshots::DecodeThumbnail(Save("400.jpg", Quadrants(400, 400), ""));
    ASSERT_EQ(square.size(), QSize(120, 120));
    // Each sample lies five pixels in from its corner: 114 is 119 - 5. A cropped picture would
    // lose at least one of the four colours.
    EXPECT_TRUE(Near(square.pixelColor(5, 5), Qt::red));
    EXPECT_TRUE(Near(square.pixelColor(114, 5), Qt::green));
    EXPECT_TRUE(Near(square.pixelColor(5, 114), Qt::blue));
    EXPECT_TRUE(Near(square.pixelColor(114, 114), Qt::yellow));
    // The longer side becomes 120, a scale of 0.3, so 200 rows become 60.
    EXPECT_EQ(snapshots::DecodeThumbnail(Save("wide.jpg", Quadrants(400, 200), "")).size(), QSize(120, 60));
    // A picture smaller than the square is enlarged, not left at 32.
    EXPECT_EQ(snapshots::DecodeThumbnail(Save("small.jpg", Quadrants(32, 32), "")).size(), QSize(120, 120));

    QFile broken(dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // A file that can't be decoded and one that is not there both give a null image.
    EXPECT_TRUE(snapshots::DecodeThumbnail(broken.fileName()).isNull());
    EXPECT_TRUE(snapshots::DecodeThumbnail(dir.filePath("gone.jpg")).isNull());
}

TEST_F(SnapshotList, ThumbnailIsPaintedIntoItsSquareAtTheInset) {
    QImage cell(145, 128, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QImage wide(120, 60, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QPainter p(&cell);
    // With an inset of 4 the picture covers columns 4 to 123. Its 60 rows are centred in 120, (120
    // - 60) / 2 = 30 further down, so rows 34 to 93. The checks below take pixels at and just past
    // these edges.
    snapshots::PaintThumbnail(p, cell.rect(), wide);
    p.end();
    EXPECT_EQ(cell.pixelColor(4, 34), QColor(Qt::black));    // centred down by 30
    EXPECT_EQ(cell.pixelColor(123, 93), QColor(Qt::black));
    EXPECT_EQ(cell.pixelColor(4, 33), QColor(Qt::white));
    EXPECT_EQ(cell.pixelColor(124, 60), QColor(Qt::white));
}

TEST_F(SnapshotList, CacheDecodesOncePerFileVersion) {
    snapshots::ThumbnailCache cache;
    const QString file = Save("a.jpg", Quadrants(200, 200), "");
    const QString other = Save("b.jpg", Quadrants(200, 200), "");
    EXPECT_FALSE(cache.thumbnail(file).isNull());
    // The second request has to be met from the cache, which the count of one decode shows.
    EXPECT_FALSE(cache.thumbnail(file).isNull());
    EXPECT_EQ(cache.decodes(), 1);
    // A snapshot replaced under the same name shows its new picture.
    QImage blue(200, 200, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The pause lets the rewritten file get a later modification time than the first one.
    QThread::msleep(20);
    Save("a.jpg", blue, "");
    EXPECT_TRUE(Near(cache.thumbnail(file).pixelColor(5, 5), Qt::blue));
    EXPECT_EQ(cache.decodes(), 2);
    cache.thumbnail(other);
    // Two, not three: the new version of a.jpg took the place of the old entry.
    EXPECT_EQ(cache.size(), 2);
    cache.keepOnly({other});
    EXPECT_EQ(cache.size(), 1);
    // Once the file is gone its cached picture must not be shown any more, and asking for it drops
    // the entry too.
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_TRUE(cache.thumbnail(other).isNull());
    EXPECT_EQ(cache.size(), 0);
}

}  // namespace
