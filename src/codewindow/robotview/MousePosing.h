#pragma once
// Posing the model with the mouse in the 3D view: the rule of each hovered
// joint for the wheel and for drags, the camera turned by the wheel when no
// joint is hovered, and the hover, press, drag, wheel and drop handlers of
// the view as headless calls that answer with what the view should show.
#include <QString>
#include <functional>
#include <optional>

#include "scene/Math3D.h"

class roboMODEL;
namespace scene {
class Element3D;
struct Ray;
}

namespace robotview {

class RobotView;

enum class PoseInput { Wheel, Drag };

// Applies the hovered joint's horizontal rule with hStep and its vertical
// rule with vStep (an absent step applies nothing; a wheel's vertical rule
// of a spare channel needs hStep absent). Joint values stay within 10..190;
// the body moves 0.1 per step unit. True when a rule applied.
bool ApplyPoseRules(roboMODEL& robo, int hovered, PoseInput input, std::optional<int> hStep, std::optional<int> vStep);
// Whether a drag has a vertical rule over that joint.
bool HasVerticalDragRule(int hovered);
// The joint whose part group holds the element (the last of them when
// several do), or -1.
int JointOfPart(const roboMODEL& robo, const scene::Element3D* element);
// The help tag of a hovered joint: "Body" for 24 and 25, else "#" and the number.
QString JointHelpTag(int joint);

class RoboSpaceMouse {
public:
    enum class Cursor { Unchanged, Arrow, PointingHand, OpenHand, ClosedHand };
    struct Feedback {
        Cursor cursor = Cursor::Unchanged;
        std::optional<QString> helpTag;
        std::optional<QString> message;  // for the window's message label
        bool accepted = false;           // a press asks for its drag and release
    };

    explicit RoboSpaceMouse(RobotView& view) : mView(view) {}

    // The ray through the pointer, from the camera.
    Feedback MouseMove(const scene::Ray& ray);
    Feedback MouseExit();
    Feedback MouseDown(const scene::Ray& ray, int x, int y);
    void MouseUp();
    void MouseDrag(int x, int y);
    // Amounts in wheel units, signed as the platform reports them; alt is
    // the Option key.
    void MouseWheel(int horizontal, int vertical, bool alt);
    // A dropped text (or a picture's text) with a MOVE line poses the model.
    bool DropText(const QString& text);

    // The simulated touch sensor: a press while the program runs writes 0
    // into the robot type's touch port, the release 255.
    std::function<bool()> playerRunning;
    std::function<void(int port, int value)> setAdSlider;

    // -1 until a joint is hovered, so a first wheel turn moves the camera.
    int mDownN = -1;
    int mDownX = 0;
    int mDownY = 0;
    std::optional<scene::Vector3D> mOrent;

private:
    bool TouchPort(int& port) const;
    bool mTouching = false;  // the button went down on the touch sensor: drags pose nothing
    void RePose();
    RobotView& mView;
};

}  // namespace robotview
