#pragma once
// The program-wide robot-type configuration: four robot types with 24 servo
// channels each (names, standard pose, limits, DIR bits, joint signs, head
// and hip-yaw settings, accelerometer calibration), the motion units, the
// bracket colour and the floor of the 3D view. Every subsystem reads and
// writes these tables in place; the 3D-model settings file keeps them
// between runs (Robo3DPrefer.h).
#include <QString>
#include <array>
#include <memory>

namespace robo3D {

constexpr int kRoboTypeCount = 4;
constexpr int kServoCount = 24;
constexpr int kAccEntryCount = 4;

// Pi as the program has always used it for degree/radian conversions.
// Sources written by the program carry body rotations converted with this
// value and are read back with it, so it must not become the exact value.
constexpr double kPi = 3.1415;

template <class T>
using PerType = std::array<T, kRoboTypeCount>;
template <class T>
using PerServo = std::array<std::array<T, kServoCount>, kRoboTypeCount>;
template <class T>
using PerAccEntry = std::array<std::array<T, kAccEntryCount>, kRoboTypeCount>;

struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct FloorScale {
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    friend bool operator==(const FloorScale&, const FloorScale&) = default;
};

inline bool ValidRoboType(int type) { return type >= 0 && type < kRoboTypeCount; }
inline bool ValidServo(int servo) { return servo >= 0 && servo < kServoCount; }

// --- the configuration ---
extern PerType<QString> gRoboName;
extern int gDefaultRoboType;   // robot type new code windows take, 0..3
extern int gUboundRoboType;    // stored and read back; no loop uses it as a bound
extern PerServo<QString> gDefaultName;
extern PerServo<int> gDefaultPose;
extern PerServo<int> gDefaultLimitMin;
extern PerServo<int> gDefaultLimitMax;
extern PerServo<bool> gDefaultDir;
extern PerServo<int> gDefaultReverse;  // +1 or -1
extern PerType<bool> gHeadMotorUse;
extern PerType<int> gHeadMotorNum;     // servo channel 0..23
extern PerType<int> gHeadMotorAngle;
extern PerType<bool> gHeadMotorReverse;
extern PerType<bool> gHipYawUse;
extern PerType<bool> gLimitBeep;
extern PerType<bool> gLimitFixValue;
// Accelerometer rows: element 0 the AD port, 1..3 the readings at -90, level, +90.
extern PerAccEntry<int> gAccPitch;
extern PerAccEntry<int> gAccRoll;
// Slopes derived from the rows by AccCalcSlop: element 0 below level, 1 above.
extern std::array<std::array<double, 2>, kRoboTypeCount> gAccPitchSlop;
extern std::array<std::array<double, 2>, kRoboTypeCount> gAccRollSlop;
extern double gTimeUnit;
extern double gAngleUnit;
extern double gPowerUnit;
extern double gHighSpeed;
extern double gSpeedUnit;  // gAngleUnit * gTimeUnit, set by Init
extern Color gBracketColor;
extern bool gHasBracketColor;
extern QString gFloorName;
extern QString gFloor3D;   // 3DMF text of the floor
extern FloorScale gFloorScale;
extern QString gPreferRobo3D;  // path of the 3D-model settings file last read or written
// Servo-channel order of the model built last; the model factory points it
// at that model's own table.
extern std::shared_ptr<std::array<int, kServoCount>> gMPO;

// --- defaults ---
void Init();
// Each resets one robot type's table to the built-in values; other types
// and types outside 0..3 are left alone.
void InitDir(int type);
void InitAngle(int type);
void InitLimit(int type);
void InitName(int type);
void InitAcc(int type);

// The built-in floor's name and the resource file of a built-in floor name
// (letter case ignored); empty for a name that is not built in.
inline const QString kDefaultFloorName = QStringLiteral("Green Rect 20x20x1");
QString FloorResourceFor(const QString& floorName);

// Degree/radian conversions with kPi.
inline double getDegree(double radians) { return radians * 180.0 / kPi; }
inline double getRadian(double degrees) { return degrees * kPi / 180.0; }

}  // namespace robo3D
