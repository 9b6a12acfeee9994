#include "codewindow/editing/Undo.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <utility>

namespace editing {

namespace {
// Offsets of every line's first character; one entry per CR-separated field.
QList<int> lineStarts(const QString& t) {
    QList<int> s{0};
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == u'\r') s.append(i + 1);
    return s;
}
QStringView lineOf(const QString& t, const QList<int>& starts, int i) {
    const int b = starts[i];
    const int e = i + 1 < starts.size() ? starts[i + 1] - 1 : int(t.size());
    return QStringView(t).mid(b, e - b);
}
}  // namespace

BlockReplacement UndoReplacement(const QString& cur, const QString& tgt) {
    if (cur == tgt) return {};
    const QList<int> sc = lineStarts(cur), st = lineStarts(tgt);
    const int nc = int(sc.size()), nt = int(st.size());
    const int m = std::min(nc, nt);
    // Shared leading lines, never the last line of either text (its end has
    // no CR, so the offsets after it would differ).
    int j = 0;
    while (j < m - 1 && lineOf(cur, sc, j) == lineOf(tgt, st, j)) ++j;
    // Shared trailing lines, never overlapping the leading ones.
    int k = 0;
    while (j + k < m && lineOf(cur, sc, nc - 1 - k) == lineOf(tgt, st, nt - 1 - k)) ++k;
    const int from = sc[j];
    const int curEnd = k > 0 ? sc[nc - k] : int(cur.size());
    const int tgtEnd = k > 0 ? st[nt - k] : int(tgt.size());
    return {from, curEnd - from, tgt.mid(st[j], tgtEnd - st[j])};
}

void OneStepUndo::onTextChanged() {
    if (!mPending.text.isEmpty()) {
        mSaved = mPending;
        mPending = {};
    }
}

bool OneStepUndo::takeSnapshotIfChanged(const EditBuffer& buffer) {
    QString current = buffer.text();  // once: in a long source this is the tick's cost
    if (current == mPending.text) return false;
    mPending = {std::move(current), buffer.selStart(), buffer.selLength()};
    return true;
}

void OneStepUndo::undo(EditBuffer& buffer) {
    if (mSaved.text.isEmpty()) return;
    const SavedState before{buffer.text(), buffer.selStart(), buffer.selLength()};
    const BlockReplacement r = UndoReplacement(before.text, mSaved.text);
    if (!r.isNoOp()) {
        buffer.setSelection(r.start, r.length);
        buffer.replaceSelection(r.text);  // may promote a pending snapshot
        const int first = buffer.lineAt(r.start);
        const int last = buffer.lineAt(r.start + int(r.text.size()));
        for (int l = first; l <= last; ++l) buffer.queueRecolour(l);
    }
    buffer.setSelection(mSaved.selStart, mSaved.selLength);
    mSaved = before;
}

}  // namespace editing
