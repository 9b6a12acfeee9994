/*
 * A window for trying controller commands by hand: raw bytes, memory reads, servo moves and
 * position reads, with a decimal and hexadecimal calculator beside them. The buttons pass the
 * fields' text unparsed to a TestSession, which works through the palette's engine and sends
 * results back by signal to the result area. A refused request comes back as text and is shown in
 * a message. The engine belongs to the palette, so the window can be opened only while the palette
 * exists. Port changes go through the port settings dialog, after which the port line is read
 * again.
 */
#include "link/gui/TestWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/EditMenuFields.h"
#include "app/widgets/TabKeys.h"
#include "link/TransmitEngine.h"
#include "link/gui/FormLayout.h"
#include "link/gui/PortSettingWindow.h"
#include "link/gui/TransmitWindow.h"
#include "link/tools/TestCommands.h"
#include "link/tools/TestSession.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

using namespace linktools;
using linkgui::label;
using linkgui::place;

namespace {
// Becomes null by itself when the window is deleted on closing, so ShowWindow() then makes a new
// one.
QPointer<TestWindow> gTest;

// Text in memory has CR line ends; the text areas show LF.
QString toShown(QString t) { return t.replace(QLatin1Char('\r'), QLatin1Char('\n')); }
}  // namespace

TestWindow* TestWindow::current() { return gTest; }

// Brings an open window to the front or makes one. Callers must be ready for nullptr, which comes
// back after a beep when there is no palette to take the engine from.
TestWindow* TestWindow::ShowWindow() {
    if (!gTest) {
        TransmitWindow* palette = TransmitWindow::instance();
        if (!palette) {
            platform::Beep();
            return nullptr;
        }
        gTest = new TestWindow(&palette->engine());
        gTest->setAttribute(Qt::WA_DeleteOnClose);
    }
    ShowInFront(gTest);
    return gTest;
}

// The engine is only borrowed and must outlive the window. The session is a child of the window
// and is deleted with it.
TestWindow::TestWindow(TransmitEngine* engine, QWidget* parent)
    : QMainWindow(parent), mEngine(engine), mSession(new TestSession(engine, this)) {
    setWindowTitle(KV7_TEXT("TestWindow.kTitle", "MR-C3024 Command Test"));
    MenuBar1 = new KV7MenuBar(this, this);
    setMenuBar(MenuBar1);
    // The controls must exist before the calls below, because DispPortInfo() and
    // updateDisconnect() use them without a null check.
    buildForm();
    connect(mSession, &TestSession::resultChanged, this, &TestWindow::showResult);
    // Both signals lead to the same refresh, which reads the port's state from the engine instead
    // of from the signal.
    connect(engine, &TransmitEngine::forceCloseVisibleChanged, this, &TestWindow::updateDisconnect);
    connect(engine, &TransmitEngine::portClosed, this, &TestWindow::updateDisconnect);
    DispPortInfo();
    updateDisconnect();
}

void TestWindow::updateDisconnect() { PortPB1->setEnabled(mEngine->mZelOpen); }

// Catches a change of the port's state that came with neither signal: the button is refreshed
// whenever the window becomes active or stops being so.
void TestWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) updateDisconnect();
    QMainWindow::changeEvent(e);
}

TestWindow::~TestWindow() = default;

