// The caption drawn onto a snapshot: its first baseline at (x, y), wrapped
// at the draw width, and the picture's own size kept.
#include "snapshots/SnapshotCaption.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

QImage Picture(int w = 200, int h = 200) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    return picture;
}

// The box of the caption's red pixels; null when there are none.
QRect RedBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 140 && c.blue() < 140) box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST(SnapshotCaption, FirstBaselineStartsAtThePosition) {
    const snapshots::CaptionStyle style;  // the default settings: bold red 16 at (10, 20), width 180
    const QImage out = snapshots::DrawCaption(Picture(), QStringLiteral("HHHH"), style);
    EXPECT_EQ(out.size(), QSize(200, 200));
    const QRect box = RedBox(out);
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(box.left(), 10, 2);
    EXPECT_NEAR(box.bottom(), 19, 1);  // capitals stand on the baseline
    EXPECT_GT(box.height(), 8);
}

TEST(SnapshotCaption, WrapsAtTheDrawWidthAndKeepsThePictureSize) {
    const QString caption = QStringLiteral("HHHH HHHH HHHH HHHH HHHH HHHH HHHH");
    snapshots::CaptionStyle style;
    const QRect wide = RedBox(snapshots::DrawCaption(Picture(), caption, style));
    EXPECT_LE(wide.right(), 10 + 180);
    EXPECT_GT(wide.bottom(), 19 + 10);  // went on below the first line
    style.drawWidth = 60;
    const QRect narrow = RedBox(snapshots::DrawCaption(Picture(), caption, style));
    EXPECT_LE(narrow.right(), 10 + 60);
    EXPECT_GT(narrow.bottom(), wide.bottom());
    // Nothing is scaled: a big picture keeps its size, a caption off its edge is cut.
    style.x = 180;
    EXPECT_EQ(snapshots::DrawCaption(Picture(400, 300), caption, style).size(), QSize(400, 300));
    EXPECT_TRUE(snapshots::DrawCaption(QImage(), caption, style).isNull());
}

TEST(SnapshotCaption, FontThatIsNotInstalledDrawsAsTheSystemFont) {
    EXPECT_EQ(snapshots::CaptionFamily(QStringLiteral("No Such Font 1234")), QGuiApplication::font().family());
    EXPECT_EQ(snapshots::CaptionFamily(QStringLiteral("System")), QGuiApplication::font().family());
}

}  // namespace
