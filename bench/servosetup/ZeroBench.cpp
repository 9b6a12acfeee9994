// The zero-point read of a 24-servo robot against the emulated controller
// pacing itself at 9600 baud, and the drag canvas's drag step against a
// whole-canvas redraw.
//
// The read's line floor: 417 bytes out and 417 replies, 10 bit times each,
// 834 x 10 / 9600 = 0.87 s; the read must stay within 1.5 times that.
// The drag step (the union rectangle of a 57 x 17 picture moved over a
// 560 x 420 backdrop holding 24 pictures, redrawn into the buffer) must cost
// at most a fifth of redrawing the whole canvas.
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "model3d/robo3D.h"
#include "servosetup/gui/DragCanvas.h"
#include "servosetup/ZeroSequencer.h"
#include "QtBenchMain.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr double kReadFloorMs = 834.0 * 10 / 9600 * 1000;

void BM_ZeroRead24(benchmark::State& state) {
    double ms = 0;
    robo3D::Init();  // the limits the zero pose is checked against
    for (auto _ : state) {
        kv7test::ControllerEmulator emu;
        if (!emu.start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        emu.setPaced(true);
        LinkSettings settings = kv7test::SettingsFor(emu);
        TransmitEngine engine(&settings);
        servosetup::ZeroSequencer seq(engine);
        std::array<int, 24> pose;
        pose.fill(100);
        seq.SetRoboType(0, pose);
        QElapsedTimer clock;
        clock.start();
        const bool started = seq.ZERO_READ();
        kv7test::WaitFor([&] { return seq.IsIdle(); }, 10000);
        ms = clock.nsecsElapsed() / 1e6;
        if (!started || !seq.mHasRead || emu.hostBytes().size() != 417 || !emu.violations().isEmpty())
            state.SkipWithError("read failed");
        state.SetIterationTime(ms / 1000);
    }
    state.counters["read_ms"] = ms;
    state.counters["floor_ms"] = kReadFloorMs;
    state.counters["read_vs_floor"] = ms / kReadFloorMs;
}
BENCHMARK(BM_ZeroRead24)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

struct Canvas {
    servosetup::DragStack stack;
    QImage backdrop{560, 420, QImage::Format_ARGB32};
    QImage buffer{560, 420, QImage::Format_ARGB32};
    Canvas() {
        for (int y = 0; y < 420; ++y)
            for (int x = 0; x < 560; ++x) backdrop.setPixel(x, y, qRgb(x % 256, y % 256, 128));
        QImage arrow(57, 17, QImage::Format_ARGB32);
        arrow.fill(qRgb(200, 210, 230));
        for (int i = 0; i < 24; ++i) stack.AddPic(servosetup::MakeCanvasPic(arrow, 20 + (i % 6) * 90, 40 + (i / 6) * 90));
    }
};

double g_wholeNs = 0;

void BM_WholeCanvasRedraw(benchmark::State& state) {
    Canvas c;
    QElapsedTimer clock;
    qint64 n = 0;
    clock.start();
    for (auto _ : state) {
        QPainter g(&c.buffer);
        servosetup::RedrawCanvas(g, c.stack, c.backdrop, QRect(0, 0, 560, 420));
        ++n;
    }
    g_wholeNs = double(clock.nsecsElapsed()) / std::max<qint64>(1, n);
    state.counters["whole_us"] = g_wholeNs / 1000;
}
BENCHMARK(BM_WholeCanvasRedraw);

void BM_DragStep(benchmark::State& state) {
    Canvas c;
    c.stack.MouseDown(25, 45);
    int step = 0;
    QElapsedTimer clock;
    qint64 n = 0;
    clock.start();
    for (auto _ : state) {
        const int d = (step++ % 2) ? -3 : 3;
        const QRect r = c.stack.MouseDrag(25 + (d > 0 ? 3 : 0), 45 + (d > 0 ? 2 : 0));
        QPainter g(&c.buffer);
        servosetup::RedrawCanvas(g, c.stack, c.backdrop, r);
        ++n;
    }
    const double ns = double(clock.nsecsElapsed()) / std::max<qint64>(1, n);
    state.counters["step_us"] = ns / 1000;
    if (g_wholeNs > 0) state.counters["step_vs_whole"] = ns / g_wholeNs;
}
BENCHMARK(BM_DragStep);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen: the drawing needs a GUI application but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarksWith<QGuiApplication>(argc, argv);
}
