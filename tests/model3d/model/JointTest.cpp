// One joint: servo value and internal angle through the sign product,
// directions, grounding, rest placement and part colours.
#include "model3d/MotorInfoClass.h"
#include "model3d/robo3D.h"

#include <gtest/gtest.h>

namespace {
const char* kTriangle =
    "3DMetafile ( 1 6 Normal toc> ) Container ( TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 ) "
    "Container ( AttributeSet ( ) DiffuseColor ( 1 0 0 ) ) )";

void ExpectNear(const scene::Vector3D& a, const scene::Vector3D& b, double eps = 1e-9) {
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Z, b.Z, eps);
}
}  // namespace

TEST(Joint, ConstructorNamesAndDirections) {
    EXPECT_EQ(MotorInfoClass(7, QString()).mName, QStringLiteral("SERVO #7"));
    EXPECT_EQ(MotorInfoClass(7, QStringLiteral("Arm")).mName, QStringLiteral("Arm"));
    const int expected[26] = {1, -1, -1, -1, 1, -1, -1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0};
    for (int id = 0; id < 26; ++id) {
        MotorInfoClass j(id, QString());
        EXPECT_EQ(j.GetDirection(), expected[id]) << id;
        EXPECT_NE(j.mModel, nullptr);
    }
}

TEST(Joint, ValueAndInternalAngleThroughTheSignProduct) {
    MotorInfoClass j1(1, QString());  // direction -1
    j1.SetAngle(73);
    EXPECT_DOUBLE_EQ(j1.InternalAngle(), 127);
    EXPECT_DOUBLE_EQ(j1.GetAngle(), 73);
    j1.SetAngle(100);
    EXPECT_DOUBLE_EQ(j1.InternalAngle(), 100);

    // Grounding keeps the servo values and mirrors the internal angles.
    j1.Init(73, 1, scene::Vector3D{0, -4.6, 0.1});
    j1.SetAngle(90);
    j1.SetGrounding(true);
    EXPECT_DOUBLE_EQ(j1.GetAngle(), 90);
    EXPECT_DOUBLE_EQ(j1.GetInitialAngle(), 73);
    EXPECT_DOUBLE_EQ(j1.InternalAngle(), 90);
    EXPECT_DOUBLE_EQ(j1.InternalInitialAngle(), 73);
    j1.SetGrounding(false);
    EXPECT_DOUBLE_EQ(j1.InternalAngle(), 110);

    // Reverse sign and direction bit.
    MotorInfoClass j3(3, QString());
    j3.SetDirection(true);  // joint 3: true gives -1
    EXPECT_EQ(j3.GetDirection(), -1);
    EXPECT_TRUE(j3.GetDirCmd());
    j3.SetDirection(false, true);
    EXPECT_EQ(j3.GetDirection(), 1);
    EXPECT_EQ(j3.GetReverse(), -1);
    EXPECT_FALSE(j3.GetDirCmd());
    j3.SetAngle(120);  // s = +1 * -1 * +1
    EXPECT_DOUBLE_EQ(j3.InternalAngle(), 80);
    EXPECT_DOUBLE_EQ(j3.GetAngle(), 120);
}

TEST(Joint, DirectionBitTable) {
    for (int id = 0; id < 24; ++id) {
        MotorInfoClass j(id, QString());
        j.SetDirection(true);
        const bool trueIsNegative = id == 3 || id == 4 || id == 6 || id == 19 || id == 20 || id == 22;
        EXPECT_EQ(j.GetDirection(), trueIsNegative ? -1 : 1) << id;
        EXPECT_TRUE(j.GetDirCmd()) << id;
        j.SetDirection(false);
        EXPECT_EQ(j.GetDirection(), trueIsNegative ? 1 : -1) << id;
        EXPECT_FALSE(j.GetDirCmd()) << id;
    }
}

TEST(Joint, RootAndAuxiliaryJointsAlwaysRead100) {
    for (int id : {24, 25}) {
        MotorInfoClass j(id, QString());
        j.SetAngle(150);
        EXPECT_DOUBLE_EQ(j.InternalAngle(), 100);
        EXPECT_DOUBLE_EQ(j.GetAngle(), 100);
        EXPECT_EQ(j.GetDirection(), 0);
        EXPECT_FALSE(j.GetDirCmd());
        j.SetDirection(true);
        EXPECT_EQ(j.GetDirection(), 0);
    }
}

