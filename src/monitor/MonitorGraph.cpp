/*
 * Computes the statistics of a run's values and draws them as a line graph and a histogram. Both
 * pictures start as a white image and put every black pixel down through one line routine. Empty
 * input yields zero figures, shown as dashes where no number makes sense, and a plain white
 * picture.
 */
#include "monitor/MonitorGraph.h"

#include "platform/Localization.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace monitor {

Figures CalcFigures(const std::vector<int>& values) {
    Figures f;
    f.count = quint32(values.size());
    if (values.empty()) return f;
    // Starting at 255 relies on samples being at most 255; the maximum keeps its default as its
    // start.
    f.minimum = 255;
    for (int v : values) {
        f.total += quint64(v);
        f.minimum = std::min(f.minimum, v);
        f.maximum = std::max(f.maximum, v);
    }
    f.average = double(f.total) / f.count;
    // The sample variance divides by count - 1, so one value has no standard error. For 1 and 3
    // the mean is 2, ss is 2, and the error is sqrt(2) / sqrt(2) = 1.
    if (f.count > 1) {
        double ss = 0;
        for (int v : values) ss += (v - f.average) * (v - f.average);
        f.standardError = std::sqrt(ss / (f.count - 1)) / std::sqrt(double(f.count));
    }
    return f;
}

QStringList FigureTexts(const Figures& f) {
    const QString none = QStringLiteral("--");
    if (f.count == 0) return {QStringLiteral("0"), QStringLiteral("0"), none, none, none, none};
    return {QString::number(f.count), QString::number(f.total), QString::number(f.minimum),
            QString::number(f.maximum), platform::FormatNumber(f.average, u"#.0"),
            f.count > 1 ? QStringLiteral("±") + platform::FormatNumber(f.standardError, u"#.0") : none};
}

QStringList HistogramDivisionRows() {
    const QString word = KV7_TEXT("ADINControlWindow.k分割", "Divide");
    QStringList rows;
    // Each row halves the bins: row 3 shows 32 bins, each 8 values wide.
    for (int r = 0; r < 8; ++r) rows << QStringLiteral("%1%2(%3)").arg(256 >> r).arg(word).arg(1 << r);
    return rows;
}

int HistogramBins(int row) { return 256 >> std::clamp(row, 0, 7); }

namespace {
QImage white(QSize size) {
    QImage g(size, QImage::Format_RGB32);
    g.fill(Qt::white);
    return g;
}

// A one-pixel aliased line, both ends included, clipped to the picture.
// Long runs draw hundreds of thousands of segments: pixels are written
// through the picture's memory, and vertical segments as one span.
void line(QImage& g, int x0, int y0, int x1, int y1) {
    const QRgb black = qRgb(0, 0, 0);
    const int w = g.width(), h = g.height();
    QRgb* bits = reinterpret_cast<QRgb*>(g.bits());
    // Rows are stepped in pixels, not bytes, so the byte stride is divided by the pixel size.
    const qsizetype stride = g.bytesPerLine() / qsizetype(sizeof(QRgb));
    if (x0 == x1) {
        if (x0 < 0 || x0 >= w) return;
        int a = std::max(0, std::min(y0, y1)), b = std::min(h - 1, std::max(y0, y1));
        for (QRgb* p = bits + a * stride + x0; a <= b; ++a, p += stride) *p = black;
        return;
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method: err tracks the distance from the ideal line and decides whether x, y or
    // both advance. Points outside the picture are stepped through but not written.
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h) bits[y0 * stride + x0] = black;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}
}  // namespace

QImage LineGraph(const std::vector<int>& values, QSize size, int maxValue) {
    QImage g = white(size);
    // A null image comes from an empty size; leaving here also protects values[0] and the division
    // by n below.
    if (g.isNull() || values.empty()) return g;
    const qint64 n = qint64(values.size()), w = size.width(), h = size.height();
    const int top = std::max(1, maxValue);
    // Row 0 is the top, so larger values get smaller y. With h = 101 and top = 255, 0 maps to 100,
    // 128 to 50 and 255 to 0.
    auto y = [&](int v) { return int(std::clamp<qint64>((h - 1) - qint64(v) * (h - 1) / top, 0, h - 1)); };
    // Many samples share a column: the segments between them join into one
    // span from the column's lowest to its highest point, so each column is
    // drawn once, plus the line to the next column's first point.
    int px = 0, py = y(values[0]);
    int lo = py, hi = py;
    for (qint64 i = 1; i < n; ++i) {
        // As i stays below n, x stays below w. With 1000 samples on 100 columns, samples 0 to 9
        // share column 0.
        const int x = int(w * i / n), yy = y(values[size_t(i)]);
        if (x == px) {
            lo = std::min(lo, yy);
            hi = std::max(hi, yy);
        } else {
            line(g, px, lo, px, hi);
            line(g, px, py, x, yy);
            lo = hi = yy;
        }
        px = x;
        py = yy;
    }
    // The loop draws a column only on leaving it, so the last one is drawn here; a single sample
    // becomes one dot.
    line(g, px, lo, px, hi);
    return g;
}

QImage Histogram(const std::vector<int>& values, QSize size, int divisionRow, int* histMax) {
    QImage g = white(size);
    const qint64 n = qint64(values.size());
    // A bar reaches full height when its bin holds three quarters of the samples: with n = 100 and
    // h = 150, a bin of 30 is 30 * 150 / 75 = 60 pixels high. The floor of 1 avoids dividing by
    // zero when n is 1.
    const qint64 scale = std::max<qint64>(1, 3 * n / 4);
    if (histMax) *histMax = int(std::min<qint64>(3 * n / 4, 2147483647));
    if (g.isNull() || n == 0) return g;
    const int bins = HistogramBins(divisionRow), width = 256 / bins;
    std::vector<qint64> counts(size_t(bins), 0);
    for (int v : values) {
        const int b = v / width;
        if (b >= 0 && b < bins) ++counts[size_t(b)];
    }
    const int w = size.width(), h = size.height();
    for (int b = 0; b < bins; ++b) {
        const int bar = int(std::min<qint64>(h, counts[size_t(b)] * h / scale));
        if (bar <= 0) continue;
        // Neighbouring bins share the same computed edge, so bars leave no gaps or overlaps even
        // when w is not a multiple of bins.
        for (int x = b * w / bins; x < (b + 1) * w / bins; ++x) line(g, x, h - bar, x, h - 1);
    }
    return g;
}

}  // namespace monitor
