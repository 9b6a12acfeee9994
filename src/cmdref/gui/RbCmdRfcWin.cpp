/*
 * The window of the command reference: a searchable list of commands beside either a styled
 * read-only page or a form for editing the chosen command. OpenRbDBWindow sets up the connection
 * before the single window is made, since the constructor already fills the list. Choosing a row
 * leads to CommandLB_Change, which reads the record into the form and the page; New and Edit
 * switch to the form, and Save and Delete write and then refill the list. Leaving the form by
 * another row, a search or closing goes through LeaveEditing, which asks about unsaved changes.
 * mEditing, mFilling and the hidden key in StatCommandNumber tie these steps together.
 */
#include "cmdref/gui/RbCmdRfcWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

#include "app/widgets/EditMenuFields.h"
#include "cmdref/RbDB.h"
#include "cmdref/ReferencePage.h"
#include "cmdref/TaggedImport.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

using namespace cmdref;

namespace {

// Edges of the content a control keeps its distance from. Two opposite edges together make it
// stretch, R or B alone makes it move, and anything else leaves it where it was placed.
enum Anchor { L = 1, T = 2, R = 4, B = 8 };
// The size of the content, without the menu bar, that the coordinates given to place() refer to.
constexpr int kDesignWidth = 619;
constexpr int kDesignHeight = 570;
// Below the height its fields need they scroll, and the window can be as
// low as the free area below the palette at twice the scale on a 1600 x
// 1000 screen, 354 high inside the frame.
constexpr int kMinimumWidth = 500;
constexpr int kMinimumHeight = 350;
// The fields below the abstract flow down the group box: each caption over
// its field, the explanation and the example sharing what the window's
// height leaves, each keeping room for a few lines.
constexpr int kAbstractTop = 111;
constexpr int kCaptionHeight = 18;
constexpr int kStructureHeight = 70;
// In the placed form the example ends at 395 + 110 = 505 of 570, which leaves 65 for the group
// box's edge and the buttons.
constexpr int kExampleBottomMargin = 65;  // from the content's bottom edge
constexpr int kReadableLines = 3;
const QColor kWindowColour(0xE8, 0xE8, 0xE8);

// The pointer turns null by itself when the window is deleted, so isOpen and instance need no
// clean-up on closing.
QPointer<RbCmdRfcWin>& theWindow() {
    static QPointer<RbCmdRfcWin> w;
    return w;
}

QFont pixelFont(int px, bool bold = false) {
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Even rows of the command list get a light blue background.
class TintDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The tint has to be painted before the item, or it would cover the text. Rows count from
        // 0, so the first row is tinted.
        if (index.row() % 2 == 0) p->fillRect(option.rect, QColor(0xED, 0xF3, 0xFE));
        QStyledItemDelegate::paint(p, option, index);
    }
};

// Without scrolling the Tab key moves on to the next field; with scrolling it types a tab. The
// area has no parent until place() gives it one.
QPlainTextEdit* textArea(int px, bool scroll) {
    auto* e = new QPlainTextEdit;
    e->setFont(pixelFont(px));
    e->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setTabChangesFocus(!scroll);
    return e;
}

QLabel* label(const QString& text, int px, Qt::Alignment align) {
    auto* l = new QLabel(text);
    l->setFont(pixelFont(px));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QString databaseName() { return QDir::toNativeSeparators(RbDB::database().databaseName()); }

QString kNew() { return KV7_TEXT("RbCmdRfcWin.kNew", "New"); }
QString kEdit() { return KV7_TEXT("RbCmdRfcWin.kEdit", "Edit"); }
QString kDelete() { return KV7_TEXT("RbCmdRfcWin.kDelete", "Delete"); }
QString kSave() { return KV7_TEXT("RbCmdRfcWin.kSave", "Save"); }

}  // namespace

