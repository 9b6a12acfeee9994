#pragma once
// Byte strings of the servo commands the editor sends, and the MOVE text it
// makes from a servo-position reply.
#include "codewindow/editing/HelpTag.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace editing {

// The six read requests: "MOTOR G24", "MOTOR G6", "MOTOR G6A" ... "MOTOR G6D".
bool IsServoReadGroup(const QString& group);
// Per group a block of the read code (A D7, B D8, C D9, D DA) and six zeros.
QByteArray ServoReadRequest(const QString& group);

struct MoveText {
    bool ok = false;
    QString text;   // MOVE lines, each ended by CR
    QString error;
};
// The MOVE text of a reply. The controller answers every request byte with
// one byte, so a reply of any other length is not this request's and is refused.
MoveText MoveTextFromReply(const QString& group, const QByteArray& reply);

// 0xE8 n (off) or 0xE7 n (on) for every servo 0 to 23.
QByteArray ServoPowerCommand(bool on);

struct MoveCommand {
    bool send = false;      // false: nothing to send (see error)
    int firstChannel = 0;
    int count = 0;
    QList<int> values;
    QByteArray bytes;       // E7 s E6 s v for every servo
    QString error;          // empty when there is simply no MOVE statement
};
// The MOVE statement of a source line (a comment's text is not a statement),
// its group and values; a value outside the robot type's limits, or a
// channel the robot type has no servo for, refuses the whole line.
MoveCommand MoveCommandFromLine(const QString& line, int roboType, const ServoLimits& limits);

// The comment-free part of a line: cut at the first "'" outside a string,
// or at a REMARK word.
QString StatementPart(const QString& line);

}  // namespace editing
