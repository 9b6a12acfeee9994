#pragma once
// The disclaimer shown after the splash window until the user asks not to
// see it again. "Agree" goes on (storing the check box when it changed);
// "Not Agree" ends the program without writing anything. Return presses
// "Agree" (or the button with the focus); Escape chooses neither, and the
// window has no close box.
#include <QDialog>

class QCheckBox;
class QPushButton;

class DiplomaticWindow : public QDialog {
    Q_OBJECT
public:
    enum Result { NotAgreed = 0, Agreed = 1 };
    explicit DiplomaticWindow(QWidget* parent = nullptr);

    static QString k注意();
    static QString k同意する();
    static QString k同意しない();
    static QString k同意書();
    static QString kNotShowDiplomric();

    QPushButton* PushButton1;  // Agree
    QPushButton* PushButton2;  // Not Agree
    QCheckBox* CheckBox1;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override {}

private:
    void PushButton1_Action();
};
