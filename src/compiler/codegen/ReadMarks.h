#pragma once
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>

// Which characters of a statement's parameter text (or of a function call)
// its encoder read. The readers of operands, numbers, words and fields mark
// what they take; the text that no reader took is left over, and the line is
// refused, so that no word of a line is silently dropped from its code.
class ReadMarks {
public:
    explicit ReadMarks(QStringView text = {}) : mText(text) {
        mRead.resize(text.size());
        std::fill(mRead.begin(), mRead.end(), false);
    }
    // Marks the characters of part; a view outside the text reads nothing of it.
    void Read(QStringView part) {
        if (part.isEmpty() || mText.isEmpty()) return;
        const qsizetype at = part.constData() - mText.constData();
        if (at < 0 || at + part.size() > mText.size()) return;
        for (qsizetype i = at; i < at + part.size(); ++i) mRead[i] = true;
    }
    // The first run of characters that nothing read, trimmed; blanks are
    // nobody's. Empty when every word was read.
    QStringView Unread() const {
        qsizetype b = 0;
        while (b < mText.size() && (mRead[b] || mText.at(b) == QLatin1Char(' '))) ++b;
        qsizetype e = b;
        while (e < mText.size() && !mRead[e]) ++e;
        return mText.mid(b, e - b).trimmed();
    }

private:
    QStringView mText;
    QVarLengthArray<bool, 128> mRead;
};
