#pragma once
// What the controller test window computes without a window: its built-in
// command list and the placeholders in it, numbers typed in a base, the
// MOVE-line groups, the hexadecimal dump of replies, the converter and the
// port line.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "link/SerialPortInfo.h"

namespace linktools {

// The command list, rows in order; empty rows separate the groups. Each other
// row reads "name = bytes" with two-character words; the words that are no
// bytes ("Lo", "Hi", "Da", ...) are placeholders the user overwrites.
const QStringList& TestCommandList();
// The part of a row after its " = "; empty for an empty row.
QString CommandRowBytes(const QString& row);
// The placeholder words still in a typed command, in order of appearance.
QStringList PlaceholdersIn(const QString& text);
// The first blank-separated word of a typed command that holds a character
// no hexadecimal digit is ("0x12", "G1", "F2,"); empty when every word is
// hexadecimal digits.
QString FirstNonHexWord(const QString& text);
const QStringList& PlaceholderWords();

// Bases of the memory reader: 2, 8, 10 or 16.
int BaseOfCaption(const QString& caption);   // "Bin", "Oct", "Hex"; anything else 10
QString CaptionOfBaseRow(int row);           // 0 "Bin", 1 "Oct", 2 "Dec", 3 "Hex"
const QStringList& BaseMenuRows();           // "Binary", "Octal", "Decimal", "Hexadecimal"

// The value of `c` as a digit of `base` (2, 8, 10 or 16; letters in either
// case), -1 when it is none.
int DigitOfBase(QChar c, int base);

// A number typed in one base. Every field of the window that takes a number
// reads it here, so that each refuses alike: blanks around the text are
// trimmed; what is left is the base's digits, or a minus sign and digits.
// Anything else is no number, never the digits it happens to start with.
struct TypedNumber {
    enum class Kind { Number, Empty, NoNumber, Negative, TooLarge };
    Kind kind = Kind::Empty;
    quint64 value = 0;  // a Number's value ("-0" is the Number 0)
};
TypedNumber ReadTypedNumber(const QString& text, int base);
// Why `text`, read as `n` for the field `subject` names ("The start
// address"), is refused when it must be a number from `min` to `max` (both
// shown in the field's base); empty when it is such a number.
QString NumberRefusal(const TypedNumber& n, const QString& subject, const QString& text, int base, quint64 min,
                      quint64 max);

// The servo run of a MOVE group name ("MOVE G6B"), matched as written.
struct MoveGroup {
    int first = 0;
    int count = 0;
};
std::optional<MoveGroup> LookupMoveGroup(const QString& name);
// The group name (text before the first comma) and the positions (after
// it); with no comma the group name is the whole text and no positions are
// given.
struct MoveLine {
    QString group;
    QString positions;
};
MoveLine SplitMoveLine(const QString& text);
// The positions of a MOVE line for `count` servos, as the engine takes
// them: each value given a decimal number from 0 to 255, the servos past the
// last value given 0 (all of them when none is given). A value that is no
// such number leaves `text` empty and `refusal` naming it.
struct MovePositions {
    QString text;
    QString refusal;
};
MovePositions ReadMovePositions(const MoveLine& line, int count);

// Hexadecimal dump: groups of `hexlen` digits (two per byte, upper case)
// separated by `spacer`, `linelen` groups per line, each line framed by
// `lineStart` and `lineEnd`; the last group is padded with `filler` to its
// width. Empty data gives empty text.
QString HexDump(const QByteArray& data, int hexlen, int linelen, const QString& lineStart,
                const QString& lineEnd, const QString& spacer, const QString& filler);
// The dump the result area shows: 8 digits a group, 4 groups a line, CR ends.
QString ResultDump(const QByteArray& data);

// Converter. The number is read as every field's (ReadTypedNumber), exactly
// in 64 bits. Decimal 0 to 255 gives two hexadecimal digits, larger numbers
// all their digits in pairs (never cut to one byte). A text that is no
// number, or a number it cannot show rightly (past 64 bits or below 0), is
// refused: the text is empty and `refusal` says why.
struct Conversion {
    QString text;
    QString refusal;
};
Conversion DecimalToHex(const QString& decimalText);
// Why `text` is refused by a converter (here and the byte converter's) as a
// number below 0 or past 64 bits.
QString ConverterRangeRefusal(const QString& text);
Conversion HexToDecimal(const QString& hexText);

// "name", "name / Wirelessly" or "name / BlueSMiRF"; empty without a port.
QString PortLine(const std::optional<SerialPortInfo>& port, int connectType);

}  // namespace linktools
