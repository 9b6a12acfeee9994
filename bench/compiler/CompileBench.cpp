// Compile time of generated programs: motor lines, nested IF and FOR blocks,
// labels with jumps forward and back, subroutines. Check-only builds, so the
// figures are the passes and the assembly without the disk. The 50,000-line
// program needs more than the 64 KB a program may have: its build runs every
// pass and ends with that one error ("errors" counter 1).
#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QString generate(int lineCount) {
    QStringList s{QStringLiteral("DIM I AS BYTE"), QStringLiteral("DIM J AS BYTE"), QStringLiteral("DIM A AS INTEGER"),
                  QStringLiteral("CONST STEPS = 3"), QStringLiteral("'$LIMIT 2, 20, 170")};
    for (int k = 0; s.size() < lineCount; ++k) {
        const QString n = QString::number(k);
        s << QStringLiteral("L%1:").arg(n) << QStringLiteral("SPEED 5")
          << QStringLiteral("MOVE G6A, 100, 76, 145, 93, 100, 100 ' pose")
          << QStringLiteral("FOR I = 1 TO STEPS") << QStringLiteral("  IF A > 10 THEN")
          << QStringLiteral("    A = A - 1") << QStringLiteral("  ELSEIF A = 0 THEN")
          << QStringLiteral("    GOTO L%1").arg(n) << QStringLiteral("  ELSE") << QStringLiteral("    OUT 1, 1")
          << QStringLiteral("  ENDIF") << QStringLiteral("  FOR J = 0 TO 2") << QStringLiteral("    DELAY 10")
          << QStringLiteral("  NEXT J") << QStringLiteral("NEXT I") << QStringLiteral("GOSUB S%1").arg(n)
          << QStringLiteral("IF A = 5 THEN GOTO L%1").arg(k > 0 ? k - 1 : 0) << QStringLiteral("GOTO N%1").arg(n)
          << QStringLiteral("S%1:").arg(n) << QStringLiteral("RETURN") << QStringLiteral("N%1:").arg(n);
    }
    s << QStringLiteral("END");  // whole blocks: about lineCount lines
    return s.join(QLatin1Char('\r'));
}

void BM_Compile(benchmark::State& state) {
    const QString source = generate(static_cast<int>(state.range(0)));
    // A writable source folder, so the build picks no default file in Documents.
    const QTemporaryDir folder;
    for (auto _ : state) {
        rbDataClass doc;
        doc.mFile = folder.filePath(QStringLiteral("BENCH.bas"));
        doc.mErrChk = true;
        doc.MakeObject(source);
        benchmark::DoNotOptimize(doc.mTrs.data());
        state.counters["errors"] = doc.ErrorCount();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Compile)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    dazaRorirUtil::SetCmdAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
