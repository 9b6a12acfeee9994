// The editor widget: opening (text set and every line coloured) beside a
// plain load of the same text, and the recolouring of one keystroke, on
// generated sources.
#include "SampleSource.h"
#include "compiler/MedianRatios.h"
#include "codewindow/editing/gui/SourceEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

// Both editors are shown and paint their first page, since the colouring
// editor colours a line when it is first shown.
static void BM_OpenAndColour(benchmark::State& state) {
    const QString text = SampleSource(int(state.range(0)));
    editing::SourceEditor editor;
    editor.resize(800, 600);
    editor.show();
    for (auto _ : state) {
        editor.setSourceText(text);
        editor.viewport()->repaint();
        benchmark::DoNotOptimize(editor.lineCount());
    }
}
BENCHMARK(BM_OpenAndColour)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same text loaded into a plain QPlainTextEdit, with no colouring: the
// yardstick the colouring editor's open is measured against, in this run.
static void BM_PlainLoad(benchmark::State& state) {
    QString text = SampleSource(int(state.range(0)));
    text.replace(u'\r', u'\n');
    QPlainTextEdit editor;
    editor.resize(800, 600);
    editor.show();
    for (auto _ : state) {
        editor.setPlainText(text);
        editor.viewport()->repaint();
        benchmark::DoNotOptimize(editor.blockCount());
    }
}
BENCHMARK(BM_PlainLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A keystroke in the middle of a 100,000-line file: the text change, the
// line's recolouring and its queue entry.
static void BM_KeystrokeRecolour(benchmark::State& state) {
    editing::SourceEditor editor;
    editor.resize(800, 600);
    editor.setSourceText(SampleSource(100000));
    const int at = editor.lineStart(50002) + 5;  // inside a MOVE line
    bool insert = true;
    for (auto _ : state) {
        if (insert) {
            editor.setSelection(at, 0);
            editor.replaceSelection(QStringLiteral("9"));
        } else {
            editor.setSelection(at, 1);
            editor.replaceSelection(QString());
        }
        insert = !insert;
    }
}
BENCHMARK(BM_KeystrokeRecolour)->Unit(benchmark::kMicrosecond);

// The same as typed: a key press and a Backspace through the editor's key
// handling, with the caret moves and their handlers.
static void BM_KeystrokeTyped(benchmark::State& state) {
    editing::SourceEditor editor;
    editor.resize(800, 600);
    editor.setSourceText(SampleSource(100000));
    const QString line = editor.lineText(50002);
    editor.setSelection(editor.lineStart(50002) + 5, 0);
    bool insert = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, insert ? Qt::Key_9 : Qt::Key_Backspace, Qt::NoModifier,
                        insert ? QStringLiteral("9") : QString());
        QApplication::sendEvent(&editor, &press);
        insert = !insert;
    }
    if (editor.lineText(50002) != (insert ? line : QString(line).insert(5, u'9')))
        state.SkipWithError("the keys did not reach the text");
}
BENCHMARK(BM_KeystrokeTyped)->Unit(benchmark::kMicrosecond);

// Pasting 10,000 lines into a 100,000-line file: the text change and the
// queueing of every pasted line (their colouring waits for the queue).
static void BM_PasteTenThousandLines(benchmark::State& state) {
    editing::SourceEditor editor;
    editor.resize(800, 600);
    editor.setSourceText(SampleSource(100000));
    const QString paste = SampleSource(10000) + u'\r';
    const int at = editor.lineStart(50000);
    for (auto _ : state) {
        editor.setSelection(at, 0);
        editor.replaceSelection(paste);
        state.PauseTiming();
        editor.setSelection(at, int(paste.size()));
        editor.replaceSelection(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole text of a 100,000-line file with CR line ends: what every
// consumer of the full text pays (saving, building, undo snapshots, the
// window's unsaved-state check), so none of them belongs on a keystroke.
static void BM_WholeText(benchmark::State& state) {
    editing::SourceEditor editor;
    editor.setSourceText(SampleSource(100000));
    for (auto _ : state) benchmark::DoNotOptimize(editor.text());
}
BENCHMARK(BM_WholeText)->Unit(benchmark::kMillisecond);

// Colouring one queued line of a 100,000-line file (a drain step).
static void BM_ColourOneLine(benchmark::State& state) {
    editing::SourceEditor editor;
    editor.setSourceText(SampleSource(100000));
    for (auto _ : state) editor.colourLine(50002);
}
BENCHMARK(BM_ColourOneLine)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter({
        {"open and colour / plain load, 100,000 lines", "BM_OpenAndColour/100000/iterations:5",
         "BM_PlainLoad/100000/iterations:5"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
