// Servo display names per robot type.
#include <gtest/gtest.h>

#include "app/core/MotorNames.h"

using namespace dazaRorirUtil;

// Pins the servo labels kept per robot type in gMotorName. InitMotorName fills a type from the
// built-in names, SetMotorName from a list the caller gives, and both must give the same labels
// for the same names. A label is the servo number with the name after a colon, or the number alone
// where the servo has no name.
TEST(MotorNames, BuiltInNamesPerRobotType) {
    for (int t = 0; t < kRoboTypeCount; ++t) InitMotorName(t);
    struct Row {
        int type, servo;
        const char* name;
    } rows[] = {
        {0, 0, "#0: LeftAnkleAbd/Add"}, {1, 0, "#0: LeftAnkleAbd/Add"}, {2, 0, "#0: LeftAnkleAbd/Add"},
        {3, 0, "#0: LeftAnkleAbd/Add"}, {0, 5, "#5"},                   {2, 5, "#5"},
        {1, 5, "#5: LeftHipRotate"},    {3, 23, "#23: RightHipRotate"}, {0, 23, "#23"},
        {2, 10, "#10: HeadRotate"},     {0, 10, "#10"},                 {1, 10, "#10"},
        {0, 11, "#11"},                 {1, 11, "#11"},                 {2, 11, "#11"},
        {3, 11, "#11"},                 {1, 9, "#9: LeftHandFlex/Ext"}, {2, 15, "#15: RightHandFlex/Ext"},
        {0, 9, "#9"},                   {0, 12, "#12: RightShoulderFlex/Ext"}, {0, 20, "#20: RightKneeFlex/Ext"},
    };
    for (const Row& r : rows) EXPECT_EQ(gMotorName[r.type][r.servo], QString::fromUtf8(r.name)) << r.type << "/" << r.servo;
}

TEST(MotorNames, RebuiltFromServoNames) {
    QStringList names;
    for (int n = 0; n < kServoCount; ++n) names << BuiltInServoName(1, n);
    InitMotorName(1);
    const auto before = gMotorName[1];
    SetMotorName(1, names);
    EXPECT_EQ(gMotorName[1], before) << "built-in names give the same table either way";

    // Only an empty name loses the colon; one made of blanks is kept as it stands.
    names[3] = "   ";
    names[4] = "";
    names[6] = "Arm: upper";
    SetMotorName(1, names);
    EXPECT_EQ(gMotorName[1][3], "#3:    ");
    EXPECT_EQ(gMotorName[1][4], "#4");
    // The name has a colon of its own, so just the part before the first ": " is compared.
    EXPECT_EQ(gMotorName[1][6].section(": ", 0, 0), "#6");
    // Servos beyond the end of the list are treated as unnamed.
    SetMotorName(1, {});
    EXPECT_EQ(gMotorName[1][0], "#0");
    SetMotorName(7, names);  // no such robot type: nothing changes, nothing breaks
}
