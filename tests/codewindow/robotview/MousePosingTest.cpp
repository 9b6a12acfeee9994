// Posing with the mouse: the rule of every hovered joint for the wheel and
// for drags, the camera wheel, and hover, press, drag, touch and drop on a
// headless model (picking is a ray cast, so no display is needed).
#include "model3d/model/ModelTestSupport.h"

#include "app/core/PreferClass.h"
#include "codewindow/robotview/MousePosing.h"
#include "codewindow/robotview/RobotView.h"
#include "platform/Log.h"
#include "scene/Picking.h"

#include <QMap>
#include <gtest/gtest.h>

using robotview::PoseInput;
using robotview::RoboSpaceMouse;

namespace {

// Opens a robot view without a window and gives the mouse logic hand-made rays in place of pointer
// positions. The slider callback writes into a map, so a test can see which port was set and to
// what value.
class MousePosingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Configuration, default robot type and log are shared by the whole process, so they are
        // reset before the view is opened.
        modeltest::ResetConfiguration();
        robo3D::gDefaultRoboType = 0;
        platform::Log::clear();
        view.Open();
        mouse.setAdSlider = [this](int p, int v) { sliders[p] = v; };
    }
    roboMODEL& robo() { return *view.mRobo; }
    double Joint(int c) { return robo().mMotor[size_t(c)]->GetAngle(); }
    int Dir(int c) { return robo().mMotor[size_t(c)]->GetDirection(); }
    // A ray from the camera through the middle of a joint's first part.
    scene::Ray RayTo(int joint) {
        const auto& parts = robo().mMotor[size_t(joint)]->mModel->Items();
        for (const auto& p : parts)
            if (!p->IsGroup()) {
                // Mapping the origin through the camera's world matrix gives the eye position. The
                // direction is the plain difference to the part's centre and is not normalised.
                const scene::Vector3D eye = view.space()->Camera()->WorldMatrix().MapPoint({0, 0, 0});
                return {eye, p->ComputeBounds().Center().Minus(eye)};
            }
        // This marks the test as failed but doesn't stop it, so an empty ray still has to be
        // returned.
        ADD_FAILURE() << "joint " << joint << " has no part";
        return {};
    }
    // Points straight up from the camera, where the ray meets no part of the model.
    scene::Ray Nowhere() {
        const scene::Vector3D eye = view.space()->Camera()->WorldMatrix().MapPoint({0, 0, 0});
        return {eye, {0, 1000, 0}};
    }

    // The view must stay declared before the mouse, which is constructed from it.
    robotview::RobotView view{std::make_shared<scene::Space3D>()};
    RoboSpaceMouse mouse{view};
    QMap<int, int> sliders;
};

// One row per rule of the table: hovered joint, input, horizontal and
// vertical step, and the joints that change with their expected change in
// units of the target's own direction.
struct RuleCase {
    int hovered;
    PoseInput input;
    // An empty optional means that there was no step on that axis, which is not the same as a step
    // of zero.
    std::optional<int> h, v;
    std::vector<std::pair<int, int>> changes;  // joint, change / direction
};

