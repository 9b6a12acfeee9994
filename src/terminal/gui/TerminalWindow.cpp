/*
 * Puts a form of port, line settings, tools and two views around a TerminalCore, which holds the
 * received data and the connection. Signals of the core refresh the form, and user actions go back
 * as calls on the core. The text field is only a picture of the core's buffer: a typed key goes
 * through the core first and is echoed after, and a refresh rebuilds the whole text. The hex view
 * is built from the same buffer, but after a delay and only while it is in front. Other tool
 * windows are opened through the hooks in TerminalTools.
 */
#include "terminal/gui/TerminalWindow.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/EditMenuFields.h"
#include "link/gui/PortEntry.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace terminal {

namespace {

constexpr int kHexRefreshMs = 500;
// The position is the row of the Text Size menu; menuAction's limit of 12 must match the number of
// entries.
const char* const kTextSizes[] = {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"};

QLabel* label(const QString& text, int size, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setPointSize(size);
    l->setFont(f);
    l->setAlignment(align);
    return l;
}

// Returns the widget it was given, with its own type, so that creating and sizing fit in one
// expression.
template <typename W>
W* sized(W* w, int size) {
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
    return w;
}

QToolButton* bevel(const QString& text, int size = 10) {
    auto* b = sized(new QToolButton, size);
    b->setText(text);
    return b;
}

QComboBox* popup(const QStringList& rows, int chosen) {
    auto* p = sized(new QComboBox, 10);
    p->addItems(rows);
    p->setCurrentIndex(chosen);
    return p;
}

QFrame* separator() {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// An empty hook means that no tool is registered, which the user hears as a beep.
void runOrBeep(const std::function<void()>& f) {
    if (f) f();
    else platform::Beep();
}

}  // namespace

// A function and not a constant, so the text is fetched when it is needed. buildForm and the
// connectedChanged handler both label the button from here.
QString kConnect() { return KV7_TEXT("TerminalWindow.kConnect", "Connect"); }
QString kDisconnect() { return KV7_TEXT("TerminalWindow.kDisconnect", "Disconnect"); }

// One set of hooks serves all terminal windows and is made at the first call.
TerminalTools& TerminalTools::instance() {
    static TerminalTools tools;
    return tools;
}

TerminalWindow::TerminalWindow(SerialLink* link, std::unique_ptr<PortLister> lister)
    : mCore(link, std::move(lister)) {
    // Closing deletes the object, so the window must be made with new, and a pointer to it is good
    // only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("TerminalWindow.kTitleTerminal", "Terminal"));
    // CustomizeWindowHint drops the default title bar buttons; those listed come back, and
    // maximize is not among them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Must come before buildForm, which uses the bar for context menus, the Utility menu and the
    // minimum width.
    mMenuBar = new KV7MenuBar(this, this);
    setMenuBar(mMenuBar);
    buildForm();
    // Starting a running timer begins its 500 ms again, so a burst costs one rebuild: data at 0,
    // 200 and 400 ms refreshes the hex view once, at 900 ms.
    HexTimer.setSingleShot(true);
    HexTimer.setInterval(kHexRefreshMs);
    connect(&HexTimer, &QTimer::timeout, this, [this] { HexEF->setPlainText(viewText(true)); });
    // The text view follows each change at once, the hex view through the timer.
    connect(&mCore, &TerminalCore::dataChanged, this, [this] {
        showBuffer();
        armHexTimer();
    });
    connect(&mCore, &TerminalCore::echoed, this, &TerminalWindow::appendEcho);
    // A notice shows at once in whichever view is in front.
    connect(&mCore, &TerminalCore::noticed, this, [this] {
        showBuffer();
        if (HexEF->isVisible()) HexEF->setPlainText(viewText(true));
    });
    // The button follows the core's state and not the click, so a connection that ends by itself
    // changes the caption too.
    connect(&mCore, &TerminalCore::connectedChanged, this, [this](bool connected) {
        ConnectPB->setText(connected ? kDisconnect() : kConnect());
        // The list and Scan stay as the connection was made until it ends.
        PortPM->setEnabled(!connected);
        PushButton1->setEnabled(!connected);
    });
    connect(&mCore, &TerminalCore::portsChanged, this, [this] {
        // Clearing and refilling moves the current row; with signals blocked, that does not pass
        // for a change of port.
        const QSignalBlocker block(PortPM);
        PortPM->clear();
        PortPM->addItems(mCore.Ports());
    });
    // Called after the connections above, so that a portsChanged it raises fills the list. The
    // refill does not know the core's choice, so the row is set afterwards.
    mCore.MakeSerialPortPopupMenu();
    PortPM->setCurrentIndex(mCore.PortRow());
}

// Closes the core also when the window is deleted without having been closed.
TerminalWindow::~TerminalWindow() { mCore.Close(); }

TerminalWindow* TerminalWindow::OpenNew() {
    auto* w = new TerminalWindow;
    const dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
    // Set before show, so the window first appears in the preferred font.
    w->SetTextFont(pref.mHexTextFont, pref.mHexTextSize);
    w->show();
    return w;
}

// An empty family or a size of 0 or less leaves that part of the font as it is.
void TerminalWindow::SetTextFont(const QString& family, int size) {
    for (QPlainTextEdit* e : {ResEF, HexEF}) {
        QFont f = e->font();
        if (!family.isEmpty()) f.setFamily(family);
        // A face this machine lacks falls back to a fixed-width one, never a
        // proportional one: the hex columns must line up.
        f.setStyleHint(QFont::TypeWriter);
        if (size > 0) f.setPointSize(size);
        e->setFont(f);
    }
}

void TerminalWindow::buildForm() {
    auto* form = new QWidget(this);
    setCentralWidget(form);
    auto* top = new QVBoxLayout(form);
    top->setContentsMargins(10, 8, 10, 8);
    top->setSpacing(6);

    auto* portRow = new QHBoxLayout;
    PortPM = sized(new QComboBox, 12);
    linkgui::MakePortEntry(PortPM);
    PushButton1 = sized(new QPushButton(KV7_TEXT("TerminalWindow.kScan", "Scan")), 11);
    ConnectPB = sized(new QPushButton(kConnect()), 11);
    portRow->addWidget(PortPM, 1);
    portRow->addWidget(PushButton1);
    portRow->addWidget(ConnectPB);
    top->addLayout(portRow);

    QStringList rates;
    for (int r : TerminalCore::BaudRates()) rates << QString::number(r);
    // The last argument is the row chosen at the start. For the bits, row 3 is "8", and
    // takeLineSettings reads it as 5 + 3.
    BaudPM = popup(rates, 3);
    BitsPM = popup({"5", "6", "7", "8"}, 3);
    // The rows stand in the order of SerialLineSettings::Parity, since takeLineSettings casts the
    // row number to it. The stop bits below depend on StopBits in the same way.
    ParityPM = popup({KV7_TEXT("TerminalWindow.kParityNo", "No"), KV7_TEXT("TerminalWindow.kParityOdd", "Odd"),
                      KV7_TEXT("TerminalWindow.kParityEven", "Even")},
                     0);
    StopPM = popup({"1", "1.5", "2"}, 0);
    XonCB = sized(new QCheckBox(QStringLiteral("XON")), 10);
    CtsCB = sized(new QCheckBox(QStringLiteral("CTS")), 10);
    DtrCB = sized(new QCheckBox(QStringLiteral("DTR")), 10);
    auto* line = new QGridLayout;
    line->addWidget(label(KV7_TEXT("TerminalWindow.kBaud", "Baud: "), 10), 0, 0);
    line->addWidget(BaudPM, 0, 1);
    line->addWidget(label(QStringLiteral("bps"), 10, Qt::AlignLeft | Qt::AlignVCenter), 0, 2);
    line->addWidget(label(KV7_TEXT("TerminalWindow.kBits", "Bits: "), 10), 0, 3);
    line->addWidget(BitsPM, 0, 4);
    line->addWidget(label(KV7_TEXT("TerminalWindow.kParity", "Parity: "), 10), 1, 0);
    line->addWidget(ParityPM, 1, 1);
    line->addWidget(label(KV7_TEXT("TerminalWindow.kStopBits", "Stop Bits: "), 10), 1, 3);
    line->addWidget(StopPM, 1, 4);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    for (QCheckBox* b : {XonCB, CtsCB, DtrCB}) boxes->addWidget(b);
    line->addLayout(boxes, 0, 6, 2, 1);
    // The empty column 5 takes the spare width and pushes the check boxes, which span both rows,
    // to the right edge.
    line->setColumnStretch(5, 1);
    top->addLayout(line);
    top->addWidget(separator());

    auto* tools = new QHBoxLayout;
    tools->setSpacing(3);  // the five buttons fill the default width
    tools->addWidget(label(KV7_TEXT("TerminalWindow.kUtil", "Util:"), 11));
    MrcUtilBB = bevel(QStringLiteral("MR-C3024"));
    SMiRfUtilBB = bevel(QStringLiteral("BlueSMiRF"));
    RbtUtilBB = bevel(QStringLiteral("RBT-001"));
    CalcUtilBB = bevel(QStringLiteral("2/10/16"));
    for (QToolButton* b : {MrcUtilBB, SMiRfUtilBB, RbtUtilBB, CalcUtilBB}) tools->addWidget(b);
    tools->addStretch(1);
    ShowHexBB = bevel(KV7_TEXT("TerminalWindow.kShowHex", "Show Hex"));
    ShowHexBB->setCheckable(true);
    tools->addWidget(ShowHexBB);
    top->addLayout(tools);
    top->addWidget(separator());

    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(label(KV7_TEXT("TerminalWindow.kHex", "Hex:"), 11));
    HexSndEF = sized(new QLineEdit, 11);
    HexSndBB = bevel(KV7_TEXT("TerminalWindow.kHexSend", "Send"));
    HexSndBB->setEnabled(false);
    hexRow->addWidget(HexSndEF, 1);
    hexRow->addWidget(HexSndBB);
    top->addLayout(hexRow);

    // The receive field and the hex view share one rectangle.
    auto* area = new QWidget;
    // A stacked layout shows one page at a time, starting with the first one added, so the window
    // opens with the text view.
    auto* views = new QStackedLayout(area);
    ResEF = sized(new QPlainTextEdit, 11);
    ResEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HexEF = sized(new QPlainTextEdit, 11);
    // The text field stays editable because typing in it is how keys reach the device.
    HexEF->setReadOnly(true);
    HexEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette hexColours = HexEF->palette();
    hexColours.setColor(QPalette::Base, QColor(0xDE, 0xFF, 0xF0));
    HexEF->setPalette(hexColours);
    views->addWidget(ResEF);
    views->addWidget(HexEF);
    top->addWidget(area, 1);

    BevelButton1 = bevel(KV7_TEXT("TerminalWindow.kClear", "Clear"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BevelButton1);
    bottom->addStretch(1);
    top->addLayout(bottom);

    resize(420, 525);
    // The form's rows need their width and height whole; no smaller than
    // the window's design minimum either.
    setMinimumSize(QSize(350, 350).expandedTo(minimumSizeHint()));

    // Lets eventFilter see the keys before the editor acts on them.
    ResEF->installEventFilter(this);
    // The casts give the list one element type; the three pointers differ otherwise.
    for (QWidget* w : {static_cast<QWidget*>(ResEF), static_cast<QWidget*>(HexEF), static_cast<QWidget*>(HexSndEF)})
        UseEditMenuAsContextMenu(w, mMenuBar);

    connect(PortPM, &QComboBox::activated, this, [this](int row) { mCore.PortPM_Change(row); });
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        // Same pair as in the constructor: rebuild the list, then select the row the core has
        // chosen.
        mCore.MakeSerialPortPopupMenu();
        PortPM->setCurrentIndex(mCore.PortRow());
    });
    connect(ConnectPB, &QPushButton::clicked, this, [this] {
        const QString entry = PortPM->currentText().trimmed();
        // An emptied field shows only its placeholder: the port chosen before
        // is not opened behind it.
        if (!mCore.mConnected && entry.isEmpty()) {
            linkgui::RefusePortEntry(entry, windowTitle());
            return;
        }
        // The controls reach the core only here, so a rate changed during a connection waits for
        // the next press of this button.
        takeLineSettings();
        mCore.DoConnect(entry);
    });
    connect(MrcUtilBB, &QToolButton::clicked, this, [] { runOrBeep(TerminalTools::instance().showControllerTest); });
    connect(CalcUtilBB, &QToolButton::clicked, this, [] { runOrBeep(TerminalTools::instance().showConverter); });
    connect(SMiRfUtilBB, &QToolButton::clicked, this, [this] {
        if (mCore.mBSmw) return;  // already linked to this terminal
        const auto& show = TerminalTools::instance().showModemPanel;
        if (show) show(mCore);
        else platform::Beep();
    });
    connect(RbtUtilBB, &QToolButton::clicked, this, &TerminalWindow::openRbtTerminal);
    // The module terminal is this window's own tool: its Utility menu sits
    // beside the program's menus on this bar only.
    QMenu* utility = mMenuBar->addMenu(KV7_TEXT("TerminalWindow.kUtility", "&Utility"));
    utility->setObjectName(QStringLiteral("UtilityMenu"));
    UtilityRBT001 = utility->addAction(QStringLiteral("&RBT-001"));
    UtilityRBT001->setObjectName(QStringLiteral("UtilityRBT001"));
    connect(UtilityRBT001, &QAction::triggered, this, &TerminalWindow::openRbtTerminal);
    // Wide enough for the bar to show every menu, this one too.
    setMinimumWidth(qMax(minimumWidth(), mMenuBar->wholeWidth()));
    connect(ShowHexBB, &QToolButton::clicked, this, [this] {
        // The view in front decides, not the button's checked state. The hex text is rebuilt
        // before it is shown, because the timer is not armed while that view is hidden.
        if (ResEF->isVisible()) {
            HexEF->setPlainText(viewText(true));
            stack()->setCurrentWidget(HexEF);
        } else {
            stack()->setCurrentWidget(ResEF);
        }
    });
    connect(HexSndEF, &QLineEdit::textChanged, this, &TerminalWindow::HexSndEF_TextChange);
    connect(HexSndBB, &QToolButton::clicked, this, [this] {
        // A send that fails without a reason given stays silent; a message box needs a text in
        // refusal.
        QString refusal;
        if (!mCore.HexSend(&refusal) && !refusal.isEmpty())
            dazaRorirUtil::MsgDlg(1, QStringLiteral("OK"), QString(), QString(), refusal, QString(), windowTitle());
    });
    connect(BevelButton1, &QToolButton::clicked, this, [this] {
        // The buffer has to go as well: if only the field were emptied, the next showBuffer would
        // bring the old text back.
        mCore.Clear();
        ResEF->clear();
    });
}

// Relies on ResEF sitting directly in the widget that carries the stacked layout; putting another
// container between them would make the cast wrong.
QStackedLayout* TerminalWindow::stack() const { return static_cast<QStackedLayout*>(ResEF->parentWidget()->layout()); }

void TerminalWindow::takeLineSettings() {
    mCore.mBaud = BaudPM->currentText().toInt();
    // Row 0 stands for 5 bits and row 3 for 8, so the list must stay without gaps.
    mCore.mLine.dataBits = 5 + BitsPM->currentIndex();
    mCore.mLine.parity = static_cast<SerialLineSettings::Parity>(ParityPM->currentIndex());
    mCore.mLine.stopBits = static_cast<SerialLineSettings::StopBits>(StopPM->currentIndex());
    mCore.mLine.xonXoff = XonCB->isChecked();
    mCore.mLine.cts = CtsCB->isChecked();
    mCore.mLine.dtr = DtrCB->isChecked();
}

// CR, LF and CR LF each end a line; every other control character but TAB
// has no glyph of its own (it would show as an empty box), so it shows in
// caret notation: 03 as ^C, 1B as ^[, 7F as ^?.
static QString shownLines(QString text) {
    // The pair goes first; otherwise its CR would become a second line end and each CR LF would
    // show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const auto isMarked = [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0x7F;
    };
    // Text without such characters is returned as it is, without building a second string.
    if (std::none_of(text.cbegin(), text.cend(), isMarked)) return text;
    QString shown;
    // The 16 is only spare room for carets; the string grows further by itself.
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!isMarked(c)) {
            shown += c;
            continue;
        }
        shown += u'^';
        // Adding the code to '@' (40 hex) gives the letter: 03 becomes 43, a C. For 7F the sum
        // would be BF, which is no caret letter, hence the separate '?'.
        shown += c.unicode() == 0x7F ? u'?' : QChar(u'@' + c.unicode());
    }
    return shown;
}

