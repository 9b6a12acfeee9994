#pragma once
// The byte converter's arithmetic: one number shown in binary, decimal and
// hexadecimal, plain and as its complement (the low eight bits inverted),
// and a text as the hexadecimal of its UTF-8 bytes and of their complements.
// Numbers are read exactly in 64 bits. gui/BinDecHexWin is its form.
#include <QString>
#include <QtGlobal>
#include <array>

namespace terminal {

// The converter's rows, top to bottom.
enum CnvRow { kCnvBin, kCnvBinRvrs, kCnvDec, kCnvDecRvrs, kCnvHex, kCnvHexRvrs, kCnvAscii, kCnvRows };

using CnvFields = std::array<QString, kCnvRows>;

// Blanks are ignored (digits may be grouped); every other character must be
// a digit of `base`, as in the controller test window's fields: "12ab" in
// decimal is no number, never 12. False for a text without a digit, with any
// other character, or past 64 bits.
bool ReadCnvNumber(const QString& text, int base, quint64* n);
quint64 CnvComplement(quint64 n);
// Upper-case hexadecimal / binary of `value`, zero-padded to 2 / 8 digits a byte.
QString FillHex(quint64 value, int bytes);
QString FillBin(quint64 value, int bytes);

struct CnvResult {
    bool ok = false;  // false: the text was no number; the other fields are empty
    CnvFields fields;
    QString problem;  // when not ok: why, naming the text (no number, or out of range)
};

// Pressing row `row`'s button with `text` in its field: that field keeps the
// text as typed, every other field is emptied and the conversion fills them.
CnvResult ConvertCnvRow(int row, const QString& text);

}  // namespace terminal
