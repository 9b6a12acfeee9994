// The segment walk of a 1 MiB snapshot in memory: parse plus GetComment,
// and SetComment plus GetJpegData (each well under 5 ms).
#include "snapshots/jpeg/JPEGClass.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray Seg(int code, const QByteArray& payload) { return JPEGMarkerModule::MakeSegment(quint8(code), payload); }

// SOI, APP0, COM, tables, then 1 MiB of scan data with stuffed bytes and a
// restart marker every 4 KiB, then EOI.
QByteArray Snapshot() {
    QByteArray b = QByteArray::fromHex("FFD8") + Seg(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) +
                   Seg(0xFE, QByteArray(120, 'M')) + Seg(0xDB, QByteArray(64, 1)) + Seg(0xC0, QByteArray(15, 2)) +
                   Seg(0xDA, QByteArray(10, 3));
    int rst = 0;
    while (b.size() < (1 << 20)) {
        for (int i = 0; i < 4096; i += 8) b += QByteArray::fromHex("12345678FF009ABC");
        b += char(0xFF);
        b += char(0xD0 + (rst++ & 7));
    }
    return b + QByteArray::fromHex("FFD9");
}

void BM_ParseAndGetComment(benchmark::State& state) {
    const QByteArray data = Snapshot();
    for (auto _ : state) {
        JPEGClass jpeg(data);
        benchmark::DoNotOptimize(jpeg.GetComment());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_ParseAndGetComment)->Unit(benchmark::kMillisecond);

void BM_SetCommentAndGetJpegData(benchmark::State& state) {
    JPEGClass jpeg(Snapshot());
    const QByteArray text(4000, 'P');
    for (auto _ : state) {
        jpeg.SetComment(text);
        benchmark::DoNotOptimize(jpeg.GetJpegData(false));
    }
}
BENCHMARK(BM_SetCommentAndGetJpegData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
