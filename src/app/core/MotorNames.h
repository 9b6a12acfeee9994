#pragma once
// Display names of the servos of every robot type: "#n", or "#n: " + name.
// Readers take the text before the first ": " as the servo's number label.
#include <QString>
#include <QStringList>
#include <array>

namespace dazaRorirUtil {

constexpr int kRoboTypeCount = 4;
constexpr int kServoCount = 24;
using MotorNameTable = std::array<std::array<QString, kServoCount>, kRoboTypeCount>;
extern MotorNameTable gMotorName;

// The built-in servo name (without number) of a robot type, from the
// localized words; empty for a servo without a name. The 3D model's default
// servo names are made from the same table.
QString BuiltInServoName(int roboType, int servo);
// Sets the 24 entries of the type to the built-in names. Types outside 0..3 are ignored.
void InitMotorName(int roboType);
// Rebuilds the 24 entries of the type from the given servo names (the 3D
// model's names of that type; a missing or empty name gives the bare number).
void SetMotorName(int roboType, const QStringList& servoNames);

// Localized words of the names and the two command texts.
QString kBnLeft();
QString kBnRight();
QString kBnShoulder();
QString kBnElbow();
QString kBnHand();
QString kBnHip();
QString kBnKnee();
QString kBnAnkle();
QString kBnHead();
QString kBnAbdAdd();
QString kBnFlexExt();
QString kBnRotate();
QString kBnSpace();
QString kIRRemocon();
QString kGamePad();

}  // namespace dazaRorirUtil
