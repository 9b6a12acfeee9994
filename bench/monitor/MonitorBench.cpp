// The data monitor's drawing and figures over long runs: each must stay
// linear in the sample count (full line graph ≤ 20 ms, histogram and
// figures ≤ 2 ms at 100 000 samples).
#include "monitor/MonitorGraph.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

std::vector<int> samples(int n) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> d(0, 255);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v) x = d(gen);
    return v;
}

void LineGraphRedraw(benchmark::State& state) {
    const auto v = samples(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(monitor::LineGraph(v, QSize(256, 256), 255));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LineGraphRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void HistogramRedraw(benchmark::State& state) {
    const auto v = samples(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(monitor::Histogram(v, QSize(256, 256), 0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(HistogramRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void Figures(benchmark::State& state) {
    const auto v = samples(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(monitor::CalcFigures(v));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(Figures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
