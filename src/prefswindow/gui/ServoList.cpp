/*
 * Shows values per servo in four tables of six servo columns and lets the pages address them by
 * one channel number. ServoLists builds the tables and turns a channel into a table and a column,
 * the inverse of ServoList::ChannelOf. The cells are all text or all check boxes, as chosen at
 * construction, and check boxes are drawn and toggled by a delegate. Text being typed is still in
 * the cell's editor, so commitEditing has to come before text() if it is to be read.
 */
#include "prefswindow/gui/ServoList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/core/MotorNames.h"

namespace prefswindow {

namespace {

const char* const kGroups[] = {"G6A", "G6B", "G6C", "G6D"};
constexpr int kNarrowestList = 380;
constexpr int kWidestCaption = 55;
constexpr int kFontSize = 11;

// Used both for the lists and by Width, so the names are measured at the pixel size they are drawn
// in.
QFont listFont(const QWidget* w) {
    QFont f = w->font();
    f.setPixelSize(kFontSize);
    return f;
}

// Check boxes drawn and hit in the middle of their cells.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws a check cell in two passes: first the cell with its text and indicator taken out,
    // which leaves background and selection, then the indicator alone at the centre. Cells without
    // a check state, such as the captions in column 0, go to the base class.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator))
            return QStyledItemDelegate::paint(painter, option, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const Qt::CheckState state = opt.checkState;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionViewItem box(option);
        box.rect = checkRect(option, style);
        // Only the enabled bit is carried over from the cell, so selection and hover do not change
        // the look of the box.
        box.state = (option.state & QStyle::State_Enabled) | (state == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
    }

    // The base class looks for the click at its own place for the box, not at the centre, so the
    // hit test is done here. The whole cell counts as the target: a left release anywhere in it
    // toggles, and so does Space.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool toggle =
            (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        // A press is reported as handled but changes nothing; the toggle waits for the release, so
        // one click changes the state once.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
        if (!toggle) return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // The style is asked only for the indicator's size; the position comes from the centre of the
    // cell.
    static QRect checkRect(const QStyleOptionViewItem& option, QStyle* style) {
        QStyleOptionButton button;
        const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
        QRect centred(QPoint(), r.size());
        centred.moveCenter(option.rect.center());
        return centred;
    }
};

}  // namespace

ServoList::ServoList(int group, const QStringList& rowCaptions, Cells cells, int captionWidth, int rowHeight,
                     QWidget* parent)
    : QTableWidget(int(rowCaptions.size()), 7, parent), mGroup(group) {
    QStringList heading{QString::fromLatin1(kGroups[group])};
    // Group 1 gets the headings 6 to 11, since ChannelOf(1, 1) is 6.
    for (int j = 1; j <= 6; ++j) heading << QString::number(ChannelOf(group, j));
    setHorizontalHeaderLabels(heading);
    verticalHeader()->hide();
    // The least first: a row height under the least the font asks for (a
    // Japanese font's taller lines) would be raised to it, and the lists
    // would grow over the controls below them.
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(rowHeight);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    // No scroll bars are needed, as the list is sized below to show all its rows and columns.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    const QFont f = listFont(this);
    setFont(f);
    horizontalHeader()->setFont(f);
    setColumnWidth(0, captionWidth);
    const int listWidth = Width(parent);
    // The list width is fixed, so a wider caption column narrows the servo cells. With a width of
    // 380, a frame of 1 and captions of 55, a cell gets 323 / 6 = 53 pixels; the 5 left over go to
    // the last column, which stretches.
    const int cellWidth = (listWidth - 2 * frameWidth() - captionWidth) / 6;
    for (int j = 1; j <= 6; ++j) setColumnWidth(j, cellWidth);
    if (cells == Cells::Checks) setItemDelegate(new CentredCheckDelegate(this));
    for (int r = 0; r < rowCaptions.size(); ++r) {
        auto* caption = new QTableWidgetItem(rowCaptions[r]);
        // Captions can be neither selected nor edited, but must stay enabled: commitEditing makes
        // column 0 current for a moment, and a view accepts only an enabled cell as current.
        caption->setFlags(Qt::ItemIsEnabled);
        setItem(r, 0, caption);
        for (int j = 1; j <= 6; ++j) {
            auto* cell = new QTableWidgetItem;
            if (cells == Cells::Checks) {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                cell->setCheckState(Qt::Unchecked);
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
                cell->setTextAlignment(Qt::AlignCenter);
            }
            setItem(r, j, cell);
        }
    }
    resize(listWidth, fullHeight());
    // A name typed longer than the built-in ones may not fit its cell: the
    // cell's help tag gives it whole.
    connect(this, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        // Setting the tip raises itemChanged again; the comparison makes that second round do
        // nothing.
        if (item->column() > 0 && item->toolTip() != item->text()) item->setToolTip(item->text());
    });
}

// Measures the built-in servo names of all robot types, not just the type shown, so the width does
// not change with the type. Names typed by the user are not measured.
int ServoList::Width(const QWidget* page) {
    const QFontMetrics fm(listFont(page));
    int widest = 0;
    for (int t = 0; t < dazaRorirUtil::kRoboTypeCount; ++t)
        for (int n = 0; n < dazaRorirUtil::kServoCount; ++n)
            widest = qMax(widest, fm.horizontalAdvance(dazaRorirUtil::BuiltInServoName(t, n)));
    // The margins a cell keeps on either side of its text, and a little air.
    const int margin = page->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, page) + 1;
    const int cell = widest + 2 * margin + 4;
    const int frame = page->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, page);
    // With a widest name of 50, a margin of 3 and a frame of 1, a cell is 60 and the list 55 + 360
    // + 2 = 417. A widest name of 40 gives only 357, so the list keeps the least width of 380.
    return qMax(kNarrowestList, kWidestCaption + 6 * cell + 2 * frame);
}

