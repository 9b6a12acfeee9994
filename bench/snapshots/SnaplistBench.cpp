// The snapshot list with 500 snapshots: listing the folder (names only, no
// picture decoded) and painting the rows that are visible, with their
// thumbnails already in the cache.
#include "snapshots/SnapshotList.h"
#include "snapshots/SnapshotPicture.h"
#include "snapshots/gui/SnaplistWindow.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSnapshots = 500;

// 500 small snapshots with pose comments, made once.
const QString& SnapshotFolder() {
    // Static, so both benchmarks share one folder and the pictures are written only on the first
    // call; the folder lasts until the program exits.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QImage picture(200, 200, QImage::Format_RGB32);
        for (int i = 0; i < kSnapshots; ++i) {
            // A hue must stay below 360, so picture 360 starts again at hue 0.
            picture.fill(QColor::fromHsv(i % 360, 200, 200));
            // The number is padded to four digits, so i = 7 gives 20091231230007.jpg and the names
            // sort in the order they were made.
            snapshots::SaveAsJPEG(dir.filePath(QStringLiteral("2009123123%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                                  picture, QStringLiteral("MOVE G24,100,76,145,93,100,100"), 75);
        }
        made = true;
    }
    // A static copy, because the function returns a reference that must outlive the call.
    static const QString path = dir.path();
    return path;
}

void BM_LoadSnapshot500(benchmark::State& state) {
    snapshots::SnaplistWindow window;
    window.mFolder = SnapshotFolder();
    for (auto _ : state) {
        window.LoadSnapshot();
        benchmark::DoNotOptimize(window.slb->count());
    }
    // Read after the last pass, when the same window has loaded the folder many times over.
    state.counters["rows"] = window.slb->count();
}
BENCHMARK(BM_LoadSnapshot500)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleRowsFromCache(benchmark::State& state) {
    snapshots::SnaplistWindow window;
    window.ShowSnap(SnapshotFolder());
    window.show();
    // The size is taken after show(), so that the image matches the viewport as laid out.
    QImage target(window.slb->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    window.slb->viewport()->render(&target);  // fills the cache for the visible rows
    // Taken between the warming render and the timed loop: it serves as the number of visible
    // rows, and the difference from it at the end shows whether a timed paint had to decode. That
    // difference is 0 when the cache served every row.
    const int decoded = window.slb->thumbnails().decodes();
    for (auto _ : state) {
        window.slb->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["visible rows"] = decoded;
    state.counters["decodes while timed"] = window.slb->thumbnails().decodes() - decoded;
}
BENCHMARK(BM_PaintVisibleRowsFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, since Qt picks its platform plugin then. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarksWith<QApplication>(argc, argv);
}
