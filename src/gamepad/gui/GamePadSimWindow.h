#pragma once
// "GamePad Simulation": feeds a started game-pad mapping into the program
// running in the code window activated last, as its variable 1, every 25 ms.
// One window; closing it ends the feed, the next use makes a fresh one.
#include <QTimer>
#include <QWidget>
#include <memory>

#include "gamepad/PadFeed.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace gamepad {

class rbPadMgrClass;

class GamePadSimWindow : public QWidget {
    Q_OBJECT
public:
    // The open window, made when there is none.
    static GamePadSimWindow* Instance();
    // The open window or nullptr.
    static GamePadSimWindow* Current();

    // Feeds `mapping` from now on (replacing any earlier one) and shows the window.
    void SetPadMnager(std::shared_ptr<rbPadMgrClass> mapping);
    void Timer1_Action();

    std::shared_ptr<rbPadMgrClass> mRPM;
    PadFeed mFeed;
    QTimer* Timer1 = nullptr;
    QLabel* ResLb = nullptr;
    QCheckBox* IgnoreCB = nullptr;
    QLineEdit* IgnoreValEF = nullptr;

private:
    GamePadSimWindow();
};

}  // namespace gamepad
