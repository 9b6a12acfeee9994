/*
 * Converts Japanese text between bytes and Unicode and guesses which encoding some bytes are in.
 * Decoding goes through decodeWith(), which replaces bad bytes and goes on; encoding goes
 * character by character and returns no bytes if one fails. The guess tries the strict tests first
 * and uses the decoders themselves as tests, so their ok flag decides between Shift-JIS and
 * EUC-JP.
 */
#include "platform/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <QSet>
#include <cstring>

namespace platform {
namespace {
constexpr const char* kShiftJis = "CP932";

// Owns one iconv descriptor and closes it at the end of its scope. iconv_open() reports failure as
// -1, so valid() must be asked before use.
struct Iconv {
    iconv_t cd;
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Decodes `bytes` from `encoding` to UTF-8 byte by byte where needed, so one bad
// byte costs one replacement character rather than the rest of the text.
DecodeResult decodeWith(const char* encoding, const QByteArray& bytes) {
    DecodeResult r;
    // Both Japanese encodings keep the ASCII bytes as they are; most sources
    // hold nothing else and need no converter.
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    // ISO-2022-JP writes Japanese with bytes below 0x80 after an escape, so text with an escape
    // byte must still go through the converter.
    if (ascii && !bytes.contains('\x1B')) {
        r.text = QString::fromLatin1(bytes);
        return r;
    }
    Iconv cv("UTF-8", encoding);
    if (!cv.valid()) {
        r.ok = false;
        r.badOffset = 0;
        // Without a converter each byte becomes one character, so the text still shows, but ok is
        // false.
        r.text = QString::fromLatin1(bytes);
        return r;
    }
    QByteArray out;
    out.resize(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* op = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        const size_t n = iconv(cv.cd, &in, &inLeft, &op, &outLeft);
        if (n != static_cast<size_t>(-1)) break;
        // EILSEQ is an invalid sequence, EINVAL one cut off by the end. "A" followed by a lone
        // 0x82 stops at offset 1: badOffset is 1 and the text is "A" plus one U+FFFD.
        if (errno == EILSEQ || errno == EINVAL) {
            if (r.ok) r.badOffset = in - bytes.constData();
            r.ok = false;
            static const char repl[] = "\xEF\xBF\xBD";
            if (outLeft < 3) break;
            memcpy(op, repl, 3);
            op += 3;
            outLeft -= 3;
            ++in;
            --inLeft;
            // Back to the initial shift state, which matters for ISO-2022-JP, where an escape
            // changes how later bytes are read.
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            break;  // E2BIG cannot happen: the buffer holds 4 bytes per input byte
        }
    }
    out.truncate(op - out.data());
    r.text = QString::fromUtf8(out);
    return r;
}

bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra;
        uint min;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; }
        else return false;
        if (i + extra >= n) return false;  // sequence cut off by the end
        // Keeps the payload bits of the first byte: 5, 4 or 3 for 1, 2 or 3 following bytes. E3 81
        // 82 gives 3, then 0xC1, then 0x3042.
        uint cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = p[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Refuses overlong forms (C0 80 would be 0, below 0x80), values past the end of Unicode,
        // and surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}
}  // namespace

DecodeResult TextEncoding::fromShiftJis(const QByteArray& bytes) { return decodeWith(kShiftJis, bytes); }
DecodeResult TextEncoding::fromEucJp(const QByteArray& bytes) { return decodeWith("EUC-JP", bytes); }

EncodeResult TextEncoding::toShiftJis(const QString& text) {
    EncodeResult r;
    Iconv cv(kShiftJis, "UTF-8");
    if (!cv.valid()) {
        // Here ok is false with badChars empty: no single character is to blame.
        r.ok = false;
        r.badIndex = 0;
        return r;
    }
    QByteArray out;
    QSet<uint> seen;
    // Encode one code point at a time so that each unencodable character is
    // named and located; text is short (a source file), so this costs little.
    const QList<uint> ucs4 = text.toUcs4();
    qsizetype qcharIndex = 0;
    char buf[16];
    for (uint cp : ucs4) {
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
            ++qcharIndex;
            continue;
        }
        const QByteArray u8 = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        char* in = const_cast<char*>(u8.constData());
        size_t inLeft = static_cast<size_t>(u8.size());
        char* op = buf;
        size_t outLeft = sizeof buf;
        const size_t n = iconv(cv.cd, &in, &inLeft, &op, &outLeft);
        if (n == static_cast<size_t>(-1) || inLeft != 0 || n > 0) {
            // n > 0 means iconv substituted a character irreversibly
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
            // Only the first failure sets the index; the loop goes on to collect the other
            // characters.
            if (r.ok) r.badIndex = qcharIndex;
            r.ok = false;
            if (!seen.contains(cp)) {
                seen.insert(cp);
                r.badChars += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
            }
        } else {
            out.append(buf, op - buf);
        }
        // Characters above 0xFFFF take two QChars: in "A😀B" the emoji is at index 1 and "B" at 3.
        qcharIndex += cp > 0xFFFF ? 2 : 1;
    }
    if (r.ok) r.bytes = out;
    return r;
}

TextEncoding::Japanese TextEncoding::guessJapanese(const QByteArray& bytes) {
    // A whole source is read here before it is opened: eight bytes at a time.
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    bool ascii = true;
    qsizetype i = 0;
    for (; ascii && i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        // The mask picks the top bit of all eight bytes. With 19 bytes this loop reads 0 to 15 and
        // the next one 16 to 18.
        if (word & 0x8080808080808080ull) ascii = false;
    }
    for (; ascii && i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) ascii = false;
    if (ascii) {
        const bool esc = n > 0 && std::memchr(p, 0x1B, size_t(n)) != nullptr;
        // An escape byte alone, as in terminal colour codes, still counts as ASCII; one of these
        // Japanese sequences must be there.
        if (esc && (bytes.contains("\x1B$B") || bytes.contains("\x1B$@") || bytes.contains("\x1B(J")))
            return Japanese::Iso2022Jp;
        return Japanese::Ascii;
    }
    if (isValidUtf8(bytes)) return Japanese::Utf8;
    // Order matters: bytes valid in both encodings count as Shift-JIS. A converter that cannot be
    // opened also gives ok false, so the guess moves on.
    if (fromShiftJis(bytes).ok) return Japanese::ShiftJis;
    if (fromEucJp(bytes).ok) return Japanese::EucJp;
    return Japanese::Unknown;
}

QString TextEncoding::decodeGuessing(const QByteArray& bytes) {
    switch (guessJapanese(bytes)) {
    case Japanese::Ascii:
    case Japanese::Utf8:
    // ASCII bytes read the same as UTF-8, so they need no case of their own.
    case Japanese::Unknown: return QString::fromUtf8(bytes);
    case Japanese::ShiftJis: return fromShiftJis(bytes).text;
    case Japanese::EucJp: return fromEucJp(bytes).text;
    case Japanese::Iso2022Jp: return decodeWith("ISO-2022-JP", bytes).text;
    }
    return QString::fromUtf8(bytes);
}

}  // namespace platform
