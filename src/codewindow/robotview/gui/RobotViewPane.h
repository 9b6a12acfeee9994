#pragma once
// The robot frame of a code window: the 3D view RoboSpace with the window's
// model and the row of robot buttons under it (grounding, grounding
// directive, view settings, pose menu, MOVE line, snapshot, body settings),
// the robot-type menu beside the toolbar's zero-point button (whose own
// click opens the zero-point tool through the window's tools), and the pose
// timer that lets the model follow the caret. The logic is RobotView; the
// pane turns clicks into its calls.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "codewindow/robotview/MousePosing.h"
#include "codewindow/robotview/RobotView.h"
#include "codewindow/robotview/SimHost.h"
#include "codewindow/robotview/SimulationControl.h"

class MyPicBtnClass;
class QComboBox;
class QFrame;
class QMenu;
class QToolButton;
namespace editing {
class SourceEditor;
}
namespace scene {
class SceneView;
}

namespace robotview {

class RobotViewPane : public QWidget {
    Q_OBJECT
public:
    // Fills the frame; the robot-type menu goes beside zeroBtn in its parent.
    RobotViewPane(QFrame* spaceFrame, editing::SourceEditor* editor, MyPicBtnClass* zeroBtn);
    ~RobotViewPane() override;

    RobotView& logic() { return mLogic; }
    RoboSpaceMouse& mouse() { return mMouse; }
    // The 3D view; none where the platform has no OpenGL (the model is
    // still built and posed, only nothing is drawn).
    scene::SceneView* RoboSpace() const { return mRoboSpace; }
    editing::SourceEditor* editor() const { return mEditor; }

    // --- operations other windows call ---
    void SetMotorAngle(const QString& text) { mLogic.SetMotorAngle(text); }
    void ChangeFootGrounding(int grounding) { mLogic.ChangeFootGrounding(grounding); }
    void SetStandardPose() { mLogic.SetStandardPose(); }
    void ResetNewROBOT() { mLogic.ResetNewROBOT(); }
    void SetZeroPic() { mLogic.SetZeroPic(); }
    void MakeSeleRobotTypeBB();
    // The window's robot type (a document of another type): rebuilds when it changes.
    void SetWindowRoboType(int type) { mLogic.SetWindowRoboType(type); }
    // The view at its own size (w or h 0) or rendered at w x h, 24 bits per
    // pixel; a null picture when nothing can be drawn.
    QImage DoGetPicture(int width, int height);

    // The window's message label (the coordinates of a press).
    std::function<void(const QString&)> showMessage;

    // --- running the source on the model ---
    // The toolbar's play and stop buttons; the pause, unpause and step
    // buttons are made beside them.
    void attachPlayButtons(MyPicBtnClass* play, MyPicBtnClass* stop);
    // Play once the window's check has run.
    void Play(bool checkFailed);
    void SrcPlyStop() { mSim.SrcPlyStop(); }
    void SetSimVarVal(int value, int index) { mSim.SetSimVarVal(value, index); }
    SimulationControl& simulation() { return mSim; }
    SimHost& simHost() { return mHost; }
    // The window's result list and its transmit block, for the run.
    std::function<void()> clearResults;
    std::function<void(const QStringList& rows)> showResultRows;
    // Why Play ran nothing (the player cannot read the source) and its line
    // (from 1, -1 for none), shown as the build shows its errors.
    std::function<void(const QString& reason, int line)> showPlayError;

    MyPicBtnClass* SrcPlayCV = nullptr;
    MyPicBtnClass* SrcPauseCV = nullptr;
    MyPicBtnClass* SrcUnpauseCV = nullptr;
    MyPicBtnClass* SrcStepCV = nullptr;
    MyPicBtnClass* SrcStopCV = nullptr;
    QTimer SrcPlyTimer;
    // The voice pop-up: "Load Voice data" until the voices are listed, then
    // "OFF" and the voices.
    QComboBox* SpeechLabelPB = nullptr;
    void ListupVoice();
    void SpeechLabelPB_Change(int index);

    // --- the background window's values ---
    QImage mBckPicPic;
    double mBckPicScale = 0;
    double mBckPicPosX = 0;
    double mBckPicPosY = 0;

    // --- controls ---
    QToolButton* FootGroundingBB = nullptr;
    MyPicBtnClass* GndCnv = nullptr;
    QToolButton* ViewSettingBB = nullptr;
    QToolButton* PoseBB = nullptr;
    MyPicBtnClass* GndCnv1 = nullptr;
    MyPicBtnClass* SavePoseCB = nullptr;
    MyPicBtnClass* BodyPosBtn = nullptr;
    MyPicBtnClass* ZeroBtn = nullptr;
    QToolButton* ZeroSelBB = nullptr;
    QTimer PoseTimer;
    // The hidden shot-size menu's value: 3, 200 x 200.
    int mSavePoseSizeIndex = 3;

signals:
    void roboTypeChanged(int type);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* menuButton(const QString& caption, const QString& helpTag);
    void fillMenu(QToolButton* button, const QStringList& items);
    void wireButtons();
    void layoutRow();
    void BodyPosBtn_Action();
    void SavePoseCB_Action();
    void ViewSettingBB_Action(int item);
    bool roboSpaceEvent(QEvent* event);
    void showFeedback(const RoboSpaceMouse::Feedback& f);

    RobotView mLogic;
    RoboSpaceMouse mMouse{mLogic};
    SimHost mHost{mLogic};
    SimulationControl mSim{mLogic, mHost};
    void showPlayButtons(const SimulationControl::Buttons& b);
    void followPlayerTimer();
    bool mPressAccepted = false;
    editing::SourceEditor* mEditor;
    scene::SceneView* mRoboSpace = nullptr;
    QWidget* mViewArea = nullptr;  // the view, or a plain sky-coloured stand-in
    QWidget* mRow = nullptr;
};

}  // namespace robotview