// Return ends the typing in a cell, as in a table, without pressing the
// window's OK as well; outside a cell it presses OK.
void ServoList::keyPressEvent(QKeyEvent* e) {
    // Read before the base class handles the key, as that may end the editing.
    const bool typing = state() == QAbstractItemView::EditingState;
    QTableWidget::keyPressEvent(e);
    // A key left ignored would travel on to the dialog and press its default button.
    if (typing && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) e->accept();
}

// Counts every row at the default height, so it holds only while no row is resized by itself.
// Three rows of 20 under a heading of 20 with a frame of 1 make 82.
int ServoList::fullHeight() const {
    return horizontalHeader()->height() + rowCount() * verticalHeader()->defaultSectionSize() + 2 * frameWidth();
}

void ServoList::commitEditing() {
    if (state() != QAbstractItemView::EditingState) return;
    // Leaving the cell hands the editor's text to it and closes the editor.
    const QModelIndex cell = currentIndex();
    // Column 0 is never the cell being edited, so this is a real change of cell; the next call
    // puts the user's cell back.
    setCurrentIndex(model()->index(cell.row(), 0));
    setCurrentIndex(cell);
}

// The lists belong to the parent widget and mLists only points to them, so this object must not be
// used once the parent is gone. With a top of 20, a height of 82 and a gap of 6, the lists start
// at 20, 108, 196 and 284.
ServoLists::ServoLists(QWidget* parent, const QStringList& rowCaptions, ServoList::Cells cells, int captionWidth,
                       int rowHeight, int left, int top, int gap) {
    int y = top;
    for (int k = 0; k < 4; ++k) {
        mLists[size_t(k)] = new ServoList(k, rowCaptions, cells, captionWidth, rowHeight, parent);
        mLists[size_t(k)]->move(left, y);
        y += mLists[size_t(k)]->fullHeight() + gap;
    }
}

// Channel 13 is list 2, column 2. The channel must be 0..23 and the row one of the captions' rows,
// as neither is checked here.
QTableWidgetItem* ServoLists::item(int row, int channel) const {
    return mLists[size_t(channel / 6)]->item(row, channel % 6 + 1);
}

QString ServoLists::text(int row, int channel) const { return item(row, channel)->text(); }
void ServoLists::setText(int row, int channel, const QString& text) { item(row, channel)->setText(text); }
bool ServoLists::checked(int row, int channel) const { return item(row, channel)->checkState() == Qt::Checked; }
void ServoLists::setChecked(int row, int channel, bool on) {
    item(row, channel)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void ServoLists::select(int row, int channel) {
    // A channel outside the lists, such as -1, leaves selection and focus as they are.
    if (channel < 0 || channel >= 24) return;
    ServoList* list = mLists[size_t(channel / 6)];
    list->setCurrentCell(row, channel % 6 + 1);
    list->setFocus();
}

void ServoLists::commitEditing() {
    // All four are asked, as any of them may hold the open editor; a list without one returns at
    // once.
    for (ServoList* list : mLists) list->commitEditing();
}

// QRect's bottom and right are the last pixels inside, so 1 is added to give the first free one.
// The fourth list is the lowest, and as all share one left edge and width, its right edge serves
// for all.
int ServoLists::bottom() const { return mLists[3]->geometry().bottom() + 1; }
int ServoLists::right() const { return mLists[3]->geometry().right() + 1; }

}  // namespace prefswindow
