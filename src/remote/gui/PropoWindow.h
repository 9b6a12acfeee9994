#pragma once
// The stick pad "PROPO": two clusters of physical keys and 17 code buttons
// give a remote-control code that goes into the front code window's running
// program (variable 1) or through the controller palette to the robot. The
// palette's remote-control button shows its one instance.
#include <QImage>
#include <QWidget>

#include "remote/StickPad.h"

class QLabel;
class QRadioButton;
class QTimer;
class QToolButton;
class ShapeControl;

namespace remote {

class PropoWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the one instance, made on first use (it reads the settings then).
    static PropoWindow* Show();
    static PropoWindow* current();

    void SendNum(int code, int left, int right);
    void SetHelpTag(int index);

    // --- handlers ---
    void StickBB_Action(int index);
    // The help-tag dialog for a button (Alt-click or right-click).
    void StickBB_HelpTag(int index);
    void TypeRB_Action(int index);
    void Timer1_Action();
    void Timer2_Action();
    // The palette lost the controller's line.
    void LineLost(const QString& message);

    StickPadLogic& logic() { return mLogic; }

    // --- controls ---
    QToolButton* StickBB[17] = {};
    QRadioButton* TypeRB[2] = {};  // 0 "COM", 1 "Sim"
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    ShapeControl* RoundRectangleMBS1 = nullptr;
    QLabel* ValST = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PropoWindow();
    void showValue();

    StickPadLogic mLogic;
    QImage mBackdrop;
};

}  // namespace remote
