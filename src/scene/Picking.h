#pragma once
// Picking: the object under a point of the view, found by casting a ray from
// the camera through that point against the triangles of every visible object.
#include "scene/Scene.h"

#include <memory>

namespace scene {

struct Ray {
    Vector3D origin;
    Vector3D direction;  // need not be unit length
};

struct PickHit {
    std::shared_ptr<Object3D> object;  // none when the ray hits nothing
    double distance = 0;               // along the ray, in ray-direction units
};

// The ray from the camera through pixel (x, y) of a view of the given size,
// (0, 0) being the top-left corner. The same projection the renderer uses.
Ray CameraRay(const Space3D& space, double x, double y, double width, double height);

// The nearest visible object that the ray meets (both faces of a triangle count).
PickHit Pick(const Space3D& space, const Ray& ray);

}  // namespace scene