// Everything sits at fixed positions on one plain widget. The group boxes are siblings of the
// controls they seem to contain, so positions count from the form's corner, and each box is made
// before its controls so that these lie on top of it.
void TestWindow::buildForm() {
    auto* form = new QWidget(this);
    form->setMinimumSize(700, 364);
    setCentralWidget(form);
    // The menu bar takes its height from the window, so it is added to keep the full 364 pixels
    // for the form.
    resize(700, 364 + MenuBar1->sizeHint().height());

    GroupBox3 = place(new QGroupBox(KV7_TEXT("TestWindow.kMotorGroup", "MOTOR:"), form), 12, 286, 282, 70);
    PushButton2 = place(new QPushButton(QStringLiteral("MOVE"), form), 100, 318, 61, 20);
    PushButton2->setToolTip(KV7_TEXT("TestWindow.kMOVEHelp", "For example, write MOVE G6B,190,  10, 75, 100, 100, 100 in Data:\nand click"));
    PushButton4 = place(new QPushButton(KV7_TEXT("TestWindow.kReadPos", "Read POS"), form), 173, 318, 92, 20);
    G8Cb = place(new QCheckBox(QStringLiteral("G8"), form), 29, 318, 46, 20);

    GroupBox2 = place(new QGroupBox(KV7_TEXT("TestWindow.kMemoryRead", "MEMORY READ:"), form), 12, 153, 282, 121);
    ReadMemPM = place(new QComboBox(form), 19, 182, 168, 20);
    // The row number goes to StartMemoryRead() as the choice of memory, so the order must stay
    // external, internal, SRAM.
    ReadMemPM->addItems({KV7_TEXT("TestWindow.kExternalEeprom", "External EEPROM"),
                         KV7_TEXT("TestWindow.kInternalEeprom", "Internal EEPROM"), QStringLiteral("SRAM")});
    ReadMemEF[0] = place(new QLineEdit(QStringLiteral("0"), form), 145, 214, 57, 22);
    ReadMemEF[1] = place(new QLineEdit(QStringLiteral("10"), form), 145, 243, 57, 22);
    PushButton1 = place(new QPushButton(KV7_TEXT("TestWindow.kStart", "Start"), form), 209, 243, 75, 20);
    label(form, KV7_TEXT("TestWindow.kStartAddress", "Start Address:"), 24, 217, 80, 20, Qt::AlignRight, 11);
    label(form, KV7_TEXT("TestWindow.kReadLength", "Read Length:"), 24, 245, 80, 20, Qt::AlignRight, 11);
    // Makes one number base button with its menu. The button's caption is the only record of the
    // chosen base: SetBaseRow() changes it and PushButton1_Action() passes it on. The menu actions
    // capture the button and the row by value, as they run long after this lambda's variables are
    // gone.
    auto baseButton = [&](int x, int y) {
        auto* b = place(new QToolButton(form), x, y, 32, 22);
        // Starts with the same caption that choosing the third menu row would give.
        b->setText(CaptionOfBaseRow(2));
        QFont f = b->font();
        f.setPixelSize(11);
        b->setFont(f);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(b);
        const QStringList rows = BaseMenuRows();
        for (int i = 0; i < rows.size(); ++i)
            connect(menu->addAction(rows[i]), &QAction::triggered, this, [this, b, i] { SetBaseRow(b, i); });
        // setMenu() does not take ownership; the menu is freed because it was made as a child of
        // the button.
        b->setMenu(menu);
        return b;
    };
    StartAddBB = baseButton(110, 214);
    ReadLenBB = baseButton(110, 242);

    GroupBox1 = place(new QGroupBox(KV7_TEXT("TestWindow.kCalc", "Decimal <> Hex Calc"), form), 12, 50, 282, 83);
    DecEF = place(new QLineEdit(form), 34, 98, 80, 22);
    HexEF = place(new QLineEdit(form), 173, 98, 80, 22);
    label(form, KV7_TEXT("TestWindow.kDec", "Dec:"), 34, 76, 100, 20);
    label(form, KV7_TEXT("TestWindow.kHex", "Hex:"), 173, 76, 73, 20);
    PopupArrow1 = place(new QToolButton(form), 124, 103, 10, 10);
    PopupArrow1->setArrowType(Qt::RightArrow);
    PopupArrow1->setAutoRaise(true);
    PopupArrow2 = place(new QToolButton(form), 158, 103, 10, 10);
    PopupArrow2->setArrowType(Qt::LeftArrow);
    PopupArrow2->setAutoRaise(true);

    EditField1 = place(new QPlainTextEdit(form), 306, 182, 394, 182);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(14);
    EditField1->setFont(mono);
    // The replies are read here, not written: the text wraps at the area's
    // width, and the keyboard still selects and copies it.
    EditField1->setReadOnly(true);
    // Must follow setReadOnly(), which sets the interaction flags itself and would undo this
    // choice.
    EditField1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    EditField1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    InputST = place(new QPlainTextEdit(form), 306, 65, 394, 65);
    InputST->setPlainText(QStringLiteral("F2 0E 00 00 F2 0F 00 00 "));
    // A plain text edit normally takes Tab as a character, which would stop the Tab order below at
    // this field.
    TabLeavesField(InputST);
    PushButton7 = place(new QPushButton(KV7_TEXT("TestWindow.kSendData", "Send Data"), form), 402, 141, 222, 20);
    label(form, KV7_TEXT("TestWindow.kResult", "Result:"), 306, 158, 88, 20);
    label(form, KV7_TEXT("TestWindow.kDataC", "Data:"), 312, 40, 46, 20);
    ReadMemPM1 = place(new QToolButton(form), 364, 36, 20, 20);
    ReadMemPM1->setArrowType(Qt::DownArrow);
    ReadMemPM1->setPopupMode(QToolButton::InstantPopup);
    ReadMemPM1->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* list = new QMenu(ReadMemPM1);
    QFont listFont = list->font();
    listFont.setPixelSize(12);
    list->setFont(listFont);
    const QStringList rows = TestCommandList();
    for (int i = 0; i < rows.size(); ++i) {
        // An empty row is still added, with a blank as its text, so that each action's number
        // stays equal to its row in the command list.
        QAction* a = list->addAction(rows[i].isEmpty() ? QStringLiteral(" ") : rows[i]);
        connect(a, &QAction::triggered, this, [this, i] { ReadMemPM1_Change(i); });
    }
    ReadMemPM1->setMenu(list);

    PortST = label(form, KV7_TEXT("TestWindow.kPortC", "Port:"), 12, 8, 466, 20, Qt::AlignLeft, 14);
    PortPB = place(new QPushButton(KV7_TEXT("TestWindow.kPortSet", "Port Set"), form), 600, 8, 90, 20);
    PortPB1 = place(new QPushButton(KV7_TEXT("TestWindow.kDisconnect", "Disconnect"), form), 490, 8, 100, 20);

    // Tab reads the window as it stands: the port's buttons along the top,
    // then the left column (the calculator, the memory read, the motor),
    // then the right one (the command list, the data, Send Data and the
    // result); made in another order, Tab went from the data to MOVE.
    QWidget* previous = nullptr;
    // The element type is spelled out because the list mixes pointers to different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{PortPB1, PortPB, DecEF, PopupArrow1, PopupArrow2, HexEF, ReadMemPM,
                                                     StartAddBB, ReadMemEF[0], ReadLenBB, ReadMemEF[1], PushButton1, G8Cb,
                                                     PushButton2, PushButton4, ReadMemPM1, InputST, PushButton7, EditField1}) {
        // Each widget is linked to the one before it; the first has none.
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    // The calculator's arrows are small: the focus shows as a frame round them.
    for (QToolButton* arrow : {PopupArrow1, PopupArrow2})
        arrow->setStyleSheet(QStringLiteral("QToolButton { border: none; }"
                                            "QToolButton:focus { border: 1px solid palette(highlight); }"));

    connect(PushButton1, &QPushButton::clicked, this, &TestWindow::PushButton1_Action);
    connect(PushButton7, &QPushButton::clicked, this, &TestWindow::PushButton7_Action);
    connect(PushButton2, &QPushButton::clicked, this, &TestWindow::PushButton2_Action);
    connect(PushButton4, &QPushButton::clicked, this, &TestWindow::PushButton4_Action);
    // The arrows act on pressed, so the conversion is done as the button goes down, not on
    // release.
    connect(PopupArrow1, &QToolButton::pressed, this, &TestWindow::PopupArrow1_MouseDown);
    connect(PopupArrow2, &QToolButton::pressed, this, &TestWindow::PopupArrow2_MouseDown);
    connect(PortPB, &QPushButton::clicked, this, &TestWindow::PortPB_Action);
    connect(PortPB1, &QPushButton::clicked, this, &TestWindow::PortPB1_Action);
}