// In the row for joint 2 and a drag of 3 and 4, the horizontal step moves joint 4 by -3 and the
// vertical step moves joint 2 by 4, each times that joint's own direction. Joint 5 has one rule
// for both axes: a wheel step of 2 on both still changes it by 2, not 4.
TEST_F(MousePosingTest, EveryRowOfThePosingTable) {
    using W = std::optional<int>;
    const PoseInput Wh = PoseInput::Wheel, Dr = PoseInput::Drag;
    const std::vector<RuleCase> cases = {
        {0, Wh, 2, 2, {{0, -2}, {1, 2}}},      {0, Dr, 3, 4, {{0, -3}, {1, 4}}},
        {2, Wh, 2, 2, {{4, 2}, {2, 2}}},       {2, Dr, 3, 4, {{4, -3}, {2, 4}}},
        {4, Wh, 2, 2, {{4, 2}, {3, 2}}},       {4, Dr, 3, 4, {{4, -3}, {3, 4}}},
        {6, Wh, 2, 2, {{7, 2}, {6, 2}}},       {6, Dr, 3, 4, {{7, -3}, {6, -4}}},
        {8, Wh, 2, 2, {{8, 2}, {6, 2}}},       {8, Dr, 3, 4, {{8, -3}, {6, -4}}},
        {12, Wh, 2, 2, {{13, -2}, {12, 2}}},   {12, Dr, 3, 4, {{13, -3}, {12, -4}}},
        {14, Wh, 2, 2, {{14, -2}, {12, 2}}},   {14, Dr, 3, 4, {{14, -3}, {12, -4}}},
        {18, Wh, 2, 2, {{18, -2}, {19, 2}}},   {18, Dr, 3, 4, {{18, -3}, {19, 4}}},
        {20, Wh, 2, 2, {{22, -2}, {20, 2}}},   {20, Dr, 3, 4, {{22, 3}, {20, 4}}},
        {22, Wh, 2, 2, {{22, 2}, {21, 2}}},    {22, Dr, 3, 2, {{22, 3}, {21, 2}}},
        {5, Wh, 2, W(), {{5, 2}}},             {5, Wh, W(), -2, {{5, -2}}},
        {5, Wh, 2, 2, {{5, 2}}},               {5, Dr, 3, 4, {{5, -3}}},
    };
    for (const RuleCase& c : cases) {
        // The rules change the robot in place, so each row starts again from the standard pose.
        view.SetStandardPose();
        std::array<double, 24> before{};
        for (int j = 0; j < 24; ++j) before[size_t(j)] = Joint(j);
        EXPECT_TRUE(robotview::ApplyPoseRules(robo(), c.hovered, c.input, c.h, c.v));
        // All 24 joints are compared, so a rule that also moves a joint missing from its row fails
        // here.
        for (int j = 0; j < 24; ++j) {
            int want = 0;
            for (const auto& [joint, change] : c.changes)
                if (joint == j) want += change;
            // For a joint with direction -1, a change of 2 lowers the angle by 2. The expected
            // value is held to 10 to 190 just as the rules hold it.
            const double expected = std::clamp(before[size_t(j)] + want * Dir(j), 10.0, 190.0);
            EXPECT_DOUBLE_EQ(Joint(j), expected) << "hovered " << c.hovered << " joint " << j;
        }
    }
}

TEST_F(MousePosingTest, ValuesStayWithinTenAndOneNinety) {
    // Starts one unit short of a limit. The first turn has to stop on the limit, and the second
    // starts there and must not leave it.
    robo().mMotor[9]->SetAngle(Dir(9) > 0 ? 189 : 11);
    for (int i = 0; i < 2; ++i) {
        mouse.mDownN = 9;
        mouse.MouseWheel(0, Dir(9), false);
        EXPECT_DOUBLE_EQ(Joint(9), Dir(9) > 0 ? 190 : 10);
    }
}

TEST_F(MousePosingTest, AltTurnsTheVerticalWheelIntoTheHorizontalRule) {
    const double knee = Joint(2), hip = Joint(4);
    mouse.mDownN = 2;
    // With Alt the vertical step goes to joint 4, the horizontal partner of joint 2. One wheel
    // step counts as two units, hence the factor 2.
    mouse.MouseWheel(0, 1, true);
    EXPECT_DOUBLE_EQ(Joint(2), knee);
    EXPECT_DOUBLE_EQ(Joint(4), hip + 2 * Dir(4));
    mouse.MouseWheel(1, 0, true);  // a horizontal turn alone does nothing with Alt
    EXPECT_DOUBLE_EQ(Joint(4), hip + 2 * Dir(4));
}

