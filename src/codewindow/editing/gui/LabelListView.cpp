#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/gui/SourceEditor.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QHeaderView>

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
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && selectionModel()->isSelected(current)) mEditor->jumpToLabel(current.row());
    });
    // Any move of the editor's caret or a wheel turn drops the chosen row, so
    // the same label can be chosen again at once.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus()) clearSelection(), setCurrentIndex(QModelIndex());
    });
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
