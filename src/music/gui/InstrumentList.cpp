/*
 * Fills a single-selection list with the instrument names and reports a selection change as a
 * one-based program number.
 */
#include "music/gui/InstrumentList.h"

#include "music/MusicBox.h"

InstrumentList::InstrumentList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    addItems(music::InstrumentNames());
    setCurrentRow(-1);
    clearSelection();
    // Connected after the clearing above, so construction emits nothing; row 0 becomes program 1.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = selectedItems();
        emit InstrumentChanged(selected.isEmpty() ? 0 : row(selected.first()) + 1);
    });
}
