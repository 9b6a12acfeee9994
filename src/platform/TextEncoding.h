#pragma once
// Shift-JIS <-> Unicode through iconv. We use CP932 (Microsoft's Shift-JIS),
// the superset that Windows and Mac tools write for Japanese text: it holds
// NEC and IBM extensions (circled digits, roman numerals) and maps the yen/
// backslash and tilde/overline bytes 0x5C and 0x7E to ASCII, so ASCII source
// text round-trips unchanged.
#include <QByteArray>
#include <QString>

namespace platform {

struct DecodeResult {
    QString text;          // decoded text; undecodable bytes become U+FFFD
    bool ok = true;        // false when some bytes were not valid
    qsizetype badOffset = -1;  // byte offset of the first invalid byte
};

struct EncodeResult {
    QByteArray bytes;      // encoded bytes; empty unless ok
    bool ok = true;        // false when some character has no Shift-JIS form
    qsizetype badIndex = -1;   // index (QChar units) of the first such character
    QString badChars;      // the characters that cannot be held, each once
};

class TextEncoding {
public:
    static DecodeResult fromShiftJis(const QByteArray& bytes);
    static EncodeResult toShiftJis(const QString& text);
    static DecodeResult fromEucJp(const QByteArray& bytes);

    enum class Japanese { Ascii, Utf8, ShiftJis, EucJp, Iso2022Jp, Unknown };
    // Guess of a text's Japanese encoding: pure ASCII, valid UTF-8, ISO-2022-JP
    // (escape sequences), then whichever of Shift-JIS and EUC-JP decodes cleanly.
    static Japanese guessJapanese(const QByteArray& bytes);
    // The bytes as text in their guessed encoding (Unknown: UTF-8 with replacement).
    static QString decodeGuessing(const QByteArray& bytes);
};

}  // namespace platform
