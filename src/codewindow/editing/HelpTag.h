#pragma once
// What the motor help tag shows for the pointer over a source line: the
// servo channel of a value in a servo statement, or the place of a label in
// an ON ... GOTO list; and the tag's text with the optional limits and the
// other-side value.
#include <QString>
#include <functional>

namespace editing {

struct HelpTagTarget {
    enum Kind { Hidden, Motor, JumpIndex };
    Kind kind = Hidden;
    int number = -1;   // channel 0..23, or the index in the ON ... GOTO list
    QString lineText;  // the line with "MOVE24" written as "MOVE G24,"; empty for a jump index
    friend bool operator==(const HelpTagTarget&, const HelpTagTarget&) = default;
};

// `line` is the editor line under the pointer (its line end may follow);
// `offset` the pointer's character offset within it. Field boundaries are
// measured in the rewritten line, the offset moved along with the rewrite.
HelpTagTarget ResolveHelpTag(const QString& line, int offset);

// Servo limits of a robot type (min, max), asked for one channel.
struct ServoLimits {
    std::function<int(int roboType, int servo)> min;
    std::function<int(int roboType, int servo)> max;
};

struct HelpTagOptions {
    bool jointName = true;   // mMotorNumJointName
    bool limitValue = false; // mMotorNumLimitValue
    bool otherSide = false;  // mMotorNumOtherSide
};

// The help-tag settings (mMotorNum... of the settings).
struct HelpTagSettings {
    bool enabled = true;     // mMotorNumHelpTag
    int distanceX = 0;       // mMotorNumDistanceX
    int distanceY = 18;      // mMotorNumDistanceY
    HelpTagOptions options;  // joint name, limits, other side
};

struct HelpTagText {
    QString first;
    QString second;  // empty: one line
    QString text() const { return second.isEmpty() ? first : first + u'\n' + second; }
};

// nameText: "#n: name" for a motor (the motor-name table's entry) or "#i".
HelpTagText ComposeHelpTag(const QString& nameText, int number, const QString& lineText,
                           const HelpTagOptions& options, int roboType, const ServoLimits& limits);
// The name text of a target: the motor-name table's entry, or "#" + index.
QString HelpTagName(const HelpTagTarget& target, int roboType);

// The limits of the robot-type configuration (robo3D).
ServoLimits RobotTypeLimits();

}  // namespace editing
