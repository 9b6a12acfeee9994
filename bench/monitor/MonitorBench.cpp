// The data monitor's drawing and figures over long runs: each must stay
// linear in the sample count (full line graph ≤ 20 ms, histogram and
// figures ≤ 2 ms at 100 000 samples).
#include "monitor/MonitorGraph.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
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

// A live run of 100 000 samples at the 5 ms tick on a simulated clock, with
// "Simultaneously" on: the pictures the pacer lets through, each timed on the
// real clock. Reports the slowest one (must stay within 20 ms).
void LiveRun(benchmark::State& state) {
    const auto all = samples(100000);
    const bool histogram = state.range(0) == 1;
    double slowestMs = 0;
    int pictures = 0;
    for (auto _ : state) {
        monitor::LiveRedrawPacer pacer(100000);
        std::vector<int> run;
        run.reserve(all.size());
        double clockUs = 0;
        for (int v : all) {
            clockUs += 5000;
            run.push_back(v);
            if (!pacer.due(clockUs)) continue;
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(histogram ? monitor::Histogram(run, QSize(256, 256), 0)
                                               : monitor::LineGraph(run, QSize(256, 256), 255));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            slowestMs = std::max(slowestMs, ms);
            ++pictures;
        }
    }
    state.counters["slowest_redraw_ms"] = slowestMs;
    state.counters["pictures_per_run"] = double(pictures) / double(state.iterations());
}
BENCHMARK(LiveRun)->Arg(0)->Arg(1)->ArgName("histogram")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
