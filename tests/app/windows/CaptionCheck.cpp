/*
 * Finds captions in a window that a user could not read in full: texts too big for their room, cut
 * off by the widgets around them, or painted over by others. Walker goes down the widget tree in
 * painting order and numbers each widget it visits. The handler for each kind of widget reports
 * misfits at once and stores where text is drawn and what gets painted, all in window coordinates.
 * Covering is judged only after the walk, since a text can be hidden by a widget visited later.
 * The window must be shown and laid out beforehand, because hidden children are skipped and sizes
 * are taken as they stand.
 */
#include "app/windows/CaptionCheck.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QTableView>

#include <functional>
#include <vector>

namespace captions {
namespace {

// Where a widget's text is drawn, in the window's coordinates.
struct TextItem {
    QWidget* widget;
    // For a combo box this is the whole edit field; for other widgets it is the text's own box, or
    // one word of it, cut to the room it has.
    QRect rect;
    int order;
};
// What a widget paints over the ones drawn before it.
struct PaintItem {
    QWidget* widget;
    // A list, because a plain frame paints four thin strips and leaves its middle free. An empty
    // list means the widget covers nothing.
    QList<QRect> rects;
    int order;
};

QString describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
    return name;
}

// The text a button shows: "&" marks the mnemonic and is not drawn.
QString shownButtonText(QString text) {
    // A doubled "&" stands for one that is drawn, so it is parked as a control character while the
    // single ones are removed. "Save && &Exit" becomes "Save & Exit"; without the detour both
    // kinds would vanish.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room a plain text takes: its widest line, and the height of its lines
// (one line counts by its ink, as a small label lets the font's leading and
// unused descent stick out unseen).
QSize plainTextSize(const QFontMetrics& fm, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = qMax(width, fm.horizontalAdvance(line));
    if (lines.size() == 1) return {width, qMin(fm.height(), fm.tightBoundingRect(text).height())};
    // The first line takes the full font height and each further one a line spacing: with a height
    // of 15 and a spacing of 16, three lines need 15 + 32 = 47. A trailing newline counts as one
    // more, empty line.
    return {width, fm.height() + int(lines.size() - 1) * fm.lineSpacing()};
}

// The part of `w` (in window coordinates) that is not cut off by the widgets
// around it; a scrolled area's content counts whole, as the user scrolls it.
QRect visiblePart(QWidget* w, QWidget* window) {
    // Only the widgets that contain `w` cut it here; neighbours lying over it are the business of
    // findCovered(). The result is empty when `w` lies wholly outside one of its parents.
    QRect clip(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // The walk up stops before clipping to the viewport, and so also ignores everything
        // outside the scroll area.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) break;
        clip &= QRect(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)), p->size());
        if (p == window) break;
    }
    return clip;
}

// One object serves one run: the lists and the counter are filled during the walk and not reset.
class Walker {
public:
    Walker(QWidget* window, const QStringList& exempt) : mWindow(window), mExempt(exempt) {}

    QStringList run() {
        visit(mWindow);
        findCovered();
        return mFaults;
    }

private:
    void fault(QWidget* w, const QString& text, const QString& what) {
        // All four values go into one arg() call, so a caption that itself contains "%2" is not
        // taken for a place to fill in. Newlines become "|" to keep each fault on one line.
        mFaults << QStringLiteral("%1 / %2 \"%3\": %4")
                       .arg(mWindow->windowTitle(), describe(w), text.left(60).replace(QLatin1Char('\n'), QLatin1Char('|')), what);
    }
    // The class name must match exactly, so exempting a base class does not exempt the classes
    // derived from it. An empty string in the list would match every widget without an object
    // name.
    bool exempt(const QWidget* w) const {
        return mExempt.contains(w->objectName()) || mExempt.contains(QString::fromLatin1(w->metaObject()->className()));
    }
    QRect toWindow(QWidget* w, const QRect& r) const {
        return w == mWindow ? r : r.translated(w->mapTo(mWindow, QPoint(0, 0)));
    }

