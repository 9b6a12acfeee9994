// The model camera: positions for pan, tilt and distance, the look-at turn
// and the orbit helper.
#include "model3d/Camera.h"

#include <gtest/gtest.h>

using namespace robo3D;
using scene::Vector3D;

namespace {

Vector3D forwardOf(const scene::Element3D& e) { return e.Orientation().Transform({0, 0, 1}); }
Vector3D upOf(const scene::Element3D& e) { return e.Orientation().Transform({0, 1, 0}); }

void expectNear(const Vector3D& a, const Vector3D& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.X, b.X, tol) << what;
    EXPECT_NEAR(a.Y, b.Y, tol) << what;
    EXPECT_NEAR(a.Z, b.Z, tol) << what;
}

// The camera looks at the point of interest from where it stands.
void expectLooksAt(const scene::Element3D& cam, const Vector3D& poi, const std::string& what) {
    Vector3D to = poi.Minus(cam.Position());
    to.Normalize();
    // acos near 1 leaves up to ~1.5e-8 of pitch where the aim is level.
    expectNear(forwardOf(cam), to, 1e-7, what + " (aim)");
}

TEST(Camera, PositionTable) {
    struct Row {
        double pan, tilt, pos;
        Vector3D at;
        double tol;
    };
    const Row rows[] = {
        {0, 0, -30, {0, 0, -30}, 1e-12},
        {0, 0, 27, {0, 0, -27}, 1e-12},
        {0, 0, -27, {0, 0, -27}, 1e-12},
        {90, 0, -27, {-27.0, 0, -0.00125}, 1e-5},
        {0, 90, -27, {0, 27.0, -0.00125}, 1e-5},
        {-90, 0, 10, {10, 0, 0}, 1e-3},
        {180, 0, 10, {0, 0, 10}, 1e-3},
    };
    for (const Row& r : rows) {
        scene::Object3D cam;
        AimCamera(cam, r.pan, r.tilt, r.pos, {});
        const std::string what = "pan " + std::to_string(r.pan) + " tilt " + std::to_string(r.tilt);
        expectNear(cam.Position(), r.at, r.tol, what);
        expectLooksAt(cam, {}, what);
        EXPECT_GT(upOf(cam).Y, 0) << what << " stays upright";
    }
    // The exact error the program's pi leaves: 90 degrees are 1.57075 radians.
    EXPECT_NEAR(CameraPosition(90, 0, -27).Z, -27 * std::cos(1.57075), 1e-15);
}

TEST(Camera, UnturnedAtTheStart) {
    scene::Object3D cam;
    cam.Yaw(3.14);  // whatever turn it had is replaced
    AimCamera(cam, 0, 0, -30, {});
    expectNear(forwardOf(cam), {0, 0, 1}, 1e-12, "forward");
    expectNear(upOf(cam), {0, 1, 0}, 1e-12, "up");
}

TEST(Camera, PanIsNotReducedAndTiltPassesOverTheTop) {
    const Vector3D full = CameraPosition(360, 0, -30);
    EXPECT_NEAR(std::atan2(-full.X, -full.Z), -0.000185 * 1, 2e-6);  // 0.000185 rad short of the full turn
    EXPECT_NE(full, CameraPosition(0, 0, -30));

    scene::Object3D over, mirrored;
    AimCamera(over, 0, 100, -30, {});
    AimCamera(mirrored, 180, 80, -30, {});
    expectNear(over.Position(), mirrored.Position(), 1e-2, "same place");
    expectLooksAt(over, {}, "tilt 100");
    EXPECT_GT(upOf(over).Y, 0) << "upright from the far side";
    expectNear(forwardOf(over), forwardOf(mirrored), 1e-3, "same view");
}

TEST(Camera, PointObjectAtPitchSign) {
    // Below the point: the forward axis turns up (negative pitch).
    scene::Object3D below;
    below.SetPosition({0, -5, -5});
    PointObjectAt(below, {0, 0, 0});
    EXPECT_GT(forwardOf(below).Y, 0.5);
    expectLooksAt(below, {0, 0, 0}, "below");
    // Level with the point: no pitch, whatever orientation it had.
    scene::Object3D level;
    level.SetPosition({3, 2, 0});
    level.Roll(1.0);
    PointObjectAt(level, {0, 2, 0});
    expectNear(forwardOf(level), {-1, 0, 0}, 1e-12, "level");
    expectNear(upOf(level), {0, 1, 0}, 1e-12, "no roll");
    // On the point itself: only the yaw, no failure.
    scene::Object3D on;
    PointObjectAt(on, {0, 0, 0});
    expectNear(forwardOf(on), {0, 0, 1}, 1e-12, "on the point");
    expectNear(on.Position(), {0, 0, 0}, 0, "position kept");
}

TEST(Camera, OrbitCylinder) {
    const Vector3D c{1, 2, 3};
    expectNear(OrbitCylinder(c, 2, 0, 5), {3, 7, 3}, 1e-12, "angle 0");
    expectNear(OrbitCylinder(c, 2, M_PI / 2, -1), {1, 1, 5}, 1e-12, "quarter turn");
    EXPECT_EQ(c, (Vector3D{1, 2, 3}));
}

}  // namespace
