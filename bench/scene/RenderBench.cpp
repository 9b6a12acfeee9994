// Drawing the 26-joint humanoid at 1600x1000, the size of a large robot
// view, and re-posing it every frame as a running program does.
#include "model3d/ModelFactory.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "platform/scene/gl/OffscreenRenderer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
struct Fixture {
    Fixture() {
        robo3D::Init();
        robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
        space = std::make_shared<scene::Space3D>();
        model = robo3D::NewRoboMODEL(space, 1);
        model->PanTiltCamera(2, -27);
    }
    std::shared_ptr<scene::Space3D> space;
    std::shared_ptr<roboMODEL> model;
    scene::OffscreenRenderer renderer;
};

// Made and dropped in main, while the application (and its GL) still lives.
std::unique_ptr<Fixture> gFixture;
Fixture& Get() { return *gFixture; }

void BM_DrawHumanoid1600x1000(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.renderer.isValid()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // A new pose each frame, as during playback.
        f.model->MOVE(7, 30 + (step++ % 60), false);
        f.renderer.renderAndFinish(*f.space, QSize(1600, 1000));
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawHumanoid1600x1000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RebuildHumanoidTree(benchmark::State& state) {
    Fixture& f = Get();
    int g = 0;
    for (auto _ : state) f.model->ChangeGROUNDING(g++ % 3, false);
}
BENCHMARK(BM_RebuildHumanoidTree)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gFixture = std::make_unique<Fixture>();
    benchmark::AddCustomContext("renderer", gFixture->renderer.rendererName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    gFixture.reset();
    benchmark::Shutdown();
    return 0;
}