// Gives the control to mContent, which then owns it, and records its design rectangle. Only
// controls placed this way are moved by layoutContent and switched by EditableReferenceFields.
template <class W>
W* RbCmdRfcWin::place(W* widget, int x, int y, int w, int h, int anchors) {
    widget->setParent(mContent);
    mPlaced.append({widget, QRect(x, y, w, h), anchors});
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Making the window runs its first list query, so RbDB::Initialize must have succeeded before the
// first call.
RbCmdRfcWin* RbCmdRfcWin::instance() {
    if (!theWindow()) theWindow() = new RbCmdRfcWin;
    return theWindow();
}

bool RbCmdRfcWin::isOpen() { return !theWindow().isNull(); }

RbCmdRfcWin::RbCmdRfcWin() : QWidget(nullptr, Qt::Window) {
    // Closing deletes the window, and its destructor closes the database; the next opening starts
    // afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("DAZARORIR_COMMAND"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mMenuBar = new KV7MenuBar(this, this);
    // A window shorter than its fields need (on a small or scaled screen)
    // scrolls them, laid out as at the height they need.
    mScroll = new QScrollArea(this);
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setWidgetResizable(true);
    mContent = new QWidget;
    mScroll->setWidget(mContent);
    // The scroll area resizes the content by itself, for instance when a scroll bar appears, so
    // the window's own resize event is not enough to keep the controls in place.
    mContent->installEventFilter(this);
    mContent->setAutoFillBackground(true);
    QPalette pal = mContent->palette();
    pal.setColor(QPalette::Window, kWindowColour);
    mContent->setPalette(pal);
    const int bar = mMenuBar->sizeHint().height();
    resize(kDesignWidth, kDesignHeight + bar);

    // Created in the form's order, which is also the tab and stacking order.
    ReferenceGroupBox = place(new QGroupBox, 172, 42, 439, 477, L | T | R | B);
    NameEF = place(new QLineEdit, 260, 54, 210, 22, L | R);
    NameEF->setFont(pixelFont(14, true));
    ClassifyEF = place(new QLineEdit, 260, 82, 210, 22, L | R);
    ClassifyEF->setFont(pixelFont(12, true));
    // From the abstract down, the tops and heights given here are replaced by flowReferenceFields;
    // the left edges and widths still count.
    AbstractEF = place(textArea(12, false), 260, 111, 340, 22, L | R);
    AbstractEF->setFont(pixelFont(12, true));
    StructureEF = place(textArea(10, true), 180, 155, 420, 70, L | R);
    ExplanationEF = place(textArea(10, true), 180, 248, 420, 120, L | T | R | B);
    ExsampleEF = place(textArea(11, true), 180, 395, 420, 110, L | R | B);
    Mrc3000CB = place(new QCheckBox(QStringLiteral("DA-Z3000 ") + RbDB::kModel()), 480, 55, 120, 20, R);
    Mrc2000CB = place(new QCheckBox(QStringLiteral("VE-D2000 ") + RbDB::kModel()), 480, 82, 120, 20, R);
    for (QCheckBox* c : {Mrc3000CB, Mrc2000CB}) {
        c->setFont(pixelFont(11));
        c->setChecked(true);
    }
    // These controls are siblings of the group box, not its children, so hiding the box would
    // leave them standing; the list marks them to be shown and hidden with it.
    QList<QWidget*> inGroup{NameEF, ClassifyEF, AbstractEF, StructureEF, ExplanationEF, ExsampleEF, Mrc3000CB, Mrc2000CB};
    inGroup << place(label(KV7_TEXT("RbCmdRfcWin.kNameC", "Name: "), 11, Qt::AlignRight), 180, 58, 75, 20, L)
            << (mStructureCaption = place(label(KV7_TEXT("RbCmdRfcWin.kStructureC", "Structure: "), 11, Qt::AlignLeft),
                                          186, 139, 75, 20, L))
            << (mExplanationCaption =
                    place(label(KV7_TEXT("RbCmdRfcWin.kExplanationC", "Explanation: "), 11, Qt::AlignLeft), 186, 231,
                          89, 20, L))
            << (mExampleCaption = place(label(KV7_TEXT("RbCmdRfcWin.kExampleC", "Example: "), 11, Qt::AlignLeft), 186,
                                        375, 89, 20, L | B))
            << place(label(KV7_TEXT("RbCmdRfcWin.kClassifyC", "Classify: "), 11, Qt::AlignRight), 180, 86, 75, 20, L)
            << place(label(KV7_TEXT("RbCmdRfcWin.kAbstractC", "Abstract: "), 11, Qt::AlignRight), 180, 113, 75, 20, L);
    // The key of the command shown; the user never sees it.
    place(label(KV7_TEXT("RbCmdRfcWin.kNumberC", "Number: "), 11, Qt::AlignRight), 186, -58, 75, 20, L)->hide();
    // Though hidden, this label is where the key is kept: fieldsRecord reads it back, and an empty
    // one makes a save insert a new command instead of updating one.
    StatCommandNumber = place(label(QString(), 11, Qt::AlignLeft), 265, -58, 208, 20, L | R);
    StatCommandNumber->hide();
    CommandLB = place(new QTreeWidget, 0, 0, 160, 524, L | T | B);
    CommandLB->setFont(pixelFont(12));
    CommandLB->setColumnCount(1);
    CommandLB->setRootIsDecorated(false);
    CommandLB->setItemDelegate(new TintDelegate(CommandLB));
    CommandLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommandLB->header()->setSectionsClickable(true);
    CommandLB->header()->setSectionsMovable(false);
    CommandLB->setSelectionMode(QAbstractItemView::SingleSelection);
    DeleteCmd = place(new QPushButton(kDelete()), 440, 536, 74, 20, R | B);
    SaveCmd = place(new QPushButton(kSave()), 526, 536, 74, 20, R | B);
    NewCmd = place(new QPushButton(kNew()), 20, 536, 69, 20, B);
    SearchOption = place(new QComboBox, 287, 10, 106, 20, 0);
    // The items follow the enum's order, because UpdateCommandList casts the pop-up's index
    // straight back to the enum.
    for (int i = 0; i < kSearchFilterCount; ++i) SearchOption->addItem(CaptionOf(SearchFilter(i)));
    SearchBy = place(new QComboBox, 172, 10, 103, 20, 0);
    for (int i = 0; i < kSearchFieldCount; ++i) SearchBy->addItem(CaptionOf(SearchField(i)));
    for (QComboBox* c : {SearchOption, SearchBy}) c->setFont(pixelFont(11));
    CommandSearchFor = place(new QLineEdit, 405, 9, 170, 22, L | R);
    CommandSearchFor->setFont(pixelFont(11));
    BevelButton1 = place(new QToolButton, 585, 11, 18, 18, R);
    BevelButton1->setText(QStringLiteral("X"));
    // A click on the X leaves the keyboard focus in the search field.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    EditCmd = place(new QPushButton(kEdit()), 180, 536, 69, 20, B);
    PushButton1 = place(new QPushButton(KV7_TEXT("RbCmdRfcWin.kLoad", "Load")), 273, 536, 60, 20, B);
    for (QPushButton* b : {DeleteCmd, SaveCmd, NewCmd, EditCmd}) b->setFont(pixelFont(12));
    DeleteCmd->setEnabled(false);
    SaveCmd->setEnabled(false);
    EditCmd->setEnabled(false);
    // The import is part of the window but not offered to the user.
    PushButton1->hide();
    // Covers the same rectangle as the group box; EditableReferenceFields shows one of the two at
    // a time.
    CmdEF = place(new QTextEdit, 172, 42, 439, 477, L | T | R | B);
    CmdEF->setReadOnly(true);
    CmdEF->setFrameStyle(QFrame::NoFrame);
    CmdEF->setAcceptRichText(false);
    CmdEF->setStyleSheet(QStringLiteral("QTextEdit { background: #E8E8E8; }"));
    // Below the content, over the window's whole width: why nothing can be
    // changed, when the database is read-only.
    ReadOnlyST = new QLabel(this);
    ReadOnlyST->setObjectName(QStringLiteral("ReadOnlyST"));
    ReadOnlyST->setFont(pixelFont(11));
    ReadOnlyST->setAutoFillBackground(true);
    ReadOnlyST->setPalette(pal);
    ReadOnlyST->setContentsMargins(8, 3, 8, 3);
    ReadOnlyST->setWordWrap(true);
    ReadOnlyST->hide();
    // The mark must be set before EditableReferenceFields runs, since that is how it finds the
    // controls to hide.
    for (QWidget* w : inGroup) w->setProperty("inGroup", true);
    EditableReferenceFields(false);

    // Handlers, then the list's set-up, then the window's own opening step.
    connect(CommandLB, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Set while the code itself refills the list or restores a selection, so that such changes
        // are not taken for the user's choice.
        if (mFilling) return;
        const bool editing = mEditing;
        if (!LeaveEditing()) {
            // Kept editing: the row being edited stays the chosen one.
            mFilling = true;
            // With mFilling set, putting the old row back does not ask the question a second time.
            // If no row was chosen when editing began, this clears the selection.
            selectRow(rowOfCommand(mEditedRowId));
            mFilling = false;
            return;
        }
        if (editing && !mEditing) {
            // A stored change shows in the list before the chosen row does.
            const QList<QTreeWidgetItem*> chosen = CommandLB->selectedItems();
            // The key is read before the refill, which deletes the items; the row is then looked
            // up again by that key.
            const QString id = chosen.isEmpty() ? QString() : chosen.first()->data(0, Qt::UserRole).toString();
            mFilling = true;
            UpdateCommandList();
            selectRow(rowOfCommand(id));
            mFilling = false;
        }
        CommandLB_Change();
    });
    // Until the heading is first clicked the list keeps the order in which the rows came from the
    // database.
    connect(CommandLB->header(), &QHeaderView::sectionClicked, this, [this](int) {
        CommandLB->setSortingEnabled(true);
    });
    connect(SearchOption, &QComboBox::currentIndexChanged, this, &RbCmdRfcWin::SearchChanged);
    connect(SearchBy, &QComboBox::currentIndexChanged, this, &RbCmdRfcWin::SearchChanged);
    connect(CommandSearchFor, &QLineEdit::textChanged, this, &RbCmdRfcWin::SearchChanged);
    // Clearing the text sends textChanged, so the list is refilled through SearchChanged without a
    // handler of its own.
    connect(BevelButton1, &QToolButton::clicked, CommandSearchFor, &QLineEdit::clear);
    connect(NewCmd, &QPushButton::clicked, this, &RbCmdRfcWin::NewCmd_Action);
    connect(EditCmd, &QPushButton::clicked, this, &RbCmdRfcWin::EditCmd_Action);
    connect(SaveCmd, &QPushButton::clicked, this, &RbCmdRfcWin::SaveCmd_Action);
    connect(DeleteCmd, &QPushButton::clicked, this, &RbCmdRfcWin::DeleteCmd_Action);
    connect(PushButton1, &QPushButton::clicked, this, &RbCmdRfcWin::PushButton1_Action);

    CommandLB->setHeaderLabels({RbDB::kCommand()});
    // The fields start clear and then take the first command, so that Edit
    // right after opening edits the command that is shown.
    ClearReferenceFields();
    UpdateCommandList();
    // Works only after the handlers are connected: the record is shown by the selection signal.
    if (CommandLB->topLevelItemCount() > 0) selectRow(0);
    // This minimum is what makes the scroll area scroll instead of squeezing the fields. It
    // depends on the field fonts, so it comes after they are set; minimumHeight is the same for
    // any argument.
    mContent->setMinimumSize(kMinimumWidth, flow(0).minimumHeight);
    ShowDatabaseState();
    layoutControls();
}