// The bytes as UTF-8, the encoding typed keys and modem lines go out in; a
// byte that is no UTF-8 shows as a replacement mark (the hex view shows it).
static QString shownBytes(const QByteArray& bytes) { return shownLines(QString::fromUtf8(bytes)); }

// Weaves the notices into the data at their byte offsets, which must not decrease along the list.
// With 10 bytes and a notice at 4 the result is bytes 0 to 3, a line end if they had none, the
// notice on its own line, then bytes 4 to 9.
QString TerminalWindow::viewText(bool hex) const {
    const auto shown = [hex](const QByteArray& bytes) { return hex ? dazaRorirUtil::HexStr(bytes) : shownBytes(bytes); };
    QString text;
    qsizetype from = 0;
    for (const TerminalCore::Notice& n : mCore.Notices()) {
        text += shown(mCore.mData.mid(from, n.at - from));
        // A notice at the very start, or after a finished line, gets no empty line before it.
        if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
        text += n.text + u'\n';
        from = n.at;
    }
    return text + shown(mCore.mData.mid(from));
}

void TerminalWindow::showBuffer() {
    // Replaces the whole text, so local edits and the caret position are lost; the caret and the
    // scroll bar are then put at the end.
    ResEF->setPlainText(viewText(false));
    ResEF->moveCursor(QTextCursor::End);
    ResEF->verticalScrollBar()->setValue(ResEF->verticalScrollBar()->maximum());
}

