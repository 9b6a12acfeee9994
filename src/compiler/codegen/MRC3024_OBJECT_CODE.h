#pragma once
// The instruction builders of MR-C3024 object code that need nothing of the
// compile document: fixed sequences, LCD text, FILL data, the motor family and
// MUSIC. Each returns the bytes of one statement (empty: the line gets none)
// and adds what it finds wrong to `issues` (may be null), which the caller
// files under the line it is encoding. Byte values come from InstructionSet.h.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include "compiler/codegen/InstructionSet.h"

class ReadMarks;

namespace MRC3024_OBJECT_CODE {

struct Issue {
    QString message;
    bool caution = false;
};
// What an encoder finds wrong with a text, and the marks of what it read of
// it (none: nothing is marked).
struct Issues {
    QList<Issue> list;
    ReadMarks* reads = nullptr;
    void append(const Issue& issue) { list.append(issue); }
    bool isEmpty() const { return list.isEmpty(); }
};

// The operator byte of an operator text ("+", "AND", "<>", ...), exact match;
// empty for any other text.
QByteArray Operator_Arithmetic(const QString& text);
// The same as the byte value; -1 for any other text.
int OperatorCode(QStringView text);

// --- fixed instructions ---
QByteArray Flow_RETURN();
QByteArray Flow_BREAK();
QByteArray Flow_WAIT();
QByteArray Flow_STOP();
QByteArray Flow_RUN();
QByteArray Flow_GOTO_AUTO();   // D0 15 40 10 00 C4 28 27
QByteArray Lcd_LCDINIT();
QByteArray Lcd_CLS();
QByteArray Lcd_CSON();
QByteArray Lcd_CSOFF();
QByteArray Snd_BEEP_2000();    // CF 14 02 00
// The end instruction behind the last line: a jump to its own address.
QByteArray Flow_ENDOFOBJ(int ownAddress);

// ACTION n: D0 15 40 12 (n+50) 00 C5 28 27. The caller has range-checked n.
QByteArray Other_ACTION(const QString& text);

// PRINT "text": E3 18 bytes 00. The whole text is read, quotes at both ends dropped; characters
// outside ASCII are written in the LCD's single-byte set (half-width kana of
// Shift-JIS) and characters it cannot show are reported.
QByteArray Lcd_PRINT(const QString& text, Issues* issues);
// One character as the LCD's single-byte code; -1 when it has none.
int LcdCharCode(QChar c);

// FILL value, count: count bytes of value, no opcode.
QByteArray Mem_FILL(const QString& text, Issues* issues);
QByteArray Mem_FILL(const QByteArray& unit, int count);

// --- motor family ---
// First channel and count of a group name (case ignored); false when unknown.
bool Motor_GROUPTYPE(const QString& name, int& first, int& count);

QByteArray Motor_MOVE(const QString& text, Issues* issues);
QByteArray Motor_POS(const QString& text, Issues* issues);
QByteArray Motor_GETMOTORSET(const QString& text, Issues* issues);
QByteArray Motor_DIR(const QString& text, Issues* issues);
QByteArray Motor_INIT(const QString& text, Issues* issues);
QByteArray Motor_ZERO(const QString& text, Issues* issues);
QByteArray Ana_GYROSET(const QString& text, Issues* issues);
QByteArray Ana_GYRODIR(const QString& text, Issues* issues);
QByteArray Ana_GYROSENSE(const QString& text, Issues* issues);
// MOTOR (on) / MOTOROFF: a motor number, a group name or ALLON.
QByteArray Motor_MOTOR(const QString& text, bool on, Issues* issues);
// AIMOTOR: INIT, SETON, SETOFF, a group name or a motor number.
QByteArray Motor_AIMOTOR(const QString& text, Issues* issues);
// AIMOTOROFF with a group name: B8 + channel for each motor of the group.
QByteArray Motor_AIMOTOROFF(const QString& text, Issues* issues);
QByteArray Motor_PTP(const QString& text, Issues* issues);
QByteArray Motor_HIGHSPEED(const QString& text, Issues* issues);

// --- sound ---
// MUSIC "notes": BA 00 00 (length pitch)* 00; the target is filled by linking.
// The melody is the text in the first double quotes (the whole text when it
// has none); characters of it that are no part of a melody are skipped, with
// a caution that names them.
QByteArray Snd_MUSIC(const QString& text, Issues* issues);

// Messages of this module.
QString kIs_not_parameter();   // " is not parameter..."
QString kIs_wrong_range();     // " is wrong range..."
QString kTooManyParams();      // "There are too many parameters..."
QString kFillCountMissing();   // "The number of bytes is missing..."
QString kLcdCannotShow();      // " cannot be shown on the LCD..."

}  // namespace MRC3024_OBJECT_CODE