TEST_F(MousePosingTest, DragsMoveJointsAndBodyByThePixel) {
    mouse.mDownN = 22;
    mouse.mDownX = 50;
    mouse.mDownY = 50;
    const double j22 = Joint(22), j21 = Joint(21);
    // The step is the stored position minus the new one: 50 - 53 is -3 and 50 - 52 is -2.
    mouse.MouseDrag(53, 52);  // (-3, -2) from the stored position... seen from the pointer: right and down
    EXPECT_DOUBLE_EQ(Joint(22), j22 - 3 * Dir(22));
    EXPECT_DOUBLE_EQ(Joint(21), j21 - 2 * Dir(21));
    // A drag measures from where the last one ended, so going back to 50, 50 restores the angles.
    mouse.MouseDrag(50, 50);
    EXPECT_DOUBLE_EQ(Joint(22), j22);
    mouse.MouseDrag(47, 48);
    EXPECT_DOUBLE_EQ(Joint(22), j22 + 3 * Dir(22));
    EXPECT_DOUBLE_EQ(Joint(21), j21 + 2 * Dir(21));

    mouse.mDownN = 5;
    const double j5 = Joint(5);
    // The pointer moves just vertically here, from 48 to 30, and joint 5 has no vertical rule for
    // drags.
    mouse.MouseDrag(47, 30);
    EXPECT_DOUBLE_EQ(Joint(5), j5);
    EXPECT_EQ(mouse.mDownY, 48) << "no vertical rule: the stored y stays";
    mouse.MouseDrag(45, 30);
    EXPECT_DOUBLE_EQ(Joint(5), j5 - 2 * Dir(5));

    mouse.mDownN = 24;
    const double x = robo().mBodyPos.X;
    // Ten pixels to the left, from 45 to 35, move the body by 1.0 along X, so a pixel is worth
    // 0.1.
    mouse.MouseDrag(35, 48);
    EXPECT_NEAR(robo().mBodyPos.X, x + 1.0, 1e-12);
}

TEST_F(MousePosingTest, WheelTurnsTheCameraWhenNoJointIsHovered) {
    EXPECT_EQ(mouse.mDownN, -1) << "a new view's first wheel turn moves the camera";
    // The first argument picks the axis, 1 for tilt and 0 for pan. The camera moves one unit per
    // wheel step, where a joint moves two.
    robo().PanTiltCamera(1, 10);
    robo().PanTiltCamera(0, 20);
    mouse.MouseWheel(0, 3, false);
    EXPECT_DOUBLE_EQ(robo().mCameraTilt, 13);
    mouse.MouseWheel(0, 3, true);
    EXPECT_DOUBLE_EQ(robo().mCameraPan, 23);
    // A horizontal step lowers the pan, so 3 takes it from 23 back to 20.
    mouse.MouseWheel(3, 0, false);
    EXPECT_DOUBLE_EQ(robo().mCameraPan, 20);
    mouse.MouseWheel(5, 1, false);  // vertical wins, horizontal ignored
    EXPECT_DOUBLE_EQ(robo().mCameraTilt, 14);
    EXPECT_DOUBLE_EQ(robo().mCameraPan, 20);
}

