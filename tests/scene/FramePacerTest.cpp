// The frame pacer: changes asked at any rate give frames at most one display
// refresh apart, never a frame late, at the display's rate or at 60 Hz.
#include "scene/FramePacer.h"

#include <QList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace scene;

namespace {

constexpr qint64 kMs = 1'000'000;

// Plays changes at the given times (ns) through the pacer as a view does: a
// change arms a timer for the pacer's delay unless one is armed, and the
// frame is drawn when the timer fires. Returns the times frames were drawn.
QList<qint64> FramesFor(FramePacer& pacer, const QList<qint64>& changes, qint64 until) {
    QList<qint64> frames;
    qint64 due = -1;  // the armed timer, or none
    int next = 0;
    for (qint64 now = 0; now <= until; now += kMs / 4) {
        for (; next < changes.size() && changes[next] <= now; ++next)
            if (due < 0) due = now + pacer.delayMs(now) * kMs;
        if (due >= 0 && now >= due && pacer.mayDrawAt(now)) {
            pacer.frameDrawn(now);
            frames << now;
            due = -1;
        }
    }
    return frames;
}

TEST(FramePacer, ChangesAtAnyRateGiveAtMostOneFramePerRefresh) {
    const struct {
        const char* what;
        double hz;           // as the display reports it
        qint64 periodNs;     // what the pacer keeps between frames
        int changesPerSecond;
    } rows[] = {
        {"a program's 94 moves a second at 60 Hz", 60, 16'666'667, 94},
        {"a change every millisecond at 60 Hz", 60, 16'666'667, 1000},
        {"a 144 Hz display", 144, 6'944'445, 1000},
        {"a display that gives no rate", 0, 16'666'667, 1000},
        {"a display that gives a placeholder rate", 100000, 16'666'667, 1000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        FramePacer pacer;
        pacer.setRefreshRate(r.hz);
        EXPECT_EQ(pacer.periodNs(), r.periodNs);
        QList<qint64> changes;
        for (int i = 0; i < r.changesPerSecond; ++i) changes << qint64(i) * 1'000'000'000 / r.changesPerSecond;
        const QList<qint64> frames = FramesFor(pacer, changes, 1'000'000'000);
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames.first(), 0) << "the first change is drawn at once";
        for (int i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], r.periodNs) << "frame " << i;
        const double refresh = 1e9 / double(r.periodNs);
        EXPECT_LE(frames.size(), int(refresh) + 1);
        // No change waits more than a refresh and a timer's millisecond.
        EXPECT_GE(frames.size(), std::min(r.changesPerSecond, int(refresh)) - 1);
    }
}

TEST(FramePacer, AChangeAfterAQuietSpellIsDrawnAtOnce) {
    FramePacer pacer;
    pacer.frameDrawn(0);
    EXPECT_EQ(pacer.delayMs(1 * kMs), 16) << "15.7 ms of the refresh left, rounded up";
    EXPECT_FALSE(pacer.mayDrawAt(16 * kMs));
    EXPECT_TRUE(pacer.mayDrawAt(17 * kMs));
    EXPECT_EQ(pacer.delayMs(500 * kMs), 0);
}

}  // namespace
