/*
 * Answers line queries by scanning for CR, and keeps the selection of the string-backed buffer
 * inside its text.
 */
#include "codewindow/editing/EditBuffer.h"

#include <algorithm>

namespace editing {

int EditBuffer::lineCount() const { return int(text().count(u'\r')) + 1; }

int EditBuffer::lineAt(int offset) const {
    const QString t = text();
    offset = std::clamp(offset, 0, int(t.size()));
    return int(QStringView(t).left(offset).count(u'\r'));
}

int EditBuffer::lineStart(int line) const {
    const QString t = text();
    if (line <= 0) return 0;
    int pos = 0;
    for (int l = 0; l < line; ++l) {
        const int cr = int(t.indexOf(u'\r', pos));
        if (cr < 0) return int(t.size());
        pos = cr + 1;
    }
    return pos;
}

QString EditBuffer::lineText(int line) const {
    if (line < 0 || line >= lineCount()) return {};
    const QString t = text();
    const int s = lineStart(line);
    const int e = int(t.indexOf(u'\r', s));
    return t.mid(s, e < 0 ? -1 : e - s);
}

void StringBuffer::setSelection(int start, int length) {
    mStart = std::clamp(start, 0, int(mText.size()));
    // Clamped after mStart, because the room left depends on it.
    mLength = std::clamp(length, 0, int(mText.size()) - mStart);
}

void StringBuffer::replaceSelection(const QString& s) {
    mText.replace(mStart, mLength, s);
    // Leaves an empty selection behind the new text, so a second call inserts after the first.
    mStart += int(s.size());
    mLength = 0;
    ++changes;
    if (onChange) onChange();
}

}  // namespace editing
