// Simulated accelerometer readings from the calibration rows.
#include "model3d/Accelerometer.h"
#include "model3d/robo3D.h"

#include <gtest/gtest.h>

using namespace robo3D;

namespace {

TEST(Accelerometer, BuiltInCalibrationTable) {
    Init();
    AccCalcSlop();
    struct Row {
        double tilt;
        int expected;
    };
    const Row rows[] = {
        {-90, 48}, {-45, 56}, {0, 64}, {45, 71}, {90, 78},
        {-0.999, 64}, {0.999, 64},         // dead band around level
        {-1, 64},                          // 63.82, nearest integer
        {1, 64},                           // 64.16
        {-30, 59},                         // 58.67
        {30, 69},                          // 68.67
    };
    for (int t = 0; t < kRoboTypeCount; ++t) {
        for (const Row& r : rows) {
            EXPECT_EQ(AccCalcPitchResult(t, r.tilt), r.expected) << "type " << t << " tilt " << r.tilt;
            EXPECT_EQ(AccCalcRollResult(t, r.tilt), r.expected) << "type " << t << " tilt " << r.tilt;
        }
    }
}

TEST(Accelerometer, EdgesOfTheDeadBandUseTheirOwnSlope) {
    Init();
    // Steep rows make the slope at exactly +-1 degree visible.
    gAccPitch[0] = {6, 0, 100, 1000};  // 100/90 below, 900/90 = 10 above
    AccCalcSlop();
    EXPECT_EQ(AccCalcPitchResult(0, -1), 99);   // 100 - 1.11
    EXPECT_EQ(AccCalcPitchResult(0, 1), 110);   // 100 + 10
    EXPECT_EQ(AccCalcPitchResult(0, -0.999), 100);
    EXPECT_EQ(AccCalcPitchResult(0, 0.999), 100);
    // No clamping beyond +-90.
    EXPECT_EQ(AccCalcPitchResult(0, 180), 1900);
}

TEST(Accelerometer, SlopesPerTypeAndAxis) {
    Init();
    AccCalcSlop();
    gAccPitch[1] = {6, 64, 64, 40};  // equal readings below, falling above
    AccCalcSlop();
    EXPECT_DOUBLE_EQ(gAccPitchSlop[1][0], 0.0);
    EXPECT_DOUBLE_EQ(gAccPitchSlop[1][1], -24.0 / 90);
    EXPECT_EQ(AccCalcPitchResult(1, -90), 64);
    EXPECT_EQ(AccCalcPitchResult(1, 90), 40);  // tilting up lowers the value
    // Roll of type 1 and every other type keep the built-in slopes.
    EXPECT_DOUBLE_EQ(gAccRollSlop[1][0], 16.0 / 90);
    EXPECT_DOUBLE_EQ(gAccPitchSlop[0][1], 14.0 / 90);
    EXPECT_EQ(AccCalcPitchResult(2, 90), 78);
}

TEST(Accelerometer, BeforeTheFirstSlopesEveryTiltReportsLevel) {
    Init();
    gAccPitchSlop = {};
    gAccRollSlop = {};
    EXPECT_EQ(AccCalcPitchResult(0, 90), 64);
    EXPECT_EQ(AccCalcRollResult(3, -90), 64);
    // A changed row without a recomputation mixes its level with old slopes.
    gAccRoll[3][2] = 70;
    EXPECT_EQ(AccCalcRollResult(3, -90), 70);
}

TEST(Accelerometer, RobotTypeOutsideTheTablesGivesZero) {
    Init();
    AccCalcSlop();
    EXPECT_EQ(AccCalcPitchResult(4, 10), 0);
    EXPECT_EQ(AccCalcRollResult(-1, 10), 0);
}

}  // namespace
