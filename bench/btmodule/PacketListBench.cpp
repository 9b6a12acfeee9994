// Appending a row to the module terminal's packet list when it already holds
// about 1,000 and about 100,000 rows: a row must cost the same however long
// the list has grown. Each measured batch appends 100 rows; the list is
// filled back to its starting size outside the timing.
#include <benchmark/benchmark.h>

#include "btmodule/RbtPacketListModel.h"
#include "compiler/MedianRatios.h"

namespace {

constexpr int kBatch = 100;
constexpr int kRefillAfter = 5;  // batches before the list is brought back to its size
const QString kPacket = QStringLiteral("02430306004C00044142434403");

void fill(btmodule::RbtPacketListModel& model, int rows) {
    model.clear();
    for (int i = 0; i < rows; ++i) model.append(kPacket);
}

void BM_PacketListAppend(benchmark::State& state) {
    const int start = int(state.range(0));
    btmodule::RbtPacketListModel model;
    fill(model, start - 1);
    int batches = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) model.append(kPacket);
        if (++batches == kRefillAfter) {
            state.PauseTiming();
            fill(model, start - 1);
            batches = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_PacketListAppend)->Arg(1000)->Arg(100000)->Iterations(2000)->Repetitions(5)->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter({{"row 100,000 / row 1,000 (want <= 1.20)", "BM_PacketListAppend/100000/iterations:2000/repeats:5/real_time",
                                   "BM_PacketListAppend/1000/iterations:2000/repeats:5/real_time"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
