#include "codewindow/editing/Labels.h"

#include "compiler/frontend/rbSrcLineClass.h"

#include <QRegularExpression>
#include <cstring>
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
    if (!CodeDeclaresLabel(t)) return {};
    return t.left(colon);
}

bool CodeDeclaresLabel(QStringView code) {
    code = code.trimmed();
    // One word of letters, digits and underscores before the colon is a
    // label however the compiler spaces the line; it is read without making
    // a statement record, as the colouring asks on every label line typed.
    qsizetype word = 0;
    while (word < code.size() && (code[word].isLetterOrNumber() || code[word] == u'_')) ++word;
    if (word > 0 && word < code.size() && code[word] == u':') return true;
    // Otherwise the compiler's own reading of the line, so that the list and
    // the colouring name what the compiler and the player take for labels.
    return rbSrcLineClass(0, code).mHasMarker;
}

void VectorLabelSink::writeRows(int first, const QList<LabelRow>& values) {
    for (int i = 0; i < values.size(); ++i) {
        if (first + i < rows.size()) rows[first + i] = values[i];
        else rows.append(values[i]);
    }
}

bool LabelScan::step(const EditBuffer& buffer, LabelSink& sink, int batch) {
    if (!mRunning) return true;
    int i = std::max(1, mNextLine);
    const int count = buffer.lineCount();
    QList<LabelRow> found;
    const int first = mWritten;
    bool end = false;
    for (int done = 0; done < batch; ++done, ++i) {
        if (i > count) {
            end = true;
            break;
        }
        const QString name = LabelOfLine(buffer.lineText(i - 1));
        if (!name.isEmpty()) found.append(LabelRow{name, i});
    }
    if (!found.isEmpty()) sink.writeRows(first, found);
    mWritten += int(found.size());
    if (end) {
        // The rows an earlier, longer list left go only now, so the list
        // never shrinks while the scan is still on its way.
        if (sink.rowCount() > mWritten) sink.truncate(mWritten);
        mRunning = false;
        return true;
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

JumpName JumpLabelName(const QString& text, int caret) {
    caret = std::clamp(caret, 0, int(text.size()));
    const int ls = int(text.lastIndexOf(u'\r', caret - 1)) + 1;
    QString line = text.mid(caret == 0 ? 0 : ls, 200);
    for (const QChar stop : {QChar(u'\r'), QChar(u'\n'), QChar(u'\''), QChar(u'"')}) {
        const int at = int(line.indexOf(stop));
        if (at >= 0) line.truncate(at);
    }
    line.replace(u'\t', u' ');
    line.replace(QLatin1String("  "), QLatin1String(" "));
    auto has = [&](const char* w) { return line.contains(QLatin1String(w), Qt::CaseInsensitive); };
    if (has("GOTO AUTO")) return {true, {}};
    if (!has("GOTO ") && !has("GOSUB ")) return {};
    line = line.trimmed();
    auto after = [&](const char* w) {
        const int at = int(line.indexOf(QLatin1String(w), 0, Qt::CaseInsensitive));
        if (at < 0) return QString();
        QString rest = line.mid(at + int(strlen(w)));
        const int again = int(rest.indexOf(QLatin1String(w), 0, Qt::CaseInsensitive));
        if (again >= 0) rest.truncate(again);
        return rest;
    };
    QString name = after("GOTO ");
    if (!name.isEmpty() && has("ON ")) {
        // An ON ... GOTO list: the name around the caret between commas.
        QString around;
        for (int p = caret - 1; p >= 0; --p) {
            if (text[p] == u',') break;
            around.prepend(text[p]);
        }
        for (int p = caret; p < std::min(int(text.size()), caret + 299); ++p) {
            if (text[p] == u',') break;
            around.append(text[p]);
        }
        return {false, around.trimmed()};
    }
    if (name.isEmpty()) name = after("GOSUB ");
    return {false, name.trimmed()};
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
