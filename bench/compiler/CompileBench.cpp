// Compile time of generated programs: motor lines, nested IF and FOR blocks,
// labels with jumps forward and back, subroutines. Check-only builds, so the
// figures are the passes and the assembly without the disk. The 50,000-line
// program needs more than the 64 KB a program may have: its build runs every
// pass and ends with that one error ("errors" counter 1).
//
// The whole-process figures run the built kv7c --check on the generated
// program, and luac5.4 -p (package lua5.4) on a Lua program of the same
// statements, line for line, so that their ratio is taken in one run.
#include "app/core/dazaRorirUtil.h"
#include "compiler/MedianRatios.h"
#include "compiler/frontend/rbDataClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
enum class Language { Basic, Lua };

// One statement in both languages; %1 is the block number, %2 the one before.
struct Statement {
    const char* basic;
    const char* lua;
};

const Statement kHeader[] = {
    {"DIM I AS BYTE", "local I = 0"},
    {"DIM J AS BYTE", "local J = 0"},
    {"DIM A AS INTEGER", "local A = 0"},
    {"CONST STEPS = 3", "local STEPS = 3"},
    {"'$LIMIT 2, 20, 170", "-- $LIMIT 2, 20, 170"},
};

const Statement kBlock[] = {
    {"L%1:", "::L%1::"},
    {"SPEED 5", "SPEED(5)"},
    {"MOVE G6A, 100, 76, 145, 93, 100, 100 ' pose", "MOVE(G6A, 100, 76, 145, 93, 100, 100) -- pose"},
    {"FOR I = 1 TO STEPS", "for I = 1, STEPS do"},
    {"  IF A > 10 THEN", "  if A > 10 then"},
    {"    A = A - 1", "    A = A - 1"},
    {"  ELSEIF A = 0 THEN", "  elseif A == 0 then"},
    {"    GOTO L%1", "    goto L%1"},
    {"  ELSE", "  else"},
    {"    OUT 1, 1", "    OUT(1, 1)"},
    {"  ENDIF", "  end"},
    {"  FOR J = 0 TO 2", "  for J = 0, 2 do"},
    {"    DELAY 10", "    DELAY(10)"},
    {"  NEXT J", "  end"},
    {"NEXT I", "end"},
    {"GOSUB S%1", "GOSUB(S%1)"},
    {"IF A = 5 THEN GOTO L%2", "if A == 5 then goto L%2 end"},
    {"GOTO N%1", "goto N%1"},
    {"S%1:", "::S%1::"},
    {"RETURN", "RETURN()"},
    {"N%1:", "::N%1::"},
};

const Statement kEnd = {"END", "do return end"};

QString text(const Statement& s, Language language) {
    return QString::fromLatin1(language == Language::Basic ? s.basic : s.lua);
}

// About lineCount lines of whole blocks; dazaRORIR lines end in CR, Lua lines in LF.
QString generate(int lineCount, Language language = Language::Basic) {
    QStringList s;
    for (const Statement& h : kHeader) s << text(h, language);
    for (int k = 0; s.size() < lineCount; ++k) {
        const QString n = QString::number(k);
        const QString before = QString::number(k > 0 ? k - 1 : 0);
        for (const Statement& b : kBlock) {
            QString line = text(b, language);
            line.replace(QLatin1String("%1"), n).replace(QLatin1String("%2"), before);
            s << line;
        }
    }
    s << text(kEnd, language);
    return language == Language::Basic ? s.join(QLatin1Char('\r')) : s.join(QLatin1Char('\n')) + QLatin1Char('\n');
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

// Runs `program arguments... file` once per iteration on the generated
// source; the figure is the whole process, start-up included.
void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments, Language language,
                const QString& fileName) {
    if (program.isEmpty()) {
        state.SkipWithError("program not found");
        return;
    }
    const QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(generate(int(state.range(0)), language).toLatin1()) < 0) {
        state.SkipWithError("cannot write the program");
        return;
    }
    out.close();
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, QStringList(arguments) << file);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("the process failed");
            return;
        }
        // kv7c exits 1 for a program with errors (the 40,000-line one is too
        // large for the controller); anything else is a failure.
        if (p.exitCode() > 1) {
            state.SkipWithError("the process reported a failure");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Kv7cCheck(benchmark::State& state) {
    runProcess(state, QStringLiteral(KV7C_PATH), {QStringLiteral("--check")}, Language::Basic,
               QStringLiteral("BENCH.bas"));
}
BENCHMARK(BM_Kv7cCheck)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuacParse(benchmark::State& state) {
    runProcess(state, QStandardPaths::findExecutable(QStringLiteral("luac5.4")), {QStringLiteral("-p")},
               Language::Lua, QStringLiteral("bench.lua"));
}
BENCHMARK(BM_LuacParse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    dazaRorirUtil::SetCmdAll();
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter({
        {"kv7c --check / luac5.4 -p, 10,000 lines", "BM_Kv7cCheck/10000/real_time", "BM_LuacParse/10000/real_time"},
        {"kv7c --check / luac5.4 -p, 40,000 lines", "BM_Kv7cCheck/40000/real_time", "BM_LuacParse/40000/real_time"},
        {"kv7c --check 40,000 / 10,000 lines", "BM_Kv7cCheck/40000/real_time", "BM_Kv7cCheck/10000/real_time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
