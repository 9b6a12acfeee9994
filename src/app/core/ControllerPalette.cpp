/*
 * Turns a controller menu item into a palette command and sends it through gTw.
 * ControllerCommandOf decides whether the item belongs here at all; RunControllerMenuCommand then
 * needs a registered palette, asks before a delete, and sends.
 */
#include "app/core/ControllerPalette.h"

#include "app/core/MenuTable.h"
#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace dazaRorirUtil {

IControllerPalette* gTw = nullptr;

QString kDeleteProgramQuestion() {
    return KV7_TEXT("App.kDeleteProgramQuestion", "Delete the program stored in the controller?");
}
QString kDeleteProgramExplanation() {
    return KV7_TEXT("App.kDeleteProgramExplanation", "The program cannot be read back once it is deleted.");
}
QString kTaskReadServos() { return KV7_TEXT("App.kTaskReadServos", "reading servo positions"); }
QString kTaskMoveServos() { return KV7_TEXT("App.kTaskMoveServos", "moving the motors to the MOVE line"); }
QString kDeleteButton() { return KV7_TEXT("App.kDeleteButton", "Delete"); }
QString kCancelButton() { return KV7_TEXT("App.kキャンセル", "Cancel"); }

// Names are compared exactly, letter case included. The empty result is what tells
// RunControllerMenuCommand that the item is not its own.
QString ControllerCommandOf(const QString& item) {
    if (item == QLatin1String("ControllerControllerInfo")) return QStringLiteral("CONTROLER_INFORMATION");
    if (item == QLatin1String("ControllerDeleteProgram")) return QStringLiteral("DELETE");
    if (item == QLatin1String("ControllerRunProgram")) return QStringLiteral("RUN");
    if (item == QLatin1String("ControllerStopProgram")) return QStringLiteral("STOP");
    if (item == QLatin1String("ControllerResetProgram")) return QStringLiteral("RESET");
    return {};
}

bool RunControllerMenuCommand(const QString& item) {
    const QString command = ControllerCommandOf(item);
    if (command.isEmpty()) return false;
    // True means the item was recognised, not that anything was sent.
    if (!gTw) return true;
    if (command == QLatin1String("DELETE")) {
        platform::Beep();
        const int answer = MsgDlg(1, kDeleteButton(), kCancelButton(), QString(), kDeleteProgramQuestion(),
                                  kDeleteProgramExplanation(), MenuLocalizeModule::PlainText(QStringLiteral("kMenu_ControllerDeleteProgram")));
        // Only answer 1 goes on to the send below. Any other answer keeps the stored program, yet
        // still counts the item as handled.
        if (answer != 1) return true;
    }
    // These commands carry no data, hence the empty array.
    gTw->RbCmdSend(command, QByteArray());
    return true;
}

}  // namespace dazaRorirUtil
