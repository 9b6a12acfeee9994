// The program's windows as a user waits in them, run under a display
// (xvfb-run -a -s "-screen 0 1920x1200x24"): the label list filling for a
// 100,000-line source beside the model, a word typed into the search box of
// that source, the palette, a code window with the model, the LCD and a
// terminal idle for a minute, and a program playing on the model. The
// machine may be shared: every figure is the CPU time of this process (all
// its threads, the renderer's too), not wall time, and the load average at
// the start is printed with it.
#include "editing/SampleSource.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/editing/Labels.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "player/gui/LCDWindow.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "scene/gl/SceneView.h"
#include "terminal/gui/TerminalWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// CPU seconds of the whole process and its context switches (each a thread
// waking or giving way) since it started.
struct Usage {
    double cpu = 0;
    long switches = 0;
    static Usage now() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nvcsw + u.ru_nivcsw};
    }
};

// Wall and CPU time of a stretch of the event loop.
class Span {
public:
    Span() : mStart(Usage::now()) { mWall.start(); }
    double wall() const { return double(mWall.nsecsElapsed()) / 1e9; }
    double cpu() const { return Usage::now().cpu - mStart.cpu; }
    double switchesPerSecond() const { return double(Usage::now().switches - mStart.switches) / wall(); }

private:
    Usage mStart;
    QElapsedTimer mWall;
};

// The event loop for a while, sleeping when it has nothing to do: the
// bench itself must not spin, or it is counted as the program's CPU.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(std::max(0, ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The event loop until `done`, asked every millisecond; false after `ms`.
bool RunEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > ms) loop.quit();
    });
    if (done()) return true;
    poll.start(1);
    loop.exec();
    return done();
}

// The windows in a scratch home, with the robot model's parts loaded.
struct Program {
    Program() {
        using platform::SpecialFolders;
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
            SpecialFolders::setOverride(kind, home.path());
        robo3D::Init();
        robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
        started = scene::SceneView::isAvailable();
    }
    ~Program() { platform::SpecialFolders::clearOverrides(); }
    // A new code window, shown and active, with the caret in its editor.
    CodeWindow* newWindow(const QString& text) {
        auto* w = new CodeWindow;
        if (!w->OpenRoboDoc()) return nullptr;
        w->resize(1000, 750);
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        w->SetEditorText(text);
        w->DataEF->setFocus();
        return w;
    }
    void closeWindow(CodeWindow* w) {
        platform::recordingUiSink().answers = {2};  // Don't Save
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir home;
    bool started = false;
};
Program* gProgram = nullptr;

void ReportLoad(benchmark::State& state) {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly)) state.counters["load_1min"] = f.readAll().split(' ').value(0).toDouble();
}

bool Ready(benchmark::State& state) {
    if (gProgram && gProgram->started && scene::SceneView::isAvailable()) return true;
    state.SkipWithError("no 3D view on this display (run under xvfb-run)");
    return false;
}

