/*
 * Searches and rewrites statement text in place or with a single new string. Find is the base of
 * both ReplaceAll forms and of the blank collapsing; a CharMask lets a replacement return before
 * any search. The in-place edits choose their direction by whether the text grows or shrinks, so
 * that no character is overwritten before it is read. HashOf picks the slot in the per-thread
 * table of Shared, and Lines cuts a kept text into views.
 */
#include "compiler/frontend/LineText.h"

#include <algorithm>
#include <cstring>

namespace lineText {

bool SameWord(QStringView text, const char* word) {
    qsizetype i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= text.size() || fold(text.at(i).unicode()) != fold(char16_t(word[i]))) return false;
    }
    // The walk ends at the word's terminator, so a longer text fails only here: GOTOX against GOTO
    // matches four letters, then 4 is not 5.
    return i == text.size();
}

bool ReplaceAll(QString& s, CharMask& mask, QStringView what, QStringView with, bool ignoreCase) {
    if (!mask.mayHold(what) || !ReplaceAll(s, what, with, ignoreCase)) return false;
    // The mask only gains characters. One that was replaced away stays marked, which costs a
    // useless search but never hides a match.
    mask.add(with);
    return true;
}

qsizetype Find(QStringView s, QStringView what, qsizetype from, bool ignoreCase) {
    const qsizetype n = what.size();
    if (n == 0) return from <= s.size() ? from : -1;
    const char16_t* hay = reinterpret_cast<const char16_t*>(s.data());
    const char16_t* needle = reinterpret_cast<const char16_t*>(what.data());
    // Negative when `what` is longer than the text; the loops then do not run and the result is
    // -1.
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
        // For a first letter k, the plain compares accept k and K, and only characters from 0x80
        // up are folded, which finds the Kelvin sign.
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
        // The search goes on behind the match in the old text, so inserted text is never searched:
        // replacing a by aa ends.
        at = Find(s, what, done, ignoreCase);
    }
    out.append(QStringView(s).mid(done));
    s = std::move(out);
    return true;
}

namespace {
// The one walk of SetApart, in place: the text grows by two marks per sign
// and is filled from its end.
template <typename Text>
bool setApart(Text& s, QStringView signs, QChar mark) {
    quint64 set[2] = {0, 0};  // the ASCII signs
    // One bit per ASCII code: ( is 40, so word 0, bit 40. A sign of 0x80 or above would index past
    // the two words.
    for (const QChar sign : signs) set[sign.unicode() >> 6] |= quint64(1) << (sign.unicode() & 63);
    const auto isSign = [&set](char16_t c) { return c < 0x80 && (set[c >> 6] & (quint64(1) << (c & 63))) != 0; };
    const qsizetype n = s.size();
    qsizetype count = 0;
    {
        const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
        for (qsizetype i = 0; i < n; ++i)
            if (isSign(in[i])) ++count;
    }
    if (count == 0) return false;
    s.resize(n + 2 * count);
    // Fetched only after the resize, which may move the text.
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    qsizetype o = n + 2 * count;
    // From the end, the write position stays at or behind the character being read. With a blank
    // as mark, a+b grows from 3 to 5: b goes to 4, the sign with its blanks to 1 to 3, a stays at
    // 0.
    for (qsizetype i = n; i-- > 0;) {
        const char16_t c = p[i];
        if (isSign(c)) {
            p[--o] = mark.unicode();
            p[--o] = c;
            p[--o] = mark.unicode();
        } else {
            p[--o] = c;
        }
    }
    return true;
}

template <typename Text>
void collapseBlanks(Text& s) {
    const qsizetype n = s.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
    // Tested through the const pointer first, so a shared QString without double blanks is not
    // detached.
    if (Find(QStringView(in, n), u"  ", 0, false) < 0) return;
    // In place: the text only gets shorter.
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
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
    s.resize(kept);
}
}  // namespace

bool SetApart(QString& s, QStringView signs, QChar mark) { return setApart(s, signs, mark); }
bool SetApart(Scratch& s, QStringView signs, QChar mark) { return setApart(s, signs, mark); }
void CollapseBlanks(QString& s) { collapseBlanks(s); }
void CollapseBlanks(Scratch& s) { collapseBlanks(s); }

