#pragma once
// The "Motor Information" page: each servo's name and standard-pose angle,
// the head and hip-yaw motors, the default names and angles, and the
// standard pose written to the controller's EEPROM.
#include <QGroupBox>
#include <memory>

#include "prefswindow/gui/IndividualPageView.h"
#include "prefswindow/gui/ServoList.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace prefswindow {

class MotorInformationPage : public QGroupBox, public IndividualPageView {
    Q_OBJECT
public:
    MotorInformationPage(PrefsSession& session, QWidget* parent = nullptr);
    ~MotorInformationPage() override;

    void ShowValues(const IndividualPages& pages) override;
    void CollectValues(IndividualPages& pages) const override;
    void SelectCell(int cell, int row) override;

    void PushButton3_Action();  // Init Name
    void PushButton4_Action();  // Init Angle
    void PushButton7_Action();  // Write to EEPROM

    std::unique_ptr<ServoLists> sLb;
    QCheckBox* HeadMotorCB = nullptr;
    QComboBox* HeadMotorPM = nullptr;
    QCheckBox* HipYawMotorCB = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;

private:
    PrefsSession& mSession;
};

}  // namespace prefswindow
