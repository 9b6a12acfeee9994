#pragma once
// The searches and replacements the line normaliser and the tokenizer run on
// every statement, many per line. They give exactly what QString's own give
// for the texts the compiler searches for (ASCII words and signs), without
// building a case-folding matcher or a new string for each search.
#include <QString>
#include <QStringView>

namespace lineText {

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
    void add(QStringView s);
    // False when `what` cannot occur in the text.
    bool mayHold(QStringView what) const;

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

}  // namespace lineText
