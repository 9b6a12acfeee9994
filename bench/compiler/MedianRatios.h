#pragma once
// A console reporter that also prints ratios of benchmarks' median real times,
// for figures that only mean something side by side in one run (a whole
// compiler process against another language's, a coloured load against a
// plain one). With --benchmark_repetitions the median of the repetitions is
// used, otherwise the one measurement. Both sides of a ratio must share a
// time unit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    std::string label;
    std::string numerator;    // run name, e.g. "BM_Kv7cCheck/10000/real_time"
    std::string denominator;
};

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianRatioReporter(std::vector<BenchRatio> ratios) : mRatios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            mTimes[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const BenchRatio& ratio : mRatios) {
            const auto n = mTimes.find(ratio.numerator);
            const auto d = mTimes.find(ratio.denominator);
            if (n == mTimes.end() || d == mTimes.end() || d->second <= 0) {
                std::printf("%-48s not measured\n", ratio.label.c_str());
                continue;
            }
            std::printf("%-48s %6.2f\n", ratio.label.c_str(), n->second / d->second);
        }
        std::fflush(stdout);
    }

private:
    std::vector<BenchRatio> mRatios;
    std::map<std::string, double> mTimes;
};
