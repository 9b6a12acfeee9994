#pragma once
// The MOVE interpolator: one motion step of a program (start values, the
// targets of its MOVE lines, speed or delay, optional camera and body
// values), cut into frames of one time unit each.
#include "model3d/robo3D.h"

#include <QString>
#include <array>
#include <memory>

class roboMODEL;

namespace robo3D {

class MoveCalcClass;

// One frame: the 24 channel values of one time unit.
class MoveValueClass {
public:
    explicit MoveValueClass(int line = 0);
    // Carry the interpolator's body position / rotation into the frame when it has one.
    void SetPosition(const MoveCalcClass& step);
    void SetRotation(const MoveCalcClass& step);

    std::array<double, kServoCount> mRobo{};
    std::array<double, 4> mCamera{};
    bool mDelay = false;
    int mGrounding = -1;  // 0 FREE, 1 RIGHT, 2 LEFT; -1: no change asked
    bool mKeyFrame = false;
    int mLine = 0;
    std::array<double, 4> mPosition{0, 0, 0, -1};
    std::array<double, 4> mRotation{0, 0, 0, -1};
    bool mPosChgX = false;
    bool mRotChgX = false;
    bool mUpdate = false;
};

class MoveCalcClass {
public:
    explicit MoveCalcClass(int line);
    MoveCalcClass(int line, const MoveCalcClass& previous, int speed);
    MoveCalcClass(int line, const MoveCalcClass& previous, const QString& moveText, int speed);

    // Start values from the joints of a model (channels 0..23) and its camera.
    void SetStartAngle(const roboMODEL& model);
    void SetStartAngle(const std::array<double, kServoCount>& jointValues, double cameraPan, double cameraTilt,
                       double cameraPos);
    // Start values from the targets of the step before.
    void SetStartAngle(const MoveCalcClass& previous);
    // Targets and group flags from a MOVE line ("MOVE G6A," .. "MOVE G6D,",
    // "MOVE G24," or "MOVE24 "); values outside 10..190 and empty fields
    // leave a channel's target alone; other lines change nothing.
    void SetEndAngle(const QString& line);
    // True: the line belongs to this step. False: it would give a group a
    // second set of targets (or the step is a delay), so it begins the next.
    bool SetMove(const QString& line);
    bool CheckEnd() const;
    void SetStepAngle();
    // Frame at x time units from the start of the step; x == mCounter is
    // the key frame, exactly on the targets.
    MoveValueClass CalcMOVE(double x) const;
    bool SetCamera(const QString& line);
    bool SetBodyPosition(const QString& values);
    bool SetBodyAngle(const QString& values);

    std::array<double, kServoCount> mRoboStart{};
    std::array<int, kServoCount> mRoboEnd{};
    int mCounter = 0;
    std::array<double, kServoCount> mRoboStep{};
    std::array<double, 4> mCamera{};
    double mSpeed = 3.0;
    int mDelay = 0;  // milliseconds of a delay step, set by the owner
    std::array<bool, 4> mGroup{};
    int mGrounding = -1;
    bool mHasCamera = false;
    int mLine = 0;
    bool mSpeedHigh = false;
    std::array<double, 4> mPosition{};
    std::array<double, 4> mRotation{};
    bool mPosChgX = false;
    bool mRotChgX = false;
    std::shared_ptr<std::array<int, kServoCount>> mMPO;
};

// Poses the model with a frame's 24 values (the body stays where its
// position puts it). True when the frame asks for another grounding than the
// model has: then the body's x and z follow the foot that would be grounded.
bool Action(roboMODEL& model, const MoveValueClass& frame);

// The speed a step is timed with: SPEED values below 1 (which would divide
// by zero or have no usable power) count as 1.
double EffectiveSpeed(double speed);

}  // namespace robo3D
