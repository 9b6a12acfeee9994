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
// The text's leading digits of `base` (after blanks), 0 when there are none.
// Saturates at INT_MAX instead of wrapping.
int ParseInBase(const QString& text, int base);

// The servo run of a MOVE group name ("MOVE G6B"), matched as written.
struct MoveGroup {
    int first = 0;
    int count = 0;
};
std::optional<MoveGroup> LookupMoveGroup(const QString& name);
// The group name (text before the first comma) and the positions (after it);
// with no comma both are the whole text.
struct MoveLine {
    QString group;
    QString positions;
};
MoveLine SplitMoveLine(const QString& text);

// Hexadecimal dump: groups of `hexlen` digits (two per byte, upper case)
// separated by `spacer`, `linelen` groups per line, each line framed by
// `lineStart` and `lineEnd`; the last group is padded with `filler` to its
// width. Empty data gives empty text.
QString HexDump(const QByteArray& data, int hexlen, int linelen, const QString& lineStart,
                const QString& lineEnd, const QString& spacer, const QString& filler);
// The dump the result area shows: 8 digits a group, 4 groups a line, CR ends.
QString ResultDump(const QByteArray& data);

// Converter. The number is the text's leading digits, read exactly in 64
// bits (0 when it has none). Decimal 0 to 255 gives two hexadecimal digits,
// larger numbers all their digits in pairs (never cut to one byte). A
// number it cannot show rightly, past 64 bits or below 0, is refused: the
// text is empty and `refusal` names the number and the range.
struct Conversion {
    QString text;
    QString refusal;
};
Conversion DecimalToHex(const QString& decimalText);
Conversion HexToDecimal(const QString& hexText);

// "name", "name / Wirelessly" or "name / BlueSMiRF"; empty without a port.
QString PortLine(const std::optional<SerialPortInfo>& port, int connectType);

}  // namespace linktools
