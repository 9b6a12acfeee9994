#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"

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

void LabelListModel::setRow(int row, const LabelRow& value) {
    if (mRows[row] == value) return;
    mRows[row] = value;
    emit dataChanged(index(row), index(row));
}

void LabelListModel::appendRow(const LabelRow& value) {
    const int n = int(mRows.size());
    beginInsertRows(QModelIndex(), n, n);
    mRows.append(value);
    endInsertRows();
}

void LabelListModel::removeLastRow() {
    const int n = int(mRows.size()) - 1;
    beginRemoveRows(QModelIndex(), n, n);
    mRows.removeLast();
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
    // A click makes a row current before it selects it, so the row is
    // chosen when it becomes selected (click, double click, arrow keys).
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
        const QModelIndexList rows = selected.indexes();
        if (!rows.isEmpty()) choose(rows.first().row());
    });
    // Any move of the editor's caret or a wheel turn drops the chosen row, so
    // the same label can be chosen again at once.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus()) dropChosenRow();
    });
}

void LabelListView::choose(int row) {
    mEditor->jumpToLabel(row);
    // The editor has the focus now; the row is dropped even where the jump
    // left the caret where it was (a label on the caret's line).
    dropChosenRow();
}

void LabelListView::dropChosenRow() {
    if (selectionModel()->hasSelection()) clearSelection();
    if (currentIndex().isValid()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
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
