#pragma once
// The searches and replacements the line normaliser and the tokenizer run on
// every statement, many per line. They give exactly what QString's own give
// for the texts the compiler searches for (ASCII words and signs), without
// building a case-folding matcher or a new string for each search.
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>
#include <vector>

namespace lineText {

// The case fold of one character, as far as it can equal an ASCII letter:
// besides ASCII only the long s and the Kelvin sign fold to one.
inline char16_t fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + (u'a' - u'A'));
    if (c == 0x017F) return u's';
    if (c == 0x212A) return u'k';
    return c;
}

// Position of the first `what` in s at or after `from`, or -1. With
// ignoreCase, letters match in any case as Qt::CaseInsensitive folds them;
// `what` must be ASCII.
qsizetype Find(QStringView s, QStringView what, qsizetype from, bool ignoreCase);
// Replaces every `what` (left to right, not overlapping) by `with`; false
// when there was none.
bool ReplaceAll(QString& s, QStringView what, QStringView with, bool ignoreCase);
// Whether text is the ASCII word, letters in any case (as QString::compare
// with Qt::CaseInsensitive decides it).
bool SameWord(QStringView text, const char* word);
// The same for a word written in the code: a text of another length is
// told apart before any letter is compared (a letter folds to one letter).
template <size_t N>
bool SameWordOf(QStringView text, const char (&word)[N]) {
    return text.size() == qsizetype(N - 1) && SameWord(text, static_cast<const char*>(word));
}

// Which ASCII characters (letters folded) a text may hold, so that a search
// for a word with a character the text lacks is skipped. After a replacement
// add its new text.
class CharMask {
public:
    CharMask() = default;
    explicit CharMask(QStringView s) { add(s); }
    void add(QStringView s) {
        for (const QChar ch : s) {
            const char16_t c = fold(ch.unicode());
            if (c < 128) mBits[c >> 6] |= quint64(1) << (c & 63);
        }
    }
    // False when `what` cannot occur in the text.
    bool mayHold(QStringView what) const {
        for (const QChar ch : what) {
            const char16_t c = fold(ch.unicode());
            if (c >= 128) return true;
            if (!(mBits[c >> 6] & (quint64(1) << (c & 63)))) return false;
        }
        return true;
    }

private:
    quint64 mBits[2] = {0, 0};
};

// ReplaceAll, skipped at once when the mask tells the text lacks `what`;
// the mask learns what was put in.
bool ReplaceAll(QString& s, CharMask& mask, QStringView what, QStringView with, bool ignoreCase);

// Every character of `signs` (ASCII) in s gets `mark` on both sides, in one pass:
// the same as replacing each sign in turn, since no replacement brings in
// another sign. False when s holds none.
bool SetApart(QString& s, QStringView signs, QChar mark);

// Every run of blanks becomes one blank.
void CollapseBlanks(QString& s);

// A statement's working text while it is cut: in place for lines of
// ordinary length, so the steps of one line make no strings, and on the heap
// only for a longer one. Sizes change without calls.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    char16_t* data() { return mData; }
    const char16_t* data() const { return mData; }
    const char16_t* constData() const { return mData; }
    qsizetype size() const { return mSize; }
    char16_t* begin() { return mData; }
    char16_t* end() { return mData + mSize; }
    char16_t operator[](qsizetype i) const { return mData[i]; }
    void resize(qsizetype n) {
        if (n > mCapacity) grow(n);
        mSize = n;
    }
    void append(char16_t c) {
        resize(mSize + 1);
        mData[mSize - 1] = c;
    }

private:
    void grow(qsizetype n);
    static constexpr qsizetype kInline = 256;
    char16_t mInline[kInline];
    std::unique_ptr<char16_t[]> mHeap;
    char16_t* mData = mInline;
    qsizetype mSize = 0;
    qsizetype mCapacity = kInline;
};
inline QStringView View(const Scratch& s) { return QStringView(s.data(), s.size()); }
inline void Assign(Scratch& s, QStringView text) {
    s.resize(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), s.data());
}
// QStringView::trimmed without the call: the same blanks (QChar::isSpace)
// go at both ends.
Q_ALWAYS_INLINE QStringView Trimmed(QStringView v) {
    const char16_t* p = v.utf16();
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && QChar::isSpace(p[b])) ++b;
    while (e > b && QChar::isSpace(p[e - 1])) --e;
    return QStringView(p + b, e - b);
}
// Whether the text holds the character, without the call.
inline bool Holds(QStringView v, char16_t c) {
    for (const QChar x : v)
        if (x.unicode() == c) return true;
    return false;
}
// The same steps as above, on a working text.
bool ReplaceAll(Scratch& s, CharMask& mask, QStringView what, QStringView with, bool ignoreCase);
bool SetApart(Scratch& s, QStringView signs, QChar mark);
void CollapseBlanks(Scratch& s);

// The text as a string, shared with the last one made of the same text
// where there is one: command words, operators and short operands come
// again on most lines, and a repeat then costs no new string. A small fixed
// table of recent short texts, one per thread; a longer text is made anew.
QString Shared(QStringView text);
// A hash of the text's characters.
quint64 HashOf(QStringView text);

// The text upper-cased as QString::toUpper does it; plain ASCII without the
// general rule.
QString UpperCased(QStringView text);

// Values made from texts, for a text that comes again: a small fixed table,
// one entry per slot by the text's hash, so a text finds its value while no
// other text has taken its slot since. The whole text is compared. Key is
// QString, or QStringView for texts that outlive the table.
template <typename Key, typename Value, size_t Slots = 256>
class TextMemo {
public:
    const Value* find(QStringView text) const {
        if (mEntries.empty()) return nullptr;
        const Entry& e = mEntries[slotOf(text)];
        return e.used && QStringView(e.text) == text ? &e.value : nullptr;
    }
    void store(Key text, Value value) {
        if (mEntries.empty()) mEntries.resize(Slots);
        Entry& e = mEntries[slotOf(text)];
        e.text = std::move(text);
        e.value = std::move(value);
        e.used = true;
    }
    void clear() { mEntries.clear(); }

private:
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");
    static size_t slotOf(QStringView text) { return size_t(HashOf(text)) & (Slots - 1); }
    struct Entry {
        Key text;
        Value value;
        bool used = false;
    };
    std::vector<Entry> mEntries;
};

// A text's lines as views into it, the pieces between `eol` marks as
// QString::split gives them (a text of n marks has n + 1 lines). The text is
// kept, so the views stay valid whatever happens to the caller's copy.
class Lines {
public:
    void assign(const QString& text, QChar eol);
    qsizetype size() const { return qsizetype(mEnds.size()); }
    QStringView at(qsizetype i) const {
        const qsizetype start = i == 0 ? 0 : mEnds[size_t(i - 1)] + 1;
        return QStringView(mText).mid(start, mEnds[size_t(i)] - start);
    }
    void clear();
    // Whether the text is a view into these lines' text.
    bool Holds(QStringView text) const;

private:
    QString mText;
    std::vector<qsizetype> mEnds;  // where each line ends
};

}  // namespace lineText