// An echo continues the field's last line, as typed text would.
void TerminalWindow::appendEcho(const QString& text) {
    // insertPlainText writes at the caret, which the user may have placed elsewhere, so it goes to
    // the end first.
    ResEF->moveCursor(QTextCursor::End);
    ResEF->insertPlainText(shownLines(text));
    ResEF->verticalScrollBar()->setValue(ResEF->verticalScrollBar()->maximum());
}

void TerminalWindow::armHexTimer() {
    // A hidden hex view needs no refresh, since Show Hex rebuilds it before bringing it to the
    // front.
    if (HexEF->isVisible()) HexTimer.start();
}

void TerminalWindow::HexSndEF_TextChange(const QString& text) {
    HexSndBB->setEnabled(!text.isEmpty());
    bool corrected = false;
    // Read before setText below, which moves the caret to the end.
    const int caret = HexSndEF->cursorPosition();
    const QString kept = mCore.CheckHexSend(text, &corrected);
    if (!corrected) return;
    // Without the block, setText would call this method again from within itself.
    const QSignalBlocker block(HexSndEF);
    HexSndEF->setText(kept);
    // The kept text can be shorter than the caret position: caret 5 with 4 characters left becomes
    // 4.
    HexSndEF->setCursorPosition(qMin(caret, static_cast<int>(kept.size())));
    // Needed again because the blocked signal does not update the button, and the correction may
    // have left nothing.
    HexSndBB->setEnabled(!kept.isEmpty());
    platform::Beep();
}

