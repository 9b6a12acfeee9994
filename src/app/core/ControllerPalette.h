#pragma once
// What the rest of the program needs of the controller palette, the one
// owner of the controller's serial port. The palette registers itself here
// when it opens and clears the registration when it closes.
#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

namespace dazaRorirUtil {

class IControllerPalette {
public:
    virtual ~IControllerPalette() = default;
    // Starts the named exchange ("RUN", "STOP", "RESET", "DELETE",
    // "CONTROLER_INFORMATION", "TRANSMITION", ...) and returns at once.
    virtual void RbCmdSend(const QString& command, const QByteArray& data) = 0;
    // Uploads a transmit block ("TRANSMITION") and tells `done` how the
    // upload ended, once the palette is idle again, for the window that
    // asked; `done` answers whether that window told the user, and the
    // palette tells a failure itself when it did not (the window has
    // closed). A palette that cannot tell only starts the upload.
    virtual void SendProgram(const QByteArray& block, std::function<bool(bool ok, const QString& message)> done) {
        (void)done;
        RbCmdSend(QStringLiteral("TRANSMITION"), block);
    }
    // Why no command can start now (another one runs), or empty.
    virtual QString BusyReason() const { return QString(); }
    // Sends the bytes as a status command and returns at once; with
    // closeAfter the port is released when the exchange ends. `task` names
    // what the user asked for, as a controller that stops answering is told
    // ("... while sending the Remocon key.").
    virtual void Cmd_Excute(const QByteArray& bytes, bool closeAfter, const QString& task) = 0;
    // One remote-control code: above 127 as FFh and the code, otherwise the
    // code byte alone; `task` as above.
    virtual void Cmd_DirectValue(int value, bool closeAfter, const QString& task) = 0;
    // Asks, then reads the controller's program back into a new code window.
    virtual void MyCmd_GET_PROGRAM_CODE() = 0;
    // Sets the game-pad button's value and acts on it.
    virtual void SetGamePadValueAndClick(bool value) = 0;
    // Shows the palette and brings it to the front.
    virtual void ShowPalette() = 0;
    // Calls `lost` with the engine's message each time the controller's line
    // is lost (it broke, or the port would not open), for as long as
    // `context` lives. A tool that sends
    // on a timer stops on it: its next code would open the port again and
    // ask the user again on every tick.
    virtual void WhenLineLost(QObject* context, std::function<void(const QString& message)> lost) {
        (void)context;
        (void)lost;
    }
};

// The palette, or nullptr before it opened and after it closed.
extern IControllerPalette* gTw;

// The controller commands of the menu bar, by item name: "Controller
// Information...", "Delete Program", "Run Program", "Stop Program" and
// "Reset Program" hand their command name to the palette. Deleting asks
// first, as it erases the controller's program. Returns false for any
// other item; does nothing while there is no palette.
bool RunControllerMenuCommand(const QString& item);
// The palette command of a menu item, empty for other items.
QString ControllerCommandOf(const QString& item);

// What the user asked for, as a controller that stops answering is told
// ("The controller stopped answering while reading servo positions."), for
// the servo reads and moves that the code window and the Command Test both make.
QString kTaskReadServos();
QString kTaskMoveServos();

QString kDeleteProgramQuestion();
QString kDeleteProgramExplanation();
QString kDeleteButton();
QString kCancelButton();

}  // namespace dazaRorirUtil
