// Conventions of the scene's math: right-handed turns, the order of
// Times, relative turns about an element's own axes, and world boxes.
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scene;

namespace {
constexpr double kHalfPi = M_PI / 2;

void ExpectNear(const Vector3D& a, const Vector3D& b, double eps = 1e-9) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Z, b.Z, eps);
}

std::shared_ptr<Object3D> UnitCube() {
    // A cube from (0,0,0) to (1,1,1) as a raw mesh (no parser involved).
    auto obj = std::make_shared<Object3D>();
    auto geo = std::make_shared<MeshGeometry>();
    for (int i = 0; i < 8; ++i) {
        geo->points.push_back(float(i & 1));
        geo->points.push_back(float((i >> 1) & 1));
        geo->points.push_back(float((i >> 2) & 1));
    }
    geo->indices = {0, 1, 2};
    TriMesh m;
    m.geometry = geo;
    obj->Meshes().push_back(m);
    return obj;
}
}  // namespace

TEST(SceneMath, RotationsAreRightHanded) {
    struct Row {
        Vector3D axis, in, out;
    };
    const Row rows[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // about z: x toward y
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // about x: y toward z
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // about y: z toward x
        {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}},   // axis need not be unit length
    };
    for (const Row& r : rows)
        ExpectNear(Quaternion::AboutAxis(r.axis.X, r.axis.Y, r.axis.Z, kHalfPi).Transform(r.in), r.out);
}

TEST(SceneMath, ZeroAxisGivesIdentity) {
    Quaternion q = Quaternion::AboutAxis(1, 0, 0, 1.0);
    q.SetRotateAboutAxis(0, 0, 0, 1.2);
    EXPECT_EQ(q, Quaternion{});
}

TEST(SceneMath, TimesAppliesItsArgumentFirst) {
    const Quaternion aboutZ = Quaternion::AboutAxis(0, 0, 1, kHalfPi);
    const Quaternion aboutX = Quaternion::AboutAxis(1, 0, 0, kHalfPi);
    // x -> (about x) x -> (about z) y
    ExpectNear(aboutZ.Times(aboutX).Transform({1, 0, 0}), {0, 1, 0});
    // x -> (about z) y -> (about x) z
    ExpectNear(aboutX.Times(aboutZ).Transform({1, 0, 0}), {0, 0, 1});
}

TEST(SceneMath, PositivePitchTurnsForwardAxisDown) {
    Object3D e;
    e.Pitch(0.3);
    const Vector3D f = e.Orientation().Transform({0, 0, 1});
    EXPECT_LT(f.Y, 0);
    EXPECT_NEAR(f.Y, -std::sin(0.3), 1e-12);
}

TEST(SceneMath, RelativeTurnsUseTheElementsOwnAxes) {
    // After a yaw of 90 degrees the element's own x axis is the world's -z;
    // a pitch then turns about that axis, not about the world's x.
    Object3D e;
    e.Yaw(kHalfPi);
    e.Pitch(kHalfPi);
    ExpectNear(e.Orientation().Transform({0, 0, 1}), {0, -1, 0});
    ExpectNear(e.Orientation().Transform({1, 0, 0}), {0, 0, -1});
    // Undoing in reverse order restores the identity.
    e.Pitch(-kHalfPi);
    e.Yaw(-kHalfPi);
    ExpectNear(e.Orientation().Transform({1, 2, 3}), {1, 2, 3});
}

TEST(SceneMath, WorldBoundsOfNestedRotatedGroups) {
    auto outer = std::make_shared<Group3D>();
    auto inner = std::make_shared<Group3D>();
    auto cube = UnitCube();
    outer->Append(inner);
    inner->Append(cube);
    outer->SetPosition({10, 0, 0});
    outer->Yaw(kHalfPi);            // x -> -z, z -> x
    inner->SetPosition({0, 5, 0});
    inner->Roll(kHalfPi);           // x -> y, y -> -x
    cube->ScaleVector() = {2, 1, 1};
    // cube point (sx, y, z) -> roll -> (-y, sx, z) + (0,5,0) -> yaw -> (z, sx+5, y) + (10,0,0)
    const Bounds3D b = cube->ComputeBounds();
    ExpectNear(b.Min, {10, 5, 0});
    ExpectNear(b.Max, {11, 7, 1});
    const Bounds3D all = outer->ComputeBounds();
    ExpectNear(all.Min, b.Min);
    ExpectNear(all.Max, b.Max);
}

TEST(SceneMath, BoxOverlap) {
    auto box = [](Vector3D lo, Vector3D hi) {
        Bounds3D b;
        b.Add(lo);
        b.Add(hi);
        return b;
    };
    const Bounds3D a = box({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(a.Intersects(box({0.5, 0.5, 0.5}, {2, 2, 2})));
    EXPECT_TRUE(a.Intersects(box({0.2, 0.2, 0.2}, {0.3, 0.3, 0.3})));   // inside
    EXPECT_FALSE(a.Intersects(box({1, 0, 0}, {2, 1, 1})));              // sharing a face
    EXPECT_FALSE(a.Intersects(box({0, 2, 0}, {1, 3, 1})));
    EXPECT_FALSE(a.Intersects(Bounds3D{}));
}

TEST(SceneGroup, AppendMovesReplaceKeepsIndexes) {
    auto g1 = std::make_shared<Group3D>(), g2 = std::make_shared<Group3D>();
    auto a = UnitCube(), b = UnitCube(), c = UnitCube();
    g1->Append(a);
    g1->Append(b);
    g2->Append(a);  // an element lives in one group
    EXPECT_EQ(g1->Count(), 1);
    EXPECT_EQ(a->Parent(), g2.get());
    g1->SetItem(0, c);
    EXPECT_EQ(g1->Item(0), c);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(g1->Item(5), nullptr);
    g1->Append(g1);        // never its own child
    g2->Append(g1);
    g1->Append(g2);        // nor its ancestor's child
    EXPECT_EQ(g1->Count(), 1);
    g2->Remove(0);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(SceneMath, AffineInverseUndoesPlacement) {
    const Matrix4 m = Matrix4::FromTRS({1, -2, 3}, Quaternion::AboutAxis(0.3, 1, -0.5, 2.0), {2, 0.5, 1.5});
    const Matrix4 id = m * m.AffineInverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1 : 0, 1e-12) << r << "," << c;
    ExpectNear(m.AffineInverse().MapPoint(m.MapPoint({4, 5, 6})), {4, 5, 6});
}
