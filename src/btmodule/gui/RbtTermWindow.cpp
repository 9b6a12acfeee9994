/*
 * Runs the module terminal's window: picking an opcode or typing packet data recomposes the
 * request text, which goes out through the linked terminal and is kept as a row of the request
 * list. Received bytes pass through the framer, and its packets join the sent ones in the packet
 * list, where selecting one decodes it into the right-hand view. Both lists live in models, so a
 * handler changes the model and the controls then follow it. The stored requests are loaded on
 * construction and written back once on closing. buildForm has to run first, because
 * connectControls and fillOpcodes use the controls it makes.
 */
#include "btmodule/gui/RbtTermWindow.h"
#include "platform/Localization.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "app/widgets/EditMenuFields.h"
#include "platform/Clock.h"
#include "btmodule/RbtDecode.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

namespace btmodule {

namespace {

// The QPointer turns null when the window is destroyed, which WA_DeleteOnClose brings about after
// a close. instance() then makes a new window, where a plain pointer would dangle.
QPointer<RbtTermWindow>& theWindow() {
    static QPointer<RbtTermWindow> window;
    return window;
}

// The view's line ends: texts from the reference and the decoder end their
// lines in CR or CR LF.
QString shown(QString text) {
    // CR LF has to go first: replacing single CRs first would make two line ends of every CR LF.
    // "A\r\nB\rC" becomes "A\nB\nC".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The command name of an opcode pop-up row: its text up to the first " (".
QString commandName(const QString& rowText) {
    // fillOpcodes writes each row as the name followed by the opcode in brackets, so the cut drops
    // the opcode. Without a bracket the whole text counts as the name.
    const qsizetype at = rowText.indexOf(QStringLiteral(" ("));
    return at < 0 ? rowText : rowText.left(at);
}

}  // namespace

RbtTermWindow* RbtTermWindow::instance() {
    if (!theWindow()) theWindow() = new RbtTermWindow();
    return theWindow();
}

RbtTermWindow* RbtTermWindow::existing() { return theWindow(); }

RbtTermWindow* RbtTermWindow::ShowRbtTermWindow(terminal::TerminalCore& tw) {
    RbtTermWindow* w = instance();
    tw.LinkRbt(w);  // a window serving another terminal leaves it
    ShowInFront(w);
    return w;
}

RbtTermWindow::RbtTermWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(KV7_TEXT("RbtTermWindow.kTitle", "Terminal for RBT-001"));
    // CustomizeWindowHint limits the title bar to the parts listed, which leaves out the maximize
    // button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    mMenuBar = new KV7MenuBar(this, this);
    setMenuBar(mMenuBar);
    buildForm();
    connectControls();
    // Single shot, because armGiveUp works out a new delay after every chunk and every firing.
    mGiveUpTimer.setSingleShot(true);
    connect(&mGiveUpTimer, &QTimer::timeout, this, [this] {
        // The framer gets the same millisecond clock here as in SetReceiveData, so its moments can
        // be compared. What it hands back after the silence is listed like any received packet.
        listReceived(mFramer.LineIdle(platform::Clock::microseconds() / 1000));
        armGiveUp();
    });
    fillOpcodes();
    ResPacketTypeST->clear();
    ResOpcodeST->clear();
    ResChecksumST->setText(QStringLiteral("0x00"));
    const dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
    mRequests.load(pref.mRBTReqestOpcode, pref.mRBTReqestData);
    showRequests();
}

// The controls go before the lists they show and the handlers they call.
RbtTermWindow::~RbtTermWindow() { delete mForm; }

void RbtTermWindow::connectControls() {
    connect(OpcodePM, &QComboBox::currentIndexChanged, this, &RbtTermWindow::OpcodePM_Change);
    connect(PakectDataEF, &QPlainTextEdit::textChanged, this, &RbtTermWindow::PakectDataEF_TextChange);
    // Add follows the request field, so a composition refused as too long, which clears the field,
    // disables it as well.
    connect(RequestEF, &QLineEdit::textChanged, this, [this](const QString& text) { AddBB->setEnabled(!text.isEmpty()); });
    connect(RequestPB, &QPushButton::clicked, this, &RbtTermWindow::RequestPB_Action);
    connect(AddBB, &QToolButton::clicked, this, &RbtTermWindow::AddBB_Action);
    connect(ClearBB, &QToolButton::clicked, this, &RbtTermWindow::ClearBB_Action);
    connect(UpDwBB[0], &QToolButton::clicked, this, [this] { UpDwBB_Action(0); });
    connect(UpDwBB[1], &QToolButton::clicked, this, [this] { UpDwBB_Action(1); });
    connect(RequestBB, &QToolButton::clicked, this, &RbtTermWindow::RequestBB_Action);
    connect(RequestLB, &QTreeWidget::itemSelectionChanged, this, &RbtTermWindow::RequestLB_Change);
    // The first press of the double click has already selected the row, so RequestBB_Action finds
    // it through mRequests.selected().
    connect(RequestLB, &QTreeWidget::itemDoubleClicked, this, [this] { RequestBB_Action(); });
    // setModel in buildForm made this selection model. Giving CmdLB another model later would
    // replace it, and this connection would no longer report selections.
    connect(CmdLB->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RbtTermWindow::CmdLB_Change);
    connect(ClearPB, &QPushButton::clicked, this, &RbtTermWindow::ClearPB_Action);
    for (QWidget* w : {static_cast<QWidget*>(PakectDataEF), static_cast<QWidget*>(NoteEF),
                       static_cast<QWidget*>(RequestEF), static_cast<QWidget*>(ResNoteEF),
                       static_cast<QWidget*>(ResPacketDataEF)})
        UseEditMenuAsContextMenu(w, mMenuBar);
}

// ---------------------------------------------------------------------------
// The composer

void RbtTermWindow::fillOpcodes() {
    // The first item added becomes current and would signal a change. With signals blocked, the
    // call at the end composes row 0 exactly once.
    const QSignalBlocker block(OpcodePM);
    OpcodePM->clear();
    // Each row carries a bare pointer to its command, so the tables must keep the commands alive
    // as long as the pop-up and mReqCmd refer to them. OpcodePM_Change has to read it back as the
    // same const void* type.
    for (const auto& cmd : RbtModuleTables().offeredRequests())
        OpcodePM->addItem(cmd->mName + QStringLiteral(" (0x") + ValToHex(cmd->mOpcode, 1) + QLatin1Char(')'),
                          QVariant::fromValue(static_cast<const void*>(cmd.get())));
    if (OpcodePM->count() == 0) return;
    OpcodePM->setCurrentIndex(0);
    OpcodePM_Change(0);
}

// Makes the row's command current and recomposes with the packet data already typed, which
// survives a change of opcode. Qt reports row -1 when nothing is current.
void RbtTermWindow::OpcodePM_Change(int row) {
    if (row < 0) return;
    mReqCmd = static_cast<const RbtCmdClass*>(OpcodePM->itemData(row).value<const void*>());
    if (!mReqCmd) return;
    DataExST->setText(mReqCmd->mData);
    NoteEF->setPlainText(shown(mReqCmd->mDescription + dazaRorirUtil::gEOW + mReqCmd->mNote));
    CreateRequestCode();
}

// Derives length, checksum and request text from mReqCmd and mReqPacketData, replacing anything
// typed into the request field by hand. The qualified call below reaches the free function of the
// same name; unqualified it would mean this method.
void RbtTermWindow::CreateRequestCode() {
    if (!mReqCmd) return;
    const RbtRequestCode code = btmodule::CreateRequestCode(mReqCmd, mReqPacketData);
    // Data the length field cannot say is not composed; Request and Add refuse
    // it, and no earlier request stays in the field as if it were this one.
    mDataTooLong = !code.ok;
    if (!code.ok) {
        // Said where the length is shown, so Request's beep has its reason.
        DataLengthST->setText(kDataTooLong().arg(code.dataLength).arg(kMaxDataLength));
        DataLengthST->setStyleSheet(QStringLiteral("color: #C00000;"));
        ChecksumST->clear();
        RequestEF->clear();
        return;
    }
    // Takes back the red of an earlier refusal, which would otherwise stay on a valid length.
    DataLengthST->setStyleSheet(QString());
    DataLengthST->setText(code.dataLengthText);
    ChecksumST->setText(code.checksumText);
    RequestEF->setText(code.requestText);
}

void RbtTermWindow::PakectDataEF_TextChange() {
    // setPlainText below emits textChanged again; the flag ends that nested call, so a correction
    // is composed once and beeps once.
    if (mFiltering) return;
    const RbtCleanedPacketData clean =
        RbtFilterPacketData(PakectDataEF->toPlainText(), PakectDataEF->textCursor().position());
    if (clean.corrected) {
        mFiltering = true;
        PakectDataEF->setPlainText(clean.text);
        QTextCursor c = PakectDataEF->textCursor();
        // setPlainText loses the caret, so it is put back where the filter says, held inside the
        // cleaned text: caret 9 in a text of 6 characters lands at 6.
        c.setPosition(qBound(0, clean.caret, int(clean.text.size())));
        PakectDataEF->setTextCursor(c);
        mFiltering = false;
        platform::Beep();
    }
    mReqPacketData = clean.text;
    CreateRequestCode();
}

// Text that yields no bytes is neither sent nor listed.
void RbtTermWindow::SetReqestData(const QString& text) {
    const RbtRequestBytes request = RbtRequestTextToBytes(text.isEmpty() ? RequestEF->text() : text);
    if (request.bytes.isEmpty()) return;
    terminal::TerminalCore* tw = served();
    // The terminal beeps itself when the bytes do not go out.
    const bool sent = tw && tw->SendData(request.bytes);
    if (!tw) platform::Beep();
    // The packet is listed even if it did not go out, and then carries the not-sent mark; a window
    // without a terminal counts as not sent.
    mPackets.append(request.packetText, sent ? QString() : RbtPacketListModel::kNotSent());
    CmdLB->scrollToBottom();
}

void RbtTermWindow::addRequestRow() {
    mRequests.add({commandName(OpcodePM->currentText()), RequestEF->text()});
    showRequests();
}

// The request joins the list whether or not the send succeeded, so it can be repeated from there.
void RbtTermWindow::RequestPB_Action() {
    if (mDataTooLong) {
        platform::Beep();
        return;
    }
    SetReqestData();
    addRequestRow();
}

void RbtTermWindow::AddBB_Action() {
    if (mDataTooLong) {
        platform::Beep();
        return;
    }
    if (RequestEF->text().isEmpty()) return;
    addRequestRow();
}

// ---------------------------------------------------------------------------
// The request list

void RbtTermWindow::showRequests() {
    // Unblocked, clear() and setCurrentItem would reach RequestLB_Change, which would write the
    // half-built widget's selection back into mRequests. The buttons are therefore updated by hand
    // at the end.
    const QSignalBlocker block(RequestLB);
    RequestLB->clear();
    for (const RbtRequestRow& row : mRequests.rows()) RequestLB->addTopLevelItem(new QTreeWidgetItem({row.name, row.text}));
    if (mRequests.selected() >= 0) {
        QTreeWidgetItem* item = RequestLB->topLevelItem(mRequests.selected());
        RequestLB->setCurrentItem(item);
        RequestLB->scrollToItem(item);
    }
    updateRequestButtons();
}

void RbtTermWindow::updateRequestButtons() {
    const RbtRequestButtons b = mRequests.buttons();
    ClearBB->setEnabled(b.remove);
    RequestBB->setEnabled(b.send);
    UpDwBB[0]->setEnabled(b.up);
    UpDwBB[1]->setEnabled(b.down);
}

void RbtTermWindow::RequestLB_Change() {
    const QList<QTreeWidgetItem*> chosen = RequestLB->selectedItems();
    // The widget's selection goes into the model here, with -1 for none; showRequests carries it
    // the other way.
    mRequests.select(chosen.isEmpty() ? -1 : RequestLB->indexOfTopLevelItem(chosen.first()));
    updateRequestButtons();
}

void RbtTermWindow::ClearBB_Action() {
    mRequests.removeSelected();
    showRequests();
}

void RbtTermWindow::UpDwBB_Action(int index) {
    if (index == 0) mRequests.moveUp();
    else mRequests.moveDown();
    showRequests();
}

void RbtTermWindow::RequestBB_Action() {
    const int row = mRequests.selected();
    if (row < 0) return;
    // A stored request without text sends nothing (not the request field).
    const QString text = mRequests.rows()[size_t(row)].text;
    if (!text.isEmpty()) SetReqestData(text);
}

// ---------------------------------------------------------------------------
// The packet list

void RbtTermWindow::SetReceiveData(const QByteArray& chunk) {
    // Passed on before each chunk, so changed line settings count from the next chunk. Without a
    // linked terminal the framer keeps its last values.
    if (const terminal::TerminalCore* tw = served()) mFramer.setLine(tw->LineRate(), tw->BitsPerByte());
    listReceived(mFramer.SetReceiveData(chunk, platform::Clock::microseconds() / 1000));
    armGiveUp();
}

void RbtTermWindow::listReceived(const std::vector<RbtPacketFramer::Packet>& packets) {
    for (const RbtPacketFramer::Packet& p : packets)
        mPackets.append(p.text, p.damaged ? RbtPacketListModel::kDamaged() : QString());
    // A chunk that completes no packet leaves the user's scroll position alone.
    if (!packets.empty()) CmdLB->scrollToBottom();
}

void RbtTermWindow::armGiveUp() {
    // A negative moment means nothing is waiting. Otherwise the delay counts from now: due at 5000
    // ms with the clock at 4980 waits 21 ms. A moment already past gives 0, and a very distant one
    // is held to INT_MAX, as the timer takes an int.
    const qint64 due = mFramer.giveUpAt();
    if (due < 0) {
        mGiveUpTimer.stop();
        return;
    }
    // One past the moment: the framer gives up only once the time has passed.
    mGiveUpTimer.start(int(std::clamp<qint64>(due + 1 - platform::Clock::microseconds() / 1000, 0, INT_MAX)));
}

void RbtTermWindow::ClearPB_Action() { mPackets.clear(); }

void RbtTermWindow::CmdLB_Change() {
    const QModelIndexList rows = CmdLB->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;  // the decoded view keeps what it shows
    // Decoding starts from the row's listed text, so sent and received packets take the same path.
    // A packet that gives no view leaves the earlier one standing.
    const auto view = AnalizeRbtPacket(RbtModuleTables(), mPackets.packetText(rows.first().row()));
    if (!view) return;
    ResPacketTypeST->setText(view->packetType);
    ResOpcodeST->setText(view->opcode);
    ResDataLengthST->setText(view->dataLength);
    ResChecksumST->setText(view->checksum);
    ResNoteEF->setPlainText(shown(view->note));
    ResPacketDataEF->setPlainText(shown(view->packetData));
}

// ---------------------------------------------------------------------------
// Closing, the menu bar

void RbtTermWindow::TerminalClosing() { close(); }

void RbtTermWindow::closeEvent(QCloseEvent* e) {
    // A close event can come more than once, for instance through TerminalClosing; the flag keeps
    // the preferences from being written again.
    if (!mStored) {
        mStored = true;
        dazaRorirUtil::PreferClass& pref = dazaRorirUtil::Pref();
        mRequests.store(&pref.mRBTReqestOpcode, &pref.mRBTReqestData);
        pref.WriteData();
    }
    // The link goes at the close itself, not with the deletion, which Qt defers until control
    // returns to the event loop.
    Unlink();
    QMainWindow::closeEvent(e);
}

// The controls that follow the form's size follow it as the window resizes.
bool RbtTermWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and then passed on; returning true would keep the resize from the
    // form.
    if (watched == mForm && event->type() == QEvent::Resize) place();
    return QMainWindow::eventFilter(watched, event);
}

bool RbtTermWindow::menuAction(const QString& name, int) {
    if (name == QLatin1String("FileClose")) {
        close();
        return true;
    }
    return FieldEditAction(this, name);
}

// A name handled in menuAction has to be enabled here too, so the two methods change together.
void RbtTermWindow::enableMenuItems(QSet<QString>& enabled) {
    enabled.insert(QStringLiteral("FileClose"));
    FieldEditItems(this, enabled);
}

}  // namespace btmodule
