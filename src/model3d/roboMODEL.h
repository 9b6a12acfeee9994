#pragma once
// The 3D humanoid of one code window: 26 joints whose groups of part models
// hang in one tree from the body (grounding FREE) or from a grounded foot
// (RIGHT, LEFT), with the body's position and rotation, the camera values,
// the part colours and the floor. Made only by robo3D::NewRoboMODEL
// (ModelFactory.h).
//
// Re-posing: callers that change joint or body values bracket the change
// with BODYRESET before and BODYPOSITION after, re-pose the joints between
// them, and then call Update to redraw.
#include "model3d/MotorInfoClass.h"
#include "scene/Scene.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace robo3D {
class MoveValueClass;
}

class roboMODEL {
public:
    static constexpr int kJointCount = 26;
    static constexpr int kRootJoint = 24;
    static constexpr int kAuxJoint = 25;
    enum GroundingKind { kFree = 0, kRight = 1, kLeft = 2 };
    // The half turn with which the program has always turned the built
    // robot to face the camera, the floor over and the first camera round:
    // 3.14, not pi (poses and pictures made with it depend on it).
    static constexpr double kHalfTurn = 3.14;
    static constexpr double kRootYaw = kHalfTurn;

    roboMODEL(std::shared_ptr<scene::Space3D> space, std::optional<scene::Vector3D> position, int headChannel,
              int headValue, bool headReversed, bool hipYawUsed);
    virtual ~roboMODEL() = default;
    roboMODEL(const roboMODEL&) = delete;
    roboMODEL& operator=(const roboMODEL&) = delete;

    // --- construction (run by the constructor) ---
    virtual void InitMOTOR();
    virtual void InitROBOT();
    // A new floor: replaces element 0 of the view's objects, or is appended.
    virtual void SetFloor(bool replace);

    // --- structure and body placement ---
    std::shared_ptr<scene::Group3D> ROBOT() const { return mMotor[kRootJoint]->mModel; }
    virtual void Update();
    virtual void BODYPOSITION();
    virtual void BODYRESET();

    // --- part assembly: builds (grounding -1, first build) or rebuilds the tree ---
    virtual void SetROBOT(int grounding, bool redraw);

    // --- posing ---
    // Sets one joint when value >= 0, then re-poses the whole model.
    virtual void MOVE(int channel, int value, bool update);
    // Re-poses without resetting the joints first.
    virtual void MOVE(bool update);
    // Poses from every MOVE line of a text, then redraws once.
    virtual void MOVE(const QString& text);
    void MOVE(const char* text) { MOVE(QString::fromUtf8(text)); }
    virtual void MOTOR(int channel, int value);
    virtual void moveALL(bool withReset);
    virtual void resetALL();
    virtual void moveFOOT(int first, int last, int skip, bool withReset);
    virtual void resetFOOT(int first, int last, int skip);
    virtual void moveARM(int top, int bottom, int skip, bool withReset);
    virtual void resetARM(int top, int bottom, int skip);
    // Orders: 0 none, 1 upward (foot to body), 2 downward (body to foot).
    virtual void MotorOrientation(int leftOrder, int rightOrder);
    virtual void MotorOrientationLeft(int order) { MotorOrientation(order, 0); }
    virtual void MotorOrientationRight(int order) { MotorOrientation(0, order); }

    // --- MOVE text in and out ---
    virtual QString analizeMOVE(const QString& line, int& firstChannel, int& channelCount, int& partCode);
    // 0: one "MOVE G24," line; 1: four lines G6A..G6D joined by CR LF;
    // 255: two hexadecimal digits per channel; any other format: empty.
    virtual QString GetMOVE(int format) const;
    // Six comma-separated numbers: position x, y, z, rotation about x, y, z in degrees.
    virtual void BODYMOVE(const QString& text, bool update);
    // The same from six reals, rotations in radians; fewer than six are ignored.
    virtual void BODYMOVE(const std::vector<double>& values, bool update);

    // --- grounding and LED ---
    virtual void ChangeGROUNDING(int grounding, bool redraw);
    virtual void SetLED(bool on);
    QString Grounding() const;
    void SetGroundingText(const QString& text);

    // --- camera: pan, tilt and distance put it on a sphere around the origin ---
    // Kind 0 pan, 1 tilt, 2 distance; any other kind stores nothing. Then re-aims and redraws.
    virtual void PanTiltCamera(int kind, int value);
    virtual void PanTiltCamera(bool redraw);
    virtual void PointObjectAt(scene::Element3D& element, const scene::Vector3D& point);
    virtual scene::Vector3D OrbitCylinder(const scene::Vector3D& centre, double radius, double angle, double height);

    // --- collision check and interpolated frames ---
    // The labelled body parts whose boxes overlap in the present pose.
    virtual QString ConflictCheck() const;
    // Poses the model with a frame's 24 values; true when the frame asks
    // for another grounding than the model's.
    virtual bool Action(const robo3D::MoveValueClass& frame);

    // The joint whose group directly holds an element (a picked part), or
    // -1; joints 24 and 25 both stand for the body.
    int JointHolding(const scene::Element3D* element) const;

    // --- fields ---
    std::array<std::unique_ptr<MotorInfoClass>, kJointCount> mMotor;
    std::shared_ptr<scene::Space3D> mSpace;
    std::shared_ptr<scene::Object3D> mCamera;  // the view's own camera
    double mCameraPan = 0;
    double mCameraTilt = 0;
    double mCameraPos = -30;
    std::shared_ptr<scene::Object3D> mFloor;
    int mGrounding = kFree;
    scene::Vector3D mBodyPos;
    scene::Vector3D mBodyAngle;  // radians: X pitch, Y yaw, Z roll
    scene::Vector3D mCameraPOI;
    bool mHasBracketColor = false;
    scene::Color mBracketColor;
    int mID = 0;
    scene::Vector3D mBodyReset;
    std::shared_ptr<scene::Group3D> mBody3D;
    QString mName;
    bool mVisible = true;
    int mHeadMotor = -1;
    int mHeadAngle = 100;
    scene::Vector3D mCva{0, 0.52, 0.2};
    scene::Vector3D mCvb{0, 0.6, 0};
    scene::Vector3D mCvc{0, 0.6, 0.05};
    scene::Vector3D mCvd{0, 0.6, 0.05};
    scene::Vector3D mCve{0, 0.63, 0.1};
    int mHeadReverse = 1;
    std::shared_ptr<std::array<int, 24>> mMPO;
    bool mHipYawUse = false;
    int mLeftLegMax = 4;
    int mRightLegMax = 22;
    MyDiffuseColor mLEDColor{0, 84, 255};
    bool mFloorVisible = true;
    int mBuildCount = 0;  // builds of the joint tree so far

protected:
    QString mLeftHipBracketMaxA;
    QString mRightHipBracketMaxA;

private:
    struct Leg;
    int HeadJoint() const;
    MotorInfoClass& Joint(int i) { return *mMotor[size_t(i)]; }
    enum WalkAction { kOrient, kReset, kForce };
    void Walk(int from, int to, bool up, bool leg, int action);
    void HangLeg(const Leg& leg, const MyDiffuseColor* bracket);
    void GroundLeg(const Leg& leg, const MyDiffuseColor* bracket);
    std::shared_ptr<scene::Object3D> MakeFloor() const;
};
