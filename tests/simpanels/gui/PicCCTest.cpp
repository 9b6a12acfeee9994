// The zoomable picture view as a control: bars, wheel, zoom, pointer report, screenshots.
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QApplication>
#include <gtest/gtest.h>

#include "../BackgroundOpener.h"
#include "simpanels/gui/PicCC.h"

using namespace simpanels;

namespace {
// The directory is made first because saving an image does not create it. The result of the save
// is dropped, so a failed screenshot does not fail the test. KV7_TEST_OUTPUT has to be a string
// literal, since it is joined to "/" at compile time.
void Save(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}
// The event is sent, not posted, so the bars can be checked as soon as this returns. An angle of
// 120 is one notch of an ordinary wheel; a negative y turns it towards the user.
void Wheel(QWidget& w, QPoint angle, QPoint pixel = QPoint()) {
    QWheelEvent e(QPointF(50, 50), QPointF(50, 50), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}
}  // namespace

TEST(PicCCTest, DesignLayoutAndEmptyView) {
    PicCC pc;
    EXPECT_EQ(pc.size(), QSize(415, 415));
    EXPECT_EQ(pc.cv()->geometry(), QRect(0, 0, 400, 400));
    EXPECT_EQ(pc.vb()->geometry(), QRect(400, 0, 16, 400));
    EXPECT_EQ(pc.hb()->geometry(), QRect(0, 400, 400, 16));
    EXPECT_EQ(pc.hb()->singleStep(), 1);
    EXPECT_EQ(pc.hb()->pageStep(), 20);
    EXPECT_EQ(pc.vb()->maximum(), 0);
    // Nothing to act on yet: no failure, nothing changes.
    EXPECT_EQ(pc.OrgWidth(), 0);
    EXPECT_EQ(pc.OrgHeight(), 0);
    EXPECT_TRUE(pc.PickUpPicture(5, 5, 10).isNull());
    EXPECT_TRUE(pc.ClonePicture().isNull());
    Wheel(pc, QPoint(0, -120));
    pc.RatioUpDown(true);
    pc.ChangeColor(false, true, false, true);
    // The zoom step counts even without a picture: one step up takes the ratio from 1 to 1.2.
    EXPECT_EQ(pc.Ratio(), 1.2);
    EXPECT_TRUE(pc.DisplayPicture().isNull());
    EXPECT_EQ(pc.GetMousePosX(10), -1);
    const QImage shot = pc.cv()->grab().toImage();
    EXPECT_EQ(shot.pixel(200, 200), kEmptyGrey);
    Save(pc, "piccc_empty.png");
}

TEST(PicCCTest, SmallPictureCentredInItsMargin) {
    PicCC pc;
    pc.SetPicture(Solid(200, 100, qRgb(220, 40, 40)), QStringLiteral("/tmp/some.photo.png"));
    // The name ends at the first dot of the file name, not at the last one.
    EXPECT_EQ(pc.mName, QStringLiteral("some"));
    EXPECT_EQ(pc.File(), QStringLiteral("/tmp/some.photo.png"));
    EXPECT_EQ(pc.hb()->maximum(), 0);
    const QImage shot = pc.cv()->grab().toImage();
    // The picture starts at (400 - 200) / 2 = 100 across and (400 - 100) / 2 = 150 down, so column
    // 99 is the last of the margin and column 100 the first of the picture.
    EXPECT_EQ(shot.pixel(99, 200), kMarginGrey);
    EXPECT_EQ(shot.pixel(100, 150), qRgb(220, 40, 40));
    // The margin is taken off without clamping: 300 - 100 = 200 is one past the last column, and
    // 149 - 150 = -1 is one above the first row.
    EXPECT_EQ(pc.GetMousePosX(300), 200);
    EXPECT_EQ(pc.GetMousePosY(149), -1);
    Save(pc, "piccc_small_centred.png");
    // A picture without a file keeps the name.
    pc.SetPicture(Solid(10, 10, qRgb(0, 0, 0)));
    EXPECT_EQ(pc.mName, QStringLiteral("some"));
    EXPECT_TRUE(pc.File().isEmpty());
}

TEST(PicCCTest, WheelScrollsClampedAndZoomKeepsPosition) {
    PicCC pc;
    pc.SetPicture(Solid(1000, 800, qRgb(1, 2, 3)));
    // A bar's maximum is the part of the picture that does not fit: 1000 - 400 across and 800 -
    // 400 down.
    EXPECT_EQ(pc.hb()->maximum(), 600);
    EXPECT_EQ(pc.vb()->maximum(), 400);
    Wheel(pc, QPoint(0, -120));  // towards the user: down one notch
    EXPECT_EQ(pc.vb()->value(), PicCC::kNotchPixels);
    EXPECT_EQ(pc.Top(), PicCC::kNotchPixels);
    // With no angle the pixel distance is used as it is, so -7 moves the view 7 to the right.
    Wheel(pc, QPoint(0, 0), QPoint(-7, 0));
    EXPECT_EQ(pc.hb()->value(), 7);
    Wheel(pc, QPoint(0, 120 * 100));
    EXPECT_EQ(pc.vb()->value(), 0);
    EXPECT_EQ(pc.Ratio(), 1);  // the wheel never zooms
    pc.hb()->setValue(250);
    EXPECT_EQ(pc.Left(), 250);
    EXPECT_EQ(pc.GetMousePosX(10), 260);
    pc.RatioUpDown(false);  // 0.667: 667 wide, maximum 267
    EXPECT_EQ(pc.hb()->maximum(), 267);
    EXPECT_EQ(pc.hb()->value(), 250);
    pc.RatioUpDown(false);  // 0.5: the position comes down to the maximum
    // At half size the picture is 500 wide, which leaves 500 - 400 = 100 to scroll, so 250 no
    // longer fits.
    EXPECT_EQ(pc.hb()->value(), 100);
    // A new picture after zooming: same ratio and channels, positions 0.
    pc.ChangeColor(true, false, true, false);
    pc.SetPicture(Solid(2000, 2000, qRgb(90, 90, 90)));
    EXPECT_EQ(pc.Ratio(), 0.5);
    EXPECT_EQ(pc.hb()->value(), 0);
    // Green was switched off before this picture was set, so its 90 becomes 0 here.
    EXPECT_EQ(pc.FilteredPicture().pixel(0, 0), qRgb(90, 0, 90));
}

TEST(PicCCTest, MenuAndRatioRules) {
    PicCC pc;
    pc.SetPicture(Solid(50, 50, qRgb(5, 5, 5)));
    // The menu gets no parent, so the test has to own and delete it.
    std::unique_ptr<QMenu> menu(pc.MakeMenu(nullptr));
    QStringList top;
    for (QAction* a : menu->actions()) top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, (QStringList{"Zoom In", "Zoom Out", "-", "Up %", "Down %"}));
    QStringList down;
    // Entry 4 is "Down %", as the separator counts as an entry too.
    for (QAction* a : menu->actions().at(4)->menu()->actions()) down << a->text();
    EXPECT_EQ(down, (QStringList{"100%", "66.7%", "50%", "33.3%", "25%", "12.5%"}));
    pc.ApplyMenuChoice("33.3%");
    pc.ApplyMenuChoice("Zoom In");
    // Zoom In goes to the next listed ratio, from 33.3% to 50%; Zoom Out below reaches the same
    // 50% from 66.7%.
    EXPECT_EQ(pc.Ratio(), 0.5);
    pc.ApplyMenuChoice("66.7%");
    pc.ApplyMenuChoice("Zoom Out");
    EXPECT_EQ(pc.Ratio(), 0.5);
    // 0.7 is accepted although the Down menu does not list it, and Zoom In then leaves it alone.
    pc.SetRatio(0.7);
    pc.ApplyMenuChoice("Zoom In");
    EXPECT_EQ(pc.Ratio(), 0.7);
    // A ratio that is zero, negative or not finite is ignored and the one before it stays.
    for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) pc.SetRatio(bad);
    EXPECT_EQ(pc.Ratio(), 0.7);
}

