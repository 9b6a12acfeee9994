#include "codewindow/editing/LineEdits.h"

#include "codewindow/editing/Labels.h"
#include "codewindow/editing/LineColoring.h"

#include <climits>
#include <cmath>

#include <algorithm>

namespace editing {

QString LeadingTabs(QStringView line) { return QString(LeadingTabCount(line), u'\t'); }

bool IsCommentLine(QStringView line) { return !line.isEmpty() && line.front() == u'\''; }

int CommentUncomment(EditBuffer& b) {
    const int s = b.selStart();
    const int P = b.selLength();
    const int first = b.lineAt(s);
    int last = b.lineAt(s + P);
    if (P > 0 && last > first && b.lineStart(last) == s + P) --last;
    const bool uncomment = IsCommentLine(b.lineText(first));
    int n = 0;
    for (int line = first; line <= last; ++line) {
        const int at = b.lineStart(line);
        const bool isComment = IsCommentLine(b.lineText(line));
        if (uncomment && isComment) {
            b.setSelection(at, 1);
            b.replaceSelection(QString());
        } else if (!uncomment && !isComment) {
            b.setSelection(at, 0);
            b.replaceSelection(QStringLiteral("'"));
        } else {
            continue;
        }
        b.queueRecolour(line);
        ++n;
    }
    const int len = b.textLength();
    if (uncomment) {
        const int start = std::clamp(s + 1 - n, 0, len);
        b.setSelection(start, P == 0 ? 0 : std::max(0, P - n + 1));
    } else {
        const int start = std::clamp(s + 1, 0, len);
        b.setSelection(start, P == 0 ? 0 : std::max(0, P + n - 1));
    }
    return n;
}

void ShiftLines(EditBuffer& b, bool indent) {
    int g = b.selStart();
    int n = b.selLength();
    const int first = b.lineAt(g);
    const int last = b.lineAt(g + n);
    const bool wholeLines = SelectionIsWholeLines(b);
    b.setSelection(g, 0);
    for (int line = first; line <= last; ++line) {
        const int at = b.lineStart(line);
        if (indent) {
            b.setSelection(at, 0);
            b.replaceSelection(QStringLiteral("\t"));
            const int p = b.selStart();
            if (p < g) ++g; else ++n;
        } else {
            const QString t = b.lineText(line);
            if (!t.startsWith(u'\t')) continue;
            b.setSelection(at, 1);
            b.replaceSelection(QString());
            const int p = b.selStart();
            if (p < g) --g; else --n;
        }
        b.queueRecolour(line);
    }
    if (wholeLines) {
        // The shifted lines stay selected whole, up to the end of the last
        // one, so a further "[" or "]" shifts the same block again.
        const int start = b.lineStart(first);
        b.setSelection(start, b.lineStart(last) + int(b.lineText(last).size()) - start);
        return;
    }
    b.setSelection(std::max(0, g), std::max(0, n));
}

bool SelectionIsWholeLines(const EditBuffer& b) {
    const int start = b.selStart();
    const int end = start + b.selLength();
    if (end <= start || b.lineStart(b.lineAt(start)) != start) return false;
    const int last = b.lineAt(end);
    const int lastStart = b.lineStart(last);
    return end == lastStart || end == lastStart + int(b.lineText(last).size());
}

void InsertStatements(EditBuffer& b, const QString& text) {
    const int at = b.selStart();
    const int line = b.lineAt(at);
    const int lineStart = b.lineStart(line);
    const QString caretLine = b.lineText(line);
    const int lineEnd = lineStart + int(caretLine.size());
    // Every inserted line takes the caret line's indentation, so a TEMPO and
    // MUSIC pair applied inside an indented block stays in the block.
    qsizetype indentLength = 0;
    while (indentLength < caretLine.size() &&
           (caretLine.at(indentLength) == u'\t' || caretLine.at(indentLength) == u' '))
        ++indentLength;
    const QString indent = caretLine.left(indentLength);
    QString statements = text;
    if (!indent.isEmpty()) {
        statements.replace(u'\r', u'\r' + indent);
        statements.prepend(indent);
    }
    // The caret's line stays whole ("GOSUB" / ... / " WALK1" would no longer
    // compile): the statements go before it from its start, else after it.
    if (at == lineStart) {
        b.setSelection(lineStart, 0);
        b.replaceSelection(lineEnd > lineStart ? statements + u'\r' : statements);
        b.setSelection(lineStart + int(statements.size()), 0);
        return;
    }
    b.setSelection(lineEnd, 0);
    b.replaceSelection(u'\r' + statements);
    b.setSelection(lineEnd + 1 + int(statements.size()), 0);
}

QString WheelStepNumber(const QString& selected, int step) {
    if (selected.isEmpty() || !IsNumericText(selected)) return {};
    // Clamped before the conversion: a long run of digits is still a number.
    const double v = std::trunc(selected.trimmed().toDouble()) + double(step);
    return QString::number(qint64(std::clamp(v, 0.0, double(INT_MAX))));
}

namespace {
// A letter, digit or underscore: two of them side by side read as one word.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
}  // namespace

DropPlace PlaceDrop(const EditBuffer& b, int at, const QString& dropped, bool belowText) {
    QString text = dropped;
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(u'\n', u'\r');
    const int length = int(text.size());
    if (text.isEmpty()) return {at, text, 0};
    if (text.endsWith(u'\r')) {
        if (!belowText) return {b.lineStart(b.lineAt(at)), text, length};
        // Below the text: after its last line, which is ended first when
        // it has no line end of its own.
        const int end = b.textLength();
        if (b.lineText(b.lineCount() - 1).isEmpty()) return {end, text, length};
        return {end, u'\r' + text, length, 1};
    }
    const int line = b.lineAt(at);
    const int lineStart = b.lineStart(line);
    const QString lineText = b.lineText(line);
    const QStringView before = QStringView(lineText).left(at - lineStart);
    const QStringView after = QStringView(lineText).mid(at - lineStart);
    if (before.trimmed().isEmpty() && !after.trimmed().isEmpty())
        return {at, text + u'\r' + before.toString(), length};
    const bool touchesBefore = !before.isEmpty() && IsWordChar(before.back()) && IsWordChar(text.front());
    if (touchesBefore && after.trimmed().isEmpty()) {
        // Right after the line's last word: on a line of its own below it,
        // indented as that line.
        qsizetype blanks = 0;
        while (blanks < lineText.size() && (lineText[blanks] == u'\t' || lineText[blanks] == u' ')) ++blanks;
        const QString lead = u'\r' + lineText.left(blanks);
        return {at, lead + text, length, int(lead.size())};
    }
    const bool touchesAfter = !after.isEmpty() && IsWordChar(after.front()) && IsWordChar(text.back());
    if (touchesBefore) text.prepend(u' ');
    if (touchesAfter) text.append(u' ');
    return {at, text, length, touchesBefore ? 1 : 0};
}

}  // namespace editing
