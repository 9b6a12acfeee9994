#pragma once
// The robot-type names dialog, opened modally from the preferences window's
// robot-type popup. OK stores the four names at once; the preferences
// window then rebuilds its popup and shows the type it showed before.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace prefswindow {

class RobotNameWindow : public QDialog {
    Q_OBJECT
public:
    explicit RobotNameWindow(QWidget* parent = nullptr);

    // The dialog while it is open, else nullptr.
    static RobotNameWindow* Current();

    // Fills the fields from the names, remembers the type shown and runs
    // the dialog modally; returns once it has closed.
    void EditRobotName(int t);
    void PushButton1_Action();  // OK

    // Called on OK after the names were stored, with mSelect.
    std::function<void(int)> onNamesStored;

    int mSelect = 0;
    std::array<QLineEdit*, 4> RnEF{};
    QPushButton* PushButton1 = nullptr;  // OK
    QPushButton* PushButton2 = nullptr;  // Cancel
};

}  // namespace prefswindow