TEST_F(MousePosingTest, HoverPressAndFloor) {
    // The returned feedback has optional fields: an unset field means leave things as they are.
    auto f = mouse.MouseMove(RayTo(12));
    EXPECT_EQ(mouse.mDownN, 12);
    EXPECT_EQ(f.helpTag, "#12");
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::PointingHand);
    f = mouse.MouseMove(RayTo(12));
    EXPECT_FALSE(f.helpTag) << "the same joint again changes nothing";
    f = mouse.MouseMove(RayTo(24));
    EXPECT_EQ(f.helpTag, "Body");

    mouse.MouseMove(RayTo(7));
    const quint64 revision = view.space()->Revision();
    f = mouse.MouseDown(RayTo(7), 10, 20);
    EXPECT_TRUE(f.accepted);
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::ClosedHand);
    ASSERT_TRUE(f.message);
    EXPECT_TRUE(f.message->startsWith("X=")) << f.message->toStdString();
    EXPECT_TRUE(f.message->contains(", Y=") && f.message->contains(", Z="));
    EXPECT_EQ(view.space()->Revision(), revision) << "a press that changes nothing draws nothing";

    f = mouse.MouseMove(Nowhere());
    EXPECT_EQ(mouse.mDownN, -1);
    // This passes only when the tag is set to an empty string, which takes the old tag away; an
    // unset tag would compare unequal.
    EXPECT_EQ(f.helpTag, QString());
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::Arrow);
    f = mouse.MouseDown(Nowhere(), 1, 1);
    EXPECT_TRUE(f.accepted);
    EXPECT_FALSE(f.message) << "empty space leaves the message label";
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::PointingHand);

    // The floor: straight down from above the robot's feet.
    mouse.MouseMove(RayTo(7));
    const auto floorBox = view.space()->Objects()->Item(0)->ComputeBounds();
    // The ray starts 50 above the floor and half a unit inside its corner.
    const scene::Vector3D above(floorBox.Max.X - 0.5, floorBox.Max.Y + 50, floorBox.Max.Z - 0.5);
    f = mouse.MouseDown({above, {0, -1, 0}}, 5, 5);
    EXPECT_TRUE(f.accepted);
    // The press on the floor drops the hovered joint 7, so the drag below has nothing to move.
    EXPECT_EQ(mouse.mDownN, -1);
    const double j7 = Joint(7);
    mouse.MouseDrag(40, 40);
    EXPECT_DOUBLE_EQ(Joint(7), j7);
    EXPECT_TRUE(platform::Log::lines().isEmpty());
}

TEST_F(MousePosingTest, TouchSensorWhileTheProgramRuns) {
    bool running = true;
    mouse.playerRunning = [&] { return running; };
    // Assigns port 3 to the first touch sensor, which a press on joint 7 operates. The press
    // writes 0 to the port's slider and the release writes 255.
    dazaRorirUtil::Pref().mTouchSensorPort[0] = 3;
    mouse.MouseMove(RayTo(7));
    auto f = mouse.MouseDown(RayTo(7), 10, 10);
    EXPECT_TRUE(f.accepted);
    // The default of -9 tells a missing entry from a written 0.
    EXPECT_EQ(sliders.value(3, -9), 0);
    EXPECT_FALSE(f.message);
    mouse.MouseUp();
    EXPECT_EQ(sliders.value(3), 255);
    sliders.clear();
    running = false;
    f = mouse.MouseDown(RayTo(7), 10, 10);
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::ClosedHand) << "paused: the press poses as usual";
    EXPECT_TRUE(sliders.isEmpty());
    running = true;
    // A port of -1 means no sensor, so the press poses the joint even while the program runs.
    dazaRorirUtil::Pref().mTouchSensorPort[0] = -1;
    f = mouse.MouseDown(RayTo(7), 10, 10);
    EXPECT_EQ(f.cursor, RoboSpaceMouse::Cursor::ClosedHand);
    EXPECT_TRUE(sliders.isEmpty());
}

TEST_F(MousePosingTest, DroppedTextWithAMoveLinePoses) {
    EXPECT_TRUE(mouse.DropText(QStringLiteral("MOVE G6A,100,76,145,93,100,100")));
    // The second value after G6A goes to joint 1. DropText returns true when the text held a pose,
    // and otherwise leaves the scene's revision alone.
    EXPECT_DOUBLE_EQ(Joint(1), 76);
    const quint64 revision = view.space()->Revision();
    EXPECT_FALSE(mouse.DropText(QStringLiteral("DELAY 10")));
    EXPECT_FALSE(mouse.DropText(QString()));
    EXPECT_EQ(view.space()->Revision(), revision);
    EXPECT_TRUE(platform::Log::lines().isEmpty());
}

}  // namespace
