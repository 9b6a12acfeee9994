#include "codewindow/editing/Labels.h"

#include <QRegularExpression>
#include <algorithm>

namespace editing {

QString LabelOfLine(QStringView line) {
    QString t = line.toString();
    t.remove(u'\t');
    t = t.trimmed();
    const int apo = int(t.indexOf(u'\''));
    if (apo >= 0) t.truncate(apo);
    const int colon = int(t.indexOf(u':'));
    if (colon < 0) return {};
    return t.left(colon);
}

bool LabelScan::step(const EditBuffer& buffer, LabelSink& sink, int batch) {
    if (!mRunning) return true;
    int i = std::max(1, mNextLine);
    const int count = buffer.lineCount();
    for (int done = 0; done < batch; ++done) {
        if (i > count) {
            while (sink.rowCount() > std::max(0, mWritten)) sink.removeLastRow();
            mRunning = false;
            return true;
        }
        const QString name = LabelOfLine(buffer.lineText(i - 1));
        if (!name.isEmpty()) {
            const LabelRow row{name, i};
            if (mWritten < sink.rowCount())
                sink.setRow(mWritten, row);
            else
                sink.appendRow(row);
            ++mWritten;
        }
        ++i;
    }
    mNextLine = i;
    return false;
}

void JumpHistory::record(int target, int from) {
    mEntries[mPointer] = from;
    ++mPointer;
    mEntries.resize(mPointer + 1);
    mEntries[mPointer] = target + 1;
}

int JumpHistory::go(int direction) {
    if (direction == 0)
        mPointer = std::max(0, mPointer - 1);
    else
        mPointer = std::min(int(mEntries.size()) - 1, mPointer + 1);
    return mEntries[mPointer];
}

void GoBackForward(EditBuffer& buffer, JumpHistory& history, int direction) {
    const int o = history.go(direction) - 1;
    buffer.setFirstVisibleLine(FirstVisibleFor(o));
    const int start = buffer.lineStart(o);
    const int length = std::min(300, int(buffer.lineText(o).size()));
    buffer.setSelection(start, length);
}

bool IsNumericText(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

bool GoToLineAccepts(const QString& field) {
    return IsNumericText(field) && field.trimmed().toDouble() > 0;
}

int GoToLineNumber(const QString& field) {
    if (!GoToLineAccepts(field)) return 0;
    const double v = field.trimmed().toDouble();
    return v >= 2147483647.0 ? 2147483647 : std::max(1, int(v));
}

void DataJump(EditBuffer& buffer, JumpHistory& history, int n) {
    const int from = buffer.selLineStart();
    buffer.setSelection(buffer.lineStart(n - 1), 0);
    buffer.setFirstVisibleLine(n - 5 < 0 ? 0 : n - 5);  // line n is the fifth visible line
    history.record(n - 1, from + 1);
}

}  // namespace editing
