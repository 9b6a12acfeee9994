#pragma once
// The robot half of a code window without its widgets: the window's model
// in its 3D space, the grounding and robot type shown by its buttons, the
// pose follower that poses the model from the MOVE lines and grounding
// directives under the caret, and the pose, grounding, robot-type and view
// operations behind the robot buttons. The window's robot pane holds one and
// turns clicks into calls; the body-settings window and the preferences
// reach the same operations through that pane.
#include <QString>
#include <functional>
#include <memory>

class roboMODEL;
namespace scene {
class Space3D;
}
namespace editing {
class EditBuffer;
}

namespace robotview {

// How the buttons show the view's state; each may be left empty.
struct RobotViewControls {
    // The grounding button: caption letter and, with withTip, its help tag.
    // Setting it never runs the button's own action.
    std::function<void(int grounding, bool withTip)> showGrounding;
    // The robot-type menu's value, set while mInitRoboType is true.
    std::function<void(int type)> showRoboType;
    // The zero-point button's picture for the robot type.
    std::function<void(int type)> setZeroPic;
    // The window's robot type changed (help tags name other servos).
    std::function<void(int type)> roboTypeChanged;
};

class RobotView {
public:
    explicit RobotView(std::shared_ptr<scene::Space3D> space);
    ~RobotView();
    RobotView(const RobotView&) = delete;
    RobotView& operator=(const RobotView&) = delete;

    std::shared_ptr<scene::Space3D> space() const { return mSpace; }
    RobotViewControls controls;

    // --- opening (the 3D view's open handler) ---
    // The window's robot type from the program-wide one (0 outside 0..3),
    // then the model built for it.
    void Open();

    // --- pose follower ---
    // The tick of the pose timer: poses from the editor lines under the
    // caret or selection. A tick whose text equals the text applied last,
    // with nothing posed since, is skipped. True when it posed.
    bool PoseTimer_Action(const editing::EditBuffer& editor);
    // Poses from a text with MOVE statements and grounding directives.
    void SetMotorAngle(const QString& text);

    // --- pose menu and MOVE line ---
    enum PoseItem { kStandardPose = 0, kBasePosition = 1, kLeftToRight = 3, kG6AToG6D, kG6BToG6C,
                    kRightToLeft, kG6DToG6A, kG6CToG6B };
    void PoseBB_Action(int item);
    // "MOVE G24" and the 24 joint values as whole numbers.
    QString MoveLine() const;
    // The MOVE line after a line end, in place of the editor's selection.
    void InsertMoveData(editing::EditBuffer& editor);

    // --- grounding ---
    void ChangeFootGrounding(int grounding);
    // The directive of the present grounding and body placement.
    QString GroundingDirective() const;
    void SetGrandingCommand(editing::EditBuffer& editor);

    // --- robot type ---
    void SetRoboType();
    // A choice in the robot-type menu: also the type for new windows.
    void ZeroSelBB_Action(int type);
    // The window's own robot type (a document read back from a controller of
    // another type): the model is rebuilt when it changes.
    void SetWindowRoboType(int type);
    void SetZeroPic();
    void ResetNewROBOT();
    void SetStandardPose();

    // --- view settings ---
    enum ViewItem { kSetBackground = 0, kShowBackground, kHideBackground, kRemoveBackground, kShowFloor = 5, kHideFloor };
    // Items 1 to 6; item 0 turns the camera straight and returns true: the
    // caller then opens the background window.
    bool ViewSettingBB_Action(int item);

    // --- snapshot ---
    // Picture side for the size menu's value (400 ... 32; 0 for another value).
    static int SnapshotSize(int sizeIndex);
    // The selected text, or the model's pose as one MOVE line.
    QString SnapshotText(const editing::EditBuffer& editor) const;

    // --- state ---
    std::shared_ptr<roboMODEL> mRobo;
    int mRoboType = 0;
    int mGrounding = 1;
    bool mInitRoboType = false;

private:
    void ShowGrounding(int grounding, bool withTip);
    std::shared_ptr<scene::Space3D> mSpace;
    QString mLastPoseText;
    quint64 mLastPoseRevision = 0;
    bool mHasLastPose = false;
};

}  // namespace robotview
