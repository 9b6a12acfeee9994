#pragma once
// The "Help Tag" page: the options of the motor help tag the source editor
// shows over motor arguments, bound to a CommonSession's pages.
#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace prefswindow {

class CommonSession;

class HelpTagPage : public QGroupBox {
    Q_OBJECT
public:
    explicit HelpTagPage(CommonSession& session, QWidget* parent = nullptr);

    QLabel* StaticText12;
    QCheckBox* MotorNumHTCB;
    QLabel* StaticText5;
    QLineEdit* MotorNumDistanceXEF;
    QLabel* StaticText6;
    QLineEdit* MotorNumDistanceYEF;
    QCheckBox* JointNameCB;
    QCheckBox* LimitValueCB;
    QCheckBox* OtherSizeCB;
};

}  // namespace prefswindow
