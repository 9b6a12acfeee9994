// The model's camera, collision check and interpolated frames, over the
// camera, collision and interpolation modules.
#include "model3d/Camera.h"
#include "model3d/Collision.h"
#include "model3d/MoveInterpolation.h"
#include "model3d/roboMODEL.h"

void roboMODEL::PanTiltCamera(int kind, int value) { robo3D::PanTiltCamera(*this, kind, value); }

void roboMODEL::PanTiltCamera(bool redraw) { robo3D::PanTiltCamera(*this, redraw); }

void roboMODEL::PointObjectAt(scene::Element3D& element, const scene::Vector3D& point) {
    robo3D::PointObjectAt(element, point);
}

scene::Vector3D roboMODEL::OrbitCylinder(const scene::Vector3D& centre, double radius, double angle, double height) {
    return robo3D::OrbitCylinder(centre, radius, angle, height);
}

QString roboMODEL::ConflictCheck() const {
    return robo3D::ConflictCheck(
        [this](int joint) -> const scene::Group3D* {
            if (joint < 0 || joint >= kJointCount) return nullptr;
            return mMotor[size_t(joint)]->mModel.get();
        },
        mGrounding);
}

bool roboMODEL::Action(const robo3D::MoveValueClass& frame) {
    BODYRESET();
    for (int i = 0; i < 24; ++i) mMotor[size_t(i)]->SetAngle(frame.mRobo[size_t(i)]);
    moveALL(true);
    BODYPOSITION();
    if (frame.mGrounding == mGrounding) return false;
    const int foot = frame.mGrounding == kRight ? 18 : frame.mGrounding == kLeft ? 0 : -1;
    if (foot >= 0 && mMotor[size_t(foot)]->mModel) {
        if (auto first = mMotor[size_t(foot)]->mModel->Item(0)) {
            mBodyPos.X = first->Position().X;
            mBodyPos.Z = first->Position().Z;
        }
    }
    return true;
}