// Asked anew each time instead of being stored, so it follows a later Initialize.
bool RbCmdRfcWin::readOnly() const { return !RbDB::ReadOnlyReason().isEmpty(); }

int RbCmdRfcWin::readOnlyLineHeight() const {
    // A long folder name wraps: the line is read whole at any width.
    return ReadOnlyST->isHidden() ? 0 : ReadOnlyST->heightForWidth(width());
}

void RbCmdRfcWin::ShowDatabaseState() {
    // The height is taken before the text changes. If the line grows from 0 to 21 pixels, the
    // minimum height becomes 371 and the window grows by 21, so the content keeps its height; when
    // the line goes, the window shrinks again.
    const int before = readOnlyLineHeight();
    ReadOnlyST->setText(RbDB::ReadOnlyReason());
    ReadOnlyST->setHidden(!readOnly());
    if (readOnly()) {
        NewCmd->setEnabled(false);
        EditCmd->setEnabled(false);
        DeleteCmd->setEnabled(false);
        SaveCmd->setEnabled(false);
    } else if (!mEditing) {
        NewCmd->setEnabled(true);
        EditCmd->setEnabled(!CommandLB->selectedItems().isEmpty());
    }
    const int line = readOnlyLineHeight();
    setMinimumSize(kMinimumWidth, kMinimumHeight + line);
    if (line != before) resize(width(), height() + line - before);
}