// Replaces the whole area, so the session has to send the complete result text each time, not just
// the new part.
void TestWindow::showResult(const QString& text) {
    EditField1->setPlainText(toShown(text));
    // Replacing the text goes back to its start; this scrolls to the end, where the latest reply
    // stands.
    EditField1->verticalScrollBar()->setValue(EditField1->verticalScrollBar()->maximum());
}

// Reads the preferences at the moment of the call and does not follow later changes, so it has to
// be called again after the port settings were open.
void TestWindow::DispPortInfo() {
    const dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
    PortST->setText(PortLine(pref.mPortInfo, pref.mConnectType));
}

void TestWindow::SetBaseRow(QToolButton* button, int row) { button->setText(CaptionOfBaseRow(row)); }

// An empty refusal shows nothing, so callers may pass the text on without looking at it.
void TestWindow::tell(const QString& refusal) {
    if (!refusal.isEmpty())
        dazaRorirUtil::MsgDlg(1, QStringLiteral("OK"), QString(), QString(), refusal, QString(), windowTitle());
}

// Addresses and lengths go over as typed, together with the captions of their base buttons; the
// session judges them and fills refusal when it does not start the read.
void TestWindow::PushButton1_Action() {
    QString refusal;
    if (!mSession->StartMemoryRead(ReadMemPM->currentIndex(), ReadMemEF[0]->text(), StartAddBB->text(),
                                   ReadMemEF[1]->text(), ReadLenBB->text(), &refusal))
        tell(refusal);
}

