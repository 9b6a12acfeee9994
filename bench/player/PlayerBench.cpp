// The source player's parse of generated 10,000- and 40,000-line programs
// (constants, variables, labels, motor-group runs, nested IF and FOR, jumps)
// and one tick with such a program loaded. Handlers do nothing, so only the
// player is timed.
#include <QStringList>
#include <benchmark/benchmark.h>

#include "app/core/dazaRorirUtil.h"
#include "player/rbSrcPlayerClass.h"

namespace {

constexpr int kConstants = 50;
constexpr int kVariables = 200;
constexpr int kLinesPerBlock = 19;  // lines of one labelled block

// A program of about `lines` lines: each block is a label, a loop around a
// three-way IF with a four-line motion, an input, a calculation, a display
// line, a short delay, a subroutine call and a jump to the next block.
QString Program(int lines) {
    QStringList src;
    for (int c = 0; c < kConstants; ++c) src.append(QStringLiteral("CONST C%1 = %2").arg(c).arg(c % 3 + 1));
    for (int v = 0; v < kVariables; v += 10) {
        QStringList names;
        for (int k = v; k < v + 10; ++k) names.append(QStringLiteral("V%1").arg(k));
        src.append("DIM " + names.join(", ") + " AS INTEGER");
    }
    const int blocks = (lines - int(src.size()) - 4) / kLinesPerBlock;
    for (int b = 0; b < blocks; ++b) {
        const QString v = QStringLiteral("V%1").arg(b % kVariables);
        src += {QStringLiteral("L%1:").arg(b),
                QStringLiteral("FOR %1 = 1 TO C%2").arg(v).arg(b % kConstants),
                QStringLiteral("IF V1 > C3 AND V2 < 5 THEN"),
                "MOVE G6A, 100, 76, 145, 93, 100, 100",
                "MOVE G6B, 100, 30, 80",
                "MOVE G6C, 100, 30, 80",
                "MOVE G6D, 100, 76, 145, 93, 100, 100",
                QStringLiteral("ELSEIF V3 = %1 THEN").arg(b % 7),
                QStringLiteral("V4 = V5 + 3 * C%1").arg(b % kConstants),
                "ELSE",
                "V6 = V6 + 1",
                "ENDIF",
                QStringLiteral("NEXT %1").arg(v),
                "V7 = AD(3)",
                "PRINT \"BLOCK\"",
                "DELAY 10",
                "GOSUB SUB",
                QStringLiteral("IF V7 = 99 THEN GOTO L%1").arg((b * 7) % blocks),
                QStringLiteral("GOTO L%1").arg((b + 1) % blocks)};
    }
    src += {"SUB:", "V8 = V8 + 1", "RETURN"};
    return src.join(dazaRorirUtil::gEOM);
}

void BM_SetSrc(benchmark::State& state) {
    const QString source = Program(int(state.range(0)));
    rbSrcPlayerClass player;
    for (auto _ : state) {
        if (!player.Start(source)) state.SkipWithError("the program did not parse");
        benchmark::DoNotOptimize(player.mCmdCnt);
    }
    state.counters["lines"] = double(source.count(dazaRorirUtil::gEOM) + 1);
    state.counters["statements"] = player.mCmdCnt;
}
BENCHMARK(BM_SetSrc)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_Tick(benchmark::State& state) {
    rbSrcPlayerClass player;
    double now = 0;
    player.SetClock([&] { return now; });
    player.SetNotePlayerFactory(nullptr);
    player.CURRENT_ANGLE = [](rbSrcPlayerClass&, int) { return 100; };
    player.MOVE = [](rbSrcPlayerClass&, rbSrcPlayerClass::Angles&, rbSrcPlayerClass::Body&) {};
    player.AD = [](rbSrcPlayerClass&, int) { return 0; };
    player.LCD_PRINT = [](rbSrcPlayerClass&, const QString&) {};
    if (!player.Start(Program(int(state.range(0))))) state.SkipWithError("the program did not parse");
    for (auto _ : state) {
        now += 10000;
        player.Event_Action();
    }
    if (player.Mode == rbSrcPlayerClass::TimerMode::Off) state.SkipWithError("the program stopped");
    state.counters["statements"] = player.mCmdCnt;
}
BENCHMARK(BM_Tick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
