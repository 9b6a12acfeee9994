#pragma once
// Helpers over dazaRORIR MOVE text that need no model: the lines under an
// editor selection, merging group lines into one 24-channel line, MOVE24 to
// "MOVE G24," and the mirror servo of a channel.
#include <QByteArray>
#include <QString>

namespace robo3D {

// Lines touched by the selection (start and length in characters from 0),
// each followed by CR, with "MOVE24 " rewritten as "MOVE G24,". A selection
// touching more than 21 lines gives only its last 11.
QString ReadMoveData(const QString& text, int selStart, int selLength);
// One "MOVE G24," line with 24 value fields (values copied as texts, a later
// line overwriting an earlier one), or the empty text when the text holds no
// MOVE line or a MOVE line of another form. With stop, the first G24 line, or
// another MOVE form after a group line, ends the reading. Comment lines
// ("'" or "REMARK ") are not gathered.
QString ArrangeMoveData(const QString& text, bool stop);
// The same for text whose Japanese encoding must be guessed.
QString ArrangeMoveDataGuessed(const QByteArray& text, bool stop);
// Every "MOVE24 " line that is not a comment becomes "MOVE G24," with 24
// values, each followed by ","; an empty or 0 value takes the value of the
// line before (100 at first). Lines are joined by CR LF.
QString ChangeMove24ToG24(const QString& text);
// The first "MOVE24 " (any letter case) written as "MOVE G24,", the form the
// readers of one MOVE line take.
QString ReplaceFirstMove24(const QString& line);
// The line is an apostrophe comment (blanks and tabs before it allowed).
bool IsComment(const QString& line);
// The value of a channel in a "MOVE G24," line; -1 for a channel outside 0..23.
int GetMoveG24Value(const QString& text, int channel);
// The servo at the same place on the other side of the robot, or -1.
int GetOtherSideMotorNum(int channel);
// The mirror channel's value in a "MOVE G24," line; -1 when the text holds
// no "G24" or the channel has no mirror.
int GetOtherSideMotorAngle(const QString& text, int channel);

}  // namespace robo3D
