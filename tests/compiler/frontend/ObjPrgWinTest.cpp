/*
 * Tests the progress window alone and then as part of a whole build. The build advances in steps
 * driven by a CooperativeTask on the event loop, and the document creates the window through its
 * progress factory.
 */
#include "FrontendFixture.h"

#include "compiler/frontend/gui/ObjPrgWin.h"
#include "compiler/frontend/rbBuild.h"
#include "platform/CooperativeTask.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
TEST(ObjPrgWinTest, ShowsStatusUntilTheFirstText) {
    ObjPrgWin w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(w.Msg()->text(), QStringLiteral("Status..."));
    EXPECT_EQ(w.size(), QSize(300, 46));
    w.setMaximum(12);
    // An empty text counts a step but leaves the label as it was.
    w.CountUp(QString());
    EXPECT_EQ(w.Prg()->value(), 1);
    EXPECT_EQ(w.Msg()->text(), QStringLiteral("Status..."));
    w.CountUp(QStringLiteral("Data Arrangement..."));
    EXPECT_EQ(w.Msg()->text(), QStringLiteral("Data Arrangement..."));
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/ObjPrgWin.png"));
    for (int k = 0; k < 12; ++k) w.CountUp(QString());
    // Two calls above and twelve here make 14; the window's own count runs on past the maximum of
    // 12.
    EXPECT_EQ(w.value(), 14);
    EXPECT_EQ(w.Prg()->value(), 12);  // past the maximum the bar stays full
}

// The build yields between slices, so timers run while it compiles.
TEST_F(FrontendTest, BuildRunsAsEventLoopWork) {
    QStringList source;
    for (int k = 0; k < 5000; ++k) source << QStringLiteral("OUT 1, 1");
    rbDataClass doc;
    doc.mFile = path(QStringLiteral("LONG.bas"));
    doc.mErrChk = true;
    doc.mProgressFactory = ObjPrgWin::factory();
    rbBuild build(doc, source.join(QLatin1Char('\r')));
    platform::CooperativeTask task([&build] { return build.step(); });
    int ticks = 0;
    QTimer ticker;
    // An interval of 0 fires on each pass of the event loop, so the ticks show how often the build
    // gave way.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    QEventLoop loop;
    // Connected before the task starts, so its end cannot be missed and leave the loop running.
    QObject::connect(&task, &platform::CooperativeTask::finished, &loop, &QEventLoop::quit);
    ticker.start();
    task.start();
    loop.exec();
    EXPECT_TRUE(build.finished());
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(entriesOf(doc), Entries());
    // 5000 statements of three bytes make 15000, with 16 bytes ahead of them and three to close.
    EXPECT_EQ(doc.mTrs.size(), 16 + 15000 + 3);
    auto* window = dynamic_cast<ObjPrgWin*>(doc.mObjPrg.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->value(), 11);
}
}  // namespace