TEST(PicCCTest, PointerReportOnlyOverRealPixels) {
    PicCC pc;
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(qRgb(0, 0, 0));
    // The last column of the top row gets its own colour, so a report that is off by one pixel
    // shows up in the colour as well.
    pic.setPixel(199, 0, qRgb(9, 8, 7));
    pc.SetPicture(pic);
    pc.ChangeColor(false, false, false, true);  // the report gives the unfiltered colour
    QSignalSpy spy(&pc, &PicCC::MousePosition);
    auto move = [&](int x, int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pc.cv(), &e);
    };
    move(299, 150);
    // This stops the test when nothing was reported, because the reads below need a first entry.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 199);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
    EXPECT_EQ(spy.at(0).at(2).value<QRgb>(), qRgb(9, 8, 7));
    move(299, 150);  // same place: no report
    move(300, 150);  // the far edge: 200 is no pixel
    move(10, 10);    // outside
    EXPECT_EQ(spy.count(), 1);
    // This is the picture's first pixel, (0, 0), so the near edge counts while the far edge at 300
    // does not.
    move(100, 150);
    EXPECT_EQ(spy.count(), 2);
}

TEST(PicCCTest, OverlayDrawnThroughItsMask) {
    PicCC pc;
    pc.mSpp = Solid(2, 1, qRgb(0, 255, 0));
    pc.mSpm = Solid(2, 1, qRgb(255, 255, 255));
    // The other mask pixel stays white, and there the picture itself is seen.
    pc.mSpm.setPixel(0, 0, qRgb(0, 0, 0));  // black: the overlay shows
    pc.SetPicture(Solid(4, 4, qRgb(100, 100, 100)));
    EXPECT_EQ(pc.FilteredPicture().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(pc.FilteredPicture().pixel(1, 0), qRgb(100, 100, 100));
}

TEST(PicCCTest, ResizeFollowsTheCanvas) {
    PicCC pc;
    pc.SetPicture(Solid(500, 300, qRgb(1, 1, 1)));
    EXPECT_EQ(pc.hb()->maximum(), 100);
    // Qt holds back the resize event of a hidden widget until it is shown, so the control is shown
    // before its size changes.
    pc.show();
    pc.resize(615, 315);
    EXPECT_EQ(pc.cv()->size(), QSize(600, 300));
    EXPECT_EQ(pc.DisplayPicture().size(), QSize(600, 300));
    EXPECT_EQ(pc.hb()->maximum(), 0);
    // The canvas is now wider than the picture, and Left turns negative to give the margin: (500 -
    // 600) / 2 = -50.
    EXPECT_EQ(pc.Left(), -50);
}
