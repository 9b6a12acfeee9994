/*
 * Pan, tilt and distance become a position, and the element placed there is then turned towards a
 * target. AimCamera takes these steps in that order because the turn is computed from the position
 * just set. PanTiltCamera feeds it the values stored in the model.
 */
#include "model3d/Camera.h"

#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"

#include <algorithm>
#include <cmath>

namespace robo3D {

scene::Vector3D CameraPosition(double panDegrees, double tiltDegrees, double distance) {
    const double d = std::fabs(distance);
    const double t = getRadian(tiltDegrees);
    const double p = getRadian(panDegrees);
    // Pan 0 with tilt 0 gives (0, 0, -d); tilt 90 gives (0, d, 0), straight above.
    return {(-std::cos(t) * std::sin(p)) * d, std::sin(t) * d, -(std::cos(t) * std::cos(p) * d)};
}

void PointObjectAt(scene::Element3D& element, const scene::Vector3D& point) {
    const scene::Vector3D& at = element.Position();
    const double yaw = std::atan2(point.X - at.X, point.Z - at.Z);
    element.SetOrientation(scene::Quaternion::AboutAxis(0, 1, 0, yaw));
    // The yaw has already brought +z into the target's vertical plane, so the angle left is pure
    // pitch.
    const scene::Vector3D forward = element.Orientation().Transform({0, 0, 1});
    scene::Vector3D toPoint = point.Minus(at);
    if (toPoint.Length() == 0) return;
    toPoint.Normalize();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const double c = std::clamp(forward.Dot(toPoint), -1.0, 1.0);
    double a = std::acos(c);
    // acos gives no sign, so the target's height decides it: a negative pitch raises +z.
    if (toPoint.Y > 0) a = -a;
    element.Pitch(a);
}

scene::Vector3D OrbitCylinder(const scene::Vector3D& centre, double radius, double angle, double height) {
    return {centre.X + radius * std::cos(angle), centre.Y + height, centre.Z + radius * std::sin(angle)};
}

void AimCamera(scene::Element3D& camera, double panDegrees, double tiltDegrees, double distance,
               const scene::Vector3D& pointOfInterest) {
    camera.SetPosition(CameraPosition(panDegrees, tiltDegrees, distance));
    PointObjectAt(camera, pointOfInterest);
}

void PanTiltCamera(roboMODEL& model, int kind, int value) {
    switch (kind) {
    case 0: model.mCameraPan = value; break;
    case 1: model.mCameraTilt = value; break;
    case 2: model.mCameraPos = value; break;
    default: break;
    }
    PanTiltCamera(model, true);
}

void PanTiltCamera(roboMODEL& model, bool redraw) {
    if (!model.mCamera) return;
    AimCamera(*model.mCamera, model.mCameraPan, model.mCameraTilt, model.mCameraPos, model.mCameraPOI);
    if (redraw) model.Update();
}

}  // namespace robo3D