    // A text of `needed` size placed in `room` of widget `w`: it must fit the
    // room and stay inside what the widgets around leave visible.
    void checkText(QWidget* w, const QString& text, QSize needed, const QRect& room, Qt::Alignment align) {
        if (text.trimmed().isEmpty()) return;
        // This rectangle can be larger than the room when the text does not fit, which is why it
        // is cut with the room before it is stored or compared with the visible part.
        const QRect placed = QStyle::alignedRect(w->layoutDirection(), align, needed, room);
        // A form may park a control outside the window: nothing of it is seen.
        if (visiblePart(w, mWindow).isEmpty()) return;
        // Stored before the exemption is looked at: an exempt widget may shorten its text, but the
        // text must still not be covered by another widget.
        mTexts.push_back({w, toWindow(w, placed & room), mOrder});
        if (exempt(w)) return;
        // At most one fault is reported for a text, with width tested first, then height, then
        // clipping. Height has one pixel of slack: a text 14 high passes in a room of 13, one 15
        // high does not.
        if (needed.width() > room.width())
            fault(w, text, QStringLiteral("needs %1 px, has %2").arg(needed.width()).arg(room.width()));
        else if (needed.height() > room.height() + 1)
            fault(w, text, QStringLiteral("needs %1 px high, has %2").arg(needed.height()).arg(room.height()));
        else if (const QRect seen = visiblePart(w, mWindow); !seen.contains(toWindow(w, placed & room)))
            fault(w, text, QStringLiteral("cut off by the widgets around it"));
    }

