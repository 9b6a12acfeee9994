#pragma once
// The windows the robot pane opens that other tools own. Each tool fills its
// hook at start-up (src/app/program wires them); an empty hook answers with a
// beep, so the pane never includes another window's header.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include "codewindow/robotview/SimHost.h"

namespace robotview {

class RobotViewPane;

struct RobotViewHooks {
    // The body-settings window: whether it is open, and DoShow(pane, place),
    // which binds it to the pane's window and model and, with place, moves it
    // beside the 3D view and shows it.
    std::function<bool()> positionWindowExists;
    std::function<void(RobotViewPane& pane, bool place)> positionWindowDoShow;
    // The zero-point icon of a robot type; a null picture keeps the button's own.
    std::function<QImage(int type)> zeroIcon;
    // The background window with the pane's background picture, scale and
    // position; it writes them back into the pane (mBckPic*) when it closes.
    std::function<void(RobotViewPane& pane, const QImage& picture, double scale, double x, double y)> showBckWin;
    // Takes a snapshot: names and saves the picture with the text as its comment.
    std::function<void(const QImage& picture, const QString& text)> exportJPEGImage;
    // The simulated port panel, the speech-recognition panel and the infrared
    // remote as a running program (and the touch sensor) reach them.
    SimTools simTools;
    // The program's speech synthesizer: whether it exists, the names of its
    // voices 1..n (made when missing), and the voice to speak with (0 none).
    std::function<bool()> speechExists;
    std::function<QStringList()> voiceNames;
    std::function<void(int voice)> setVoice;

    static RobotViewHooks& instance();
};

}  // namespace robotview