bool TerminalWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ResEF) return QMainWindow::eventFilter(watched, event);
    // The pointer is used only once the type is known to be ShortcutOverride or KeyPress, both of
    // which are QKeyEvents.
    auto* key = static_cast<QKeyEvent*>(event);
    // A control key belongs to the device, not to a menu shortcut (Ctrl+C,
    // Ctrl+Q, Ctrl+W): the receive field takes it.
    if (event->type() == QEvent::ShortcutOverride && TerminalCore::ControlByte(key->key(), key->modifiers()) >= 0) {
        // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary KeyPress instead
        // of running the shortcut; the press then comes through this filter again.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    // A key that makes no bytes has nothing for the device and is left to the editor.
    if (TerminalCore::KeyBytes(key->key(), key->text(), key->modifiers()).isEmpty())
        return QMainWindow::eventFilter(watched, event);
    QByteArray kept;
    // A key that did not go out is not shown either.
    if (!mCore.KeyTyped(key->key(), key->text(), key->modifiers(), &kept)) return true;
    // The echo below touches only the text field; the hex view gets the key through the timer.
    armHexTimer();
    // The field deletes and moves the caret as usual until the next refresh.
    if (TerminalCore::IsEditingKey(key->key())) return false;
    // Anything else shows once, at the end, where the buffer put it.
    appendEcho(QString::fromUtf8(kept));
    // Stops the event here, as the editor would otherwise insert the same character a second time.
    return true;
}