    void label(QLabel* l) {
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0) {
            const Qt::Alignment a = l->alignment();
            // The indent moves only the edge the text is aligned to. With AlignLeft and an indent
            // of 10 the room starts 10 pixels later and is 10 narrower, while a centred text keeps
            // the whole room.
            if (a & Qt::AlignLeft) room.setLeft(room.left() + l->indent());
            if (a & Qt::AlignRight) room.setRight(room.right() - l->indent());
            if (a & Qt::AlignTop) room.setTop(room.top() + l->indent());
            if (a & Qt::AlignBottom) room.setBottom(room.bottom() - l->indent());
        }
        const QPixmap pix = l->pixmap();
        // A picture covers only the area it is drawn in, not the whole label. The device
        // independent size is the drawn one: 64 pixels at a ratio of 2 cover 32.
        if (!pix.isNull()) {
            mPaint.push_back({l, {toWindow(l, QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                                                    pix.deviceIndependentSize().toSize(), room))},
                              mOrder});
            return;
        }
        const QString text = l->text();
        if (text.isEmpty()) {
            // An empty label is see-through unless it fills its background, so otherwise it is not
            // stored as covering anything.
            if (l->autoFillBackground()) mPaint.push_back({l, {toWindow(l, l->rect())}, mOrder});
            return;
        }
        QSize needed;
        QString plain = text;
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            // The document's default margin would be added to the measured size on every side, and
            // the label does not draw it.
            doc.setDocumentMargin(0);
            doc.setDefaultFont(l->font());
            doc.setHtml(text);
            // The words without markup serve for the fault message and for the blank test in
            // checkText(), so a label of nothing but tags counts as empty.
            plain = doc.toPlainText();
            if (l->wordWrap()) doc.setTextWidth(room.width());
            needed = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
        } else if (l->wordWrap()) {
            const QFontMetrics fm(l->font());
            // The height is practically unlimited so that it comes out as what the wrapped lines
            // need. Lines break only between words, so the width exceeds the room only when a
            // single word is too wide.
            needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), int(l->alignment()) | Qt::TextWordWrap, text).size();
        } else {
            needed = plainTextSize(QFontMetrics(l->font()), text);
        }
        // checkText() stores the text as one block. For plain, unwrapped labels that entry is
        // dropped again down to this mark, and one rectangle per word takes its place.
        const size_t mark = mTexts.size();
        checkText(l, plain, needed, room, l->alignment());
        const QRect placed = QStyle::alignedRect(l->layoutDirection(), l->alignment(), needed, room) & room;
        if (!rich && !l->wordWrap()) {
            // Plain lines cover only their words: a label may leave blanks
            // for small controls on purpose.
            mTexts.resize(mark);
            const QFontMetrics fm(l->font());
            const QStringList lines = text.split(QLatin1Char('\n'));
            // In a right-to-left layout, left and right alignment change places; the line
            // positions below need the side as it is on screen.
            const Qt::Alignment h = QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & Qt::AlignHorizontal_Mask;
            // The lines stand where the label draws them: their full height
            // placed in the room, not hung below where the ink is placed (a
            // font of tall lines reached below its label's words so).
            const int linesHeight = fm.height() + int(lines.size() - 1) * fm.lineSpacing();
            const int top = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(placed.width(), linesHeight), room).top();
            for (int n = 0; n < lines.size(); ++n) {
                const QString& line = lines[n];
                const int advance = fm.horizontalAdvance(line);
                int left = placed.left();
                if (h & Qt::AlignRight) left = room.right() + 1 - advance;
                else if (h & Qt::AlignHCenter) left = room.left() + (room.width() - advance) / 2;
                for (int at = 0; at < line.size();) {
                    if (line[at].isSpace()) { ++at; continue; }
                    int end = at;
                    while (end < line.size() && !line[end].isSpace()) ++end;
                    // A word's place is the width of everything before it in the line, blanks
                    // included: in "Save as" the second word starts after the width of "Save ".
                    const QRect word(left + fm.horizontalAdvance(line.left(at)), top + n * fm.lineSpacing(),
                                     fm.horizontalAdvance(line.mid(at, end - at)), fm.height());
                    mTexts.push_back({l, toWindow(l, word & room), mOrder});
                    at = end;
                }
            }
        }
        // As something that covers others, the label counts with its whole text block, blanks
        // between words included, or with its full box if it fills its background.
        mPaint.push_back({l, {toWindow(l, l->autoFillBackground() ? l->rect() : placed)}, mOrder});
    }

    void button(QAbstractButton* b) {
        const QString text = shownButtonText(b->text());
        // Stored before the test for an empty text, because a button with only an icon still
        // covers what lies beneath it.
        mPaint.push_back({b, {paintedRect(b)}, mOrder});
        if (text.isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QRect room;
        Qt::Alignment align = Qt::AlignCenter;
        // The icon takes its width and a gap of 4 pixels, so a 16 pixel icon costs the text 20.
        int iconRoom = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (auto* tool = qobject_cast<QToolButton*>(b)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull()) return;
            room = b->rect().adjusted(2, 2, -2, -2);
            // In the other styles the icon does not stand beside the text, so it takes none of the
            // width.
            if (tool->toolButtonStyle() != Qt::ToolButtonTextBesideIcon) iconRoom = 0;
        } else {
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        }
        room.setWidth(room.width() - iconRoom);
        // Left-aligned text starts after the icon: a room 80 wide with 20 for the icon becomes 60
        // wide and moves 20 to the right. A centred room gets narrower but keeps its left edge.
        if (iconRoom && !(align & Qt::AlignHCenter)) room.translate(iconRoom, 0);
        checkText(b, text, plainTextSize(QFontMetrics(b->font()), text), room, align);
    }

    void comboBox(QComboBox* c) {
        mPaint.push_back({c, {paintedRect(c)}, mOrder});
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = c->currentText();
        QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        room.adjust(1, 0, -1, 0);
        if (c->isEditable()) return;  // the user's own text scrolls in the field
        const QFontMetrics fm(c->font());
        // A menu that is only its arrow shows no entry: it is a menu button.
        if (room.width() < fm.averageCharWidth()) return;
        // The entry the field shows (the list that opens is as wide as its entries).
        const int i = c->currentIndex();
        // An index of -1 means no entry is chosen, so there is nothing to measure. Exemption skips
        // only this width test; the field is still stored below for the test of covering.
        if (i >= 0 && !exempt(c) && !c->itemText(i).isEmpty()) {
            const QString text = c->itemText(i);
            const int iconRoom = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
            const int width = fm.horizontalAdvance(text);
            if (width > room.width() - iconRoom)
                fault(c, text, QStringLiteral("the shown entry needs %1 px, the field has %2").arg(width).arg(room.width() - iconRoom));
        }
        if (!c->currentText().isEmpty()) mTexts.push_back({c, toWindow(c, room), mOrder});
    }

    void groupBox(QGroupBox* g) {
        // The empty list means a group box never counts as covering a text, even one that belongs
        // to a sibling drawn before it.
        mPaint.push_back({g, {}, mOrder});
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The check box stands before the title, so the style must know of it to return a label
        // rectangle that begins after it.
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QString text = shownButtonText(g->title());
        const QSize needed = plainTextSize(QFontMetrics(g->font()), text);
        QRect room = label;
        // The title is measured against all the space up to the box's right edge less 2 pixels,
        // not against the width of the label rectangle the style returned.
        room.setRight(g->rect().right() - 2);
        checkText(g, text, needed, room, Qt::AlignLeft | Qt::AlignVCenter);
        mTitles.push_back({g, toWindow(g, QRect(label.topLeft(), needed) & g->rect()), mOrder});
    }

    void itemView(QAbstractItemView* v) {
        mPaint.push_back({v, {paintedRect(v)}, mOrder});
        if (exempt(v) || !v->model()) return;
        // Qt's item delegates leave this margin on both sides of each part of an item, hence the
        // doubled margin for text, icon and check mark below.
        const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        const int indicator = v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v);
        QAbstractItemModel* model = v->model();
        auto* tree = qobject_cast<QTreeView*>(v);
        auto* table = qobject_cast<QTableView*>(v);
        // A std::function, because the lambda calls itself for the expanded branches of a tree.
        std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    if (tree && tree->isColumnHidden(c)) continue;
                    if (table && (table->isColumnHidden(c) || table->isRowHidden(r))) continue;
                    const QModelIndex i = model->index(r, c, parent);
                    const QString text = i.data(Qt::DisplayRole).toString();
                    // The rectangle is in viewport coordinates and is empty for an item the view
                    // does not lay out; such items are skipped below.
                    QRect rect = v->visualRect(i);
                    // Without a scroll bar to bring it in, what lies past the
                    // list's edge is not seen.
                    if (v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                        rect &= QRect(QPoint(0, rect.top()), QSize(v->viewport()->width(), rect.height()));
                    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) continue;
                    // Nor what lies below its bottom edge: a row half hidden there reads as neither.
                    if (v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && rect.bottom() >= v->viewport()->height()) {
                        // In a list 100 high, a row from 90 to 109 is reported as needing 110. The
                        // `continue` after it keeps the same cell from also being reported for its
                        // width.
                        fault(v, text, QStringLiteral("row %1 column %2 needs %3 px down, the list shows %4")
                                           .arg(r).arg(c).arg(rect.bottom() + 1).arg(v->viewport()->height()));
                        continue;
                    }
                    const QVariant f = i.data(Qt::FontRole);
                    const QFontMetrics fm(f.isValid() ? f.value<QFont>() : v->font());
                    // With a margin of 3, a text of 50 needs 56. An icon of 16 raises that to 78,
                    // and a check mark of 13 to 97.
                    int needed = plainTextSize(fm, text).width() + 2 * margin;
                    if (!i.data(Qt::DecorationRole).isNull()) needed += v->iconSize().isValid() ? v->iconSize().width() + 2 * margin : 16 + 2 * margin;
                    if (i.data(Qt::CheckStateRole).isValid()) needed += indicator + 2 * margin;
                    if (needed > rect.width())
                        fault(v, text, QStringLiteral("row %1 column %2 needs %3 px, has %4").arg(r).arg(c).arg(needed).arg(rect.width()));
                }
                // Children hang on column 0, and only expanded branches are followed, as the rows
                // of a collapsed one are not shown.
                if (tree && model->hasChildren(model->index(r, 0, parent)) && tree->isExpanded(model->index(r, 0, parent)))
                    rows(model->index(r, 0, parent));
            }
        };
        rows(v->rootIndex());
    }

    void header(QHeaderView* h) {
        if (!h->model() || exempt(h)) return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const QFontMetrics fm(h->font());
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) <= 0) continue;
            const QString text = h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            int needed = plainTextSize(fm, text).width() + 2 * margin;
            // Only the section the view is sorted by gives up space to the arrow.
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == s) needed += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
            if (needed > h->sectionSize(s))
                fault(h, text, QStringLiteral("header section %1 needs %2 px, has %3").arg(s).arg(needed).arg(h->sectionSize(s)));
        }
    }

    // Each menu's title where the bar shows it: a title the bar has no room
    // for is hidden behind its extension button (»), out of the user's sight.
    void menuBar(QMenuBar* m) {
        mPaint.push_back({m, {paintedRect(m)}, mOrder});
        // The snapshot list is a strip as narrow as its pictures: its bar
        // shows what fits and keeps the rest, keys included, behind the button.
        if (mWindow->inherits("snapshots::SnaplistWindow")) return;
        const QFontMetrics fm(m->font());
        QRect shown = m->rect();
        // Qt itself gives the extension button this object name. With its left edge at 280, titles
        // must end by 279; in a right-to-left bar the button sits at the other end, so the left
        // side is cut instead.
        if (auto* more = m->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")); more && more->isVisible()) {
            if (m->isRightToLeft()) shown.setLeft(more->geometry().right() + 1);
            else shown.setRight(more->geometry().left() - 1);
        }
        for (QAction* a : m->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QString text = shownButtonText(a->text());
            const QRect room = m->actionGeometry(a);
            if (room.isEmpty() || !shown.contains(room)) {
                if (!exempt(m)) fault(m, text, QStringLiteral("menu hidden behind the menu bar's extension button"));
                continue;
            }
            checkText(m, text, plainTextSize(fm, text), room, Qt::AlignCenter);
        }
    }

    // What a widget covers when it is drawn: containers without a background
    // only their children; frames only their border; the rest their box.
    QRect paintedRect(QWidget* w) const {
        QRect r = w->rect();
        // A masked widget paints only inside its mask, which is taken here as the box around the
        // masked area.
        if (!w->mask().isEmpty()) r = w->mask().boundingRect();
        return toWindow(w, r);
    }
    QList<QRect> frameBorder(QFrame* f) const {
        // A frame width of 0 still counts as one pixel. Line shapes are drawn along the middle of
        // the widget, other shapes as four strips: in a frame 50 high with a width of 2, the
        // bottom strip starts at 49 - 2 + 1 = 48.
        const int lw = qMax(1, f->frameWidth());
        const QRect r = f->rect();
        if (f->frameShape() == QFrame::HLine) return {toWindow(f, QRect(r.left(), r.center().y() - lw / 2, r.width(), lw))};
        if (f->frameShape() == QFrame::VLine) return {toWindow(f, QRect(r.center().x() - lw / 2, r.top(), lw, r.height()))};
        return {toWindow(f, QRect(r.left(), r.top(), r.width(), lw)), toWindow(f, QRect(r.left(), r.bottom() - lw + 1, r.width(), lw)),
                toWindow(f, QRect(r.left(), r.top(), lw, r.height())), toWindow(f, QRect(r.right() - lw + 1, r.top(), lw, r.height()))};
    }

    void visit(QWidget* w) {
        // Numbered before its children, so a parent has a lower number than anything inside it;
        // findCovered() reads a higher number as painted later.
        ++mOrder;
        // The order of these tests matters: a label is also a frame and an item view also a scroll
        // area, so the special kinds must be caught before the general branch at the end.
        if (auto* l = qobject_cast<QLabel*>(w)) {
            label(l);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            button(b);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            comboBox(c);
            return;  // its own parts draw its text
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            groupBox(g);
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            menuBar(m);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            itemView(v);
            if (auto* tree = qobject_cast<QTreeView*>(v); tree && !tree->isHeaderHidden()) header(tree->header());
            if (auto* table = qobject_cast<QTableView*>(v)) {
                if (table->horizontalHeader()->isVisible()) header(table->horizontalHeader());
                if (table->verticalHeader()->isVisible()) header(table->verticalHeader());
            }
            return;  // its viewport and scroll bars are its own
        } else if (w != mWindow) {
            // Only an exact QWidget counts as a bare container. A derived class may paint itself,
            // so it is taken to cover its whole box unless it is one of the kinds named here.
            const bool container = w->metaObject() == &QWidget::staticMetaObject || w->inherits("QStackedWidget") ||
                                   w->inherits("QSplitter") || w->inherits("QTabWidget") || w->inherits("QMainWindow");
            auto* frame = qobject_cast<QFrame*>(w);
            if (w->autoFillBackground()) mPaint.push_back({w, {paintedRect(w)}, mOrder});
            else if (frame && frame->metaObject() == &QFrame::staticMetaObject)
                mPaint.push_back({w, frame->frameShape() == QFrame::NoFrame ? QList<QRect>{} : frameBorder(frame), mOrder});
            else if (!container) mPaint.push_back({w, {paintedRect(w)}, mOrder});
            // A QScrollArea is entered, because its content consists of widgets with captions of
            // their own.
            if (qobject_cast<QAbstractScrollArea*>(w) && !w->inherits("QScrollArea")) return;  // text fields and views
        }
        // Qt keeps children in stacking order, lowest first, so this loop visits siblings in the
        // order they are painted.
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->isWindow() || !child->isVisible()) continue;
            visit(child);
        }
    }

    bool isAncestor(const QWidget* a, const QWidget* b) const {
        for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (p == a) return true;
        return false;
    }

    // A scroll area's scroll bar over a text of what it scrolls: the user
    // scrolls the text out from under it.
    static bool scrollsFromUnder(const QWidget* bar, const QWidget* text) {
        if (!qobject_cast<const QScrollBar*>(bar)) return false;
        // The nearest scroll area decides, and the search does not go on to outer ones. A bar over
        // a text that its own area does not scroll therefore still counts as covering it.
        for (const QWidget* p = bar->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) return area->viewport()->isAncestorOf(text);
        return false;
    }
    void findCovered() {
        auto check = [&](const TextItem& t, bool childrenCount) {
            for (const PaintItem& p : mPaint) {
                // A widget does not cover its own text, and the widgets that contain it are
                // painted beneath it.
                if (p.widget == t.widget || isAncestor(p.widget, t.widget) || scrollsFromUnder(p.widget, t.widget)) continue;
                if (p.order < t.order) {
                    // A text laid over a control drawn before it stays inside
                    // that control, else it runs across the control's edge.
                    for (const QRect& r : p.rects) {
                        const QRect over = r & t.rect;
                        // An overlap must be at least 2 pixels both ways, and the text may stick
                        // out by one. Over a control from 0 to 99, a text from 95 to 120 is a
                        // fault, while one ending at 100 is not.
                        if (over.width() >= 2 && over.height() >= 2 && !r.contains(t.rect.adjusted(1, 1, -1, -1))) {
                            fault(t.widget, textOf(t.widget), QStringLiteral("runs across the edge of %1").arg(describe(p.widget)));
                            return;
                        }
                    }
                    continue;
                }
                // For a combo box the child widgets are parts of the control itself, so they are
                // passed over.
                if (!childrenCount && isAncestor(t.widget, p.widget)) continue;
                for (const QRect& r : p.rects) {
                    const QRect over = r & t.rect;
                    if (over.width() >= 2 && over.height() >= 2) {
                        fault(t.widget, textOf(t.widget), QStringLiteral("covered by %1").arg(describe(p.widget)));
                        // The first covering widget ends the test, so each stored rectangle gives
                        // at most one fault; a plain label can still give one for each of its
                        // words.
                        return;
                    }
                }
            }
        };
        // A widget's own children paint over its text too; a pop-up menu's
        // parts are the pop-up menu.
        for (const TextItem& t : mTexts) check(t, !qobject_cast<QComboBox*>(t.widget));
        for (const TextItem& t : mTitles) check(t, true);
    }
    // The text is given raw, with its "&" or markup. Kinds not listed, such as a menu bar, give an
    // empty text in the fault.
    static QString textOf(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
        return {};
    }

    QWidget* mWindow;
    QStringList mExempt;
    QStringList mFaults;
    std::vector<TextItem> mTexts, mTitles;
    std::vector<PaintItem> mPaint;
    int mOrder = 0;
};

}  // namespace

// An empty result means no fault was found. Each call makes its own Walker, so the calls do not
// affect each other and the same window can be checked again after a change.
QStringList CaptionFaults(QWidget* window, const QStringList& elidedOnPurpose) {
    return Walker(window, elidedOnPurpose).run();
}

}  // namespace captions
