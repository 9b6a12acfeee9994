// The picture view's arithmetic: zoom steps, layout, pointer mapping, filter, pick-up.
#include <gtest/gtest.h>

#include "simpanels/PicView.h"

using namespace simpanels;

// Ratios are compared exactly here, so a menu text must parse to the very double held in the step
// list. RatioStep finds its place in the list by the current ratio and gives no value for one that
// is not a step, such as 0.7. At either end it returns the end itself: 4 stays 4 going up and
// 0.125 stays 0.125 going down.
TEST(PicZoom, StepsAndMenuValues) {
    // The menu's texts land exactly on the steps they name.
    EXPECT_EQ(MenuRatio("33.3%"), kRatioList[2]);
    EXPECT_EQ(MenuRatio("66.7%"), kRatioList[4]);
    EXPECT_EQ(MenuRatio("12.5%"), 0.125);
    struct Row { double from; bool up; std::optional<double> to; };
    const Row rows[] = {
        {MenuRatio("33.3%"), true, 0.5},
        {MenuRatio("66.7%"), false, 0.5},
        {4, true, 4},
        {0.125, false, 0.125},
        {1, true, 1.2},
        {1.2, false, 1},
        {0.7, true, std::nullopt},
        {0.333, true, std::nullopt},  // the nearest double to 0.333 is not the step
    };
    for (const Row& r : rows) EXPECT_EQ(RatioStep(r.from, r.up), r.to) << r.from << (r.up ? " up" : " down");
}

// A picture smaller than the canvas gets equal margins and no scroll range; a larger one gets a
// range of display size minus canvas size, with the bar position as a negative drawing offset.
TEST(PicLayoutTest, CentresSmallAndScrollsLargePictures) {
    const QSize canvas(400, 400);
    // 200 x 100 at 1: centred, no scrolling.
    PicLayout l = ComputePicLayout(1, QSize(200, 100), canvas, 0, 0);
    EXPECT_EQ(l.hMax, 0);
    EXPECT_EQ(l.vMax, 0);
    EXPECT_EQ(l.draw, QRect(100, 150, 200, 100));
    struct Map { int view; double pic; };
    // The margin is (400 - 200) / 2 = 100, so view 200 maps to picture 100. Both edges count as
    // inside: 300 still maps to 200, one past the last pixel column, while 301 gives -1, the mark
    // for a point outside the picture.
    for (const Map m : {Map{100, 0}, Map{300, 200}, Map{99, -1}, Map{301, -1}, Map{200, 100}})
        EXPECT_EQ(MapToPicture(m.view, 400, l.width, l.left, 1), m.pic) << m.view;
    // At 2 the width fills the canvas exactly.
    l = ComputePicLayout(2, QSize(200, 100), canvas, 0, 0);
    EXPECT_EQ(l.hMax, 0);
    EXPECT_EQ(l.vMax, 0);
    EXPECT_EQ(l.draw.topLeft(), QPoint(0, 100));
    // The picture is 200 high at ratio 2, which leaves a margin of 100: (250 - 100) / 2 = 75.
    EXPECT_EQ(MapToPicture(250, 400, l.height, l.top, 2), 75);
    // 1000 x 800: scrolled by the bar positions.
    l = ComputePicLayout(1, QSize(1000, 800), canvas, 250, 0);
    EXPECT_EQ(l.hMax, 600);
    EXPECT_EQ(l.vMax, 400);
    EXPECT_EQ(l.draw.left(), -250);
    // With a scrolled picture the bar position is added instead of a margin being taken off: 10 +
    // 250 = 260.
    EXPECT_EQ(MapToPicture(10, 400, l.width, l.left, 1), 260);
    // Zooming out keeps the position in display pixels within the new maximum.
    l = ComputePicLayout(0.5, QSize(1000, 800), canvas, 250, 390);
    // The display is 500 x 400, so the horizontal range is 500 - 400 = 100 and the old position
    // 250 is cut to 100.
    EXPECT_EQ(l.hMax, 100);
    EXPECT_EQ(l.hPos, 100);
    EXPECT_EQ(l.vPos, 0);  // no vertical range left: centred
    // Zero and minus zero compare equal, so this accepts either sign.
    EXPECT_EQ(l.top, -0.0);
    l = ComputePicLayout(2, QSize(1000, 800), canvas, 250, 30);
    // Positions are not multiplied by the ratio: the range is now 2000 - 400 = 1600, so 250 stays
    // as it is.
    EXPECT_EQ(l.hPos, 250);
    EXPECT_EQ(l.vPos, 30);
    EXPECT_EQ(l.draw, QRect(-250, -30, 2000, 1600));
}

TEST(PicLayoutTest, OddSizesTruncateTowardZero) {
    // 0.333 x 301 = 100.23 wide: margin (400 - 100.23) / 2 = 149.88, drawn at 149.
    const PicLayout l = ComputePicLayout(kRatioList[2], QSize(301, 3), QSize(400, 400), 0, 0);
    EXPECT_EQ(l.draw.left(), 149);
    EXPECT_EQ(l.draw.width(), 100);
    // 0.333 x 3 is just under 1, so truncation leaves no height at all; code that uses the layout
    // must accept an empty rectangle.
    EXPECT_EQ(l.draw.height(), 0);
}

