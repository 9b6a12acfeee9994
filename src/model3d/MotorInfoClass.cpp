#include "model3d/MotorInfoClass.h"

#include "model3d/robo3D.h"

#include <cmath>

namespace {
// Joints whose DIR bit true means direction -1; for the others true means +1.
bool DirTrueIsNegative(int id) { return id == 3 || id == 4 || id == 6 || id == 19 || id == 20 || id == 22; }
bool HasDirection(int id) { return id >= 0 && id <= 23; }
// Joints whose group turns about its pivot; the spare channels (other than
// the head) and the root and auxiliary joints keep their position.
bool TurnsAboutPivot(int id) {
    switch (id) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 12: case 13: case 14: case 18: case 19: case 20: case 21: case 22: case 23:
        return true;
    default:
        return false;
    }
}
}  // namespace

MotorInfoClass::MotorInfoClass(int id, const QString& name)
    : mID(id), mModel(std::make_shared<scene::Group3D>()), mName(name.isEmpty() ? QStringLiteral("SERVO #%1").arg(id) : name) {
    if (id == 0 || id == 4 || (id >= 7 && id <= 11)) mDirection = 1;
    else if (HasDirection(id)) mDirection = -1;
}

void MotorInfoClass::Init(double restValue, int axisCode, std::optional<scene::Vector3D> pivot) {
    mMotorAxis = pivot.value_or(scene::Vector3D{});
    if (axisCode >= 0 && axisCode <= 7)
        mAboutAxis = {(axisCode & 1) ? 1.0 : 0.0, (axisCode & 2) ? 1.0 : 0.0, (axisCode & 4) ? 1.0 : 0.0};
    SetAngle(restValue);
    mInitialAngle = mAngle;
}

void MotorInfoClass::Orientation(double angle) {
    if (!mModel) return;
    const scene::Quaternion r =
        scene::Quaternion::AboutAxis(mAboutAxis.X, mAboutAxis.Y, mAboutAxis.Z, robo3D::getRadian(angle - mInitialAngle));
    const scene::Quaternion turned = r.Times(mInitialOrientation);
    mModel->SetOrientation(turned);
    // Place the group so that it turns about its pivot P: position P - R(P).
    // The parts are modelled where they sit in the standing robot, so every
    // group's frame is the model's frame at rest and no further shift applies.
    // A fixed rest shift per joint cannot serve: a grounded leg hangs its
    // joints in the reverse order, so the shifts would add up with the other
    // sign there and the same part would sit elsewhere than in a hanging leg.
    if (TurnsAboutPivot(mID) || (mHeadMotor != 0 && mID == mHeadMotor))
        mModel->SetPosition(mMotorAxis.Minus(turned.Transform(mMotorAxis)));
}

void MotorInfoClass::SetAngle(double v) { mAngle = Sign() * (v - 100) + 100; }
double MotorInfoClass::GetAngle() const { return Sign() * (mAngle - 100) + 100; }
void MotorInfoClass::SetInitialAngle(double v) { mInitialAngle = Sign() * (v - 100) + 100; }
double MotorInfoClass::GetInitialAngle() const { return Sign() * (mInitialAngle - 100) + 100; }

void MotorInfoClass::Reset(bool force) {
    if (!force && mAngle == mInitialAngle) return;
    Orientation(mInitialAngle);
}

void MotorInfoClass::AppendObject(const std::shared_ptr<scene::Element3D>& element) {
    if (!mModel) mModel = std::make_shared<scene::Group3D>();
    if (element) mModel->Append(element);
}

void MotorInfoClass::AppendObject(const QString& partText, const MyDiffuseColor* color) {
    AppendObject(partText, scene::Vector3D{}, color);
}

void MotorInfoClass::AppendObject(const QString& partText, const scene::Vector3D& offset, const MyDiffuseColor* color) {
    auto object = std::make_shared<scene::Object3D>();
    object->AddShapeFromString(partText, -1);
    object->Position() = object->Position().Plus(offset);
    AppendObject(std::static_pointer_cast<scene::Element3D>(object));
    if (color) SetDiffuseColor(*object, color->mDiffuseColor);
}

void MotorInfoClass::AppendObject(const MotorInfoClass& child) {
    AppendObject(std::static_pointer_cast<scene::Element3D>(child.mModel));
}

void MotorInfoClass::SetDiffuseColor(scene::Object3D& object, scene::Color color) {
    scene::TriMesh* mesh = object.Trimesh(0);
    if (!mesh || !mesh->material) return;
    mesh->material->HasDiffuseColor = true;
    mesh->material->DiffuseColor = color;
}

void MotorInfoClass::SetDirection(bool dirBit) {
    if (!HasDirection(mID)) return;
    const double whenTrue = DirTrueIsNegative(mID) ? -1.0 : 1.0;
    mDirection = dirBit ? whenTrue : -whenTrue;
}

void MotorInfoClass::SetDirection(bool dirBit, bool reversed) {
    SetDirection(dirBit);
    SetReverse(reversed);
}

bool MotorInfoClass::GetDirCmd() const {
    if (!HasDirection(mID)) return false;
    return mDirection == (DirTrueIsNegative(mID) ? -1.0 : 1.0);
}

void MotorInfoClass::SetGrounding(bool grounded) {
    const double v = GetAngle(), r = GetInitialAngle();
    mGrounding = grounded ? -1 : 1;
    SetAngle(v);
    SetInitialAngle(r);
}
