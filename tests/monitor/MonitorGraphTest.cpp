/*
 * Checks the figures and pictures drawn from a list of samples, and the pacing of live redraws.
 * Pictures are compared pixel by pixel, either with a rule given to expectPicture or with
 * segmentBySegment, a plain drawing of the same graph that serves as the reference. Most pictures
 * are 256 by 256, so that a sample value from 0 to 255 maps straight to a row or column.
 */
#include "monitor/MonitorGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace monitor;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QSize kCanvas(256, 256);

bool black(const QImage& g, int x, int y) { return g.pixel(x, y) == kBlack; }

// Every pixel is black exactly where `expected` says so.
void expectPicture(const QImage& g, const std::function<bool(int, int)>& expected) {
    int wrong = 0;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const QRgb p = g.pixel(x, y);
            // A third colour, such as one from smoothing, ends this helper at once but not the
            // calling test. Wrong pixels are reported for the first five, so a shifted picture
            // does not flood the log.
            ASSERT_TRUE(p == kBlack || p == kWhite) << x << "," << y;
            if ((p == kBlack) != expected(x, y) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
}

std::vector<int> repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v;
    for (auto [count, value] : runs) v.insert(v.end(), size_t(count), value);
    return v;
}

TEST(MonitorGraph, FiguresAndTheirTexts) {
    // The texts are count, sum, least, greatest, average and the standard error of the average.
    // For 10, 12, 14 the squared deviations add up to 8, sqrt(8 / 2) = 2, and 2 / sqrt(3) = 1.15,
    // shown as 1.2. One sample leaves nothing to divide by, hence the dashes.
    const struct { std::vector<int> samples; QStringList texts; } cases[] = {
        {{10, 12, 14}, {"3", "36", "10", "14", "12.0", "±1.2"}},
        {{0, 255, 0, 255}, {"4", "510", "0", "255", "127.5", "±73.6"}},
        {{0, 1}, {"2", "1", "0", "1", ".5", "±.5"}},
        {{7, 7, 7}, {"3", "21", "7", "7", "7.0", "±.0"}},
        {{42}, {"1", "42", "42", "42", "42.0", "--"}},
        {{}, {"0", "0", "--", "--", "--", "--"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FigureTexts(CalcFigures(c.samples)), c.texts) << c.texts.join(' ').toStdString();
}

TEST(MonitorGraph, DivisionRows) {
    const QStringList rows = HistogramDivisionRows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral("256Divide(1)"));
    EXPECT_EQ(rows[3], QStringLiteral("32Divide(8)"));
    EXPECT_EQ(rows[7], QStringLiteral("2Divide(128)"));
    // Row r halves the bins r times: row 3 has 256 >> 3 = 32 bins, each 8 values wide.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(HistogramBins(r), 256 >> r);
}

TEST(MonitorGraph, LineGraphPlacesSamplesByIndexInsideThePicture) {
    // Sample i of n stands at column width * i / n, so the second of two is at 256 * 1 / 2 = 128
    // and the columns right of it stay white.
    const QImage two = LineGraph({0, 255}, kCanvas, 255);
    EXPECT_EQ(two.size(), kCanvas);
    EXPECT_EQ(two.format(), QImage::Format_RGB32);
    EXPECT_TRUE(black(two, 0, 255));
    EXPECT_TRUE(black(two, 128, 0));
    for (int x = 129; x < 256; ++x)
        for (int y = 0; y < 256; ++y) ASSERT_FALSE(black(two, x, y)) << x << "," << y;

    // The last of ten samples stands at 256 * 9 / 10 = 230, rounded down.
    expectPicture(LineGraph(std::vector<int>(10, 0), kCanvas, 255), [](int x, int y) { return y == 255 && x <= 230; });
    const QImage bits = LineGraph({0, 1}, kCanvas, 1);
    EXPECT_TRUE(black(bits, 0, 255));
    EXPECT_TRUE(black(bits, 128, 0));
    expectPicture(LineGraph({42}, kCanvas, 255), [](int x, int y) { return x == 0 && y == 255 - 42 * 255 / 255; });
    expectPicture(LineGraph({}, kCanvas, 255), [](int, int) { return false; });
}

// Each segment drawn on its own, as the graph is defined: the picture drawn
// a column at a time must be the same, pixel for pixel.
QImage segmentBySegment(const std::vector<int>& values, QSize size, int maxValue) {
    QImage g(size, QImage::Format_RGB32);
    g.fill(Qt::white);
    const qint64 n = qint64(values.size()), w = size.width(), h = size.height();
    // Row 0 is the top of the image, so the value is taken from h - 1: with 255 as the maximum and
    // a height of 256, 42 goes to row 213. Values out of range are held to the edge.
    auto y = [&](int v) { return int(std::clamp<qint64>((h - 1) - qint64(v) * (h - 1) / maxValue, 0, h - 1)); };
    auto plot = [&](int x0, int y0, int x1, int y1) {
        // Bresenham's line: dy is kept negative, and err decides at each pixel whether to step in
        // x, in y or in both. The loop ends when the end point has been drawn.
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            g.setPixel(x0, y0, qRgb(0, 0, 0));
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    };
    // The first sample is read without a check, so the list must not be empty.
    int px = 0, py = y(values[0]);
    plot(px, py, px, py);
    for (qint64 i = 1; i < n; ++i) {
        // With more samples than columns several share one: of 5000 samples on 256 columns, 0 to
        // 19 all fall on column 0.
        const int x = int(w * i / n), yy = y(values[size_t(i)]);
        plot(px, py, x, yy);
        px = x;
        py = yy;
    }
    return g;
}

TEST(MonitorGraph, ColumnsDrawnOnceMatchTheGraphDrawnSegmentBySegment) {
    std::mt19937 gen(3);
    // The counts lie just below, at and just above the canvas width of 256, and far beyond it,
    // where many samples share a column. The fixed seed repeats the same values on each run.
    for (int n : {2, 255, 256, 257, 1000, 5000}) {
        std::vector<int> v(static_cast<size_t>(n));
        std::uniform_int_distribution<int> d(0, 255);
        for (int& x : v) x = d(gen);
        for (QSize size : {kCanvas, QSize(300, 120)})
            EXPECT_EQ(LineGraph(v, size, 255), segmentBySegment(v, size, 255)) << n << " samples";
    }
}

TEST(MonitorGraph, LivePicturesAreHeldToTenASecond) {
    LiveRedrawPacer pacer(100000);
    int pictures = 0;
    // 200 calls, 5 ms apart, cover one second. A picture is due at 0, 100000 and so on up to
    // 900000, which makes ten.
    for (double t = 0; t < 1000000; t += 5000) pictures += pacer.due(t) ? 1 : 0;
    EXPECT_EQ(pictures, 10);
    pacer.reset();
    EXPECT_TRUE(pacer.due(1000000));
    // 99999 µs after the last picture is one short of the interval.
    EXPECT_FALSE(pacer.due(1099999));
}

TEST(MonitorGraph, HistogramBarsScaleToThreeQuartersOfTheCount) {
    // Of 1000 samples, 750 fill the height. 375 is half of that, so the bar starts at row 128; 625
    // is five sixths, 213 rows, so it starts at 256 - 213 = 43.
    const std::vector<int> mixed = repeat({{375, 10}, {625, 255}});
    int histMax = 0;
    expectPicture(Histogram(mixed, kCanvas, 0, &histMax), [](int x, int y) {
        return (x == 10 && y >= 128) || (x == 255 && y >= 43);
    });
    EXPECT_EQ(histMax, 750);
    // Row 7 has two bins of 128 values, so the two bars cover the whole width.
    expectPicture(Histogram(mixed, kCanvas, 7), [](int x, int y) { return x < 128 ? y >= 128 : y >= 43; });
    // Bin 200 / 8 = 25 covers columns 200 to 207. Its 1000 samples exceed the 750 of the scale, so
    // the bar is cut at the top edge.
    expectPicture(Histogram(std::vector<int>(1000, 200), kCanvas, 3), [](int x, int) { return x >= 200 && x <= 207; });
    expectPicture(Histogram({}, kCanvas, 3), [](int, int) { return false; });
    // Three quarters of one sample is less than 1, yet the bar must still come out, at full
    // height.
    expectPicture(Histogram({5}, kCanvas, 0), [](int x, int) { return x == 5; });
}

}  // namespace
