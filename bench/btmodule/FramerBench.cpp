// The packet framer over 10 MB of 7-340-byte packets arriving in
// 1-4,096-byte chunks; the figure is bytes per second.
#include <benchmark/benchmark.h>

#include <random>

#include "btmodule/RbtPacket.h"

namespace {

// Generates one fixed byte stream of whole packets, cuts it at random places and times a framer
// fed the pieces in order. The stream carries the number of packets put into it, and a timed pass
// that gets another number back marks the run as an error. It is built once, before the timing
// loop is reached.
struct Stream {
    QByteArray bytes;
    std::vector<QByteArray> chunks;
    size_t packets = 0;
};

const Stream& stream() {
    static const Stream s = [] {
        Stream s;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> dataLen(0, 333), byte(0, 255), chunkLen(1, 4096);
        while (s.bytes.size() < 10 * 1024 * 1024) {
            const int n = dataLen(rng);
            s.bytes += char(0x02);
            s.bytes += char(0x43);
            s.bytes += char(byte(rng));
            // The data length goes low byte first: 333 is 0x014D, stored as 4D 01.
            s.bytes += char(n & 0xFF);
            s.bytes += char(n >> 8);
            s.bytes += char(0);
            for (int i = 0; i < n; ++i) s.bytes += char(byte(rng));
            s.bytes += char(0x03);
            ++s.packets;
        }
        for (qsizetype at = 0; at < s.bytes.size();) {
            // The last chunk is cut to the bytes that remain.
            const qsizetype len = qMin<qsizetype>(chunkLen(rng), s.bytes.size() - at);
            s.chunks.push_back(s.bytes.mid(at, len));
            at += len;
        }
        return s;
    }();
    return s;
}

void BM_Framer(benchmark::State& state) {
    const Stream& s = stream();
    for (auto _ : state) {
        // A new framer for each pass, so no partial packet carries over.
        btmodule::RbtPacketFramer framer;
        size_t packets = 0;
        for (const QByteArray& c : s.chunks) packets += framer.SetReceiveData(c, 0).size();
        if (packets != s.packets) state.SkipWithError("packets lost");
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes.size());
}
BENCHMARK(BM_Framer)->Unit(benchmark::kMillisecond);

}  // namespace
