// Reading and converting a generated 1 MB, 16-track Standard MIDI File.
#include <benchmark/benchmark.h>

#include "music/MidiConvert.h"
#include "music/QorMidi.h"

namespace {

// Writes the most significant byte first, the order the chunk lengths need: 6 becomes 00 00 00 06.
QByteArray be32(quint32 v) {
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8) b += char((v >> s) & 0xFF);
    return b;
}

QByteArray generated() {
    // The explicit length 6 keeps the zero bytes, which would otherwise end the literal. The
    // fields read format 1, 16 tracks, 480 ticks per quarter note.
    QByteArray f = QByteArray("MThd") + be32(6) + QByteArray("\x00\x01\x00\x10\x01\xE0", 6);
    for (int t = 0; t < 16; ++t) {
        QByteArray ev;
        int pitch = 48;
        // Each pass adds 9 bytes, so a track stops at 65007 and 16 of them make about 1 MB.
        while (ev.size() < 65000) {
            ev += QByteArray("\x00\x90", 2) + char(pitch) + char(100);   // on at once
            // 83 60 is a variable-length delta: 3 * 128 + 96 = 480.
            ev += QByteArray("\x83\x60\x80", 3) + char(pitch) + char(0);  // off 480 later
            // Climbs from 48 to 83, then wraps: 48 + 36 % 36 = 48.
            pitch = 48 + (pitch - 47) % 36;
        }
        ev += QByteArray("\x00\xFF\x2F\x00", 4);
        f += QByteArray("MTrk") + be32(quint32(ev.size())) + ev;
    }
    return f;
}

void BM_ReadAndConvert1MB(benchmark::State& state) {
    const QByteArray bytes = generated();
    for (auto _ : state) {
        music::QorMidiClass file(bytes);
        for (int i = 0; i < file.mTrack.size(); ++i) {
            auto c = music::Convert2RbMusic(file, i, 0, 1);
            benchmark::DoNotOptimize(c);
        }
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadAndConvert1MB)->Unit(benchmark::kMillisecond);

}  // namespace
