#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"

#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace editing {

namespace {
// How often the list is told of the rows written meanwhile: each time it
// lays out and repaints the list, its heading and its scroll bar, some 3 ms
// of work, so at the scan's own pace the list alone cost four times what
// the scan's text costs. Ten times a second a row still shows as soon as
// a person can reach for it.
constexpr int kShowRowsMs = 100;
}  // namespace

LabelListModel::LabelListModel(QObject* parent) : QAbstractListModel(parent) {
    mShowTimer.setSingleShot(true);
    mShowTimer.setInterval(kShowRowsMs);
    connect(&mShowTimer, &QTimer::timeout, this, &LabelListModel::showWritten);
}

int LabelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(mRows.size()); }

QVariant LabelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mRows.size()) return {};
    const LabelRow& r = mRows[index.row()];
    if (role == Qt::DisplayRole) return r.name;
    if (role == Qt::UserRole) return r.line;
    if (role == Qt::BackgroundRole && index.row() % 2 == 0) return QColor(0xED, 0xF3, 0xFE);
    return {};
}

QVariant LabelListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section == 0) return CodeWindowText::kラベル();
    return {};
}

void LabelListModel::writeRows(int first, const QList<LabelRow>& rows) {
    const int shown = int(mRows.size());
    for (int k = 0; k < rows.size(); ++k) {
        const int i = first + k;
        if (i >= shown) {
            const int p = i - shown;
            if (p < mPending.size()) mPending[p] = rows[k];
            else mPending.append(rows[k]);
            continue;
        }
        if (mRows[i] == rows[k]) continue;
        mRows[i] = rows[k];
        mChangedFrom = mChangedFrom < 0 ? i : std::min(mChangedFrom, i);
        mChangedTo = std::max(mChangedTo, i);
    }
    // A rescan that finds the rows the list shows has nothing to tell it.
    const bool waiting = mChangedFrom >= 0 || !mPending.isEmpty();
    if (waiting && !mShowTimer.isActive()) mShowTimer.start();
}

void LabelListModel::truncate(int count) {
    if (count >= mRows.size() + mPending.size()) return;
    if (count >= mRows.size()) {
        mPending.resize(count - mRows.size());
        return;
    }
    mPending.clear();
    showWritten();
    beginRemoveRows(QModelIndex(), count, int(mRows.size()) - 1);
    mRows.resize(count);
    endRemoveRows();
}

// One change for the rows rewritten, one insertion for the rows added.
void LabelListModel::showWritten() {
    mShowTimer.stop();
    if (mChangedFrom >= 0 && mChangedFrom < mRows.size())
        emit dataChanged(index(mChangedFrom), index(std::min(mChangedTo, int(mRows.size()) - 1)));
    mChangedFrom = mChangedTo = -1;
    if (mPending.isEmpty()) return;
    const int n = int(mRows.size());
    beginInsertRows(QModelIndex(), n, n + int(mPending.size()) - 1);
    mRows.append(mPending);
    mPending.clear();
    endInsertRows();
}

void LabelListModel::sort(int, Qt::SortOrder order) {
    showWritten();
    emit layoutAboutToBeChanged();
    std::stable_sort(mRows.begin(), mRows.end(), [order](const LabelRow& a, const LabelRow& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}

LabelListView::LabelListView(SourceEditor* editor, QWidget* parent) : QTreeView(parent), mEditor(editor) {
    setModel(editor->labelModel());
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    connect(header(), &QHeaderView::sectionPressed, this, &LabelListView::onHeaderPressed);
    // A click (also on the row chosen last) jumps; the arrow keys only walk
    // through the rows, and Return jumps to the row they stand on.
    for (auto signal : {&QAbstractItemView::clicked, &QAbstractItemView::doubleClicked})
        connect(this, signal, this, [this](const QModelIndex& index) {
            if (index.isValid()) choose(index.row());
        });
    // Any move of the editor's caret drops the chosen row's highlight; the
    // row stays current, so the keyboard goes on from it.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus()) dropChosenRow();
    });
}

void LabelListView::choose(int row) {
    // The second click of a double click finds the editor at the label
    // already: one jump is recorded, not two.
    const QList<LabelRow>& rows = mEditor->labelModel()->rows();
    if (row < 0 || row >= rows.size()) return;
    const LabelRow& label = rows[row];
    if (mEditor->selStart() == mEditor->lineStart(label.line - 1) && mEditor->selLength() == label.name.size()) {
        mEditor->setFocus();
        dropChosenRow();
        return;
    }
    mEditor->jumpToLabel(row);
    // The editor has the focus now; the highlight goes even where the jump
    // left the caret where it was (a label on the caret's line).
    dropChosenRow();
}

void LabelListView::dropChosenRow() {
    if (selectionModel()->hasSelection()) clearSelection();
}

void LabelListView::keyPressEvent(QKeyEvent* e) {
    // Return chooses the row the keyboard stands on, selected or not.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        choose(currentIndex().row());
        e->accept();
        return;
    }
    QTreeView::keyPressEvent(e);
}

QModelIndex LabelListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // With no current row (after a click in the empty area) the tree view
    // takes every key for a step to the first row: End and Page Down go on
    // from the first row as they would from any other.
    if (!currentIndex().isValid() && model()->rowCount() > 0 && (action == MoveEnd || action == MovePageDown))
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    return QTreeView::moveCursor(action, modifiers);
}

void LabelListView::setSortingAllowed(bool allowed) {
    mCanSort = allowed;
    setSortingEnabled(allowed);
    if (!allowed) header()->setSortIndicatorShown(false);
}

void LabelListView::onHeaderPressed(int) {
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        setSortingAllowed(!mCanSort);
        emit sortingAllowedChanged(mCanSort);
    }
}

}  // namespace editing
