/*
 * Holds the robot-type configuration as global tables and fills them with the built-in values.
 * Init sets the single values and the head and hip-yaw entries, then runs the five per-type
 * functions, which can also reset one type on their own. It leaves the slopes alone, since
 * AccCalcSlop derives them from the accelerometer rows, and it does not touch flags such as
 * gLimitBeep, which keep their value on a later call.
 */
#include "model3d/robo3D.h"

#include "app/core/MotorNames.h"
#include "model3d/ModelResources.h"

namespace robo3D {

PerType<QString> gRoboName;
int gDefaultRoboType = 0;
int gUboundRoboType = 0;
PerServo<QString> gDefaultName;
PerServo<int> gDefaultPose{};
PerServo<int> gDefaultLimitMin{};
PerServo<int> gDefaultLimitMax{};
PerServo<bool> gDefaultDir{};
PerServo<int> gDefaultReverse{};
PerType<bool> gHeadMotorUse{};
PerType<int> gHeadMotorNum{};
PerType<int> gHeadMotorAngle{};
PerType<bool> gHeadMotorReverse{};
PerType<bool> gHipYawUse{};
PerType<bool> gLimitBeep{};
PerType<bool> gLimitFixValue{};
PerAccEntry<int> gAccPitch{};
PerAccEntry<int> gAccRoll{};
std::array<std::array<double, 2>, kRoboTypeCount> gAccPitchSlop{};
std::array<std::array<double, 2>, kRoboTypeCount> gAccRollSlop{};
double gTimeUnit = 0;
double gAngleUnit = 0;
double gPowerUnit = 0;
double gHighSpeed = 0;
double gSpeedUnit = 0;
Color gBracketColor;
bool gHasBracketColor = false;
QString gFloorName;
QString gFloor3D;
FloorScale gFloorScale;
QString gPreferRobo3D;
// Starts as 24 zeros rather than a null pointer, so it can be read before a model exists.
std::shared_ptr<std::array<int, kServoCount>> gMPO = std::make_shared<std::array<int, kServoCount>>();

namespace {
constexpr std::array<int, kServoCount> kStandardPose = {
    100, 76, 145, 93, 100, 100,  // left leg
    100, 30, 80, 100, 100, 100,  // left arm
    100, 30, 80, 100, 100, 100,  // right arm
    100, 76, 145, 93, 100, 100,  // right leg
};
constexpr std::array<bool, kServoCount> kDirBits = {
    true,  false, false, true,  false, false, true,  true,  true,  true,  true,  true,
    false, false, false, false, false, false, false, true,  true,  false, true,  false,
};
constexpr std::array<int, kAccEntryCount> kAccPitchRow = {6, 48, 64, 78};
constexpr std::array<int, kAccEntryCount> kAccRollRow = {5, 48, 64, 78};

struct FloorResource {
    const char* name;
    const char* file;
};
constexpr FloorResource kFloors[] = {
    {"Green Rect 20x20x1", "GreenRect20.3dmf"},
    {"Green Rect 50x50x1", "GreenRect50.3dmf"},
    {"Green Rect 100x100x1", "GreenRect100.3dmf"},
    {"Green Rect 200x200x1", "GreenRect200.3dmf"},
};
}  // namespace

// Matches the whole name, not a part of it: "green rect 50x50x1" gives "GreenRect50.3dmf", while
// "Green Rect 50" gives an empty text.
QString FloorResourceFor(const QString& floorName) {
    for (const FloorResource& f : kFloors) {
        if (floorName.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return QLatin1String(f.file);
    }
    return {};
}

void InitDir(int type) {
    if (!ValidRoboType(type)) return;
    for (int s = 0; s < kServoCount; ++s) {
        gDefaultDir[type][s] = kDirBits[s];
        gDefaultReverse[type][s] = 1;
    }
    // The hip abduction servos of types 1 and 3 are mounted the other way.
    // The choice follows the type number, not the hip-yaw setting.
    if (type == 1 || type == 3) {
        // Flips both entries of kDirBits, where channel 4 is false and channel 22 is true. The
        // loop above must run first, or it would overwrite these values and the -1 signs.
        gDefaultDir[type][4] = true;
        gDefaultReverse[type][4] = -1;
        gDefaultDir[type][22] = false;
        gDefaultReverse[type][22] = -1;
    }
}

void InitAngle(int type) {
    if (!ValidRoboType(type)) return;
    gDefaultPose[type] = kStandardPose;
}

void InitLimit(int type) {
    if (!ValidRoboType(type)) return;
    // Gives a left channel and its right counterpart the same range, so both sides stay alike.
    auto set = [type](int a, int b, int lo, int hi) {
        gDefaultLimitMin[type][a] = gDefaultLimitMin[type][b] = lo;
        gDefaultLimitMax[type][a] = gDefaultLimitMax[type][b] = hi;
    };
    // The wide range goes in first; the pairs below then narrow it for the channels they name.
    // Channels 5..8, for example, keep 10..190.
    for (int s = 0; s < kServoCount; ++s) {
        gDefaultLimitMin[type][s] = 10;
        gDefaultLimitMax[type][s] = 190;
    }
    set(0, 18, 52, 120);
    set(1, 19, 10, 170);
    set(2, 20, 20, 180);
    set(3, 21, 10, 165);
    set(4, 22, 76, 190);
    set(9, 15, 10, 140);
    // Has to follow the general setting of this pair: type 2 ends with 60..145 where the other
    // types have 10..140.
    if (type == 2) set(9, 15, 60, 145);
}

void InitName(int type) {
    if (!ValidRoboType(type)) return;
    // The motor-name table is built from the same words and rows, so both
    // come from one place and cannot drift apart.
    for (int s = 0; s < kServoCount; ++s) gDefaultName[type][s] = dazaRorirUtil::BuiltInServoName(type, s);
}

void InitAcc(int type) {
    if (!ValidRoboType(type)) return;
    gAccPitch[type] = kAccPitchRow;
    gAccRoll[type] = kAccRollRow;
}

void Init() {
    gUboundRoboType = 3;
    for (int t = 0; t < kRoboTypeCount; ++t) {
        gHeadMotorNum[t] = 10;
        gHeadMotorAngle[t] = 100;
    }
    gHipYawUse[1] = true;
    gHipYawUse[3] = true;
    gTimeUnit = 0.03;
    gAngleUnit = 20;
    gPowerUnit = 1;
    gHighSpeed = 30;
    gBracketColor = Color{0xE8, 0x53, 0x66};
    gFloorScale = FloorScale{1, 1, 1};
    gFloorName = kDefaultFloorName;
    // This is the model text, not a file name; the floor object is built from it and not from
    // gFloorName.
    gFloor3D = PartModelText(FloorResourceFor(kDefaultFloorName));
    // 20 * 0.03 = 0.6. Both units must be set before this line, and the product does not follow
    // later changes to them.
    gSpeedUnit = gAngleUnit * gTimeUnit;
    gRoboName = {QStringLiteral("Default Type"), QStringLiteral("Custom Type 1"), QStringLiteral("Custom Type 2"),
                 QStringLiteral("Custom Type 3")};
    for (int t = 0; t < kRoboTypeCount; ++t) {
        InitDir(t);
        InitLimit(t);
        InitName(t);
        InitAngle(t);
        InitAcc(t);
    }
}

}  // namespace robo3D