namespace {
// The height a text area needs to show `lines` whole lines of its font
// without scrolling (the area keeps a pixel below the last line free).
int heightForLines(const QPlainTextEdit* e, int lines) {
    const int margin = int(std::ceil(e->document()->documentMargin()));
    const int line = int(std::ceil(QFontMetricsF(e->font()).height()));
    // With a line height of 13, a document margin of 4 and a frame of 1, three lines need 39 + 8 +
    // 2 + 2 = 51 pixels.
    return lines * line + 2 * margin + 2 * e->frameWidth() + 2;
}
}  // namespace

// Works out the tops and heights from the abstract downwards without touching any control, so the
// constructor can also use it to ask for the least height.
RbCmdRfcWin::Flow RbCmdRfcWin::flow(int contentHeight) const {
    Flow f;
    // A two-line abstract is common: the abstract field shows two lines.
    f.abstractHeight = heightForLines(AbstractEF, 2);
    f.structureCaption = kAbstractTop + f.abstractHeight + 2;
    f.structure = f.structureCaption + kCaptionHeight;
    f.explanationCaption = f.structure + kStructureHeight + 4;
    f.explanation = f.explanationCaption + kCaptionHeight;
    const int least = heightForLines(ExplanationEF, kReadableLines);
    const int leastExample = heightForLines(ExsampleEF, kReadableLines);
    f.minimumHeight = f.explanation + least + 4 + kCaptionHeight + leastExample + kExampleBottomMargin;
    // Never below the minimum, so the shared room holds both least heights and the bounds given to
    // qBound cannot cross.
    f.exampleBottom = qMax(contentHeight, f.minimumHeight) - kExampleBottomMargin;
    // The two share the room in the form's proportion, 120 to 110.
    const int shared = f.exampleBottom - f.explanation - 4 - kCaptionHeight;
    // With explanation at 261, least heights 51 and 54 and a content 570 high, exampleBottom is
    // 505 and shared is 222; 222 * 120 / 230 gives 115, within 51 to 168. The example then starts
    // at 398 and gets the other 107.
    f.explanationHeight = qBound(least, shared * 120 / 230, shared - leastExample);
    f.exampleCaption = f.explanation + f.explanationHeight + 4;
    f.example = f.exampleCaption + kCaptionHeight;
    return f;
}

// Has to run after the anchors were applied in layoutContent: it keeps each control's left edge
// and width and replaces only top and height.
void RbCmdRfcWin::flowReferenceFields() {
    const Flow f = flow(mContent->height());
    auto setTopAndHeight = [](QWidget* w, int top, int height) { w->setGeometry(w->x(), top, w->width(), height); };
    setTopAndHeight(AbstractEF, kAbstractTop, f.abstractHeight);
    setTopAndHeight(mStructureCaption, f.structureCaption, kCaptionHeight);
    setTopAndHeight(StructureEF, f.structure, kStructureHeight);
    setTopAndHeight(mExplanationCaption, f.explanationCaption, kCaptionHeight);
    setTopAndHeight(ExplanationEF, f.explanation, f.explanationHeight);
    setTopAndHeight(mExampleCaption, f.exampleCaption, kCaptionHeight);
    setTopAndHeight(ExsampleEF, f.example, f.exampleBottom - f.example);
}

