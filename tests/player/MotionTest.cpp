// Motions in real time: duration by SPEED, HIGHSPEED, jittery ticks, pause,
// single steps, body targets and the shorter way round.
#include <gtest/gtest.h>

#include "player/PlayerHarness.h"

namespace {

struct MoveRecorder {
    PlayerHarness h;
    std::vector<std::pair<double, double>> steps;  // time in ms, channel 0
    double nextAt = -1;                            // when the statement after the motion ran
    double moveAt = -1;                            // when the MOVE statement ran

    MoveRecorder() {
        h.player.CURRENT_ANGLE = [](rbSrcPlayerClass&, int) { return 100; };
        h.player.MOVE = [this](rbSrcPlayerClass&, rbSrcPlayerClass::Angles& a, rbSrcPlayerClass::Body&) {
            steps.emplace_back(h.NowMs(), a[0]);
        };
        h.player.DIGITAL_IO_OUT = [this](rbSrcPlayerClass&, int, int) { nextAt = h.NowMs(); };
        h.player.CHANGE_GROUNDING = [this](rbSrcPlayerClass&, int) { moveAt = h.NowMs(); };
    }
    // Ticks at the given intervals (repeated) until the timer is off.
    void Run(const std::vector<double>& intervals = {10}) {
        for (size_t i = 0; h.player.Mode != rbSrcPlayerClass::TimerMode::Off && i < 100000; ++i)
            h.Tick(intervals[i % intervals.size()]);
    }
};

TEST(PlayerMotion, DurationFollowsSpeedWhateverTheTicks) {
    const struct {
        QStringList source;
        std::vector<double> intervals;
        double duration;  // ms from the MOVE tick
    } rows[] = {
        {{"MOVE G6A,160"}, {10}, 1000},
        {{"SPEED 3", "MOVE G6A,160"}, {7, 23, 9, 31}, 1000},
        {{"HIGHSPEED SETON", "MOVE G6A,160"}, {10}, 1000.0 / 3},
        {{"SPEED 10", "HIGHSPEED SETON", "MOVE G6A,160"}, {10}, 125},  // 24 x 20 units per second
        {{"SPEED 1", "MOVE G6A,40"}, {10}, 3000},
    };
    for (const auto& row : rows) {
        MoveRecorder m;
        QStringList src = row.source;
        src.append("OUT 1,1");
        ASSERT_TRUE(m.h.Start(src));
        m.Run(row.intervals);
        ASSERT_FALSE(m.steps.empty());
        const double start = m.moveAt;
        const double end = m.steps.back().first;
        const double longest = *std::max_element(row.intervals.begin(), row.intervals.end());
        EXPECT_GE(end - start, row.duration - 1e-6) << row.source.join(" / ").toStdString();
        EXPECT_LE(end - start, row.duration + longest) << row.source.join(" / ").toStdString();
        EXPECT_EQ(m.steps.back().second, row.source.last().endsWith("40") ? 40 : 160);
        // Only the last step arrives; the statement after the motion runs on the next tick.
        EXPECT_NE(m.steps[m.steps.size() - 2].second, m.steps.back().second);
        EXPECT_GT(m.nextAt, end);
    }
}

TEST(PlayerMotion, PausedTimeDoesNotCount) {
    MoveRecorder m;
    ASSERT_TRUE(m.h.Start({"MOVE G6A,160", "OUT 1,1"}));
    m.h.Tick();  // 10: the MOVE
    while (m.h.NowMs() < 510) m.h.Tick();
    const double halfway = m.steps.back().second;
    EXPECT_NEAR(halfway, 130, 0.01);
    m.h.player.Pause();
    m.h.nowUs += 2'000'000;
    m.h.player.Pause();
    m.Run();
    EXPECT_NEAR(m.steps.back().first, 3010, 10);  // the remaining 500 ms after the resume at 2510
    EXPECT_EQ(m.steps.back().second, 160);
}

TEST(PlayerMotion, StopEndsAMotionAndANewRunStartsFresh) {
    MoveRecorder m;
    ASSERT_TRUE(m.h.Start({"MOVE G6A,160", "OUT 1,1"}));
    m.h.Tick();
    m.h.Tick();
    m.h.player.Stop();
    EXPECT_FALSE(m.h.player.IsMoving());
    m.steps.clear();
    ASSERT_TRUE(m.h.player.Start(""));
    m.h.Tick();  // the MOVE again, from the angles the window reports
    EXPECT_TRUE(m.steps.empty());
}

TEST(PlayerMotion, StepByStepCoversTheWholeMotion) {
    MoveRecorder m;
    int stepStops = 0;
    m.h.player.STEP_STOP = [&](rbSrcPlayerClass&) { ++stepStops; };
    ASSERT_TRUE(m.h.Start({"MOVE G6A,160", "OUT 1,1"}));
    m.h.player.Pause();
    m.h.player.StepByStep();
    m.Run();
    EXPECT_EQ(stepStops, 1);
    EXPECT_EQ(m.steps.back().second, 160);
    EXPECT_LT(m.nextAt, 0);  // the OUT has not run
    EXPECT_EQ(m.h.player.mStatus, 4);
    m.h.player.StepByStep();
    m.Run();
    EXPECT_GT(m.nextAt, 0);
    EXPECT_EQ(stepStops, 2);
}

TEST(PlayerMotion, SpeedZeroOrNegativeEndsOnTheFirstStep) {
    for (const char* speed : {"SPEED 0", "SPEED -2"}) {
        MoveRecorder m;
        ASSERT_TRUE(m.h.Start({speed, "MOVE G6A,60", "OUT 1,1"}));
        m.Run();
        ASSERT_EQ(m.steps.size(), 1u) << speed;
        EXPECT_EQ(m.steps.front().second, 60);
    }
}

TEST(PlayerMotion, BodyTargetsAndGrounding) {
    PlayerHarness h;
    QList<int> groundings;
    std::vector<rbSrcPlayerClass::Body> bodies;
    h.player.CURRENT_ANGLE = [](rbSrcPlayerClass&, int) { return 100; };
    h.player.CHANGE_GROUNDING = [&](rbSrcPlayerClass&, int g) { groundings.append(g); };
    h.player.MOVE = [&](rbSrcPlayerClass&, rbSrcPlayerClass::Angles&, rbSrcPlayerClass::Body& b) { bodies.push_back(b); };
    ASSERT_TRUE(h.Start({"'<--FOOTGROUNDING FREE 10,0,-5,0,0,90-->", "MOVE G6A,160", "MOVE G6A,100",
                         "'<--FOOTGROUNDING LEFT-->", "'<--FOOTGROUNDING FREE 0,0,0,0,0,0-->", "MOVE G6A,130"}));
    h.RunToOff();
    EXPECT_EQ(groundings, (QList<int>{0, 0, 2, 0}));
    ASSERT_FALSE(bodies.empty());
    // The second MOVE keeps the remembered body state; the last one takes the body back to 0.
    const rbSrcPlayerClass::Body& afterFirst = bodies.at(bodies.size() / 4);
    EXPECT_GT(afterFirst[0], 0);
    for (double v : h.player.mBodyCurrent) EXPECT_NEAR(v, 0, 1e-9);
}

TEST(PlayerMotion, ShorterWayRoundAndTheWindowsWrapFeedsBack) {
    const struct {
        double from, to, target;
    } rows[] = {
        {-3.0, 3.0, -3.283},
        {0, 3.1416, 3.1416 - 6.283},
        {0, 1.0, 1.0},
        {5.0, 1.0, 7.283},
    };
    for (const auto& row : rows) {
        PlayerHarness h;
        h.player.CURRENT_ANGLE = [](rbSrcPlayerClass&, int) { return 100; };
        ASSERT_TRUE(h.Start({QStringLiteral("'<--BODYSTATE FREE 0,0,0,0,0,%1-->").arg(row.to * 180 / 3.1415, 0, 'f', 10),
                             "MOVE G6A,160"}));
        h.player.mBodyCurrent[5] = row.from;
        h.RunToOff(3);  // runs the MOVE
        EXPECT_NEAR(h.player.mBodyAttein[5], row.target, 1e-9) << row.from << " " << row.to;
    }
    // A wrap by the window during the motion is where the body goes on from.
    PlayerHarness h;
    h.player.CURRENT_ANGLE = [](rbSrcPlayerClass&, int) { return 100; };
    h.player.MOVE = [](rbSrcPlayerClass&, rbSrcPlayerClass::Angles&, rbSrcPlayerClass::Body& b) {
        if (b[5] >= 6.283) b[5] -= 6.283;
    };
    ASSERT_TRUE(h.Start({QStringLiteral("'<--BODYSTATE FREE 0,0,0,0,0,%1-->").arg(180 / 3.1415, 0, 'f', 10),
                         "MOVE G6A,160"}));
    h.player.mBodyCurrent[5] = 5.0;
    h.RunToOff();
    EXPECT_NEAR(h.player.mBodyCurrent[5], 1.0, 0.03);  // within one step of the target's turn
}

TEST(PlayerMotion, DirPassesEveryChannelOfItsGroup) {
    PlayerHarness h;
    QList<double> directions;
    QList<bool> named;
    h.player.DIR = [&](rbSrcPlayerClass&, const QList<double>& d, const QList<bool>& n) {
        directions = d;
        named = n;
    };
    // Any direction other than 0 is the bit the compiled DIR sets.
    ASSERT_TRUE(h.Start({"DIR G6B,10,0"}));
    h.RunToOff();
    ASSERT_EQ(named.size(), 24);
    EXPECT_EQ(named.count(true), 6);
    EXPECT_TRUE(named.at(6) && named.at(11));
    EXPECT_EQ(directions.mid(6, 6), (QList<double>{1, 0, 0, 0, 0, 0}));
}

}  // namespace
