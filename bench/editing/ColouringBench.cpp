// The line classifier alone: one line, and every line of long sources.
#include "SampleSource.h"
#include "codewindow/editing/LineColoring.h"

#include <benchmark/benchmark.h>

// Times the classifier on plain strings with no editor widget involved. A source is generated and
// split at its CRs before the timing starts, so a pass holds only the classifying.
static void BM_ClassifyMoveLine(benchmark::State& state) {
    const QString line = QStringLiteral("\tMOVE G6D,100,76,145,93,100,100 'right leg");
    for (auto _ : state) benchmark::DoNotOptimize(editing::ClassifyLine(line));
}
BENCHMARK(BM_ClassifyMoveLine);

static void BM_ClassifyWholeSource(benchmark::State& state) {
    const QStringList lines = SampleSource(int(state.range(0))).split(u'\r');
    for (auto _ : state)
        for (const QString& l : lines) benchmark::DoNotOptimize(editing::ClassifyLine(l));
    // A pass covers the whole source, so the line count turns passes into lines per second.
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_ClassifyWholeSource)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
