#pragma once
// The camera of a model's 3D view: pan, tilt and distance put it on a
// sphere around the view's origin, and it looks at the point of interest.
#include "scene/Math3D.h"
#include "scene/Scene.h"

class roboMODEL;

namespace robo3D {

// Where the camera stands for a pan and tilt in degrees and a distance
// (only its absolute value counts).
scene::Vector3D CameraPosition(double panDegrees, double tiltDegrees, double distance);

// Turns the element (yaw about +y, then a pitch about its own x axis) so that
// its +z axis points at the point, without roll; its position is kept.
// An element standing on the point keeps the yaw alone.
void PointObjectAt(scene::Element3D& element, const scene::Vector3D& point);

// A point on a cylinder around a centre: angle in radians, height along +y.
scene::Vector3D OrbitCylinder(const scene::Vector3D& centre, double radius, double angle, double height);

// Places the camera element on its sphere and aims it at the point of interest.
void AimCamera(scene::Element3D& camera, double panDegrees, double tiltDegrees, double distance,
               const scene::Vector3D& pointOfInterest);

// The model's camera: kind 0 pan, 1 tilt, 2 distance takes the value as it
// is (no limit, no wrap-around); any other kind stores nothing. Then the
// camera is re-aimed and the view redrawn.
void PanTiltCamera(roboMODEL& model, int kind, int value);
// Re-aims the model's camera from its values; redraws when asked. A model
// without a camera element has nothing to aim and is left alone.
void PanTiltCamera(roboMODEL& model, bool redraw);

}  // namespace robo3D
