// Run under a display (xvfb-run). Prints the time of one movie-frame
// rebuild of the background: a new 640 x 480 frame made into the
// background object, its texture uploaded and the humanoid drawn in front
// of it at 640 x 480, to the end of the drawing. The frame follower ticks
// every 30 ms, so this must stay under 20 ms.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "model3d/ModelFactory.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "scene/gl/OffscreenRenderer.h"
#include "simpanels/SimBackground.h"

namespace {
struct Fixture {
    Fixture() {
        robo3D::Init();
        robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
        space = std::make_shared<scene::Space3D>();
        model = robo3D::NewRoboMODEL(space, 1);
        bg.target.owner = &owner;
        bg.target.space = [this] { return space; };
        bg.mType = 1;
    }
    QObject owner;
    std::shared_ptr<scene::Space3D> space;
    std::shared_ptr<roboMODEL> model;
    simpanels::SimBackground bg;
    scene::OffscreenRenderer renderer;
};
std::unique_ptr<Fixture> gFixture;

void BM_MovieFrameRebuildAndDraw640x480(benchmark::State& state) {
    Fixture& f = *gFixture;
    if (!f.renderer.isValid()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    QImage frame(640, 480, QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        frame.fill(qRgb(k % 256, 90, 255 - k % 256));  // a new picture each frame
        f.bg.FollowFrame(frame.copy(), 40.0 * ++k);
        f.renderer.renderAndFinish(*f.space, QSize(640, 480));
    }
    state.SetLabel("limit 20 ms");
}
BENCHMARK(BM_MovieFrameRebuildAndDraw640x480)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gFixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    gFixture.reset();
    return 0;
}
