#pragma once
// The infrared remote pad "Remocon": 32 transparent keys over the picture of
// a remote. In simulation a key goes into the front code window's running
// program (and into the infrared slots); in communication it goes as a frame
// through the controller palette. A right-click menu picks mode, ID and
// target variable. The palette's remote button and the Controller menu show
// its one instance.
#include <QImage>
#include <QWidget>

#include "remote/IRRemModule.h"

class MyPicBtnClass;
class QLabel;
class QMenu;
class QTimer;

namespace remote {

// The remote's picture with its mask applied, loaded once; null when the
// resource files are missing.
const QImage& IRRemocon400p();

class RemoconWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the one instance, made on first use with simulation, ID 1, #1.
    static RemoconWindow* Show();
    static RemoconWindow* current();

    void SetSettingText();

    // --- handlers ---
    void IRRCnv_Open(int key);
    void IRRCnv_Action(int key);
    void ClearTimer_Action();
    // Opens the contextual menu at a global position and applies the choice.
    void ShowSettingMenu(const QPoint& globalPos);

    RemoconLogic& logic() { return mLogic; }

    // --- controls ---
    QWidget* Pad = nullptr;          // the remote, 133 x 398, its keys placed over its picture
    MyPicBtnClass* IRRCnv[33] = {};  // keys 1-32
    QTimer* ClearTimer = nullptr;
    QLabel* SettingST = nullptr;
    QImage mPic;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    RemoconWindow();

    RemoconLogic mLogic;
};

}  // namespace remote
