#pragma once
// The "3D Model Settings" page: the two speed settings, the bracket colour
// and the floor model with its scale, bound to a CommonSession's pages. A
// chosen floor file is checked and copied at once and installed on OK.
#include <QGroupBox>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ShapeControl;
class UpDownArrows;

namespace platform {
class Choosers;
}

namespace prefswindow {

class CommonSession;

class ModelSettingsPage : public QGroupBox {
    Q_OBJECT
public:
    ModelSettingsPage(CommonSession& session, platform::Choosers& choosers, QWidget* parent = nullptr);

    void PopupMenu1_Change(int row);

    QLabel* StaticText32;
    QLabel* StaticText3;
    QLineEdit* AngleUnitEF;
    UpDownArrows* LittleArrows1;
    QLabel* StaticText4;
    QLabel* StaticText31;
    QLineEdit* HighSpeedEF;
    UpDownArrows* LittleArrows2;
    QLabel* StaticText33;
    QCheckBox* HasBracketCB;
    ShapeControl* BracketRT;
    std::array<ShapeControl*, 6> ColorOval{};
    QLabel* StaticText34;
    QLabel* StaticText26;
    QLineEdit* FloorDataNameST;
    QLabel* StaticText25;
    QComboBox* PopupMenu1;
    QLabel* StaticText29;
    std::array<QLabel*, 3> ScaleLabel{};
    std::array<QLineEdit*, 3> ScaleEF{};

private:
    QLabel* makeSpeedRow(int field, const QString& caption, int y, QLineEdit*& edit, UpDownArrows*& arrows);
    void showSpeed(int field);

    CommonSession& mSession;
    platform::Choosers& mChoosers;
};

}  // namespace prefswindow
