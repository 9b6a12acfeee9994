// Drawing the 26-joint humanoid at 1600x1000, the size of a large robot
// view, and re-posing it every frame as a running program does.
#include "model3d/ModelFactory.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "scene/gl/OffscreenRenderer.h"
#include "scene/gl/SceneView.h"

#include <QApplication>
#include <QTest>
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

// The same in the robot view as a user sees it: a 1600x1000 window on the
// display (run the display at least that large: xvfb-run -s "-screen 0 1920x1200x24").
// The view draws at most once per display refresh, so this is bounded by
// the refresh as well as by the drawing.
void BM_DrawHumanoidInWindow1600x1000(benchmark::State& state) {
    Fixture& f = Get();
    scene::SceneView view;
    view.setSpace(f.space);
    view.resize(1600, 1000);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !f.renderer.isValid()) {
        state.SkipWithError("no OpenGL window (run under xvfb-run)");
        return;
    }
    int step = 0;
    const int first = view.framesDrawn();
    for (auto _ : state) {
        // A new pose asks the view for a redraw, as during playback; the
        // event loop then draws it and puts it on the screen.
        const int before = view.framesDrawn();
        f.model->MOVE(7, 30 + (step++ % 60), true);
        while (view.framesDrawn() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_drawn"] = view.framesDrawn() - first;
}
BENCHMARK(BM_DrawHumanoidInWindow1600x1000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RebuildHumanoidTree(benchmark::State& state) {
    Fixture& f = Get();
    int g = 0;
    for (auto _ : state) f.model->ChangeGROUNDING(g++ % 3, false);
}
BENCHMARK(BM_RebuildHumanoidTree)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gFixture = std::make_unique<Fixture>();
    benchmark::AddCustomContext("renderer", gFixture->renderer.rendererName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    gFixture.reset();
    benchmark::Shutdown();
    return 0;
}
