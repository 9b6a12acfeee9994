// Prints the time of the grey filter of a 2000 x 2000 picture and of one
// rebuild of a 4000 x 3000 picture into a 400 x 400 canvas at every zoom step.
#include <benchmark/benchmark.h>

#include "simpanels/PicView.h"

using namespace simpanels;

namespace {
QImage Noise(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = 0xff000000u | ((s = s * 1664525u + 1013904223u) >> 8);
    }
    return img;
}
}  // namespace

static void BM_ColorPictureGrey2000(benchmark::State& state) {
    const QImage pic = Noise(2000, 2000);
    for (auto _ : state) benchmark::DoNotOptimize(FilterChannels(pic, {1, 1, 1}, true));
    state.SetLabel("limit 50 ms");
}
BENCHMARK(BM_ColorPictureGrey2000)->Unit(benchmark::kMillisecond);

static void BM_ResizePicture4000x3000(benchmark::State& state) {
    static const QImage pic = Noise(4000, 3000);
    const double ratio = kRatioList[size_t(state.range(0))];
    const QSize canvas(400, 400);
    for (auto _ : state) {
        // A scrolled position in the middle, where a zoomed-in view draws most.
        const PicLayout l = ComputePicLayout(ratio, pic.size(), canvas, 1 << 20, 1 << 20);
        benchmark::DoNotOptimize(RenderDisplay(pic, l, canvas, ratio));
    }
    state.SetLabel("ratio " + std::to_string(ratio) + ", limit 5 ms");
}
BENCHMARK(BM_ResizePicture4000x3000)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
