#pragma once
// One joint of the 3D humanoid: a servo channel (0-23), the root (24) or the
// auxiliary node that carries the body while a foot is grounded (25). It
// keeps the value as the servo sees it (100 = centre, one unit = one degree),
// stores it as an internal angle through its sign product, owns the group of
// parts that it moves and turns that group about its axis and pivot.
#include "scene/Scene.h"

#include <QString>
#include <memory>
#include <optional>

class MyDiffuseColor {
public:
    explicit MyDiffuseColor(scene::Color c) : mDiffuseColor(c) {}
    MyDiffuseColor(int red, int green, int blue) : mDiffuseColor{red, green, blue} {}
    scene::Color mDiffuseColor;
};

class MotorInfoClass {
public:
    MotorInfoClass(int id, const QString& name);
    virtual ~MotorInfoClass() = default;

    // Rest value (servo units), axis code (1 x, 2 y, 4 z, summed) and pivot
    // in the frame of the group's parent (none: the origin).
    virtual void Init(double restValue, int axisCode, std::optional<scene::Vector3D> pivot);
    // Shows the group at an internal angle.
    virtual void Orientation(double angle);
    // Shows the group at the present angle.
    virtual void Orientation() { Orientation(mAngle); }
    // Stores a servo value; nothing is redrawn or re-posed.
    virtual void SetAngle(double value);
    virtual double GetAngle() const;
    virtual void SetInitialAngle(double value);
    virtual double GetInitialAngle() const;
    // Shows the rest angle (keeping the value) when the two differ, or always
    // when forced.
    virtual void Reset() { Reset(false); }
    virtual void Reset(bool force);

    virtual void AppendObject(const std::shared_ptr<scene::Element3D>& element);
    virtual void AppendObject(const QString& partText, const MyDiffuseColor* color);
    virtual void AppendObject(const QString& partText, const scene::Vector3D& offset, const MyDiffuseColor* color);
    virtual void AppendObject(const MotorInfoClass& child);
    virtual void SetDiffuseColor(scene::Object3D& object, scene::Color color);

    virtual void SetDirection(bool dirBit);
    virtual void SetDirection(bool dirBit, bool reversed);
    virtual int GetDirection() const { return int(mDirection); }
    virtual bool GetDirCmd() const;
    virtual void SetReverse(double sign) { mReverse = sign; }
    virtual void SetReverse(bool reversed) { mReverse = reversed ? -1.0 : 1.0; }
    virtual int GetReverse() const { return int(mReverse); }
    // Marks the joint as part of the grounded leg; value and rest value keep
    // their servo values, the internal angles mirror about 100.
    virtual void SetGrounding(bool grounded);
    bool IsGrounded() const { return mGrounding < 0; }
    double InternalAngle() const { return mAngle; }
    double InternalInitialAngle() const { return mInitialAngle; }

    scene::Quaternion mInitialOrientation;
    scene::Vector3D mAboutAxis;
    scene::Vector3D mMotorAxis;
    int mID = 0;
    scene::Vector3D mInitialPosition;
    std::shared_ptr<scene::Group3D> mModel;
    QString mName;
    int mHeadMotor = 0;

protected:
    double Sign() const { return mDirection * mReverse * mGrounding; }
    double mInitialAngle = 0;
    double mAngle = 0;
    double mDirection = 0;
    double mGrounding = 1;
    double mReverse = 1;
};
