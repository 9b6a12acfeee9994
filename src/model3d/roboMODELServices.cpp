// The model's camera, collision check and interpolated frames, over the
// camera, collision and interpolation modules.
#include "model3d/Camera.h"
#include "model3d/Collision.h"
#include "model3d/MoveInterpolation.h"
#include "model3d/roboMODEL.h"

// The work is done by the free function of the same name, which gets this model by reference and
// so acts on its public camera fields.
void roboMODEL::PanTiltCamera(int kind, int value) { robo3D::PanTiltCamera(*this, kind, value); }

void roboMODEL::PanTiltCamera(bool redraw) { robo3D::PanTiltCamera(*this, redraw); }

void roboMODEL::PointObjectAt(scene::Element3D& element, const scene::Vector3D& point) {
    // Without robo3D:: this call would resolve to the member itself and recurse without end;
    // OrbitCylinder below needs it too.
    robo3D::PointObjectAt(element, point);
}

scene::Vector3D roboMODEL::OrbitCylinder(const scene::Vector3D& centre, double radius, double angle, double height) {
    return robo3D::OrbitCylinder(centre, radius, angle, height);
}

QString roboMODEL::ConflictCheck() const { return robo3D::ConflictCheck(*this); }

bool roboMODEL::Action(const robo3D::MoveValueClass& frame) { return robo3D::Action(*this, frame); }
