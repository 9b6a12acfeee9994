#pragma once
// "Game Pad Control": the modal dialog that starts game-pad remote control.
// The user picks the device, one of its setting files and the target; Start
// builds the mapping, starts the window that consumes it and remembers the
// choices. The palette's game-pad switch calls SelectSetting.
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace gamepad {

class GameInputDevice;
class rbPadMgrClass;

class GamePadControlWindow : public QDialog {
    Q_OBJECT
public:
    // Shows a fresh dialog modally; the mapping Start built, or nullptr.
    static std::shared_ptr<rbPadMgrClass> SelectSetting();

    GamePadControlWindow(QWidget* parent = nullptr);

    void LoadDevices();
    void SetPortName();
    void DevicePop_Change();
    void LoadPM_Change();
    void ControlPM_Change();
    void PortPB_Action();
    void PushButton3_Action();  // Edit
    void PushButton2_Action();  // Cancel
    void StartPB_Action();

    std::shared_ptr<GameInputDevice> mDevice;
    QString mFile;  // the chosen setting file's path; empty while none is chosen
    std::shared_ptr<rbPadMgrClass> mRPM;

    QLabel *StaticText1 = nullptr, *StaticText2 = nullptr, *StaticText3 = nullptr;
    QComboBox* DevicePop = nullptr;
    QComboBox* LoadPM = nullptr;
    QComboBox* ControlPM = nullptr;
    QLabel* PortNameST = nullptr;
    QPushButton* PortPB = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* StartPB = nullptr;

    static QString kGP_Edit();
    static QString kGP_Start();
    static QString kGP_Cancel();
    static QString kSimulation();
    static QString kETxERxPort();
    static QString kDataPort();
    static QString kPortSetting();

private:
    void updateStart();
};

}  // namespace gamepad
