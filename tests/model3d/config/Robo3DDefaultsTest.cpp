// The built-in robot-type configuration, checked table by table.
#include "app/core/MotorNames.h"
#include "model3d/robo3D.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

using namespace robo3D;

namespace {

// Expected limits for a list of servos that share them. Types 0, 1 and 3 have one pair in common
// and type 2 has its own, though the two pairs differ just for servos 9 and 15.
struct LimitRow {
    std::vector<int> servos;
    int lo013, hi013, lo2, hi2;
};

TEST(Robo3DDefaults, LimitsPerType) {
    Init();
    const std::vector<LimitRow> rows = {
        {{0, 18}, 52, 120, 52, 120},   {{1, 19}, 10, 170, 10, 170}, {{2, 20}, 20, 180, 20, 180},
        {{3, 21}, 10, 165, 10, 165},   {{4, 22}, 76, 190, 76, 190}, {{9, 15}, 10, 140, 60, 145},
        {{5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 23}, 10, 190, 10, 190},
    };
    // Counts the servos named in the table, so that one left out of the lists makes the test fail.
    int covered = 0;
    for (const LimitRow& row : rows) {
        for (int s : row.servos) {
            ++covered;
            for (int t = 0; t < kRoboTypeCount; ++t) {
                // For servo 9 this expects 60 to 145 on type 2 and 10 to 140 on the other types.
                const int lo = t == 2 ? row.lo2 : row.lo013;
                const int hi = t == 2 ? row.hi2 : row.hi013;
                EXPECT_EQ(gDefaultLimitMin[t][s], lo) << "type " << t << " servo " << s;
                EXPECT_EQ(gDefaultLimitMax[t][s], hi) << "type " << t << " servo " << s;
            }
        }
    }
    // Six pairs and one list of twelve add up to 24.
    EXPECT_EQ(covered, kServoCount);
}

TEST(Robo3DDefaults, DirBitsAndSignsPerType) {
    Init();
    // servo: DIR types 0/2, DIR types 1/3, sign 0/2, sign 1/3
    struct Row {
        int servo;
        bool dir02, dir13;
        int sign02, sign13;
    };
    std::vector<Row> rows;
    // Adds one row for each listed servo with the same bits and signs, so runs of equal servos fit
    // on one line below.
    auto add = [&](std::initializer_list<int> servos, bool d02, bool d13, int s02, int s13) {
        for (int s : servos) rows.push_back({s, d02, d13, s02, s13});
    };
    add({0}, true, true, 1, 1);
    add({1, 2}, false, false, 1, 1);
    add({3}, true, true, 1, 1);
    // Servos 4 and 22 are the two whose values depend on the type: on types 1 and 3 the direction
    // bit is flipped and the sign becomes -1.
    add({4}, false, true, 1, -1);
    add({5}, false, false, 1, 1);
    add({6, 7, 8, 9, 10, 11}, true, true, 1, 1);
    add({12, 13, 14, 15, 16, 17, 18}, false, false, 1, 1);
    add({19, 20}, true, true, 1, 1);
    add({21}, false, false, 1, 1);
    add({22}, true, false, 1, -1);
    add({23}, false, false, 1, 1);
    // An ASSERT, so that an incomplete table stops the test before the comparisons start.
    ASSERT_EQ(rows.size(), size_t(kServoCount));
    for (const Row& r : rows) {
        for (int t = 0; t < kRoboTypeCount; ++t) {
            const bool odd = t == 1 || t == 3;
            EXPECT_EQ(gDefaultDir[t][r.servo], odd ? r.dir13 : r.dir02) << "type " << t << " servo " << r.servo;
            EXPECT_EQ(gDefaultReverse[t][r.servo], odd ? r.sign13 : r.sign02) << "type " << t << " servo " << r.servo;
        }
    }
}

// The -1 signs of servos 4 and 22 belong to types 1 and 3. Turning on hip yaw for type 0 and
// setting its directions again must therefore still give 1 for all 24 servos.
TEST(Robo3DDefaults, DirSignsFollowTypeNumberNotHipYaw) {
    Init();
    gHipYawUse[0] = true;
    InitDir(0);
    for (int s = 0; s < kServoCount; ++s) EXPECT_EQ(gDefaultReverse[0][s], 1) << s;
}

TEST(Robo3DDefaults, ServoNames) {
    Init();
    // Index in this list is the servo number, and an empty string means the servo has no name on
    // type 0. The loop copies the list and changes the entries in which the other types differ.
    const QStringList type0 = {"LeftAnkleAbd/Add",     "LeftAnkleFlex/Ext",    "LeftKneeFlex/Ext",  "LeftHipFlex/Ext",
                               "LeftHipAbd/Add",       "",                     "LeftShoulderFlex/Ext", "LeftShoulderAbd/Add",
                               "LeftElbowFlex/Ext",    "",                     "",                  "",
                               "RightShoulderFlex/Ext", "RightShoulderAbd/Add", "RightElbowFlex/Ext", "",
                               "",                     "",                     "RightAnkleAbd/Add", "RightAnkleFlex/Ext",
                               "RightKneeFlex/Ext",    "RightHipFlex/Ext",     "RightHipAbd/Add",   ""};
    for (int t = 0; t < kRoboTypeCount; ++t) {
        QStringList expected = type0;
        if (t == 1 || t == 3) {
            // Types 1 and 3 name the hip rotation servos 5 and 23 and the hand servos 9 and 15.
            expected[5] = "LeftHipRotate";
            expected[9] = "LeftHandFlex/Ext";
            expected[15] = "RightHandFlex/Ext";
            expected[23] = "RightHipRotate";
        } else if (t == 2) {
            expected[9] = "LeftHandFlex/Ext";
            // Type 2 has the hands as well, but a head servo at 10 in place of the two hip
            // rotations.
            expected[10] = "HeadRotate";
            expected[15] = "RightHandFlex/Ext";
        }
        for (int s = 0; s < kServoCount; ++s) {
            EXPECT_EQ(gDefaultName[t][s], expected[s]) << "type " << t << " servo " << s;
            // The motor-name table is derived from these names.
            EXPECT_EQ(gDefaultName[t][s], dazaRorirUtil::BuiltInServoName(t, s));
        }
    }
}

TEST(Robo3DDefaults, PoseAccelerometerAndCommonValues) {
    Init();
    // The pose is the same on both sides: entries 12 to 17 repeat 6 to 11, and 18 to 23 repeat 0
    // to 5. A change to one servo needs the same change on its counterpart to keep that.
    const std::array<int, kServoCount> pose = {100, 76, 145, 93, 100, 100, 100, 30, 80, 100, 100, 100,
                                               100, 30, 80, 100, 100, 100, 100, 76, 145, 93, 100, 100};
    for (int t = 0; t < kRoboTypeCount; ++t) {
        EXPECT_EQ(gDefaultPose[t], pose) << t;
        // Entries 1 to 3 are the readings at -90, 0 and +90 degrees. Pitch and roll share them and
        // differ in the first entry, 6 against 5.
        EXPECT_EQ(gAccPitch[t], (std::array<int, 4>{6, 48, 64, 78})) << t;
        EXPECT_EQ(gAccRoll[t], (std::array<int, 4>{5, 48, 64, 78})) << t;
        EXPECT_EQ(gHeadMotorNum[t], 10);
        EXPECT_EQ(gHeadMotorAngle[t], 100);
        if (t == 1 || t == 3) {
            EXPECT_TRUE(gHipYawUse[t]);  // Init gives types 0 and 2 no value
        }
    }
    EXPECT_EQ(gUboundRoboType, 3);
    EXPECT_EQ(gRoboName[0], "Default Type");
    EXPECT_EQ(gRoboName[3], "Custom Type 3");
    EXPECT_DOUBLE_EQ(gTimeUnit, 0.03);
    EXPECT_DOUBLE_EQ(gAngleUnit, 20);
    EXPECT_DOUBLE_EQ(gPowerUnit, 1);
    EXPECT_DOUBLE_EQ(gHighSpeed, 30);
    EXPECT_DOUBLE_EQ(gSpeedUnit, 0.6);
    // These are the three bytes of 0xE85366, which the settings file stores as one decimal number.
    EXPECT_EQ(gBracketColor, (Color{232, 83, 102}));
    EXPECT_EQ(gFloorName, "Green Rect 20x20x1");
    EXPECT_EQ(gFloorScale, (FloorScale{1, 1, 1}));
}

TEST(Robo3DDefaults, ResetOfOneTypeLeavesTheOthers) {
    Init();
    // Puts values unlike the defaults into all types first, so that a reset reaching too far can
    // be seen.
    for (int t = 0; t < kRoboTypeCount; ++t) {
        gDefaultName[t][0] = "custom";
        gDefaultLimitMin[t][0] = 1;
        gDefaultPose[t][0] = 1;
        gDefaultReverse[t][0] = -1;
    }
    InitName(2);
    InitLimit(2);
    InitAngle(2);
    InitDir(2);
    // Type 2 must be back at its defaults while types 0, 1 and 3 still hold the values set above.
    for (int t = 0; t < kRoboTypeCount; ++t) {
        const bool reset = t == 2;
        EXPECT_EQ(gDefaultName[t][0], reset ? QString("LeftAnkleAbd/Add") : QString("custom")) << t;
        EXPECT_EQ(gDefaultLimitMin[t][0], reset ? 52 : 1) << t;
        EXPECT_EQ(gDefaultPose[t][0], reset ? 100 : 1) << t;
        EXPECT_EQ(gDefaultReverse[t][0], reset ? 1 : -1) << t;
    }
    // Types outside 0..3 touch nothing.
    InitName(4);
    // A negative type has to be refused as well as one that is too high; either would index
    // outside the tables.
    InitDir(-1);
    InitLimit(7);
    InitAngle(4);
    InitAcc(4);
    EXPECT_EQ(gDefaultName[3][0], "custom");
}

TEST(Robo3DDefaults, InitTwiceEqualsOnce) {
    Init();
    // These are copies, so the changes below cannot alter what the result is compared with.
    const auto names = gDefaultName;
    const auto limits = gDefaultLimitMax;
    const auto dirs = gDefaultDir;
    gDefaultName[1][1] = "changed";
    gDefaultLimitMax[0][0] = 1;
    // Negating the bit makes it differ from the default whatever that is, so Init has something to
    // restore.
    gDefaultDir[3][3] = !gDefaultDir[3][3];
    Init();
    // The second call would expose any step that adds to a table or flips a value instead of
    // assigning it.
    Init();
    EXPECT_EQ(gDefaultName, names);
    EXPECT_EQ(gDefaultLimitMax, limits);
    EXPECT_EQ(gDefaultDir, dirs);
}

TEST(Robo3DDefaults, DegreeConversionsUsePiAs3_1415) {
    EXPECT_DOUBLE_EQ(kPi, 3.1415);
    // 180 / 3.1415 is 57.29746936, while the exact pi would give 57.29577951. The tolerance is
    // tight enough to tell them apart.
    EXPECT_NEAR(getDegree(1), 57.29746936, 1e-8);
    EXPECT_DOUBLE_EQ(getRadian(180), 3.1415);
    EXPECT_NEAR(getRadian(90), 1.57075, 1e-12);
    // The factor cancels out on the way back, so this holds for any value of pi as long as both
    // functions use the same one.
    EXPECT_NEAR(getDegree(getRadian(37.5)), 37.5, 1e-12);
}

}  // namespace
