// One tick of the pose follower on a MOVE G24 line of a 200-line source
// (reading the lines under the caret, posing all 24 joints, re-posing the
// model for its grounding), and the answer to one MOVE event of a running
// program (body step, re-pose of the 26 joints, accelerometer, redraw
// request), and a hover pick over the model in a 158 x 158 view (ray cast
// and joint lookup). Nothing is drawn (a headless space).
#include "codewindow/editing/EditBuffer.h"
#include "codewindow/robotview/MousePosing.h"
#include "codewindow/robotview/RobotView.h"
#include "codewindow/robotview/SimHost.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "scene/Picking.h"
#include "scene/Scene.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString Source() {
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 5) {
            QString move = QStringLiteral("MOVE G24");
            for (int c = 0; c < 24; ++c) move += QStringLiteral(",%1").arg(60 + (i + c) % 80);
            lines << move;
        } else {
            lines << QStringLiteral("DELAY %1").arg(i);
        }
    }
    return lines.join(QLatin1Char('\r'));
}

void BM_FollowerTickOnMoveG24Line(benchmark::State& state) {
    robo3D::Init();
    robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
    robotview::RobotView view(std::make_shared<scene::Space3D>());
    view.Open();
    editing::StringBuffer buffer(Source());
    // The caret goes from one MOVE line to the next, so every tick poses.
    int k = 0;
    for (auto _ : state) {
        buffer.setSelection(buffer.lineStart(5 + 10 * (k++ % 20)) + 3, 0);
        benchmark::DoNotOptimize(view.PoseTimer_Action(buffer));
    }
}
BENCHMARK(BM_FollowerTickOnMoveG24Line)->Unit(benchmark::kMicrosecond);

void BM_MoveEventAnswer(benchmark::State& state) {
    robo3D::Init();
    robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
    robotview::RobotView view(std::make_shared<scene::Space3D>());
    view.Open();
    robotview::SimHost host(view);
    int sliders = 0;
    host.tools.setAdSlider = [&](int, int v) { sliders += v; };
    std::array<double, 24> angles{};
    std::array<double, 6> body{};
    int k = 0;
    for (auto _ : state) {
        ++k;
        for (size_t c = 0; c < angles.size(); ++c) angles[c] = 80 + (k + int(c)) % 40;
        body[3] = 0.001 * (k % 100);
        host.MOVE(angles, body);
    }
    benchmark::DoNotOptimize(sliders);
}
BENCHMARK(BM_MoveEventAnswer)->Unit(benchmark::kMicrosecond);

void BM_HoverPick(benchmark::State& state) {
    robo3D::Init();
    robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
    robotview::RobotView view(std::make_shared<scene::Space3D>());
    view.Open();
    robotview::RoboSpaceMouse mouse(view);
    int k = 0;
    for (auto _ : state) {
        // Points along the robot's middle column, from head to feet.
        const int y = 20 + (k++ * 7) % 120;
        benchmark::DoNotOptimize(mouse.MouseMove(scene::CameraRay(*view.space(), 79, y, 158, 158)));
    }
}
BENCHMARK(BM_HoverPick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QCoreApplication>(argc, argv); }