TEST(PicRender, MarginGreyAroundTheScaledPicture) {
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(qRgb(10, 200, 30));
    const PicLayout l = ComputePicLayout(1, pic.size(), QSize(400, 400), 0, 0);
    const QImage dic = RenderDisplay(pic, l, QSize(400, 400), 1);
    ASSERT_EQ(dic.size(), QSize(400, 400));
    // The four edge checks pin the drawn area to columns 100 to 299 and rows 150 to 249; an offset
    // wrong by one pixel fails one of them.
    EXPECT_EQ(dic.pixel(99, 200), kMarginGrey);
    EXPECT_EQ(dic.pixel(100, 150), qRgb(10, 200, 30));
    EXPECT_EQ(dic.pixel(299, 249), qRgb(10, 200, 30));
    EXPECT_EQ(dic.pixel(300, 249), kMarginGrey);
    EXPECT_EQ(dic.pixel(200, 250), kMarginGrey);
    // Enlarged pictures keep hard pixel edges; the scrolled part is the one shown.
    QImage strip(200, 1, QImage::Format_RGB32);
    for (int x = 0; x < 200; ++x) strip.setPixel(x, 0, x < 100 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const PicLayout z = ComputePicLayout(4, strip.size(), QSize(400, 400), 300, 0);
    // At 4 the strip is 800 x 4, so its top margin is (400 - 4) / 2 = 198 and it covers rows 198
    // to 201.
    EXPECT_EQ(z.draw, QRect(-300, 198, 800, 4));
    const QImage big = RenderDisplay(strip, z, QSize(400, 400), 4);
    // View column 99 shows (99 + 300) / 4 = 99.75, still red pixel 99, and column 100 shows blue
    // pixel 100. Smooth scaling would blend the two colours here.
    EXPECT_EQ(big.pixel(99, 199), qRgb(255, 0, 0));
    EXPECT_EQ(big.pixel(100, 199), qRgb(0, 0, 255));
    EXPECT_EQ(big.pixel(100, 197), kMarginGrey);
}

TEST(PicFilter, ChannelAndGreyTable) {
    QImage pic(3, 1, QImage::Format_RGB32);
    const QRgb px[3] = {qRgb(200, 100, 50), qRgb(1, 2, 3), qRgb(255, 255, 255)};
    for (int i = 0; i < 3; ++i) pic.setPixel(i, 0, px[i]);
    // The sum is cut to an integer, so a tiny rounding difference can change the result by a whole
    // grey level. White adds up to 255 on paper, and a sum just below that would become 254.
    auto grey = [](QRgb p) {
        return int((qRed(p) * 0.3) * 1.0 + (qGreen(p) * 0.59) * 1.0 + (qBlue(p) * 0.11) * 1.0);
    };
    struct Row { const char* name; ChannelFactors f; bool gray; std::function<QRgb(QRgb)> expect; };
    // One channel alone in grey mode is used at full strength, so green 100 gives 100 and not 59.
    // Two channels keep their weights without being scaled up: red and blue of (200, 100, 50) give
    // 60 + 5.5, cut to 65.
    const Row rows[] = {
        {"grey green only", {0, 1, 0}, true, [](QRgb p) { return qRgb(qGreen(p), qGreen(p), qGreen(p)); }},
        {"grey none", {0, 0, 0}, true, [](QRgb) { return qRgb(0, 0, 0); }},
        {"grey all", {1, 1, 1}, true, [&](QRgb p) { int v = grey(p); return qRgb(v, v, v); }},
        {"grey red and blue", {1, 0, 1}, true,
         [](QRgb p) { int v = int((qRed(p) * 0.3) * 1.0 + (qBlue(p) * 0.11) * 1.0); return qRgb(v, v, v); }},
        {"colour red off", {0, 1, 1}, false, [](QRgb p) { return qRgb(0, qGreen(p), qBlue(p)); }},
        {"colour all", {1, 1, 1}, false, [](QRgb p) { return p; }},
    };
    for (const Row& r : rows) {
        const QImage out = FilterChannels(pic, r.f, r.gray);
        ASSERT_EQ(out.size(), pic.size());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(out.pixel(i, 0), r.expect(px[i])) << r.name << " pixel " << i;
    }
    // 0.3 R + 0.59 G + 0.11 B of (200, 100, 50) is 124.5: the fraction is dropped.
    EXPECT_EQ(qRed(FilterChannels(pic, {1, 1, 1}, true).pixel(0, 0)), 124);
}

TEST(PicPickUp, SquareAroundThePointAndBlackOutside) {
    QImage pic(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) pic.setPixel(x, y, qRgb(x, y, 7));
    // Half of 21 is 10.5, and 50 - 10.5 = 39.5 becomes 39. An origin may be negative near the
    // picture's edge.
    EXPECT_EQ(PickUpOrigin(50, 50, 21), QPoint(39, 39));
    EXPECT_EQ(PickUpOrigin(5, 5, 20), QPoint(-5, -5));
    const QImage a = PickUpSquare(pic, 50, 50, 21);
    EXPECT_EQ(a, pic.copy(39, 39, 21, 21));
    const QImage b = PickUpSquare(pic, 5, 5, 20);
    ASSERT_EQ(b.size(), QSize(20, 20));
    // With the origin at (-5, -5), square pixel (5, 5) is picture pixel (0, 0). The constant blue
    // of 7 tells that corner apart from the black filled in outside the picture.
    EXPECT_EQ(b.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(5, 5), qRgb(0, 0, 7));
    EXPECT_EQ(b.pixel(19, 6), qRgb(14, 1, 7));
    EXPECT_TRUE(PickUpSquare(QImage(), 5, 5, 20).isNull());
}
