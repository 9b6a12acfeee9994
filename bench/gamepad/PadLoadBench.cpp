// A game-pad setting of many rules, each feeding a name of its own: loading
// it into a mapping must stay linear (100 000 rules well under 1 s), and a
// request by name must not grow with the setting.
#include "gamepad/GameInput.h"
#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PadOnDisk {
    QTemporaryDir dir;
    QString file;
    explicit PadOnDisk(int rules) {
        static const auto manager = [] {
            auto m = std::make_shared<gamepad::FakeManager>();
            auto pad = std::make_shared<gamepad::FakeDevice>(QStringLiteral("Pad"));
            pad->add(QStringLiteral("Axis 0"), 32768);
            pad->add(QStringLiteral("Button 0"), 1);
            m->devices.append(pad);
            gamepad::GameInputManager::SetFactory([m] { return m; });
            return m;
        }();
        (void)manager;
        gamepad::PadSettingModel model;
        model.deviceName = QStringLiteral("Pad");
        model.elementLabels = {QStringLiteral("Axis 0"), QStringLiteral("Button 0")};
        for (int i = 0; i < rules; ++i)
            model.rules.append({QStringLiteral("1: Button 0"), QStringLiteral("1"),
                                QStringLiteral("ETX \"%1\"").arg(i), QStringLiteral("0"), QString::number(i % 256)});
        file = dir.filePath(QStringLiteral("large.txt"));
        QString error;
        if (!gamepad::SavePadSetting(file, model, &error)) qFatal("%s", qPrintable(error));
    }
};

void LoadSetting(benchmark::State& state) {
    const int rules = int(state.range(0));
    PadOnDisk pad(rules);
    for (auto _ : state) {
        gamepad::rbPadMgrClass mapping(pad.file, QStringLiteral("Pad"), true);
        if (mapping.mVariable.size() != rules + 1) state.SkipWithError("not every rule was loaded");
        benchmark::DoNotOptimize(mapping.mVariable.data());
    }
    state.SetComplexityN(rules);
}
BENCHMARK(LoadSetting)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The responder's and RCIN's road: one name asked of a loaded setting.
void RequestByName(benchmark::State& state) {
    const int rules = int(state.range(0));
    PadOnDisk pad(rules);
    gamepad::rbPadMgrClass mapping(pad.file, QStringLiteral("Pad"), true);
    const QString last = QStringLiteral("ETX \"%1\"").arg(rules - 1);
    for (auto _ : state) benchmark::DoNotOptimize(mapping.GetNumber(last));
    state.SetComplexityN(rules);
}
BENCHMARK(RequestByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QCoreApplication>(argc, argv); }
