// Upload timing against the emulated controller at the real line rate.
//
// The protocol floor of one 129-byte block at 115200 baud, counting one
// reply byte per block byte, is 129 x 2 x 86.8 us = 22.4 ms; the block time
// must stay within 1.35 times that. The block time measured here is the time
// between the controller's replies to consecutive blocks of a 16 KB upload.
// The controller answers a block once, so what a block really costs on the
// line is 130 bytes out (the block and the "?" behind it) and one back:
// wire_floor_ms, 11.4 ms; block_vs_wire shows the engine's own overhead.
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double kFloorMs = 129.0 * 2 * 10.0 / 115200 * 1000;      // 22.4 ms
constexpr double kWireFloorMs = (130.0 + 1) * 10.0 / 115200 * 1000;  // 11.4 ms

struct UploadRun {
    double totalMs = 0;
    double meanBlockMs = 0;
    double worstBlockMs = 0;
    bool ok = false;
};

UploadRun Upload(int size) {
    kv7test::ControllerEmulator emu;
    UploadRun run;
    if (!emu.start()) return run;
    emu.setPaced(true);
    LinkSettings settings = kv7test::SettingsFor(emu);
    TransmitEngine engine(&settings);
    engine.setEndOfUploadDelay(0);
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = char((i * 13 + 5) & 0xFF);

    QElapsedTimer clock;
    QList<qint64> replyAt;  // ns at each reply; the last block's reply resets the bar to 0 of 0
    bool lastSeen = false;
    QObject::connect(&engine, &TransmitEngine::progressChanged, [&](int value, int maximum, const QString&) {
        if (value == replyAt.size() + 1) {
            replyAt.append(clock.nsecsElapsed());
        } else if (value == 0 && maximum == 0 && replyAt.size() >= 4 && !lastSeen) {
            lastSeen = true;
            replyAt.append(clock.nsecsElapsed());
        }
    });
    clock.start();
    const quint64 id = engine.RbCmdSend("TRANSMITION", data);
    kv7test::WaitForEnd(engine, id, 120000);
    run.totalMs = clock.nsecsElapsed() / 1e6;
    run.ok = engine.State(id) == TransmitEngine::ExchangeState::Finished && emu.extRom(0, size) == data &&
             emu.violations().isEmpty();
    // Replies 1-4 answer EC, the size and "?"; reply 4 + i answers block i.
    double sum = 0;
    int n = 0;
    for (int i = 4; i < replyAt.size(); ++i) {
        const double ms = (replyAt[i] - replyAt[i - 1]) / 1e6;
        sum += ms;
        run.worstBlockMs = std::max(run.worstBlockMs, ms);
        ++n;
    }
    run.meanBlockMs = n ? sum / n : 0;
    return run;
}

void BM_Upload16K(benchmark::State& state) {
    UploadRun last;
    for (auto _ : state) {
        last = Upload(16 * 1024);
        if (!last.ok) state.SkipWithError("upload failed");
        state.SetIterationTime(last.totalMs / 1000);
    }
    state.counters["block_ms"] = last.meanBlockMs;
    state.counters["worst_block_ms"] = last.worstBlockMs;
    state.counters["floor_ms"] = kFloorMs;
    state.counters["block_vs_floor"] = last.meanBlockMs / kFloorMs;
    state.counters["block_vs_wire"] = last.meanBlockMs / kWireFloorMs;
    state.counters["total_ms"] = last.totalMs;
}
BENCHMARK(BM_Upload16K)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneBlock(benchmark::State& state) {
    UploadRun last;
    for (auto _ : state) {
        last = Upload(128);
        if (!last.ok) state.SkipWithError("upload failed");
        state.SetIterationTime(last.meanBlockMs / 1000);
    }
    state.counters["block_ms"] = last.meanBlockMs;
    state.counters["floor_ms"] = kFloorMs;
    state.counters["block_vs_floor"] = last.meanBlockMs / kFloorMs;
}
BENCHMARK(BM_OneBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QCoreApplication>(argc, argv); }
