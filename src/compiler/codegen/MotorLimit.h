#pragma once
// Servo angle limits of one build: a lower and an upper angle for motors 0..23.
// The code window fills them from its robot type before each build; '$LIMIT
// directives in the source change single motors for that build only. Every
// angle, whatever the limits, must lie in the servo's hard range 10..190.
#include <QString>
#include <array>
#include <span>

class rbMotorLimitClass {
public:
    static constexpr int kMotors = 24;

    rbMotorLimitClass();  // every motor 10..190

    // Copies elements 0..23 of both lists; shorter lists leave the rest unchanged.
    void SetLimit(std::span<const int> min, std::span<const int> max);

    // Applies one '$LIMIT directive (the text after "'$LIMIT "): "motor, min, max".
    // The motor must be 0..23, min is raised to 10 and max lowered to 190, and
    // the directive is ignored unless min < max afterwards. Bad directives are
    // ignored without a message.
    void SetLimitData(const QString& text);

    enum class Verdict { Ok, Caution, HardRange };
    // Checks the angles of one MOVE/POS parameter text. On the first violation
    // sets message to "Motor#" + motor + kLimitAngleError (+ kCmpCaution for a
    // configured limit) and returns Caution or HardRange. Angles of 0 (empty or
    // non-numeric fields) are skipped. A text without a group name pairs its
    // fields with motors 0, 1, ...; an unknown "G" group is not checked.
    Verdict Check(const QString& text, QString& message) const;
    // True when no angle violates a limit.
    bool CheckMotorData(const QString& text, int line, QString& message) const {
        Q_UNUSED(line);
        return Check(text, message) == Verdict::Ok;
    }

    static QString kLimitAngleError();

    std::array<int, kMotors> mMin{};
    std::array<int, kMotors> mMax{};
};