// The connection lives as long as the window does.
RbCmdRfcWin::~RbCmdRfcWin() { RbDB::Close(); }

void RbCmdRfcWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

bool RbCmdRfcWin::eventFilter(QObject* watched, QEvent* event) {
    // The event is only noticed here, not consumed; the content still handles it itself.
    if (watched == mContent && event->type() == QEvent::Resize) layoutContent();
    return QWidget::eventFilter(watched, event);
}

void RbCmdRfcWin::layoutControls() {
    const int bar = mMenuBar->sizeHint().height();
    const int line = readOnlyLineHeight();
    mMenuBar->setGeometry(0, 0, width(), bar);
    mScroll->setGeometry(0, bar, width(), height() - bar - line);
    ReadOnlyST->setGeometry(0, height() - line, width(), line);
    // Called directly as well, because a content whose size did not change sends no resize event.
    layoutContent();
}

// Starts from the design rectangles each time, so repeated resizing adds up no error. At a content
// width of 719, dx is 100: a field anchored L | R grows from 210 to 310, and a box anchored R
// moves from 480 to 580. A smaller content gives negative values and narrower fields.
void RbCmdRfcWin::layoutContent() {
    const int dx = mContent->width() - kDesignWidth;
    const int dy = mContent->height() - kDesignHeight;
    for (const Placed& p : mPlaced) {
        QRect r = p.design;
        if ((p.anchors & L) && (p.anchors & R)) r.setWidth(r.width() + dx);
        else if (p.anchors & R) r.translate(dx, 0);
        if ((p.anchors & T) && (p.anchors & B)) r.setHeight(r.height() + dy);
        else if (p.anchors & B) r.translate(0, dy);
        p.widget->setGeometry(r);
    }
    flowReferenceFields();
}

void RbCmdRfcWin::SearchChanged() {
    if (!LeaveEditing()) {
        // Kept editing: the search stays as it was.
        const QSignalBlocker by(SearchBy), option(SearchOption), text(CommandSearchFor);
        // mSearchShown still holds the search of the last refill. The signals are blocked so that
        // restoring it does not come back here and ask again.
        SearchBy->setCurrentIndex(mSearchShown.by);
        SearchOption->setCurrentIndex(mSearchShown.option);
        CommandSearchFor->setText(mSearchShown.text);
        return;
    }
    UpdateCommandList();
}

// The fields must already hold their starting content, since they are copied as the state to
// compare with later. mEditedRowId is the row chosen at that moment, which for a new command is
// not the command being written.
void RbCmdRfcWin::StartEditing() {
    mEditing = true;
    mEditStart = fieldsRecord();
    const QList<QTreeWidgetItem*> chosen = CommandLB->selectedItems();
    mEditedRowId = chosen.isEmpty() ? QString() : chosen.first()->data(0, Qt::UserRole).toString();
}

// Callers read the result as 1 for save, 2 for don't save and anything else for cancel.
int RbCmdRfcWin::AskSaveChanges() {
    platform::MessageRequest r;
    r.icon = 1;
    const QString name = NameEF->text().trimmed();
    r.message = name.isEmpty() ? KV7_TEXT("RbCmdRfcWin.kSaveNewCommand", "Do you want to save the command you are writing?")
                               : KV7_TEXT("RbCmdRfcWin.kSaveChanges", "Do you want to save your changes to the command \"%1\"?")
                                     .arg(name);
    r.explanation = KV7_TEXT("RbCmdRfcWin.kSaveChangesHint", "Your changes are lost if you don't save them.");
    r.actionCaption = kSave();
    r.alternateCaption = KV7_TEXT("RbCmdRfcWin.kDontSave", "Don't Save");
    r.cancelCaption = KV7_TEXT("RbCmdRfcWin.kCancel", "Cancel");
    return platform::UiSink::current().message(r);
}

// True means the caller may go on and the edit mode is off; false means the user stays in the
// form. Buttons and fields are not reset here, so the caller has to refresh them.
bool RbCmdRfcWin::LeaveEditing() {
    if (!mEditing) return true;
    if (!EditChanged()) {
        mEditing = false;
        return true;
    }
    switch (AskSaveChanges()) {
    case 1: {
        QString id;
        // A save that fails counts like Cancel, so that what was typed is not lost.
        if (!StoreFields(&id)) return false;
        break;
    }
    case 2: break;
    default: return false;
    }
    mEditing = false;
    return true;
}

