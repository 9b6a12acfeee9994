/*
 * Translates between a model's body pose and motor angles and the slider steps, labels, directives
 * and MOVE lines that show them. An index below 3 selects a component of mBodyPos, a higher one a
 * component of mBodyAngle, held in radians. Reading goes from BodyValue over SliderTarget to
 * SliderStep; SetBodyValue is the way back. The field readers end in RoundedWhole, so a huge typed
 * number cannot overflow an int.
 */
#include "bodysettings/BodyValues.h"

#include "app/core/dazaRorirUtil.h"
#include "codewindow/robotview/GroundingDirective.h"
#include "model3d/TextValue.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <cstdlib>

namespace bodysettings {

namespace {
bool IsRotation(int index) { return index >= 3; }

// Any axis other than 0 or 1 means Z: body value 5 arrives here as axis 2.
double& Component(scene::Vector3D& v, int axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }
double Component(const scene::Vector3D& v, int axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }
}  // namespace

int SliderMinimum(int index) { return IsRotation(index) ? -3600 : -1000; }
int SliderMaximum(int index) { return IsRotation(index) ? 3600 : 1000; }

double BodyValue(const roboMODEL& model, int index) {
    if (IsRotation(index)) return robo3D::getDegree(Component(model.mBodyAngle, index - 3));
    return Component(model.mBodyPos, index);
}

double SliderTarget(const roboMODEL& model, int index) { return 10 * BodyValue(model, index); }

// 299.9999 gives 300, where truncation would give 299; halves go away from zero, so -12.5 gives
// -13.
int SliderStep(double target) { return int(std::lround(target)); }

void SetBodyValue(roboMODEL& model, int index, double value) {
    if (index < 0 || index >= kBodyValueCount) return;
    model.BODYRESET();
    if (IsRotation(index)) Component(model.mBodyAngle, index - 3) = robo3D::getRadian(value);
    else Component(model.mBodyPos, index) = value;
    model.BODYPOSITION();
    model.Update();
}

QString ValueLabelText(double sliderValue) { return platform::FormatNumber(sliderValue * 0.1, u"-#.0"); }

QString PositionText(int tenths) {
    // The sign is written apart because -7 / 10 is 0 and would lose it: -7 gives "-", whole 0 and
    // tenth 7.
    const int whole = std::abs(tenths) / 10, tenth = std::abs(tenths) % 10;
    QString text = tenths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (tenth != 0) text += QLatin1Char('.') + QString::number(tenth);
    return text;
}

QString GroundingDirective(int grounding, const SliderValues& s) {
    if (grounding != robotview::kFreeGrounding) return robotview::FootGroundingDirective(grounding, {}, {});
    // A zero position reads "0" and a zero rotation ".0", as the two formats differ.
    const QString values[6] = {PositionText(s[0]),  PositionText(s[1]),  PositionText(s[2]),
                               ValueLabelText(s[3]), ValueLabelText(s[4]), ValueLabelText(s[5])};
    return robotview::FreeDirective(values);
}

QString MoveLines(const MotorTexts& fields) {
    static const char* const kGroups[] = {"G6A", "G6B", "G6C", "G6D"};
    QString s;
    for (int g = 0; g < 4; ++g) {
        if (g) s += dazaRorirUtil::gEOM;
        s += QStringLiteral("MOVE ") + QLatin1String(kGroups[g]);
        for (int k = 0; k < 6; ++k) s += QLatin1Char(',') + fields[size_t(6 * g + k)];
    }
    return s;
}

int RoundedWhole(double value) {
    // Tested before lround, whose result is unspecified for values it cannot hold. NaN fails value
    // < 0 and so gives 1000000000.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) return value < 0 ? -1000000000 : 1000000000;
    return int(std::lround(value));
}

int FieldValue(const QString& text) { return RoundedWhole(robo3D::LeadingNumber(text)); }

std::optional<int> TypedFieldValue(const QString& text) {
    const std::optional<double> v = robo3D::LeadingNumberIfAny(text);
    if (!v) return std::nullopt;
    return RoundedWhole(*v);
}

int ClampMotor(int value) { return value < kMotorMin ? kMotorMin : value > kMotorMax ? kMotorMax : value; }

std::optional<int> LiveMotorValue(const QString& text) {
    // Rounded before the range test: "9.5" becomes 10 and passes, "5" and "191" give none.
    const int v = FieldValue(text);
    if (v < kMotorMin || v > kMotorMax) return std::nullopt;
    return v;
}

int ShownJointValue(double angle) { return FieldValue(platform::FormatNumber(angle, u"###")); }

std::optional<int> GroundedSlider(const roboMODEL& model, int ySlider) {
    if (!model.mMotor[roboMODEL::kRootJoint] || !model.mMotor[roboMODEL::kRootJoint]->mModel || !model.mFloor)
        return std::nullopt;
    const scene::Bounds3D body = model.mMotor[roboMODEL::kRootJoint]->mModel->ComputeBounds();
    const scene::Bounds3D floor = model.mFloor->ComputeBounds();
    if (body.Empty || floor.Empty) return std::nullopt;
    // Positive while the body hangs above the floor. With the slider at 120, a lowest point of 3.5
    // and a floor top of 0, the new step is 120 - 35 = 85.
    const double gap = body.Min.Y - floor.Max.Y;
    if (gap == 0) return std::nullopt;
    const int next = int(std::lround(ySlider - gap * 10));
    // A gap under half a step, such as 0.03, rounds back to the same step and counts as standing.
    if (next == ySlider) return std::nullopt;
    return next;
}

}  // namespace bodysettings
