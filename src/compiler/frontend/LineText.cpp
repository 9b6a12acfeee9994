#include "compiler/frontend/LineText.h"

namespace lineText {

namespace {
// The case fold of one character, as far as it can equal an ASCII letter:
// besides ASCII only the long s and the Kelvin sign fold to one.
char16_t fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + (u'a' - u'A'));
    if (c == 0x017F) return u's';
    if (c == 0x212A) return u'k';
    return c;
}
}  // namespace

bool SameWord(QStringView text, const char* word) {
    qsizetype i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= text.size() || fold(text.at(i).unicode()) != fold(char16_t(word[i]))) return false;
    }
    return i == text.size();
}

void CharMask::add(QStringView s) {
    for (const QChar ch : s) {
        const char16_t c = fold(ch.unicode());
        if (c < 128) mBits[c >> 6] |= quint64(1) << (c & 63);
    }
}

bool CharMask::mayHold(QStringView what) const {
    for (const QChar ch : what) {
        const char16_t c = fold(ch.unicode());
        if (c >= 128) return true;
        if (!(mBits[c >> 6] & (quint64(1) << (c & 63)))) return false;
    }
    return true;
}

bool ReplaceAll(QString& s, CharMask& mask, QStringView what, QStringView with, bool ignoreCase) {
    if (!mask.mayHold(what) || !ReplaceAll(s, what, with, ignoreCase)) return false;
    mask.add(with);
    return true;
}

qsizetype Find(QStringView s, QStringView what, qsizetype from, bool ignoreCase) {
    const qsizetype n = what.size();
    if (n == 0) return from <= s.size() ? from : -1;
    const char16_t* hay = reinterpret_cast<const char16_t*>(s.data());
    const char16_t* needle = reinterpret_cast<const char16_t*>(what.data());
    const qsizetype last = s.size() - n;
    if (!ignoreCase) {
        for (qsizetype i = from; i <= last; ++i) {
            if (hay[i] != needle[0]) continue;
            qsizetype k = 1;
            while (k < n && hay[i + k] == needle[k]) ++k;
            if (k == n) return i;
        }
        return -1;
    }
    // The first character by its (at most four) spellings, the rest folded.
    const char16_t first = fold(needle[0]);
    const char16_t upper = first >= u'a' && first <= u'z' ? char16_t(first - (u'a' - u'A')) : first;
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t c = hay[i];
        if (c != first && c != upper && (c < 0x80 || fold(c) != first)) continue;
        qsizetype k = 1;
        while (k < n && fold(hay[i + k]) == fold(needle[k])) ++k;
        if (k == n) return i;
    }
    return -1;
}

bool ReplaceAll(QString& s, QStringView what, QStringView with, bool ignoreCase) {
    qsizetype at = Find(s, what, 0, ignoreCase);
    if (at < 0) return false;
    QString out;
    out.reserve(s.size() + 2 * with.size());
    qsizetype done = 0;
    while (at >= 0) {
        out.append(QStringView(s).mid(done, at - done));
        out.append(with);
        done = at + what.size();
        at = Find(s, what, done, ignoreCase);
    }
    out.append(QStringView(s).mid(done));
    s = std::move(out);
    return true;
}

bool SetApart(QString& s, QStringView signs, QChar mark) {
    quint64 set[2] = {0, 0};  // the ASCII signs
    for (const QChar sign : signs) set[sign.unicode() >> 6] |= quint64(1) << (sign.unicode() & 63);
    const auto isSign = [&set](char16_t c) { return c < 0x80 && (set[c >> 6] & (quint64(1) << (c & 63))) != 0; };
    const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (isSign(in[i])) ++count;
    if (count == 0) return false;
    QString out(n + 2 * count, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        if (isSign(in[i])) {
            *o++ = mark.unicode();
            *o++ = in[i];
            *o++ = mark.unicode();
        } else {
            *o++ = in[i];
        }
    }
    s = std::move(out);
    return true;
}

void CollapseBlanks(QString& s) {
    if (Find(s, u"  ", 0, false) < 0) return;
    // In place: the text only gets shorter.
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    const qsizetype n = s.size();
    qsizetype kept = 0;
    bool blank = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u' ') {
            if (blank) continue;
            blank = true;
        } else {
            blank = false;
        }
        p[kept++] = c;
    }
    s.truncate(kept);
}

}  // namespace lineText
