/*
 * Finds what lies under a view point by casting a ray through the scene graph. CameraRay turns a
 * pixel into a ray in the view's frame, and Pick hands it to Walk, which descends the groups,
 * tests each visible object's triangles and keeps the nearest hit in one shared PickHit.
 */
#include "scene/Picking.h"

#include <cmath>
#include <limits>

namespace scene {
namespace {

// Moller-Trumbore; returns the ray parameter or a negative value.
double HitTriangle(const Vector3D& o, const Vector3D& d, const Vector3D& a, const Vector3D& b, const Vector3D& c) {
    const Vector3D e1 = b.Minus(a), e2 = c.Minus(a);
    const Vector3D p = d.Cross(e2);
    const double det = e1.Dot(p);
    // A ray parallel to the triangle's plane would divide by nearly zero. Only the size of det is
    // tested, so both faces count.
    if (std::fabs(det) < 1e-12) return -1;
    const double inv = 1.0 / det;
    const Vector3D s = o.Minus(a);
    const double u = s.Dot(p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vector3D q = s.Cross(e1);
    const double v = d.Dot(q) * inv;
    if (v < 0 || u + v > 1) return -1;
    return e2.Dot(q) * inv;
}

void Walk(const std::shared_ptr<Element3D>& e, const Matrix4& parent, const Ray& ray, PickHit& best) {
    // Returning here for a hidden group hides everything below it too.
    if (!e || !e->Visible) return;
    const Matrix4 world = parent * e->LocalMatrix();
    if (e->IsGroup()) {
        for (const auto& child : static_cast<const Group3D&>(*e).Items()) Walk(child, world, ray, best);
        return;
    }
    auto obj = std::static_pointer_cast<Object3D>(e);
    // Into the object's frame; the ray parameter stays the same.
    const Matrix4 inv = world.AffineInverse();
    // The direction is deliberately not brought to unit length: that keeps h comparable between
    // objects of different scale.
    const Vector3D o = inv.MapPoint(ray.origin), d = inv.MapVector(ray.direction);
    for (const TriMesh& mesh : obj->Meshes()) {
        const MeshGeometry& g = *mesh.geometry;
        for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
            auto pt = [&](uint32_t i) { return Vector3D{g.points[i * 3], g.points[i * 3 + 1], g.points[i * 3 + 2]}; };
            const double h = HitTriangle(o, d, pt(g.indices[t]), pt(g.indices[t + 1]), pt(g.indices[t + 2]));
            // Hits behind the origin are negative and drop out; on a tie the object met first
            // stays.
            if (h > 0 && (!best.object || h < best.distance)) {
                best.object = obj;
                best.distance = h;
            }
        }
    }
}

}  // namespace

Ray CameraRay(const Space3D& space, double x, double y, double width, double height) {
    const double w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    // Aims at the pixel's centre: in a view 100 wide, x = 0 gives -0.99, not -1.
    const double ndcX = 2.0 * (x + 0.5) / w - 1.0;
    const double ndcY = 1.0 - 2.0 * (y + 0.5) / h;
    // Degrees times pi / 360 is half the angle in radians, so 45 degrees gives tan(22.5 degrees),
    // about 0.414.
    const double t = std::tan(space.FieldOfViewDegrees * M_PI / 360.0);
    // Screen right is the camera's -x: it looks along +z with +y up.
    const Vector3D local{-ndcX * t * (w / h), ndcY * t, 1.0};
    const Matrix4 cam = space.Camera()->WorldMatrix();
    return {cam.MapPoint({0, 0, 0}), cam.MapVector(local)};
}

PickHit Pick(const Space3D& space, const Ray& ray) {
    PickHit best;
    Walk(space.Objects(), Matrix4::Identity(), ray, best);
    return best;
}

}  // namespace scene
