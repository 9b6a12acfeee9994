#pragma once
// The camera of a model's 3D view: pan, tilt and distance put it on a
// sphere around the view's origin, and it looks at the point of interest.
#include "platform/scene/Math3D.h"
#include "platform/scene/Scene.h"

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

// The camera values a model keeps.
struct CameraValues {
    double mCameraPan = 0;    // degrees, stored unreduced
    double mCameraTilt = 0;   // degrees
    double mCameraPos = -30;  // distance; its sign does not count
    scene::Vector3D mCameraPOI;

    // Kind 0 pan, 1 tilt, 2 distance; other kinds store nothing.
    void Store(int kind, int value);
    // Places and aims the camera element from the values. Without an element
    // nothing is placed and the result is false.
    bool Aim(scene::Element3D* camera) const;
};

}  // namespace robo3D