// The label list of a 100,000-line source filling at its pace of ten lines
// every 2 ms, beside the model: CPU seconds per wall second. Beside it the
// same scan of the same editor at the same pace into a plain list of rows,
// which is what the text alone costs.
void BM_LabelListFill(benchmark::State& state) {
    if (!Ready(state)) return;
    const QString source = SampleSource(int(state.range(0)));
    for (auto _ : state) {
        CodeWindow* w = gProgram->newWindow(QString());
        ReportLoad(state);
        w->SetEditorText(source);  // starts the scan
        Span fill;
        RunEventsUntil([&] { return !w->DataEF->labelScanRunning(); }, 600000);
        state.counters["fill_s"] = fill.wall();
        state.counters["fill_cpu_per_wall"] = fill.cpu() / fill.wall();
        state.counters["labels"] = w->DataEF->labelModel()->labelCount();

        editing::VectorLabelSink rows;
        editing::LabelScan scan;
        scan.start();
        QTimer tick;
        tick.setSingleShot(true);
        tick.setInterval(2);
        bool done = false;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (scan.step(*w->DataEF, rows)) done = true;
            else tick.start();
        });
        Span textOnly;
        tick.start();
        RunEventsUntil([&] { return done; }, 600000);
        state.counters["text_only_s"] = textOnly.wall();
        state.counters["text_only_cpu_per_wall"] = textOnly.cpu() / textOnly.wall();
        gProgram->closeWindow(w);
    }
}
BENCHMARK(BM_LabelListFill)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LabelListFill)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A 100,000-line source in which the word typed has 10,000 hits: "WALK" is
// typed into the search box, one key every `range(0)` ms, each key as the
// display server delivers it. Key to paint: from the moment the key is
// pressed (a key pressed while the program is busy waits in the display's
// queue, and that wait counts) to the paint of the box with that key's
// text. Search: from that paint to the last row listed. Searches: those
// that ran to the end (a key typed during a search ends it).
void BM_SearchBoxKeyToPaint100000Lines10000Hits(benchmark::State& state) {
    if (!Ready(state)) return;
    QStringList lines = SampleSource(100000).split(u'\r');
    for (int i = 5; i < lines.size(); i += 10) lines[i] = QStringLiteral("\tGOSUB WALK");
    const QString source = lines.join(u'\r');
    const int pace = int(state.range(0));
    for (auto _ : state) {
        CodeWindow* w = gProgram->newWindow(source);
        w->DataEF->runLabelScanToEnd();  // the list filled, as after a minute
        RunEventsFor(500);
        QLineEdit* field = w->SearchBox->lineEdit();
        QElapsedTimer clock;
        clock.start();
        QString expected;
        QList<qint64> paintedAt;  // per key
        struct Filter : QObject {
            std::function<void()> onPaint;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) onPaint();
                return false;
            }
        } filter;
        filter.onPaint = [&] {
            if (paintedAt.size() < expected.size() && field->text() == expected) paintedAt << clock.nsecsElapsed();
        };
        field->installEventFilter(&filter);
        QList<double> search;
        QObject::connect(w->SearchBox, &editing::SearchBox::searchFinished, w, [&] {
            if (!paintedAt.isEmpty()) search << double(clock.nsecsElapsed() - paintedAt.last()) / 1e6;
        });
        field->setFocus();
        RunEventsFor(200);
        ReportLoad(state);
        const QString word = QStringLiteral("WALK");
        QList<double> keyToPaint;
        Span typing;
        const qint64 start = clock.nsecsElapsed();
        for (int k = 0; k < word.size(); ++k) {
            const qint64 due = start + qint64(k) * pace * 1000000;
            RunEventsUntil([&] { return clock.nsecsElapsed() >= due; }, 20000);
            expected += word[k];
            QTest::keyClick(field->window()->windowHandle(), word[k].toLatin1());
            RunEventsUntil([&] { return paintedAt.size() == expected.size(); }, 20000);
            keyToPaint << double(paintedAt.last() - due) / 1e6;
        }
        RunEventsUntil([&] { return !w->SearchBox->searchPending(); }, 20000);
        RunEventsFor(300);  // the last search
        state.counters["typing_cpu_per_wall"] = typing.cpu() / typing.wall();
        std::sort(keyToPaint.begin(), keyToPaint.end());
        state.counters["key_to_paint_max_ms"] = keyToPaint.last();
        state.counters["key_to_paint_median_ms"] = (keyToPaint[1] + keyToPaint[2]) / 2;
        state.counters["searches"] = double(search.size());
        state.counters["search_max_ms"] = search.isEmpty() ? 0 : *std::max_element(search.begin(), search.end());
        state.counters["hits"] = w->InfoLB->count();
        field->removeEventFilter(&filter);
        gProgram->closeWindow(w);
    }
}
BENCHMARK(BM_SearchBoxKeyToPaint100000Lines10000Hits)->Arg(120)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A minute with the caret in a code window that shows the model, the LCD
// and a terminal open, nothing typed: CPU seconds per wall second, and how
// often the process's threads woke.
void BM_IdleMinuteWithCodeWindowModelLcdAndTerminal(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        auto* palette = new TransmitWindow;
        palette->show();
        LCDWindow::Shared()->show();
        terminal::TerminalWindow* term = terminal::TerminalWindow::OpenNew();
        CodeWindow* w = gProgram->newWindow(SampleSource(200));
        w->raise();
        w->activateWindow();
        w->DataEF->setFocus();
        RunEventsFor(3000);  // every window shown and settled
        state.counters["caret_in_editor"] = QApplication::focusWidget() == w->DataEF ? 1 : 0;
        ReportLoad(state);
        Span idle;
        RunEventsFor(int(state.range(0)) * 1000);
        state.counters["idle_s"] = idle.wall();
        state.counters["idle_cpu_percent"] = 100 * idle.cpu() / idle.wall();
        state.counters["wakeups_per_s"] = idle.switchesPerSecond();
        state.counters["model_frames"] = w->RobotPane->RoboSpace()->framesDrawn();
        gProgram->closeWindow(w);
        delete term;
        LCDWindow::Shared()->hide();
        delete palette;
    }
}
BENCHMARK(BM_IdleMinuteWithCodeWindowModelLcdAndTerminal)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A walking program played on the model for ten seconds: frames drawn per
// second of play, and CPU seconds per wall second.
void BM_PlayOnTheModel(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        CodeWindow* w = gProgram->newWindow(QStringLiteral(
            "SPEED 15\rL1:\rMOVE G6A,100,76,145,93,100\rMOVE G6D,100,76,145,93,100\r"
            "MOVE G6A,60,110,100,120,60\rMOVE G6D,60,110,100,120,60\rGOTO L1"));
        robotview::RobotViewPane* pane = w->RobotPane;
        RunEventsFor(1000);
        pane->Play(false);  // as the window's Play once its check has passed
        if (!RunEventsUntil([&] { return pane->simulation().player().mStatus == 2; }, 20000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        RunEventsFor(500);
        ReportLoad(state);
        const int before = pane->RoboSpace()->framesDrawn();
        Span play;
        RunEventsFor(int(state.range(0)) * 1000);
        state.counters["frames_per_s"] = (pane->RoboSpace()->framesDrawn() - before) / play.wall();
        state.counters["play_cpu_per_wall"] = play.cpu() / play.wall();
        state.counters["refresh_hz"] = pane->RoboSpace()->pacer().refreshRate();
        pane->SrcPlyStop();
        gProgram->closeWindow(w);
    }
}
BENCHMARK(BM_PlayOnTheModel)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    {
        Program program;
        gProgram = &program;
        benchmark::RunSpecifiedBenchmarks();
        gProgram = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