TEST(Joint, GroupTurnsAboutItsPivot) {
    // Joint 7 turns about z through (4.0772, 6.3078, 0): the pivot stays
    // where it is at every angle, and at rest the group is not moved at all.
    MotorInfoClass j(7, QString());
    const scene::Vector3D pivot{4.0772, 6.3078, 0};
    j.Init(18, 4, pivot);
    j.Orientation();
    ExpectNear(j.mModel->Position(), {0, 0, 0});
    EXPECT_EQ(j.mModel->Orientation(), scene::Quaternion{});
    j.SetAngle(108);  // +90 degrees (with pi taken as 3.1415)
    j.Orientation();
    ExpectNear(j.mModel->LocalMatrix().MapPoint(pivot), pivot);
    // A point below the pivot swings toward +x: a right-handed turn about +z.
    const scene::Vector3D below = j.mModel->LocalMatrix().MapPoint(pivot.Minus({0, 1, 0}));
    EXPECT_NEAR(below.X, pivot.X + 1, 1e-3);
    EXPECT_NEAR(below.Y, pivot.Y, 1e-3);
}

TEST(Joint, ResetShowsTheRestAngleAndKeepsTheValue) {
    MotorInfoClass j(2, QString());
    j.Init(145, 1, scene::Vector3D{0, -2.35, 1.05});
    j.SetAngle(100);
    j.Orientation();
    const scene::Quaternion turned = j.mModel->Orientation();
    EXPECT_NE(turned, scene::Quaternion{});
    j.Reset();
    EXPECT_EQ(j.mModel->Orientation(), scene::Quaternion{});
    EXPECT_DOUBLE_EQ(j.GetAngle(), 100);
    // At the rest value a plain reset does nothing, a forced one re-orients.
    j.SetAngle(145);
    j.mModel->SetOrientation(turned);
    j.Reset();
    EXPECT_EQ(j.mModel->Orientation(), turned);
    j.Reset(true);
    EXPECT_EQ(j.mModel->Orientation(), scene::Quaternion{});
}

TEST(Joint, SpareJointWithoutAxisDoesNotTurn) {
    MotorInfoClass j(9, QString());
    j.Init(0, 0, std::nullopt);
    j.SetAngle(150);
    j.Orientation();
    EXPECT_EQ(j.mModel->Orientation(), scene::Quaternion{});
    ExpectNear(j.mModel->Position(), {0, 0, 0});
    j.mModel.reset();
    j.Orientation();  // without a group nothing happens
    j.Reset(true);
}

TEST(Joint, PartsTakeOffsetAndColourOnTheirFirstMesh) {
    MotorInfoClass j(8, QString());
    const MyDiffuseColor green(0, 200, 0);
    j.AppendObject(QString::fromLatin1(kTriangle), scene::Vector3D{0, 0.6, 0.05}, &green);
    j.AppendObject(QString::fromLatin1(kTriangle), nullptr);
    j.AppendObject(QString(), &green);  // an empty text gives an empty part
    ASSERT_EQ(j.mModel->Count(), 3);
    auto first = std::static_pointer_cast<scene::Object3D>(j.mModel->Item(0));
    auto second = std::static_pointer_cast<scene::Object3D>(j.mModel->Item(1));
    ExpectNear(first->Position(), {0, 0.6, 0.05});
    EXPECT_EQ(first->Trimesh(0)->material->DiffuseColor, (scene::Color{0, 200, 0}));
    EXPECT_EQ(second->Trimesh(0)->material->DiffuseColor, (scene::Color{255, 0, 0}));
    // A child joint's group goes into the parent's group.
    MotorInfoClass parent(7, QString());
    parent.mModel.reset();
    parent.AppendObject(j);
    ASSERT_NE(parent.mModel, nullptr);
    EXPECT_EQ(parent.mModel->Item(0), j.mModel);
}
