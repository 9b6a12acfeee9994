// The source editor's servo commands: positions read into MOVE lines, the
// caret's MOVE line sent, servo power.
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/editing/gui/SourceEditorSupport.h"
#include "app/core/ControllerPalette.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/editing/ServoLines.h"
#include "platform/UiSink.h"

#include <QPointer>

namespace editing {

using sourceeditor::guarded;

// --- servos ---------------------------------------------------------------------------------------

void SourceEditor::reportServo(const QString& message) {
    dazaRorirUtil::MsgDlg(1, CodeWindowText::kOK(), QString(), QString(), message, QString(), QString());
    emit servoMessage(message);
}

// With no controller link at all (no palette) a servo command cannot go
// anywhere; that is logged rather than dropped unseen.
static ServoLink* linkOrLog(ServoLink* link) {
    if (!link) platform::Log::SetLog(QStringLiteral("No controller link for the servo command"));
    return link;
}

void SourceEditor::servoPower(bool on) {
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    const QString refused = link->execute(ServoPowerCommand(on), true,
                                          on ? CodeWindowText::kTaskServosOn() : CodeWindowText::kTaskServosOff(), nullptr);
    if (!refused.isEmpty()) reportServo(refused);
}

void SourceEditor::doGetMotor(const QString& group) {
    if (!IsServoReadGroup(group) || refuseEdit()) return;
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    // Each accepted read gets a number; a reply is inserted only for the read
    // that is still the latest, and only with that read's own bytes.
    const quint64 token = mReadSerial + 1;
    QPointer<SourceEditor> self(this);
    const QString refused = link->execute(
        ServoReadRequest(group), true, dazaRorirUtil::kTaskReadServos(),
        [self, group, token](bool ok, const QByteArray& reply, const QString& error) {
            if (!self || token != self->mReadSerial) return;
            guarded("CmdTimer", [&] {
                if (!ok) {
                    self->reportServo(error);
                    return;
                }
                const MoveText t = MoveTextFromReply(group, reply);
                if (!t.ok) {
                    self->reportServo(t.error);
                    return;
                }
                if (!self->refuseEdit()) self->replaceSelection(t.text);
            });
        });
    if (!refused.isEmpty()) {
        reportServo(refused);
        return;
    }
    mReadSerial = token;
}

void SourceEditor::doMoveMotor() {
    ServoLink* link = linkOrLog(servoLink());
    if (!link) return;
    const MoveCommand m = MoveCommandFromLine(lineText(lineAt(selStart())), mRoboType, mLimits);
    if (!m.send) {
        if (!m.error.isEmpty()) {
            platform::Beep();
            reportServo(m.error);
        }
        return;
    }
    const QString refused = link->execute(m.bytes, true, dazaRorirUtil::kTaskMoveServos(), nullptr);
    if (!refused.isEmpty()) reportServo(refused);
}

}  // namespace editing
