// Decompiling whole transmit blocks of 16 KB and 64 KB: motion, IF..ELSE,
// loops back, MUSIC-free LCD text and motor lines, as compiled programs hold.
#include "decompiler/rbDecompile.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

void Put16(QByteArray& b, int value) {
    b += char(value & 0xFF);
    b += char((value >> 8) & 0xFF);
}

// One 47-byte piece of a program starting at controller address `at`.
QByteArray Piece(int at) {
    QByteArray b = QByteArray::fromHex("B000 06 644C915D6464 D0 1540 1540 21 11 00");
    b += char(0xC0);
    Put16(b, at + 32);
    b += QByteArray::fromHex("1540 31 1264 00 D1 11 11");
    b += char(0xC4);
    Put16(b, at + 35);
    b += QByteArray::fromHex("D1 11 10 E9 DA 12 05 E3 18 4849 00");
    b += char(0xC4);
    Put16(b, at);
    return b;
}

QByteArray Program(int bytes) {
    QByteArray code;
    while (16 + code.size() + 47 + 3 <= bytes) code += Piece(16 + int(code.size()));
    QByteArray block("BENCH\x14\x14\x14");
    block += QByteArray::fromHex("090C0F0A1E00");
    const int end = 16 + int(code.size());
    code += char(0xC4);
    Put16(code, end);
    Put16(block, 16 + int(code.size()));
    return block + code;
}

void Decompile(benchmark::State& state) {
    const QByteArray block = Program(int(state.range(0)));
    for (auto _ : state) {
        rbDecompile d(block);
        benchmark::DoNotOptimize(d.SourceText());
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}

}  // namespace

BENCHMARK(Decompile)->Arg(16 * 1024)->Arg(64 * 1024 - 1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
