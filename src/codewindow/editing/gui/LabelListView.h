#pragma once
// The label list of a code window: a one-column list ("Label") of the labels
// the editor's scan found, rows rewritten in place while a rescan runs.
// A click or Return on a row jumps the editor there; the arrow keys walk
// through the rows without jumping. Header clicks sort only when the
// user has allowed sorting with an Alt-click (kept in the settings by the window).
#include "codewindow/editing/Labels.h"

#include <QAbstractListModel>
#include <QTimer>
#include <QTreeView>

namespace editing {

class SourceEditor;

// The rows of the label list. The scan writes a step's rows in one call;
// the list is told of them a tenth of a second later, together with those
// of the steps since, and at once when the scan is over: a scan of ten
// lines every 2 ms repaints the list ten times a second, not 500 times.
// rows() are the rows the list shows.
class LabelListModel : public QAbstractListModel, public LabelSink {
    Q_OBJECT
public:
    explicit LabelListModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const QList<LabelRow>& rows() const { return mRows; }
    int labelCount() const { return int(mRows.size()); }
    // LabelSink: the rows written, shown or not yet.
    int rowCount() const override { return int(mRows.size() + mPending.size()); }
    void writeRows(int first, const QList<LabelRow>& rows) override;
    void truncate(int count) override;
    void sort(int column, Qt::SortOrder order) override;
    // Tells the list now of every row written.
    void showWritten();

private:
    QList<LabelRow> mRows;     // shown
    QList<LabelRow> mPending;  // written after them, not shown yet
    int mChangedFrom = -1, mChangedTo = -1;  // shown rows rewritten since
    QTimer mShowTimer;
};

class LabelListView : public QTreeView {
    Q_OBJECT
public:
    explicit LabelListView(SourceEditor* editor, QWidget* parent = nullptr);
    bool sortingAllowed() const { return mCanSort; }
    void setSortingAllowed(bool allowed);

signals:
    void sortingAllowedChanged(bool allowed);  // the window writes the setting

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void onHeaderPressed(int section);
    void choose(int row);
    void dropChosenRow();
    SourceEditor* mEditor;
    bool mCanSort = false;
};

}  // namespace editing
