#pragma once
// The figures of a run and its two pictures: the line graph and the
// histogram, drawn straight at the canvas's size (black one-pixel lines on
// white, no smoothing). Pictures only, no widgets.
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace monitor {

struct Figures {
    quint32 count = 0;
    quint64 total = 0;
    int minimum = 0, maximum = 0;
    double average = 0;
    double standardError = 0;  // √(SS/(n−1))/√n; needs two samples
};
Figures CalcFigures(const std::vector<int>& values);
// Count, total, minimum, maximum, average ("#.0"), standard error ("±#.0");
// figures a run cannot give yet read "--".
QStringList FigureTexts(const Figures& f);

// "256Divide(1)" … "2Divide(128)"; row r has 256/2^r bins.
QStringList HistogramDivisionRows();
constexpr int kHistogramStartRow = 3;
int HistogramBins(int row);

// Point i (1-based) at x = ⌊W·(i−1)/n⌋, value v at (H−1) − ⌊v·(H−1)/max⌋.
QImage LineGraph(const std::vector<int>& values, QSize size, int maxValue);
// Bars of min(H, ⌊count·H / max(1, ⌊3n/4⌋)⌋) rows; `histMax` gets ⌊3n/4⌋.
QImage Histogram(const std::vector<int>& values, QSize size, int divisionRow, int* histMax = nullptr);

// When a live picture is due during a run: the first sample draws, then at
// most one picture a period, by the run's clock (microseconds).
class LiveRedrawPacer {
public:
    explicit LiveRedrawPacer(double periodUs = 100000) : mPeriodUs(periodUs) {}
    void reset() { mLast.reset(); }
    bool due(double nowUs) {
        if (mLast && nowUs - *mLast < mPeriodUs) return false;
        mLast = nowUs;
        return true;
    }

private:
    double mPeriodUs;
    std::optional<double> mLast;
};

}  // namespace monitor
