#pragma once
// The small modal dialog in which the user edits one stick-pad button's help
// text and key letter. It changes the remote-control settings in memory only;
// the stick pad rebuilds the help tag and writes the file when it returns true.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace remote {

class RCHelpTagWindow : public QDialog {
    Q_OBJECT
public:
    // Shows a fresh dialog for button index (0-16) modally; true when OK stored the fields.
    static bool ButtonHelpTag(int index, QWidget* parent = nullptr);
    // The dialog while it is open, else nullptr.
    static RCHelpTagWindow* current();

    void PushButton1_Action();  // OK
    void PushButton2_Action();  // Cancel

    int mIndex = 0;
    bool mOK = false;

    QLabel* StaticText1 = nullptr;
    QLineEdit* HelpTagEF = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* KeyEF = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton1 = nullptr;

private:
    explicit RCHelpTagWindow(QWidget* parent);
};

}  // namespace remote
