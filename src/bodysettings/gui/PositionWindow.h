#pragma once
// The body-settings window: a floating tool window that shows and edits the
// model of one code window's robot pane (body position and rotation, the 24
// servo values, the foot grounding) and writes the grounding directive and
// MOVE lines. It owns no model: it is bound to the pane that last asked for
// it or whose code window was activated, and reads the model 100 ms after it
// was asked to. One at a time (Instance/Existing); the code window reaches it
// only through the robot view's DoShow hook, which InstallBodySettings fills.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "app/widgets/MenuBar.h"
#include "bodysettings/BodyValues.h"
#include "codewindow/robotview/gui/RobotViewPane.h"

class MyPicBtnClass;
class QFrame;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class ShapeControl;
class UpDownArrows;
class roboMODEL;

namespace bodysettings {

class PositionWindow : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    static constexpr int kFormWidth = 560;
    static constexpr int kFormHeight = 180;
    static constexpr int kHiddenMotor = 24;  // the off-window field that holds the focus

    // The open window, made (unseen, unbound) when there is none.
    static PositionWindow* Instance();
    static PositionWindow* Existing();

    // Binds the window to the pane's code window and model and reads the
    // model 100 ms later; with first, places it beside the 3D view and shows it.
    void DoShow(robotview::RobotViewPane& pane, bool first);
    // Binding by activation of a code window: no reading follows.
    void Bind(robotview::RobotViewPane* pane);
    // One body value from a slider position: the label, then the model.
    void DoPosSLD(int index, double value);

    robotview::RobotViewPane* mW() const { return mPane; }
    // The bound window's current model (the pane rebuilds it on a type change).
    roboMODEL* mRobo() const;
    QWidget* form() const { return mForm; }

    // --- the model read into the controls (RoboCheckTimer) ---
    void RoboCheckTimer_Action();
    void SetFootGroundingMsg(int grounding);

    // --- buttons ---
    void RotGrdBtn_Action(int index);
    void SetGroundingCommand(bool toClipboard);
    void PosBtn1_Action();
    void BodyGroundingBtn_Action();
    void FootGroundingBB_Action(int row);
    void BevelButton1_Action() { RoboCheckTimer.start(); }

    // --- motor fields ---
    void MotorEF_TextChange(int index);
    void MotorEF_EditFinished(int index);
    void MotorEF_GotFocus(int index);
    void MotorEF_LostFocus(int index);
    bool MotorEF_MouseWheel(int dx, int dy);
    void MotorSLD_ValueChanged();
    bool MotorSLD_MouseWheel(int dx, int dy);
    void MotorLA_Up();
    void MotorLA_Down();
    bool MotorGroupST_MouseDown(int group);
    bool MoveResetOV_MouseDown();
    void MotorBB_Action(int button);

    // --- body values ---
    void PosSLD_ValueChanged(int index);
    bool PosSLD_MouseWheel(int index, int dx, int dy);
    void PosLA_Up(int index);
    void PosLA_Down(int index);
    bool PosOV_MouseDown(int index);
    bool PositionResetOV_MouseDown();
    bool RotationResetOV_MouseDown();
    bool NamePosST_KeyDown(int index);

    // --- menu ---
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;

    // --- state ---
    int mMotor = kHiddenMotor;
    int mMotorOver = 0;
    bool mNowReading = false;
    int mFootGroundingValue = 0;  // the grounding menu's value

    // --- controls (form order) ---
    QFrame* Separator1 = nullptr;
    QFrame* Separator2 = nullptr;
    QFrame* Separator4 = nullptr;
    std::array<QLabel*, 6> PosST{};
    std::array<QSlider*, 6> PosSLD{};
    std::array<UpDownArrows*, 6> PosLA{};
    std::array<QLabel*, 6> NamePosST{};
    QLabel* StaticText1 = nullptr;
    ShapeControl* PositionResetOV = nullptr;
    ShapeControl* RotationResetOV = nullptr;
    QLabel* StaticText2 = nullptr;
    MyPicBtnClass* PosBtn = nullptr;
    std::array<MyPicBtnClass*, 2> RotGrdBtn{};
    MyPicBtnClass* BodyGroundingBtn = nullptr;
    QLabel* StaticText3 = nullptr;
    ShapeControl* MoveResetOV = nullptr;
    std::array<QLineEdit*, 25> MotorEF{};
    std::array<QLabel*, 4> MotorGroupST{};
    MyPicBtnClass* PosBtn1 = nullptr;
    std::array<QToolButton*, 4> MotorBB{};
    QSlider* MotorSLD = nullptr;
    UpDownArrows* MotorLA = nullptr;
    QLabel* MotorST = nullptr;
    QTimer RoboCheckTimer;
    QToolButton* BevelButton1 = nullptr;
    QFrame* Separator3 = nullptr;
    QToolButton* FootGroundingBB = nullptr;
    QLabel* StaticText4 = nullptr;
    std::array<ShapeControl*, 6> PosOV{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PositionWindow();
    void MakePositionControls();  // first creation step
    void MakeMotorControls();     // second
    void MakeRestControls();      // third
    void ConnectHandlers();
    void Event_Open();
    void SetMotorText(int index, const QString& text);
    void SetMotorValue(int index, int value);
    void SetMotorSelection(bool enabled);
    void SetSlider(int index, int value);
    template <class F>
    void WithHiddenFocus(F&& writes);
    int FieldIndex(QObject* o) const;
    int NameIndex(QObject* o) const;
    int PosSliderIndex(QObject* o) const;

    QPointer<robotview::RobotViewPane> mPane;
    QWidget* mForm = nullptr;
    KV7MenuBar* mMenuBar = nullptr;
    static QPointer<PositionWindow> sWindow;
};

// Fills the robot view's hooks for the body-settings window.
void InstallBodySettings();

}  // namespace bodysettings
