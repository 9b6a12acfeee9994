/*
 * Turns one motion step into frames of channel values and puts a frame onto the model. A step
 * first takes start values from a model or from the step before, then collects targets until
 * SetMove refuses a line, which opens the next step. SetStepAngle must run after targets, speed
 * and delay are in place, since it derives the frame count and the per-frame step that CalcMOVE
 * reads. Action then stores a frame's values in the joints and re-poses the model.
 */
#include "model3d/MoveInterpolation.h"

#include "model3d/MoveText.h"
#include "model3d/TextValue.h"
#include "model3d/roboMODEL.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace robo3D {
namespace {

struct GroupRow {
    const char* name;
    int firstChannel;
    int count;
    int flag;  // -1: all four
};
// The flag is the index into mGroup; each six-channel row starts at 6 times its flag, so MOVE G6C
// fills channels 12 to 17.
constexpr GroupRow kGroups[] = {
    {"MOVE G6A", 0, 6, 0}, {"MOVE G6B", 6, 6, 1}, {"MOVE G6C", 12, 6, 2}, {"MOVE G6D", 18, 6, 3}, {"MOVE G24", 0, 24, -1},
};

// The group named by comma field 1, compared whole and untrimmed.
const GroupRow* groupOf(const QString& rewritten) {
    const QString head = CommaField(rewritten, 1);
    for (const GroupRow& g : kGroups) {
        if (head.compare(QLatin1String(g.name), Qt::CaseInsensitive) == 0) return &g;
    }
    return nullptr;
}

// Whole part of a frame count, held to the integer range.
int frameCount(double quotient) {
    // Written as a negation so that NaN also gives 0.
    if (!(quotient > 0)) return 0;
    const double f = std::floor(quotient);
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

std::array<double, 4> fourValues(const QString& text) {
    return {LeadingNumber(CommaField(text, 1)), LeadingNumber(CommaField(text, 2)), LeadingNumber(CommaField(text, 3)),
            LeadingNumber(CommaField(text, 4))};
}

}  // namespace

double EffectiveSpeed(double speed) { return speed >= 1.0 ? speed : 1.0; }

MoveValueClass::MoveValueClass(int line) : mLine(line) {}

void MoveValueClass::SetPosition(const MoveCalcClass& step) {
    if (!step.mPosChgX) return;
    mPosition = step.mPosition;
    mPosChgX = true;
}

void MoveValueClass::SetRotation(const MoveCalcClass& step) {
    if (!step.mRotChgX) return;
    mRotation = step.mRotation;
    mRotChgX = true;
}

MoveCalcClass::MoveCalcClass(int line) : mLine(line), mMPO(gMPO) {}

MoveCalcClass::MoveCalcClass(int line, const MoveCalcClass& previous, int speed) : MoveCalcClass(line) {
    mSpeed = speed;
    SetStartAngle(previous);
}

MoveCalcClass::MoveCalcClass(int line, const MoveCalcClass& previous, const QString& moveText, int speed)
    : MoveCalcClass(line, previous, speed) {
    SetEndAngle(moveText);
}

void MoveCalcClass::SetStartAngle(const std::array<double, kServoCount>& jointValues, double cameraPan,
                                  double cameraTilt, double cameraPos) {
    for (int i = 0; i < kServoCount; ++i) {
        mRoboStart[i] = jointValues[i];
        const double whole = std::trunc(jointValues[i]);
        // Targets are whole numbers while starts keep their fraction: a joint at 100.7 gets the
        // target 100 and moves by -0.7 even when no MOVE line names it. NaN, infinity and huge
        // values fall back to 100, which keeps the cast defined.
        mRoboEnd[i] = std::isfinite(whole) && std::fabs(whole) < 1e9 ? static_cast<int>(whole) : 100;
    }
    mCamera[0] = cameraPan;
    mCamera[1] = cameraTilt;
    mCamera[2] = cameraPos;
    mHasCamera = true;
}

void MoveCalcClass::SetStartAngle(const roboMODEL& model) {
    std::array<double, kServoCount> values{};
    for (int i = 0; i < kServoCount; ++i) values[i] = model.mMotor[size_t(i)]->GetAngle();
    SetStartAngle(values, model.mCameraPan, model.mCameraTilt, model.mCameraPos);
}

// The targets are copied along with the starts so that a channel without a new value stays still.
// Camera values are not carried over.
void MoveCalcClass::SetStartAngle(const MoveCalcClass& previous) {
    for (int i = 0; i < kServoCount; ++i) {
        mRoboStart[i] = previous.mRoboEnd[i];
        mRoboEnd[i] = previous.mRoboEnd[i];
    }
}

void MoveCalcClass::SetEndAngle(const QString& line) {
    const QString rewritten = ReplaceFirstMove24(line);
    const GroupRow* g = groupOf(rewritten);
    if (!g) return;
    for (int j = 0; j < g->count; ++j) {
        // Field 1 holds the name, so value j is field j + 2: in MOVE G6B the fourth field goes to
        // channel 8.
        const int v = LeadingInt(CommaField(rewritten, j + 2));
        if (v >= 10 && v <= 190) mRoboEnd[g->firstChannel + j] = v;
    }
    if (g->flag < 0) mGroup.fill(true);
    else mGroup[g->flag] = true;
}

bool MoveCalcClass::SetMove(const QString& line) {
    if (mDelay > 0) return false;
    const GroupRow* g = groupOf(ReplaceFirstMove24(line));
    if (g) {
        // MOVE G24 needs all four groups free, while a six-channel line needs only its own, so
        // MOVE G6A and MOVE G6D can share one step. A line naming no group passes and changes no
        // target.
        const bool refused = g->flag < 0 ? (mGroup[0] || mGroup[1] || mGroup[2] || mGroup[3]) : mGroup[g->flag];
        if (refused) return false;
    }
    SetEndAngle(line);
    return true;
}

bool MoveCalcClass::CheckEnd() const { return mGroup[0] || mGroup[1] || mGroup[2] || mGroup[3] || mDelay > 0; }

void MoveCalcClass::SetStepAngle() {
    if (mDelay > 0) {
        const double unitMs = 1000.0 * gTimeUnit;
        // With gTimeUnit at 0.02 a unit is 20 ms, so a delay of 110 ms gives 5 frames.
        mCounter = unitMs > 0 ? frameCount(mDelay / unitMs) : 0;
        return;
    }
    std::array<double, kServoCount> d{};
    double largest = 0;
    for (int i = 0; i < kServoCount; ++i) {
        d[i] = mRoboEnd[i] - mRoboStart[i];
        largest = std::max(largest, std::fabs(d[i]));
    }
    const double power = std::pow(EffectiveSpeed(mSpeed), gPowerUnit);
    const double unit = power * gSpeedUnit;
    // A unit that is not a usable divisor (units edited to 0) moves in one frame.
    const double quotient = unit > 0 && std::isfinite(unit) ? largest / unit : 0;
    // The channel with the longest way sets the count for all, so they arrive together. A largest
    // change of 30 with a unit of 4 gives 7.5, held to 7 frames. The minimum of 1 keeps the
    // division below from dividing by zero when nothing moves.
    mCounter = std::max(1, frameCount(quotient));
    for (int i = 0; i < kServoCount; ++i) mRoboStep[i] = d[i] / mCounter;
}

MoveValueClass MoveCalcClass::CalcMOVE(double x) const {
    MoveValueClass frame(mLine);
    // The last frame copies the targets because start plus count times step can miss them by
    // rounding.
    if (x == static_cast<double>(mCounter)) {
        for (int i = 0; i < kServoCount; ++i) frame.mRobo[i] = mRoboEnd[i];
        frame.mKeyFrame = true;
    } else {
        for (int i = 0; i < kServoCount; ++i) frame.mRobo[i] = mRoboStart[i] + x * mRoboStep[i];
    }
    return frame;
}

// Refused once the step has camera values, which includes a step started from a model, or once it
// holds a MOVE group or a delay.
bool MoveCalcClass::SetCamera(const QString& line) {
    if (mHasCamera || CheckEnd()) return false;
    QString word = line.split(u' ').value(1).trimmed();
    const qsizetype arrow = word.indexOf(QLatin1String("-->"));
    if (arrow >= 0) word = word.left(arrow).trimmed();
    const std::array<double, 4> v = fourValues(word);
    mCamera = {v[0], v[1], v[2] - 110, v[3]};
    mHasCamera = true;
    return true;
}

bool MoveCalcClass::SetBodyPosition(const QString& values) {
    if (mPosChgX) return false;
    const std::array<double, 4> v = fourValues(values);
    mPosition = {-v[0], v[1], -v[2], v[3]};
    mPosChgX = true;
    return true;
}

bool MoveCalcClass::SetBodyAngle(const QString& values) {
    if (mRotChgX) return false;
    const std::array<double, 4> v = fourValues(values);
    mRotation = {getRadian(v[0]), getRadian(v[1]), getRadian(v[2]), v[3]};
    mRotChgX = true;
    return true;
}

bool Action(roboMODEL& model, const MoveValueClass& frame) {
    model.BODYRESET();
    // SetAngle only stores the value, so moveALL has to come after this loop.
    for (int i = 0; i < kServoCount; ++i) model.mMotor[size_t(i)]->SetAngle(frame.mRobo[i]);
    model.moveALL(true);
    model.BODYPOSITION();
    if (frame.mGrounding == model.mGrounding) return false;
    // The foot that would carry the robot: its first part's position.
    const int footJoint = frame.mGrounding == roboMODEL::kRight ? 18 : frame.mGrounding == roboMODEL::kLeft ? 0 : -1;
    if (footJoint >= 0) {
        const auto& group = model.mMotor[size_t(footJoint)]->mModel;
        const auto first = group ? group->Item(0) : nullptr;
        if (first) {
            model.mBodyPos.X = first->Position().X;
            model.mBodyPos.Z = first->Position().Z;
        }
    }
    return true;
}

}  // namespace robo3D
