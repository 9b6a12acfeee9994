/*
 * Turns pointer, wheel and drop input over the 3D view into joint angles, body shifts and camera
 * turns. MouseMove picks the part under the pointer and keeps its joint in mDownN, which press,
 * drag and wheel then act on, so a hover has to come before a press that is to pose a joint.
 * MouseDown records where a drag starts, MouseDrag feeds the differences to ApplyPoseRules, and
 * that looks up the joint's row in RowOf and lets Apply change the model. RePose then grounds and
 * redraws it. While a program runs, a press may act as the touch sensor instead.
 */
#include "codewindow/robotview/MousePosing.h"
#include "platform/Localization.h"

#include "app/core/PreferClass.h"
#include "codewindow/robotview/RobotView.h"
#include "model3d/roboMODEL.h"
#include "platform/Log.h"
#include "scene/Picking.h"

#include <algorithm>
#include <array>

namespace robotview {

namespace {
// The special targets are negative so that they cannot collide with a joint index.
constexpr int kHovered = -1;  // the rule's target is the hovered joint
constexpr int kBodyX = -2;
constexpr int kBodyZ = -3;
constexpr int kNone = -4;
constexpr double kBodyStep = 0.1;
constexpr int kWheelStep = 2;

struct Rule {
    int target;
    int wheelSign;
    int dragSign;  // 0: no rule for drags
};
struct Row {
    Rule horizontal, vertical;
    bool spare = false;  // the vertical wheel rule needs no horizontal amount
};

// The joint that moves is often a neighbour of the hovered one: over joint 2, a horizontal wheel
// step turns joint 4 and a vertical one turns joint 2 itself.
Row RowOf(int joint) {
    switch (joint) {
    case 0: return {{0, -1, -1}, {1, +1, +1}};
    case 1: case 2: case 3: return {{4, +1, -1}, {kHovered, +1, +1}};
    case 4: return {{4, +1, -1}, {3, +1, +1}};
    case 6: return {{7, +1, -1}, {6, +1, -1}};
    case 7: case 8: return {{kHovered, +1, -1}, {6, +1, -1}};
    case 12: return {{13, -1, -1}, {12, +1, -1}};
    case 13: case 14: return {{kHovered, -1, -1}, {12, +1, -1}};
    case 18: return {{18, -1, -1}, {19, +1, +1}};
    case 19: case 20: case 21: return {{22, -1, +1}, {kHovered, +1, +1}};
    case 22: return {{22, +1, +1}, {21, +1, +1}};
    // Both wheel directions turn the same joint here, which is why the row is marked spare; a
    // vertical drag does nothing.
    case 5: case 9: case 10: case 11: case 15: case 16: case 17: case 23:
        return {{kHovered, +1, -1}, {kHovered, +1, 0}, true};
    case 24: case 25: return {{kBodyX, +1, +1}, {kBodyZ, +1, +1}};
    default: return {{kNone, 0, 0}, {kNone, 0, 0}};
    }
}

bool Apply(roboMODEL& robo, int hovered, const Rule& rule, PoseInput input, int step) {
    const int sign = input == PoseInput::Wheel ? rule.wheelSign : rule.dragSign;
    if (rule.target == kNone || sign == 0) return false;
    // The body has no angle limits to keep: a step of 5 shifts it by 0.5. The rule's sign is not
    // applied, and the table's body rules all carry +1.
    if (rule.target == kBodyX || rule.target == kBodyZ) {
        (rule.target == kBodyX ? robo.mBodyPos.X : robo.mBodyPos.Z) += kBodyStep * step;
        return true;
    }
    MotorInfoClass& joint = *robo.mMotor[size_t(rule.target == kHovered ? hovered : rule.target)];
    // With a direction of 1, an angle of 100, sign -1 and step 2 give 98.
    const double value = joint.GetAngle() + double(sign) * step * joint.GetDirection();
    // 189 plus 2 is held at 190. A clamped move still counts as applied.
    joint.SetAngle(std::min(std::max(value, 10.0), 190.0));
    return true;
}
}  // namespace

bool ApplyPoseRules(roboMODEL& robo, int hovered, PoseInput input, std::optional<int> hStep, std::optional<int> vStep) {
    // Also keeps the hovered index valid for mMotor in Apply.
    if (hovered < 0 || hovered >= roboMODEL::kJointCount) return false;
    const Row row = RowOf(hovered);
    // Collected with |= rather than a short-circuiting ||, so the vertical rule runs even when the
    // horizontal one has applied.
    bool applied = false;
    if (hStep) applied |= Apply(robo, hovered, row.horizontal, input, *hStep);
    // On a spare channel a diagonal wheel turn would otherwise move the one joint twice, by 4
    // instead of 2, or cancel itself out.
    if (vStep && !(row.spare && input == PoseInput::Wheel && hStep)) applied |= Apply(robo, hovered, row.vertical, input, *vStep);
    return applied;
}

bool HasVerticalDragRule(int hovered) {
    const Row row = RowOf(hovered);
    return row.vertical.target != kNone && row.vertical.dragSign != 0;
}

int JointOfPart(const roboMODEL& robo, const scene::Element3D* element) {
    if (!element) return -1;
    // Counting down makes the highest joint win when several share a group.
    for (int i = roboMODEL::kJointCount - 1; i >= 0; --i) {
        const auto& g = robo.mMotor[size_t(i)]->mModel;
        // Compares the direct parent alone, so an element nested deeper in a group is not found.
        if (g && element->Parent() == g.get()) return i;
    }
    return -1;
}

QString JointHelpTag(int joint) {
    return joint == roboMODEL::kRootJoint || joint == roboMODEL::kAuxJoint ? KV7_TEXT("CodeWindow.kBodyJoint", "Body")
                                                                           : QStringLiteral("#%1").arg(joint);
}

// --- the view's handlers ---

namespace {
void logError(const char* handler) {
    platform::Log::error(QLatin1String(handler) + QStringLiteral(" of RoboSpace"), QStringLiteral("CodeWindow"));
}
}  // namespace

RoboSpaceMouse::Feedback RoboSpaceMouse::MouseMove(const scene::Ray& ray) {
    Feedback f;
    try {
        if (!mView.mRobo) return f;
        const scene::PickHit hit = scene::Pick(*mView.space(), ray);
        if (hit.object) {
            const int joint = JointOfPart(*mView.mRobo, hit.object.get());
            // Feedback is given once, when the joint changes. Over the floor or a part without a
            // joint, the last hovered joint stays in mDownN.
            if (joint >= 0 && joint != mDownN) {
                mDownN = joint;
                f.cursor = Cursor::PointingHand;
                f.helpTag = JointHelpTag(joint);
            }
        } else if (mDownN >= 0) {
            mDownN = -1;
            f.cursor = Cursor::Arrow;
            f.helpTag = QString();
        }
    } catch (...) {
        logError("MouseMove");
    }
    return f;
}

RoboSpaceMouse::Feedback RoboSpaceMouse::MouseExit() {
    Feedback f;
    // mDownN is left alone, so a drag that runs out of the view can go on posing its joint.
    f.cursor = Cursor::Arrow;
    return f;
}

bool RoboSpaceMouse::TouchPort(int& port) const {
    if (!playerRunning || !playerRunning()) return false;
    const int type = mView.mRoboType;
    if (type < 0 || type > 3) return false;
    // The port is written before its range is checked; use it only when the result is true.
    port = dazaRorirUtil::Pref().mTouchSensorPort[size_t(type)];
    return port >= 0 && port <= 7;
}

RoboSpaceMouse::Feedback RoboSpaceMouse::MouseDown(const scene::Ray& ray, int x, int y) {
    Feedback f;
    try {
        int port = -1;
        // Tested before any picking: a touch press leaves the hovered joint and the drag start as
        // they were.
        mTouching = TouchPort(port);
        if (mTouching) {
            if (setAdSlider) setAdSlider(port, 0);  // touched
            f.accepted = true;
            return f;
        }
        const scene::PickHit hit = scene::Pick(*mView.space(), ray);
        if (!hit.object) {
            mOrent.reset();
            f.cursor = Cursor::PointingHand;
            // Forgetting the joint makes the following drag pose nothing and hands the wheel to
            // the camera.
            mDownN = -1;
            mDownX = x;
            mDownY = y;
            f.accepted = true;
            return f;
        }
        // The hit distance is measured along the ray: from Z=10 with direction Z=-1, a distance of
        // 4 gives Z=6.
        const scene::Vector3D p = ray.origin.Plus(ray.direction.Scaled(hit.distance));
        mOrent = p;
        f.message = QStringLiteral("X=%1, Y=%2, Z=%3").arg(QString::number(p.X), QString::number(p.Y), QString::number(p.Z));
        // The floor is known by its place as the first object in the space, so that order must
        // hold.
        if (hit.object == mView.space()->Objects()->Item(0)) {  // the floor
            mDownN = -1;
            mDownX = x;
            mDownY = y;
            f.accepted = true;
            return f;
        }
        // The joint comes from the last hover, not from the hit just made.
        if (mDownN >= 0 && mDownN < roboMODEL::kJointCount) {
            f.cursor = Cursor::ClosedHand;
            mDownX = x;
            mDownY = y;
            f.accepted = true;
            return f;
        }
        // A part was hit with no joint hovered: accepted stays false, so no drag is asked for.
        f.cursor = Cursor::OpenHand;
    } catch (...) {
        logError("MouseDown");
        f.accepted = false;
    }
    return f;
}

void RoboSpaceMouse::MouseUp() {
    mTouching = false;
    int port = -1;
    if (TouchPort(port) && setAdSlider) setAdSlider(port, 255);
}

void RoboSpaceMouse::RePose() {
    // Callers must have checked mRobo. Grounding goes before the update so that the redraw shows
    // the settled body.
    mView.mRobo->ChangeGROUNDING(mView.mRobo->mGrounding, false);
    mView.mRobo->Update();
}

void RoboSpaceMouse::MouseDrag(int x, int y) {
    // A touch press left mDownX and mDownY at the last posing press: a step
    // from there would fling the body.
    if (mTouching || mDownN < 0 || !mView.mRobo) return;
    bool applied = false;
    if (x != mDownX) {
        // Old minus new: going from x=100 to 97 is a step of +3. Storing x afterwards makes the
        // next step relative to this one.
        applied |= ApplyPoseRules(*mView.mRobo, mDownN, PoseInput::Drag, mDownX - x, std::nullopt);
        mDownX = x;
    }
    if (y != mDownY && HasVerticalDragRule(mDownN)) {
        applied |= ApplyPoseRules(*mView.mRobo, mDownN, PoseInput::Drag, std::nullopt, mDownY - y);
        mDownY = y;
    }
    if (applied) RePose();
}

void RoboSpaceMouse::MouseWheel(int horizontal, int vertical, bool alt) {
    try {
        auto& robo = mView.mRobo;
        if (!robo) return;
        // With no joint hovered the wheel turns the camera, and a vertical amount hides a
        // horizontal one. At tilt 10, a vertical 3 gives 13; at pan 10, a horizontal 3 gives 7.
        if (mDownN < 0) {
            if (vertical != 0) {
                if (alt) robo->PanTiltCamera(0, int(robo->mCameraPan + vertical));
                else robo->PanTiltCamera(1, int(robo->mCameraTilt + vertical));
            } else if (horizontal != 0) {
                robo->PanTiltCamera(0, int(robo->mCameraPan - horizontal));
            }
            return;
        }
        if (alt) {
            // Alt turns the vertical amount into the horizontal one and drops any real horizontal
            // amount.
            horizontal = vertical;
            vertical = 0;
        }
        // Just the sign counts, so amounts of 1 and 120 both become a step of 2, while zero
        // becomes an absent step.
        const std::optional<int> h = horizontal ? std::optional<int>(horizontal > 0 ? kWheelStep : -kWheelStep) : std::nullopt;
        const std::optional<int> v = vertical ? std::optional<int>(vertical > 0 ? kWheelStep : -kWheelStep) : std::nullopt;
        if (ApplyPoseRules(*robo, mDownN, PoseInput::Wheel, h, v)) RePose();
    } catch (...) {
        logError("MouseWheel");
    }
}

bool RoboSpaceMouse::DropText(const QString& text) {
    try {
        if (!text.contains(QLatin1String("MOVE"), Qt::CaseInsensitive) || !mView.mRobo) return false;
        // SetMotorAngle logs its own failures, so the true below means the text was taken, not
        // that the pose changed.
        mView.SetMotorAngle(text);
        mView.mRobo->Update();
        return true;
    } catch (...) {
        logError("DropObject");
        return false;
    }
}

}  // namespace robotview