// `with` must not be a view into s: the resize may free that buffer, and the moves overwrite it.
bool ReplaceAll(Scratch& s, CharMask& mask, QStringView what, QStringView with, bool ignoreCase) {
    if (!mask.mayHold(what)) return false;
    // The places are found in the text as it was, as on a QString; the text
    // is then rewritten in place.
    QVarLengthArray<qsizetype, 16> at;
    const QStringView text = View(s);
    const qsizetype w = what.size();
    for (qsizetype k = Find(text, what, 0, ignoreCase); k >= 0; k = Find(text, what, k + w, ignoreCase)) at.append(k);
    if (at.isEmpty()) return false;
    const qsizetype n = s.size();
    const qsizetype r = with.size();
    const qsizetype count = at.size();
    const char16_t* put = with.utf16();
    // Not growing, so left to right: XX to Y in aXXbXXc has places 1 and 4 and ends as aYbYc, size
    // 5.
    if (r <= w) {
        char16_t* p = s.data();
        qsizetype o = at[0];
        for (qsizetype i = 0; i < count; ++i) {
            std::copy(put, put + r, p + o);
            o += r;
            const qsizetype from = at[i] + w;
            const qsizetype to = i + 1 < count ? at[i + 1] : n;
            std::copy(p + from, p + to, p + o);
            o += to - from;
        }
        s.resize(o);
    } else {
        s.resize(n + (r - w) * count);
        char16_t* p = s.data();
        qsizetype o = s.size();
        qsizetype end = n;  // end of the part of the old text not yet moved
        // Growing, so right to left: each piece behind a match moves to its final place before the
        // replacement is written in front of it. The text before the first match already lies
        // right.
        for (qsizetype i = count; i-- > 0;) {
            const qsizetype from = at[i] + w;
            std::copy_backward(p + from, p + end, p + o);
            o -= end - from + r;
            std::copy(put, put + r, p + o);
            end = at[i];
        }
    }
    mask.add(with);
    return true;
}

void Scratch::grow(qsizetype n) {
    const qsizetype capacity = std::max(n, 2 * mCapacity);
    auto heap = std::make_unique<char16_t[]>(size_t(capacity));
    // Copied before mHeap is replaced, since mData may point into the old heap block.
    std::copy(mData, mData + mSize, heap.get());
    mHeap = std::move(heap);
    mData = mHeap.get();
    mCapacity = capacity;
}

quint64 HashOf(QStringView text) {
    // Four characters at a time.
    const auto bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    const size_t size = size_t(text.size()) * sizeof(char16_t);
    quint64 h = quint64(text.size()) * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    // Takes the one to three characters left: 5 characters are 10 bytes, one round of 8 and one
    // step here.
    for (; i < size; i += 2) h = (h ^ (quint64(bytes[i]) | quint64(bytes[i + 1]) << 8)) * 0x100000001B3ull;
    // Brings the upper half into the low bits, the ones that choose a table slot.
    return h ^ (h >> 32);
}

QString UpperCased(QStringView text) {
    QString out = text.toString();
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Beyond ASCII, upper-casing can change the length, so the whole text goes to toUpper;
        // letters already raised stay as they are.
        if (p[i] >= 0x80) return std::move(out).toUpper();
        if (p[i] >= u'a' && p[i] <= u'z') p[i] = char16_t(p[i] - (u'a' - u'A'));
    }
    return out;
}

QString Shared(QStringView text) {
    constexpr qsizetype kLongest = 64;
    constexpr size_t kSlots = 1024;
    const qsizetype n = text.size();
    if (n == 0) return QString();
    if (n > kLongest) return text.toString();
    const char16_t* p = text.utf16();
    if (n == 1 && p[0] < 0x80) {
        // A sign, a digit or a one-letter name: each has its own place.
        thread_local std::vector<QString> ones(0x80);
        QString& one = ones[p[0]];
        // Empty means not yet filled, as an empty text has returned above.
        if (one.isEmpty()) one = text.toString();
        return one;
    }
    const quint64 h = HashOf(text);
    thread_local std::vector<QString> table(kSlots);
    QString& slot = table[h & (kSlots - 1)];
    // Another text with the same slot is simply replaced; strings handed out earlier keep their
    // own data.
    if (slot.size() != n || std::memcmp(slot.constData(), p, size_t(n) * sizeof(char16_t)) != 0)
        slot = text.toString();
    return slot;
}

void Lines::assign(const QString& text, QChar eol) {
    mText = text;
    mEnds.clear();
    // Lines are short, so a search call per line costs more than the line:
    // one walk looks at four characters at a time for a lane holding the mark.
    const char16_t* p = reinterpret_cast<const char16_t*>(mText.constData());
    const qsizetype n = mText.size();
    const char16_t mark = eol.unicode();
    const quint64 marks = quint64(mark) * 0x0001000100010001ull;
    qsizetype k = 0;
    for (; k + 4 <= n; k += 4) {
        quint64 w;
        std::memcpy(&w, p + k, sizeof w);
        const quint64 x = w ^ marks;  // a lane that held the mark is 0
        // A borrow can also flag a lane that holds no mark, so the four characters are compared
        // again below; a real mark is never missed.
        if (((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) == 0) continue;
        for (qsizetype j = k; j < k + 4; ++j)
            if (p[j] == mark) mEnds.push_back(j);
    }
    for (; k < n; ++k)
        if (p[k] == mark) mEnds.push_back(k);
    // The text's end closes the last line: a mark at 1 in a text of 3 gives ends 1 and 3, and an
    // empty text has one empty line.
    mEnds.push_back(n);
}

bool Lines::Holds(QStringView text) const {
    const char16_t* begin = reinterpret_cast<const char16_t*>(mText.constData());
    // Compares addresses, not characters: an equal text stored elsewhere is not held.
    return text.utf16() >= begin && text.utf16() + text.size() <= begin + mText.size();
}

void Lines::clear() {
    // Leaves size() at 0, and views taken from at() must no longer be used.
    mText.clear();
    mEnds.clear();
}

}  // namespace lineText
