#pragma once
// The ETX/ERX responder's small floating window "ETX, ERX": the port and
// rate, the last byte received, the activity lamp and, while ON is pressed,
// the last answer. The responding itself is EtxErxResponder's. The window
// has no close button: the game-pad switch starts, stops and closes it, and
// a close by the program (Quit) stops it as the switch would. It draws its
// own title strip with its minimise button: a window manager's frame adds
// close and maximise buttons that do nothing and cuts the short title.
#include <QPointer>
#include <QWidget>

#include "remote/EtxErxResponder.h"

class QLabel;
class QToolButton;
class ShapeControl;

namespace remote {

class ETXERXControlWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kLampStart{0, 65, 0};

    // The one window: built hidden on first access, anew after it closed.
    static ETXERXControlWindow* Instance();
    // The window if one is built, else nullptr.
    static ETXERXControlWindow* Existing();

    // Opens the port (asking for one when none is stored), shows the window
    // and fills its labels. False when no port could be opened.
    bool Start();
    // Closes the port and the window.
    void Stop();
    // The palette's close after a failed start.
    void CloseWindow();

    void ShowResult();
    void RawResST_Update(int value);
    void Lamp_Update(double value);
    // The robot's line broke: the user is told, and the game-pad switch goes
    // off, which closes this window; a window left up would still name the
    // port as if it answered.
    void LineLost(const QString& detail);

    EtxErxResponder& responder() { return mResponder; }

    static constexpr int kTitleHeight = 16;
    QLabel* TitleST = nullptr;
    QToolButton* MinimiseBB = nullptr;
    QLabel* PortNameST = nullptr;
    QLabel* BaudST = nullptr;
    QLabel* RawResST = nullptr;
    ShapeControl* ConnectOval = nullptr;
    QToolButton* TRShowBB = nullptr;
    QLabel* ResST = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    ETXERXControlWindow();
    EtxErxResponder mResponder;
    bool mMayClose = false;
};

}  // namespace remote
