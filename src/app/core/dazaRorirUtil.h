#pragma once
// Byte encoders, the program-info block and the program-wide constants that
// the compiler, the controller link, the editor and the tools share.
// Byte strings (object code, frames, headers) are QByteArray: one byte per
// element, no text encoding. Positions given to these functions are 1-based.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace dazaRorirUtil {

// --- integer encoders: two's-complement bits, least significant byte first ---
QByteArray IntTo2Chr(int value);
QByteArray IntTo3Chr(int value);
QByteArray IntTo4Chr(int value);

// Compact constant operand: 0 -> 10, 1 -> 11, 2..255 -> 12 vv, else 13 lo hi.
// Only 0..65535 have a defined form; callers reject other values (FitsVChr).
QByteArray rbVChr(int value);
// The same written to `to` (room for 3 bytes); returns how many.
int WriteVChr(int value, char* to);
inline bool FitsVChr(int value) { return value >= 0 && value <= 0xFFFF; }

// Trimmed text after the first startMark, up to the following endMark.
QString BetweenChr(const QString& text, const QString& startMark, const QString& endMark);
// One byte of the ETX/ERX line as its value names it, in double quotes: a
// printable character (0x20..0x7E) as itself, any other byte as \x and two
// upper-case hex digits ("A", "\x0D"). The responder and the simulator's ETX
// both name bytes so.
QString EtxByteText(unsigned char byte);
// True when text begins with word, letter case ignored.
bool CheckRoboFunc(const QString& text, const QString& word);
// data with bytes written over it from 1-based position on (may extend it).
QByteArray ReplaceAtB(const QByteArray& data, int position, const QByteArray& bytes);
// First and last character are both '"' (a lone '"' counts; "" does not).
bool IsQuoted(const QString& text);
bool IsQuoted(const QByteArray& text);

QString FormatHex(int value);           // at least two upper-case digits
QString HexStr(const QByteArray& data);   // "000FA5FF"
// Blanks (tabs too) and line ends removed, then pairs of hex digits; an odd last digit is one byte.
QByteArray HexStrToAscStr(const QString& hexText);
// unit repeated count times; an empty unit means one 0x00 byte.
QByteArray NewString(int count, const QByteArray& unit = QByteArray());

// The 16-byte program-info block for `data` behind it: the name (UTF-8, cut
// at a character boundary, padded with 0x14 to 8 bytes), year-2000, month,
// day, hour, minute, second from one clock reading, then LE16(16 + data size).
// Returns an empty array when 16 + data size does not fit 16 bits: the caller
// reports that the program is too large instead of storing a wrapped length.
QByteArray Header_PROGRAMINFO(const QByteArray& data, const QString& name);
constexpr int kProgramInfoSize = 16;
constexpr int kMaxTransmitBlock = 0xFFFF;
// The 8 name bytes as the block stores them.
QByteArray ProgramInfoName(const QString& name);

// --- module constants ---
inline const QString gEOM = QStringLiteral("\r");     // line end in memory
inline const QString gEOW = QStringLiteral("\r\n");   // line end in files and serial text
inline const QByteArray gZero = QByteArray(1, '\0');
inline const QByteArray gZero2 = QByteArray(2, '\0');

// --- command words: "<--WORD-->" for each word of the command-list resource ---
extern QString gCmdAll;
// Builds gCmdAll from the command-list resource text (file form: Shift-JIS).
QString MakeCmdAll(const QByteArray& resourceBytes);
// Reads resources/DazaRorirCmdList.txt into gCmdAll (empty when unreadable).
void SetCmdAll();
// "<--" + word + "-->" occurs in list, letter case ignored.
bool InWordList(const QString& list, const QString& word);

// --- settings folder ---
// "<Preferences or Documents>/Tavisk Utilities", created when missing; empty
// when neither folder exists. Callers check that the folder exists.
QString GetTaviskPreferFolder();
// "<Tavisk Utilities>/<name>", created when missing; empty when it cannot be.
QString GetTaviskSubFolder(const QString& name);

// --- message dialog through the program's dialog sink ---
// icon 0 note, 1 caution, 2 stop, 3 question; returns 0 cancel, 1 action, 2 alternate.
int MsgDlg(int icon, const QString& actionCaption, const QString& cancelCaption,
           const QString& alternateCaption, const QString& message, const QString& explanation,
           const QString& title);

// Text whose Japanese encoding must be guessed, as Unicode text.
QString ToUTF8(const QByteArray& text);

}  // namespace dazaRorirUtil