// Only asks; nothing is stored until ApplyQuitAnswer is given the answer.
dazaRorirUtil::QuitQuestion::Answer RbCmdRfcWin::AskBeforeQuit() {
    if (mQuitAnswered || !EditChanged()) return Answer::Nothing;
    const int answer = AskSaveChanges();
    return answer == 1 ? Answer::Save : answer == 2 ? Answer::DontSave : Answer::Cancel;
}

bool RbCmdRfcWin::ApplyQuitAnswer(Answer answer) {
    if (answer == Answer::Cancel) return false;
    QString id;
    if (answer == Answer::Save && !StoreFields(&id)) return false;
    // Keeps closeEvent from asking again about the same changes. After Cancel or a failed save it
    // stays unset, so a later close asks as usual.
    mQuitAnswered = true;
    return true;
}

void RbCmdRfcWin::closeEvent(QCloseEvent* event) {
    if (!mQuitAnswered && !LeaveEditing()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Clears the key too, so saving after this adds a command. Both models checked is also the default
// of a CommandRecord.
void RbCmdRfcWin::ClearReferenceFields() {
    StatCommandNumber->clear();
    NameEF->clear();
    ClassifyEF->clear();
    AbstractEF->clear();
    StructureEF->clear();
    ExplanationEF->clear();
    ExsampleEF->clear();
    Mrc3000CB->setChecked(true);
    Mrc2000CB->setChecked(true);
}

// Switches the whole right side between the page and the form. It changes neither mEditing nor the
// buttons; those are the caller's part.
void RbCmdRfcWin::EditableReferenceFields(bool editable) {
    NameEF->setReadOnly(!editable);
    ClassifyEF->setReadOnly(!editable);
    for (QPlainTextEdit* e : {AbstractEF, StructureEF, ExplanationEF, ExsampleEF}) e->setReadOnly(!editable);
    CmdEF->setVisible(!editable);
    ReferenceGroupBox->setVisible(editable);
    for (const Placed& p : mPlaced)
        if (p.widget->property("inGroup").toBool()) p.widget->setVisible(editable);
}

void RbCmdRfcWin::UpdateCommandList() {
    // Remembered before the query runs, so that SearchChanged can return to exactly this search.
    mSearchShown = {SearchBy->currentIndex(), SearchOption->currentIndex(), CommandSearchFor->text()};
    // A pop-up without a choice has index -1, which is taken as the first entry.
    const ListQuery q = BuildListQuery(SearchField(qMax(0, SearchBy->currentIndex())),
                                       SearchFilter(qMax(0, SearchOption->currentIndex())), CommandSearchFor->text());
    QSqlError error;
    const auto rows = ListCommands(RbDB::database(), q, &error);
    if (!rows) {
        DbUtil::DisplayDatabaseError(false, RbDB::database(), error,
                                     KV7_TEXT("RbCmdRfcWin.kListNotRead", "The command list could not be read from the command database %1.")
                                         .arg(databaseName()));
        // After a failed read the list keeps its old rows.
        return;
    }
    PopulateListBox(*rows);
}

void RbCmdRfcWin::PopulateListBox(const QList<CommandRow>& rows) {
    const bool hadSelection = !CommandLB->selectedItems().isEmpty();
    mFilling = true;
    const bool sorting = CommandLB->isSortingEnabled();
    // Sorting is off during the fill so the rows are not sorted as they arrive; switching it back
    // on sorts them once.
    CommandLB->setSortingEnabled(false);
    CommandLB->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const CommandRow& r : rows) {
        auto* item = new QTreeWidgetItem(QStringList{r.name});
        // The key is kept as text, the form in which rowOfCommand compares it and ReadRecord takes
        // it.
        item->setData(0, Qt::UserRole, QString::number(r.id));
        items.append(item);
    }
    CommandLB->addTopLevelItems(items);
    CommandLB->setSortingEnabled(sorting);
    mFilling = false;
    // The refill leaves no row selected, as a new selection would.
    if (hadSelection) CommandLB_Change();
}

// Gives -1 for a key that is not listed, and so for an empty one, since every row carries a
// number.
int RbCmdRfcWin::rowOfCommand(const QString& commandId) const {
    for (int i = 0; i < CommandLB->topLevelItemCount(); ++i)
        if (CommandLB->topLevelItem(i)->data(0, Qt::UserRole).toString() == commandId) return i;
    return -1;
}

void RbCmdRfcWin::selectRow(int row) {
    QTreeWidgetItem* item = row >= 0 ? CommandLB->topLevelItem(row) : nullptr;
    if (!item) {
        CommandLB->clearSelection();
        return;
    }
    if (item->isSelected()) {
        // Selecting a row that is already selected sends no signal, so the record has to be read
        // directly.
        CommandLB_Change();  // reselecting shows the stored record again
        return;
    }
    CommandLB->setCurrentItem(item);
    item->setSelected(true);
}

void RbCmdRfcWin::setFields(const CommandRecord& r) {
    StatCommandNumber->setText(r.commandId);
    NameEF->setText(r.name);
    ClassifyEF->setText(r.classify);
    AbstractEF->setPlainText(r.abstract);
    Mrc3000CB->setChecked(r.mrc3000);
    Mrc2000CB->setChecked(r.mrc2000);
    StructureEF->setPlainText(r.structure);
    ExplanationEF->setPlainText(r.explanation);
    ExsampleEF->setPlainText(r.exsample);
}

CommandRecord RbCmdRfcWin::fieldsRecord() const {
    CommandRecord r;
    r.commandId = StatCommandNumber->text();
    r.name = NameEF->text();
    r.classify = ClassifyEF->text();
    // The text areas keep CR as the line end, as the files do.
    auto text = [](const QPlainTextEdit* e) { return e->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')); };
    r.abstract = text(AbstractEF);
    r.mrc3000 = Mrc3000CB->isChecked();
    r.mrc2000 = Mrc2000CB->isChecked();
    r.structure = text(StructureEF);
    r.explanation = text(ExplanationEF);
    r.exsample = text(ExsampleEF);
    return r;
}

void RbCmdRfcWin::showPage(const CommandRecord& record) {
    const ReferencePage page = BuildReferencePage(record);
    QString shown = page.text;
    // One character replaces one character, so the positions in the page's runs still fit the
    // document.
    shown.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    CmdEF->setPlainText(QString());
    QTextCursor cursor(CmdEF->document());
    cursor.insertText(shown);
    // The order must be kept: a later colour run is merged over a style run and changes only the
    // colour, leaving weight and size as they were.
    for (const PageRun& run : page.runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(QColor::fromRgb(run.colour));
        if (!run.colourOnly) {
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
            f.setFontPointSize(run.size);
        }
        cursor.mergeCharFormat(f);
    }
    // Puts the cursor at the start, so a long page is shown from its top.
    QTextCursor top(CmdEF->document());
    CmdEF->setTextCursor(top);
}

// Shows the selected command and ends the edit mode without asking, so callers must have dealt
// with unsaved changes first. The fields are cleared before the read, so after an error or for a
// vanished row no old key is left to save under.
void RbCmdRfcWin::CommandLB_Change() {
    ClearReferenceFields();
    const QList<QTreeWidgetItem*> selected = CommandLB->selectedItems();
    NewCmd->setEnabled(!readOnly());
    EditCmd->setEnabled(!selected.isEmpty() && !readOnly());
    // Delete is offered only once Edit has been pressed.
    DeleteCmd->setEnabled(false);
    SaveCmd->setEnabled(false);
    EditableReferenceFields(false);
    mEditing = false;
    if (selected.isEmpty()) {
        CmdEF->clear();
        return;
    }
    QSqlError error;
    const auto record = ReadRecord(RbDB::database(), selected.first()->data(0, Qt::UserRole).toString(), &error);
    // ReadRecord returns nothing both on an error and for a missing row, so the error is looked at
    // first.
    if (error.isValid()) {
        DbUtil::DisplayDatabaseError(false, RbDB::database(), error,
                                     KV7_TEXT("RbCmdRfcWin.kCommandNotRead", "The command could not be read from the command database %1.")
                                         .arg(databaseName()));
        return;
    }
    if (!record) {
        CmdEF->clear();  // the row's command is gone
        return;
    }
    setFields(*record);
    showPage(*record);
}

void RbCmdRfcWin::NewCmd_Action() {
    if (readOnly()) return;
    // Empties the key as well, which makes the later save an insert. It comes before StartEditing
    // so that the blank form is what changes are compared with.
    ClearReferenceFields();
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    EditCmd->setEnabled(false);
    DeleteCmd->setEnabled(false);
    EditableReferenceFields(true);
    StartEditing();
    NameEF->setFocus();
}

void RbCmdRfcWin::EditCmd_Action() {
    if (readOnly()) return;
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    DeleteCmd->setEnabled(true);
    // The form needs no filling here: CommandLB_Change already put the record into the hidden
    // fields.
    EditableReferenceFields(true);
    // Edit pressed again while editing: the stored command stays the start,
    // or the changes made so far would count as unchanged.
    if (!mEditing) StartEditing();
}

// Adds or updates, depending on whether the hidden key is empty. The failure message also rolls
// back a transaction that is still open.
bool RbCmdRfcWin::AddRecord(QString* storedId) {
    QSqlError error;
    if (!StoreRecord(RbDB::database(), fieldsRecord(), storedId, &error)) {
        DbUtil::DisplayDatabaseError(true, RbDB::database(), error,
                                     KV7_TEXT("RbCmdRfcWin.kNotStored",
                                              "The command was not stored in the command database %1; what you "
                                              "wrote stays in the fields.")
                                         .arg(databaseName()));
        return false;
    }
    return true;
}

// The one way to a save for the Save button, LeaveEditing and quitting, so the name check holds
// for all three. Blanks are trimmed only for the test; the name is stored as typed.
bool RbCmdRfcWin::StoreFields(QString* storedId) {
    if (NameEF->text().trimmed().isEmpty()) {
        // A nameless entry could be neither found nor told apart in the list.
        platform::MessageRequest r;
        r.icon = 1;
        r.message = KV7_TEXT("RbCmdRfcWin.kNoName", "The command needs a name.");
        r.explanation = KV7_TEXT("RbCmdRfcWin.kNoNameHint", "Type the command's name, then press Save again.");
        r.actionCaption = QStringLiteral("OK");
        platform::UiSink::current().message(r);
        NameEF->setFocus();
        return false;
    }
    // A refused save keeps the mode and every typed value.
    return AddRecord(storedId);
}

void RbCmdRfcWin::SaveCmd_Action() {
    QString id;
    if (!StoreFields(&id)) return;
    // Must come before the list and the search are touched: clearing the search runs LeaveEditing,
    // which would otherwise ask about changes that have just been stored.
    mEditing = false;
    SaveCmd->setEnabled(false);
    UpdateCommandList();
    int row = rowOfCommand(id);
    if (row < 0 && !CommandSearchFor->text().isEmpty()) {
        // The search hides the stored command: show everything instead.
        CommandSearchFor->clear();
        // Clearing the text has already refilled the list through SearchChanged, so the row can be
        // looked up again at once.
        row = rowOfCommand(id);
    }
    selectRow(row);
    // With no row to select no selection signal comes, so the form is closed by a direct call.
    if (row < 0) CommandLB_Change();
}

void RbCmdRfcWin::DeleteCmd_Action() { DeleteRecord(); }

// The argument completes the question, for example command "X". Only the Delete button gives true.
bool RbCmdRfcWin::ConfirmDelete(const QString& what) {
    platform::MessageRequest r;
    r.icon = 1;
    r.message = KV7_TEXT("RbCmdRfcWin.kDeleteQuestion", "Are you sure you want to delete the selected %1?").arg(what);
    r.explanation = KV7_TEXT("RbCmdRfcWin.kCannotUndo", "This action cannot be undone.");
    r.actionCaption = kDelete();
    r.cancelCaption = KV7_TEXT("RbCmdRfcWin.kCancel", "Cancel");
    return platform::UiSink::current().message(r) == 1;
}

void RbCmdRfcWin::DeleteRecord() {
    const QList<QTreeWidgetItem*> selected = CommandLB->selectedItems();
    if (selected.isEmpty()) return;
    if (!ConfirmDelete(KV7_TEXT("RbCmdRfcWin.kCommandNamed", "command \"%1\"").arg(selected.first()->text(0)))) return;
    QSqlError error;
    // The cmdref:: is needed, because the member function of the same name hides the one that
    // works on the table.
    if (!cmdref::DeleteRecord(RbDB::database(), selected.first()->data(0, Qt::UserRole).toString(), &error)) {
        DbUtil::DisplayDatabaseError(true, RbDB::database(), error,
                                     KV7_TEXT("RbCmdRfcWin.kNotDeleted", "The command was not deleted from the command database %1.")
                                         .arg(databaseName()));
        return;
    }
    mEditing = false;  // the command being edited is gone
    UpdateCommandList();
    // If the list could not be read again, the old rows are still there; this keeps the deleted
    // command from staying chosen.
    CommandLB->clearSelection();
    CommandLB_Change();
}

void RbCmdRfcWin::PushButton1_Action() {
    const QString file = platform::Choosers::current().openFile(KV7_TEXT("RbCmdRfcWin.kLoad", "Load"), QString(), {});
    // An empty path means that no file was chosen.
    if (file.isEmpty()) return;
    const ImportResult result = ImportTaggedFile(RbDB::database(), file);
    platform::MessageRequest r;
    r.icon = result.ok ? 0 : 2;
    r.message = result.message;
    platform::UiSink::current().message(r);
    // A failed import has written nothing, so the list is still right.
    if (result.ok) UpdateCommandList();
}

bool RbCmdRfcWin::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        // Closing this way still passes through closeEvent and its question about unsaved changes.
        close();
        return true;
    }
    return FieldEditAction(this, name);
}

// FileClose is always available; the edit commands are added by FieldEditItems, the counterpart of
// the call that ends menuAction.
void RbCmdRfcWin::enableMenuItems(QSet<QString>& enabled) {
    enabled << QStringLiteral("FileClose");
    FieldEditItems(this, enabled);
}

namespace RbDB {

void OpenRbDBWindow() {
    const bool wasOpen = RbCmdRfcWin::isOpen();
    // Replaces the connection even under an open window. That works because the window keeps no
    // handle of its own and calls RbDB::database() for each statement.
    if (!Initialize()) {
        // The old connection is gone with the failed one.
        if (wasOpen) RbCmdRfcWin::instance()->close();
        return;
    }
    RbCmdRfcWin* w = RbCmdRfcWin::instance();
    // A window just made has done both in its constructor. The list comes first, because the Edit
    // button depends on its selection.
    if (wasOpen) {
        w->UpdateCommandList();
        w->ShowDatabaseState();
    }
    ShowInFront(w);
}

}  // namespace RbDB