void TestWindow::PushButton7_Action() {
    QString refusal;
    if (!mSession->SendData(InputST->toPlainText(), &refusal)) tell(refusal);
}

void TestWindow::PushButton2_Action() {
    QString refusal;
    // The servo move takes its text from the same Data field as Send Data; only the session method
    // differs.
    if (!mSession->Move(InputST->toPlainText(), &refusal)) tell(refusal);
}

void TestWindow::PushButton4_Action() { mSession->ReadPositions(G8Cb->isChecked()); }

// Puts the bytes of the chosen list row into the Data field, replacing what was there. Nothing is
// sent until the user presses a button. A row outside the list is ignored.
void TestWindow::ReadMemPM1_Change(int row) {
    const QStringList& rows = TestCommandList();
    if (row < 0 || row >= rows.size()) return;
    InputST->setPlainText(CommandRowBytes(rows[row]));
}

void TestWindow::PopupArrow1_MouseDown() { showConversion(HexEF, DecimalToHex(DecEF->text())); }

void TestWindow::PopupArrow2_MouseDown() { showConversion(DecEF, HexToDecimal(HexEF->text())); }

// A number the converter cannot show rightly leaves the other field empty
// and says why, as the byte converter does.
void TestWindow::showConversion(QLineEdit* field, const Conversion& result) {
    // The field is written before the message appears, so no earlier result stands beside the
    // refusal.
    field->setText(result.text);
    if (result.refusal.isEmpty()) return;
    platform::Beep();
    tell(result.refusal);
}

// The answer of the dialog is not needed: after Cancel the preferences are the same and the line
// is simply shown again.
void TestWindow::PortPB_Action() {
    PortSettingWindow::ShowModal(this);
    DispPortInfo();
}

// The forced close tells the window (forceCloseVisibleChanged), which then offers Disconnect no more.
void TestWindow::PortPB1_Action() { mSession->Disconnect(); }

// Returns true when the command was handled. Whatever is not the window's own Close goes to the
// text field editing commands.
bool TestWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        // With delete on close Qt deletes the window later, from the event loop, so returning from
        // this method is still valid.
        close();
        return true;
    }
    return FieldEditAction(this, name);
}

void TestWindow::enableMenuItems(QSet<QString>& enabled) {
    // Close is offered only while this window is the active one; the editing items are worked out
    // separately below.
    if (isActiveWindow()) enabled.insert(QStringLiteral("FileClose"));
    FieldEditItems(this, enabled);
}
