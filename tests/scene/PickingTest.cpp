// Picking by a ray from the camera against the triangles of the scene.
#include "scene/Picking.h"

#include <gtest/gtest.h>

using namespace scene;

namespace {
// A square of two triangles in the plane z = 0, from (-s,-s) to (s,s).
std::shared_ptr<Object3D> Square(double s) {
    auto obj = std::make_shared<Object3D>();
    auto geo = std::make_shared<MeshGeometry>();
    geo->points = {float(-s), float(-s), 0, float(s), float(-s), 0, float(s), float(s), 0, float(-s), float(s), 0};
    geo->indices = {0, 1, 2, 0, 2, 3};
    TriMesh m;
    m.geometry = geo;
    obj->Meshes().push_back(m);
    return obj;
}
}  // namespace

TEST(Picking, RayMeetsTheNearestVisibleObject) {
    Space3D space;
    auto group = std::make_shared<Group3D>();
    auto front = Square(1), back = Square(5);
    group->Append(front);
    space.Objects()->Append(group);
    space.Objects()->Append(back);
    group->SetPosition({3, 0, 2});
    back->SetPosition({0, 0, 10});

    const Ray atFront{{3.5, 0.5, -10}, {0, 0, 1}};
    PickHit hit = Pick(space, atFront);
    EXPECT_EQ(hit.object, front);
    EXPECT_NEAR(hit.distance, 12, 1e-9);
    EXPECT_EQ(hit.object->Parent(), group.get());  // the group that holds the picked part

    front->Visible = false;
    EXPECT_EQ(Pick(space, atFront).object, back);
    EXPECT_EQ(Pick(space, Ray{{20, 0, -10}, {0, 0, 1}}).object, nullptr);
    EXPECT_EQ(Pick(space, Ray{{3.5, 0.5, -10}, {0, 0, -1}}).object, nullptr);  // behind the ray
}

TEST(Picking, CameraRayFollowsTheViewConventions) {
    // Camera at (0,0,-30) looking along +z: the view's centre looks at the
    // origin, and the world's +x lies on the left of the picture.
    Space3D space;
    space.Camera()->SetPosition({0, 0, -30});
    const Ray centre = CameraRay(space, 399.5, 299.5, 800, 600);
    EXPECT_NEAR(centre.direction.X, 0, 1e-9);
    EXPECT_NEAR(centre.direction.Y, 0, 1e-9);
    EXPECT_GT(centre.direction.Z, 0);
    EXPECT_GT(CameraRay(space, 10, 300, 800, 600).direction.X, 0);   // left pixel looks toward +x
    EXPECT_GT(CameraRay(space, 400, 10, 800, 600).direction.Y, 0);   // top pixel looks up

    auto marker = Square(1);
    marker->SetPosition({5, 0, 0});
    space.Objects()->Append(marker);
    // Project the marker's centre with the same field of view to find its pixel.
    const double t = std::tan(space.FieldOfViewDegrees * M_PI / 360.0);
    const double ndcX = -(5.0 / 30.0) / (t * 800.0 / 600.0);
    const double px = (ndcX + 1) / 2 * 800 - 0.5;
    EXPECT_LT(px, 400);
    EXPECT_EQ(Pick(space, CameraRay(space, px, 299.5, 800, 600)).object, marker);
}
