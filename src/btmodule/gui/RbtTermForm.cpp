// The module terminal's controls and where they stand. The request side
// (left of the vertical divider) keeps its size; the packet list, the
// decoded data and both note fields follow the window's size.
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include "app/widgets/ScrolledForm.h"
#include "app/widgets/TabKeys.h"
#include "btmodule/gui/RbtTermWindow.h"
#include "platform/Localization.h"

namespace btmodule {

namespace {

constexpr int kLeftWidth = 378;  // the vertical divider
constexpr int kTopHeight = 200;  // the divider under the two lists
constexpr int kNoteTop = 335;    // the divider over the command notes
constexpr int kRight = kLeftWidth + 8;

template <typename W>
W* sized(W* w, int points) {
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
    return w;
}

QLabel* label(QWidget* parent, const QString& text) { return sized(new QLabel(text, parent), 11); }

QToolButton* bevel(QWidget* parent, const QString& caption) {
    auto* b = sized(new QToolButton(parent), 11);
    b->setText(caption);
    b->setEnabled(false);
    return b;
}

QPlainTextEdit* textField(QWidget* parent, bool readOnly) {
    auto* e = sized(new QPlainTextEdit(parent), 11);
    e->setReadOnly(readOnly);
    return e;
}

QFrame* divider(QWidget* parent, QFrame::Shape shape) {
    auto* f = new QFrame(parent);
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

QString RbtTermWindow::kClear() { return KV7_TEXT("RbtTermWindow.kClear", "Clear"); }
QString RbtTermWindow::kRequest() { return KV7_TEXT("RbtTermWindow.kRequest", "Request"); }
QString RbtTermWindow::kAdd() { return KV7_TEXT("RbtTermWindow.kAdd", "Add"); }
QString RbtTermWindow::kDataTooLong() {
    return KV7_TEXT("RbtTermWindow.kDataTooLong", "%1 bytes: the limit is %2");
}
QString RbtTermWindow::kUp() { return KV7_TEXT("RbtTermWindow.kUp", "Up"); }
QString RbtTermWindow::kDown() { return KV7_TEXT("RbtTermWindow.kDown", "Dw"); }

void RbtTermWindow::buildForm() {
    // The form's own size below the menu bar; a window lower or narrower
    // than its least size (at twice the scale on a 1920 x 1080 screen)
    // scrolls it, laid out at that size.
    mForm = ScrolledForm(this, {760, 580}, FormMinimum(), mMenuBar);
    mForm->installEventFilter(this);
    QWidget* f = mForm;

    // The request list and its buttons.
    RequestLB = sized(new QTreeWidget(f), 11);
    RequestLB->setColumnCount(2);
    RequestLB->setHeaderLabels(
        {KV7_TEXT("RbtTermWindow.kOpcodeHeading", "Opcode"), KV7_TEXT("RbtTermWindow.kDataHeading", "Data")});
    RequestLB->setRootIsDecorated(false);
    RequestLB->setSelectionMode(QAbstractItemView::SingleSelection);
    RequestLB->setColumnWidth(0, 140);
    RequestLB->setGeometry(8, 8, 360, 123);
    ClearBB = bevel(f, kClear());
    AddBB = bevel(f, kAdd());
    UpDwBB[0] = bevel(f, kUp());
    UpDwBB[1] = bevel(f, kDown());
    RequestBB = bevel(f, kRequest());
    ClearBB->setGeometry(8, 136, 60, 22);
    AddBB->setGeometry(72, 136, 60, 22);
    UpDwBB[0]->setGeometry(136, 136, 30, 22);
    UpDwBB[1]->setGeometry(170, 136, 30, 22);
    RequestBB->setGeometry(204, 136, 70, 22);
    RequestEF = sized(new QLineEdit(f), 11);
    RequestEF->setGeometry(8, 166, 270, 24);
    RequestPB = sized(new QPushButton(kRequest(), f), 12);
    RequestPB->setGeometry(284, 164, 86, 28);

    // The packet list.
    CmdLB = sized(new QTableView(f), 11);
    CmdLB->setModel(&mPackets);
    CmdLB->setSelectionMode(QAbstractItemView::SingleSelection);
    CmdLB->setSelectionBehavior(QAbstractItemView::SelectRows);
    CmdLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CmdLB->verticalHeader()->hide();
    CmdLB->verticalHeader()->setDefaultSectionSize(CmdLB->fontMetrics().height() + 4);
    CmdLB->horizontalHeader()->setMinimumSectionSize(20);
    CmdLB->setColumnWidth(RbtPacketListModel::NumberColumn, 30);
    CmdLB->setColumnWidth(RbtPacketListModel::TypeColumn, 40);
    CmdLB->horizontalHeader()->setStretchLastSection(true);
    CmdLB->setWordWrap(false);
    ClearPB = sized(new QPushButton(kClear(), f), 12);

    Separator1 = divider(f, QFrame::HLine);
    Separator2 = divider(f, QFrame::VLine);
    Separator3 = divider(f, QFrame::HLine);

    // The composer.
    label(f, KV7_TEXT("RbtTermWindow.kOpcode", "Opcode:"))->setGeometry(2, 212, 92, 20);
    OpcodePM = sized(new QComboBox(f), 11);
    OpcodePM->setGeometry(96, 208, 274, 26);
    OpcodePM->setMaxVisibleItems(24);
    label(f, KV7_TEXT("RbtTermWindow.kDataLength", "Data length:"))->setGeometry(0, 240, 95, 18);
    DataLengthST = label(f, QStringLiteral("0x0000"));
    DataLengthST->setGeometry(96, 240, 274, 18);
    DataExST = label(f, KV7_TEXT("RbtTermWindow.kExample", "ex."));
    DataExST->setGeometry(96, 258, 274, 18);
    label(f, KV7_TEXT("RbtTermWindow.kPacketData", "Packet Data:"))->setGeometry(0, 280, 95, 18);
    PakectDataEF = textField(f, false);
    PakectDataEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PakectDataEF->setGeometry(96, 280, 280, 48);
    // Hex digits are one long word: looking for word boundaries to wrap at
    // made every keystroke in 64 KB of data take seconds.
    PakectDataEF->setWordWrapMode(QTextOption::WrapAnywhere);
    TabLeavesField(PakectDataEF);
    auto* checksumLabel = label(f, KV7_TEXT("RbtTermWindow.kChecksumHeading", "Checksum"));
    checksumLabel->setAlignment(Qt::AlignCenter);
    checksumLabel->setGeometry(1, 298, 90, 16);  // centred where it was, room for a Japanese caption
    ChecksumST = label(f, QStringLiteral("0x02"));
    ChecksumST->setAlignment(Qt::AlignCenter);
    ChecksumST->setGeometry(2, 314, 88, 16);
    label(f, KV7_TEXT("RbtTermWindow.kNote", "Note:"))->setGeometry(8, 340, 80, 18);
    NoteEF = textField(f, true);
    NoteEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoteEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoteEF->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The decoded view.
    label(f, KV7_TEXT("RbtTermWindow.kOpcode", "Opcode:"))->setGeometry(kRight, 210, 96, 18);
    ResOpcodeST = label(f, QString());
    ResOpcodeST->setGeometry(kRight + 98, 210, 270, 18);
    label(f, KV7_TEXT("RbtTermWindow.kPacketType", "Packet type:"))->setGeometry(kRight, 228, 96, 18);
    ResPacketTypeST = label(f, QString());
    ResPacketTypeST->setGeometry(kRight + 98, 228, 270, 18);
    label(f, KV7_TEXT("RbtTermWindow.kDataLength", "Data length:"))->setGeometry(kRight, 246, 96, 18);
    ResDataLengthST = label(f, QStringLiteral("0x0000"));
    ResDataLengthST->setGeometry(kRight + 98, 246, 64, 18);
    auto* resChecksumLabel = label(f, KV7_TEXT("RbtTermWindow.kChecksum", "Checksum:"));
    resChecksumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resChecksumLabel->setGeometry(kRight + 160, 246, 94, 18);  // its right edge where it was
    ResChecksumST = label(f, QStringLiteral("0x00"));
    ResChecksumST->setGeometry(kRight + 258, 246, 60, 18);
    label(f, KV7_TEXT("RbtTermWindow.kPacketData", "Packet Data:"))->setGeometry(kRight, 266, 96, 18);
    ResPacketDataEF = textField(f, true);
    ResPacketDataEF->setFrameShape(QFrame::NoFrame);
    ResPacketDataEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResPacketDataEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResPacketDataEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    label(f, KV7_TEXT("RbtTermWindow.kNote", "Note:"))->setGeometry(kRight, 408, 90, 18);
    ResNoteEF = textField(f, true);
    ResNoteEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResNoteEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResNoteEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    place();
}

// The smallest form that shows every control whole: the reply's checksum
// ends the right side's widest row, the reply notes keep a few lines.
QSize RbtTermWindow::FormMinimum() { return {kRight + 164 + 90 + 4 + 60 + 8, 426 + 60 + 34}; }

// The controls that follow the form's size.
void RbtTermWindow::place() {
    if (!mForm) return;
    const int w = qMax(mForm->width(), FormMinimum().width());
    const int h = qMax(mForm->height(), FormMinimum().height());
    CmdLB->setGeometry(kRight, 8, w - kRight - 24, 165);
    ClearPB->setGeometry(w - 8 - 80, 174, 80, 24);
    Separator1->setGeometry(0, kTopHeight - 1, w, 3);
    Separator2->setGeometry(kLeftWidth - 1, 0, 3, h);
    Separator3->setGeometry(0, kNoteTop - 1, kLeftWidth - 1, 3);
    NoteEF->setGeometry(8, 358, 362, h - 358 - 8);
    ResPacketDataEF->setGeometry(kRight, 284, w - kRight - 39, 120);
    ResNoteEF->setGeometry(kRight, 426, w - kRight - 39, h - 426 - 34);
}

}  // namespace btmodule