bool TerminalWindow::menuAction(const QString& name, int index) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    // The index is the menu row: row 4 is "11" in kTextSizes. Only the view in front changes size.
    if (name == QLatin1String("TextSizeMenu") && index >= 0 && index < 12) {
        QPlainTextEdit* target = ResEF->isVisible() ? ResEF : HexEF;
        QFont f = target->font();
        f.setPointSize(QString::fromLatin1(kTextSizes[index]).toInt());
        target->setFont(f);
        return true;
    }
    return FieldEditAction(this, name);
}

void TerminalWindow::enableMenuItems(QSet<QString>& enabled) {
    // Entered before the check for the form, so that closing is offered even while the window is
    // being built.
    enabled.insert(QStringLiteral("FileClose"));
    // The menu bar asks before the form exists.
    if (!ResEF) return;
    // The size item is offered only while one of the two views has the focus.
    if (ResEF->hasFocus() || HexEF->hasFocus()) enabled.insert(QStringLiteral("TextSizeMenu"));
    FieldEditItems(this, enabled);
}

void TerminalWindow::closeEvent(QCloseEvent* e) {
    // Ends the connection at the close itself. The destructor closes the core once more, so Close
    // must bear being repeated.
    mCore.Close();
    QMainWindow::closeEvent(e);
}

// Serves both the tool button and the Utility menu item, so the two behave alike.
void TerminalWindow::openRbtTerminal() {
    if (mCore.mRbtw) return;  // already linked to this terminal
    const auto& show = TerminalTools::instance().showRbt;
    if (show) show(mCore);
    else platform::Beep();
}

}  // namespace terminal
