#pragma once
// The main of a benchmark whose code needs a Qt application object of type
// App (QCoreApplication for event loops and timers) while it runs.
#include <benchmark/benchmark.h>

template <class App>
int RunBenchmarksWith(int argc, char** argv) {
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
