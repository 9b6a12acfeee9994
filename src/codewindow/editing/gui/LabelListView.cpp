#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"

#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace editing {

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

// One change per step of the scan: the rows it rewrote as one range, the
// rows it added as one insertion.
void LabelListModel::writeRows(int first, const QList<LabelRow>& rows) {
    const int n = int(mRows.size());
    const int overwritten = std::min(int(rows.size()), n - first);
    int changedFrom = -1, changedTo = -1;
    for (int i = 0; i < overwritten; ++i) {
        if (mRows[first + i] == rows[i]) continue;
        mRows[first + i] = rows[i];
        if (changedFrom < 0) changedFrom = first + i;
        changedTo = first + i;
    }
    if (changedFrom >= 0) emit dataChanged(index(changedFrom), index(changedTo));
    if (overwritten < rows.size()) {
        beginInsertRows(QModelIndex(), n, n + int(rows.size()) - overwritten - 1);
        mRows.append(rows.mid(overwritten));
        endInsertRows();
    }
}

void LabelListModel::truncate(int count) {
    if (count >= mRows.size()) return;
    beginRemoveRows(QModelIndex(), count, int(mRows.size()) - 1);
    mRows.resize(count);
    endRemoveRows();
}

void LabelListModel::sort(int, Qt::SortOrder order) {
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
