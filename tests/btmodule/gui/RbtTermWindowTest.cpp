// The module terminal window on the offscreen platform: its form and
// resizing, the composer, the request list and its settings, and an
// exchange with the emulated RBT-001 module behind a serial terminal.
#include "btmodule/gui/RbtTermWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/core/PreferClass.h"
#include "app/widgets/MenuBar.h"
#include "platform/UiSink.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"

using namespace btmodule;
using namespace kv7test;
using dazaRorirUtil::PreferClass;

namespace {

QString ShotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

// The window's closing has run and its deletion too.
bool WaitClosed() {
    return WaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return RbtTermWindow::existing() == nullptr;
    });
}

class RbtTermWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RbtCmdLoad2();
        ASSERT_GT(RbtModuleTables().gRbtCmd.size(), 1u);
        dazaRorirUtil::gPref = std::make_unique<PreferClass>();
        dazaRorirUtil::Pref().ReadData();
        dazaRorirUtil::Pref().mRBTReqestOpcode.clear();
        dazaRorirUtil::Pref().mRBTReqestData.clear();
        sink().reset();
        terminal::ControllerEngine() = nullptr;
    }
    void TearDown() override {
        if (RbtTermWindow* w = RbtTermWindow::existing()) w->close();
        WaitClosed();
    }
    RbtTermWindow& open(terminal::TerminalCore& tw) { return *RbtTermWindow::ShowRbtTermWindow(tw); }
    static void choose(RbtTermWindow& w, const QString& name) {
        const int row = w.OpcodePM->findText(name, Qt::MatchStartsWith);
        ASSERT_GE(row, 0) << name.toStdString();
        w.OpcodePM->setCurrentIndex(row);
    }
    // The form, which scrolls in the window when the window is smaller.
    static QWidget* form(const RbtTermWindow& w) { return w.CmdLB->parentWidget(); }
    static QSize formSize(const RbtTermWindow& w) { return form(w)->size(); }
    static void resizeForm(RbtTermWindow& w, int width, int height) {
        w.resize(width, height + w.menuBar()->height());
        QCoreApplication::processEvents();
    }
    terminal::TerminalCore tw{nullptr, std::make_unique<ListedPorts>(QList<SerialPortInfo>{})};
};

TEST_F(RbtTermWindowTest, FormAsOpened) {
    RbtTermWindow& w = open(tw);
    EXPECT_EQ(w.windowTitle(), "Terminal for RBT-001");
    EXPECT_EQ(formSize(w), QSize(760, 580));
    // No narrower than the reply's checksum row, no shorter than keeps the
    // reply notes a few lines high; a smaller window scrolls it.
    EXPECT_EQ(form(w)->minimumSize().width(), 712);
    EXPECT_LT(w.minimumSize().width(), 712);
    EXPECT_EQ(tw.mRbtw, static_cast<terminal::TerminalCompanion*>(&w));
    // Captions and sizes.
    EXPECT_EQ(w.ClearBB->text(), "Clear");
    EXPECT_EQ(w.ClearPB->text(), "Clear");
    EXPECT_EQ(w.AddBB->text(), "Add");
    EXPECT_EQ(w.UpDwBB[0]->text(), "Up");
    EXPECT_EQ(w.UpDwBB[1]->text(), "Dw");
    EXPECT_EQ(w.RequestBB->text(), "Request");
    EXPECT_EQ(w.RequestPB->text(), "Request");
    EXPECT_EQ(w.RequestPB->font().pointSize(), 12);
    EXPECT_EQ(w.ClearPB->font().pointSize(), 12);
    for (QWidget* c : {static_cast<QWidget*>(w.RequestLB), static_cast<QWidget*>(w.CmdLB),
                       static_cast<QWidget*>(w.OpcodePM), static_cast<QWidget*>(w.ResNoteEF),
                       static_cast<QWidget*>(w.ClearBB), static_cast<QWidget*>(w.DataLengthST)})
        EXPECT_EQ(c->font().pointSize(), 11);
    for (QToolButton* b : {w.ClearBB, w.UpDwBB[0], w.UpDwBB[1], w.RequestBB}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(w.UpDwBB[0]->width(), 30);
    EXPECT_EQ(w.RequestLB->headerItem()->text(0), "Opcode");
    EXPECT_EQ(w.RequestLB->columnWidth(0), 140);
    EXPECT_EQ(w.CmdLB->model()->headerData(1, Qt::Horizontal).toString(), "Type");
    EXPECT_EQ(w.CmdLB->columnWidth(0), 30);
    EXPECT_EQ(w.CmdLB->columnWidth(1), 40);
    EXPECT_TRUE(w.NoteEF->isReadOnly() && w.ResNoteEF->isReadOnly() && w.ResPacketDataEF->isReadOnly());
    EXPECT_FALSE(w.PakectDataEF->isReadOnly());
    // The pop-up lists the request commands; the first is chosen and composed.
    const auto offered = RbtModuleTables().offeredRequests();
    ASSERT_EQ(w.OpcodePM->count(), int(offered.size()));
    EXPECT_GE(w.OpcodePM->count(), 40);
    EXPECT_EQ(w.OpcodePM->itemText(0), "GAP_INQUIRY (0x00)");
    EXPECT_EQ(w.OpcodePM->currentIndex(), 0);
    EXPECT_EQ(w.mReqCmd, offered[0].get());
    EXPECT_EQ(w.RequestEF->text(), "02 52 00 0000 52 03");
    EXPECT_EQ(w.ChecksumST->text(), "0x52");
    EXPECT_EQ(w.DataExST->text(), offered[0]->mData);
    EXPECT_TRUE(w.NoteEF->toPlainText().startsWith(offered[0]->mDescription + "\n"));
    EXPECT_TRUE(w.AddBB->isEnabled());  // the request field holds a request
    // The decoded view's opening texts.
    EXPECT_EQ(w.ResPacketTypeST->text(), "");
    EXPECT_EQ(w.ResOpcodeST->text(), "");
    EXPECT_EQ(w.ResChecksumST->text(), "0x00");
    EXPECT_EQ(w.ResDataLengthST->text(), "0x0000");
    EXPECT_TRUE(w.grab().save(ShotPath("rbt_term_opened.png")));
}

TEST_F(RbtTermWindowTest, ResizingMovesOnlyThePacketSideAndTheNotes) {
    RbtTermWindow& w = open(tw);
    QList<QWidget*> all = form(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> following = {w.CmdLB, w.ClearPB, w.ResPacketDataEF, w.ResNoteEF, w.NoteEF,
                                       w.Separator1, w.Separator2, w.Separator3};
    QHash<QWidget*, QRect> before;
    for (QWidget* c : all) before.insert(c, c->geometry());
    EXPECT_EQ(w.CmdLB->size(), QSize(350, 165));
    EXPECT_EQ(w.ResPacketDataEF->size(), QSize(335, 120));
    EXPECT_EQ(w.ResNoteEF->size(), QSize(335, 120));
    EXPECT_EQ(w.RequestLB->geometry(), QRect(8, 8, 360, 123));
    resizeForm(w, 1000, 700);
    ASSERT_EQ(formSize(w), QSize(1000, 700));
    for (QWidget* c : all) {
        if (!following.contains(c)) {
            EXPECT_EQ(c->geometry(), before.value(c)) << c->metaObject()->className();
        }
    }
    EXPECT_EQ(w.CmdLB->size(), QSize(590, 165));
    EXPECT_EQ(w.ClearPB->geometry(), before.value(w.ClearPB).translated(240, 0));
    EXPECT_EQ(w.ResPacketDataEF->size(), QSize(575, 120));
    EXPECT_EQ(w.ResNoteEF->size(), QSize(575, 240));
    EXPECT_EQ(w.NoteEF->geometry(), before.value(w.NoteEF).adjusted(0, 0, 0, 120));
    EXPECT_EQ(w.ResNoteEF->pos(), before.value(w.ResNoteEF).topLeft());
    resizeForm(w, 760, 580);
    for (QWidget* c : all) EXPECT_EQ(c->geometry(), before.value(c)) << c->metaObject()->className();
    // A window smaller than the form's least size scrolls the form, laid
    // out at that size.
    resizeForm(w, 400, 300);
    EXPECT_EQ(formSize(w), QSize(712, 520));
    EXPECT_EQ(w.ResNoteEF->size(), QSize(287, 60));
}

TEST_F(RbtTermWindowTest, PacketDataKeepsHexOnly) {
    RbtTermWindow& w = open(tw);
    choose(w, "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(w.RequestEF->text(), "02 52 03 0000 55 03");
    w.PakectDataEF->setFocus();
    QTest::keyClicks(w.PakectDataEF, "0x1g");
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_EQ(w.PakectDataEF->toPlainText(), "0x1");
    EXPECT_EQ(w.PakectDataEF->textCursor().position(), 3);
    EXPECT_EQ(w.RequestEF->text(), "02 52 03 0100 56 10 03");  // the lone digit is the byte 0x10
    EXPECT_EQ(w.DataLengthST->text().left(6), "0x0001");

    w.PakectDataEF->clear();
    QTest::keyClicks(w.PakectDataEF, "ab");
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_EQ(w.RequestEF->text(), "02 52 03 0100 56 ab 03");
    QTest::keyClick(w.PakectDataEF, Qt::Key_Return);
    EXPECT_EQ(sink().beeps, 2);
    EXPECT_EQ(w.PakectDataEF->toPlainText(), "ab");
    // A tab is no byte: Tab and Ctrl+Tab lead on, Shift+Tab back, as from a
    // one-line field; Tab beeped and the keyboard never left the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        Qt::KeyboardModifiers keys;
        bool on;
    } tabs[] = {{Qt::NoModifier, true}, {Qt::ControlModifier, true}, {Qt::ShiftModifier, false},
                {Qt::ControlModifier | Qt::ShiftModifier, false}};
    QSet<QWidget*> reached[2];
    for (const auto& t : tabs) {
        SCOPED_TRACE(int(t.keys));
        w.PakectDataEF->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.PakectDataEF, Qt::Key_Tab, t.keys);
        EXPECT_NE(QApplication::focusWidget(), w.PakectDataEF);
        reached[t.on].insert(QApplication::focusWidget());
    }
    EXPECT_EQ(reached[0].size(), 1) << "Shift+Tab and Ctrl+Shift+Tab lead to the same control";
    EXPECT_EQ(reached[1].size(), 1) << "Tab and Ctrl+Tab lead to the same control";
    EXPECT_NE(reached[0], reached[1]) << "back is not on";
    EXPECT_EQ(sink().beeps, 2);
    EXPECT_EQ(w.PakectDataEF->toPlainText(), "ab");

    // Another command keeps the data and recomposes it.
    choose(w, "GAP_WRITE_LOCAL_NAME");
    EXPECT_EQ(w.PakectDataEF->toPlainText(), "ab");
    EXPECT_EQ(w.RequestEF->text(), "02 52 04 0100 57 ab 03");
    EXPECT_EQ(w.ChecksumST->text(), "0x57");
}

TEST_F(RbtTermWindowTest, RefusedOverlongDataLeavesNoEarlierRequestInTheField) {
    RbtTermWindow& w = open(tw);
    choose(w, "GAP_WRITE_LOCAL_NAME");
    w.PakectDataEF->setFocus();
    QTest::keyClicks(w.PakectDataEF, "ab");
    ASSERT_EQ(w.RequestEF->text(), "02 52 04 0100 57 ab 03");

    // Too much data for the length field (pasted): nothing is composed, and
    // Request and Add have nothing to take.
    QString tooLong;
    for (int i = 0; i < 65536; ++i) tooLong += QStringLiteral("00 ");
    w.PakectDataEF->setPlainText(tooLong);
    EXPECT_EQ(w.RequestEF->text(), "");
    EXPECT_EQ(w.ChecksumST->text(), "");
    // It says why (it only beeped): the data passes the limit.
    EXPECT_EQ(w.DataLengthST->text(), "65536 bytes: the limit is 65535");
    EXPECT_LE(w.DataLengthST->fontMetrics().horizontalAdvance(w.DataLengthST->text()), w.DataLengthST->width());
    EXPECT_FALSE(w.AddBB->isEnabled());
    const int beeps = sink().beeps;
    QTest::mouseClick(w.RequestPB, Qt::LeftButton);
    EXPECT_EQ(sink().beeps, beeps + 1);
    EXPECT_EQ(w.mPackets.rowCount(), 0);
    EXPECT_TRUE(w.mRequests.rows().empty());

    // One byte less fits again.
    QTextCursor end = w.PakectDataEF->textCursor();
    end.movePosition(QTextCursor::End);
    w.PakectDataEF->setTextCursor(end);
    for (int i = 0; i < 3; ++i) QTest::keyClick(w.PakectDataEF, Qt::Key_Backspace);
    EXPECT_TRUE(w.RequestEF->text().startsWith("02 52 04 FFFF ")) << w.RequestEF->text().left(20).toStdString();
    EXPECT_TRUE(w.AddBB->isEnabled());
    EXPECT_TRUE(w.DataLengthST->text().startsWith("0xFFFF ")) << w.DataLengthST->text().toStdString();
}

// Recomposing a field of 131,070 hex digits took seconds per keystroke,
// most of it spent looking for word boundaries to wrap the digits at.
TEST_F(RbtTermWindowTest, TypingIntoAFullPacketDataFieldStaysResponsive) {
    RbtTermWindow& w = open(tw);
    choose(w, "GAP_WRITE_LOCAL_NAME");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.PakectDataEF->setFocus();
    w.PakectDataEF->setPlainText(QString(131068, QLatin1Char('A')));
    QTextCursor end = w.PakectDataEF->textCursor();
    end.movePosition(QTextCursor::End);
    w.PakectDataEF->setTextCursor(end);
    QCoreApplication::processEvents();
    qint64 slowest = 0;
    QElapsedTimer clock;
    for (int i = 0; i < 2; ++i) {
        clock.start();
        QTest::keyClick(w.PakectDataEF, Qt::Key_B);
        QCoreApplication::processEvents();  // the field's layout and paint
        slowest = std::max(slowest, clock.elapsed());
    }
    ASSERT_TRUE(w.RequestEF->text().startsWith("02 52 04 FFFF ")) << "65,535 bytes, composed";
    // About 70 ms here under load; the fault took 2 to 4 s.
    EXPECT_LT(slowest, 1000);
}

TEST_F(RbtTermWindowTest, RequestListButtonsAndSettings) {
    RbtTermWindow& w = open(tw);
    for (const char* name : {"GAP_INQUIRY", "GAP_READ_LOCAL_NAME", "GAP_SET_FIXED_PIN"}) {
        choose(w, name);
        w.AddBB->click();
    }
    ASSERT_EQ(w.RequestLB->topLevelItemCount(), 3);
    EXPECT_EQ(w.RequestLB->topLevelItem(1)->text(0), "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(w.RequestLB->topLevelItem(1)->text(1), "02 52 03 0000 55 03");
    const auto buttonsOf = [](const RbtTermWindow& win) {
        return QString("%1%2%3%4")
            .arg(win.ClearBB->isEnabled())
            .arg(win.RequestBB->isEnabled())
            .arg(win.UpDwBB[0]->isEnabled())
            .arg(win.UpDwBB[1]->isEnabled());
    };
    const auto buttons = [&] { return buttonsOf(w); };
    EXPECT_EQ(buttons(), "0000");
    w.RequestLB->setCurrentItem(w.RequestLB->topLevelItem(2));
    EXPECT_EQ(buttons(), "1110");  // bottom: down off, up on
    w.RequestLB->setCurrentItem(w.RequestLB->topLevelItem(0));
    EXPECT_EQ(buttons(), "1101");  // top: up off
    w.UpDwBB[1]->click();
    EXPECT_EQ(w.RequestLB->topLevelItem(1)->text(0), "GAP_INQUIRY");
    EXPECT_EQ(w.RequestLB->currentItem(), w.RequestLB->topLevelItem(1));
    EXPECT_EQ(buttons(), "1111");
    w.UpDwBB[0]->click();
    EXPECT_EQ(w.RequestLB->topLevelItem(0)->text(0), "GAP_INQUIRY");
    w.RequestLB->setCurrentItem(w.RequestLB->topLevelItem(2));
    w.ClearBB->click();  // the bottom row: the new bottom row is selected
    ASSERT_EQ(w.RequestLB->topLevelItemCount(), 2);
    EXPECT_EQ(w.RequestLB->currentItem(), w.RequestLB->topLevelItem(1));
    EXPECT_EQ(buttons(), "1110");
    choose(w, "GAP_SET_FIXED_PIN");
    w.AddBB->click();
    w.close();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(tw.mRbtw, nullptr);
    // The PIN request is not written to the settings.
    const QStringList lines = dazaRorirUtil::Pref().SettingsLines();
    const qsizetype at = lines.indexOf("RBTReqests");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, 6), (QStringList{"RBTReqests", "1", "GAP_INQUIRY", "02 52 00 0000 52 03",
                                              "GAP_READ_LOCAL_NAME", "02 52 03 0000 55 03"}));

    // A restart: the settings read from the file, the list in its order.
    dazaRorirUtil::gPref = std::make_unique<PreferClass>();
    dazaRorirUtil::Pref().ReadData();
    RbtTermWindow& again = open(tw);
    ASSERT_EQ(again.RequestLB->topLevelItemCount(), 2);
    EXPECT_EQ(again.RequestLB->topLevelItem(0)->text(0), "GAP_INQUIRY");
    EXPECT_EQ(again.RequestLB->topLevelItem(1)->text(1), "02 52 03 0000 55 03");
    EXPECT_EQ(buttonsOf(again), "0000");
    // The only row removed: nothing selected, all four off.
    again.RequestLB->setCurrentItem(again.RequestLB->topLevelItem(0));
    again.ClearBB->click();
    again.ClearBB->click();
    EXPECT_EQ(again.RequestLB->topLevelItemCount(), 0);
    EXPECT_EQ(buttonsOf(again), "0000");
    again.close();
    ASSERT_TRUE(WaitClosed());
    const QStringList empty = dazaRorirUtil::Pref().SettingsLines();
    EXPECT_EQ(empty.mid(empty.indexOf("RBTReqests"), 2), (QStringList{"RBTReqests", "-1"}));
}

TEST_F(RbtTermWindowTest, OneRequestStoredAsFourLines) {
    RbtTermWindow& w = open(tw);
    choose(w, "GAP_READ_LOCAL_NAME");
    w.AddBB->click();
    w.close();
    ASSERT_TRUE(WaitClosed());
    const QStringList lines = dazaRorirUtil::Pref().SettingsLines();
    EXPECT_EQ(lines.mid(lines.indexOf("RBTReqests"), 4),
              (QStringList{"RBTReqests", "0", "GAP_READ_LOCAL_NAME", "02 52 03 0000 55 03"}));
}

TEST_F(RbtTermWindowTest, EditMenuActsOnTheFocusedField) {
    RbtTermWindow& w = open(tw);
    auto* bar = qobject_cast<KV7MenuBar*>(w.menuBar());
    ASSERT_TRUE(bar);
    w.NoteEF->setFocus();
    bar->refresh();
    EXPECT_TRUE(bar->item("EditSelectAll")->isEnabled());
    EXPECT_FALSE(bar->item("EditPaste")->isEnabled());  // the notes are read-only
    EXPECT_TRUE(bar->choose("EditSelectAll"));
    EXPECT_TRUE(w.NoteEF->textCursor().hasSelection());
    QApplication::clipboard()->setText("0A0B");
    w.PakectDataEF->setFocus();
    bar->refresh();
    EXPECT_TRUE(bar->choose("EditPaste"));
    EXPECT_EQ(w.PakectDataEF->toPlainText(), "0A0B");
    EXPECT_EQ(w.RequestEF->text(), "02 52 00 0200 54 0A0B 03");
    EXPECT_EQ(w.PakectDataEF->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(w.ResPacketDataEF->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(RbtTermWindowTest, RelinkingServesTheNewTerminalOnly) {
    terminal::TerminalCore other{nullptr, std::make_unique<ListedPorts>(QList<SerialPortInfo>{})};
    RbtTermWindow& w = open(tw);
    EXPECT_EQ(&open(other), &w);  // one window
    EXPECT_EQ(tw.mRbtw, nullptr);
    EXPECT_EQ(other.mRbtw, static_cast<terminal::TerminalCompanion*>(&w));
    tw.SetReceiveData(QByteArray::fromHex("02430306004C00044142434403"));
    EXPECT_EQ(w.mPackets.rowCount(), 0);
    other.SetReceiveData(QByteArray::fromHex("02430306004C00044142434403"));
    EXPECT_EQ(w.mPackets.rowCount(), 1);
    w.close();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(other.mRbtw, nullptr);
    other.SetReceiveData(QByteArray::fromHex("0243"));  // nothing to forward to
}

class RbtModuleExchangeTest : public RbtTermWindowTest {
protected:
    void SetUp() override {
        RbtTermWindowTest::SetUp();
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setRbtModule(true);
        emu.setRbtAnswer(0x03, QByteArray::fromHex("02430306004C00044142434403"));
        emu.setRbtChunkSize(5);
        port = std::make_unique<terminal::TerminalCore>(
            nullptr, std::make_unique<ListedPorts>(QList<SerialPortInfo>{{"ttyEMU", emu.path(), emu.path()}}));
        port->MakeSerialPortPopupMenu();
        port->DoConnect();
        ASSERT_TRUE(port->mConnected);
    }
    void TearDown() override {
        RbtTermWindowTest::TearDown();
        port.reset();
    }
    QString cell(RbtTermWindow& w, int row, int column, int role = Qt::DisplayRole) {
        return w.mPackets.data(w.mPackets.index(row, column), role).toString();
    }
    ControllerEmulator emu;
    std::unique_ptr<terminal::TerminalCore> port;
};

TEST_F(RbtModuleExchangeTest, RequestAndConfirmListedAndDecoded) {
    RbtTermWindow& w = open(*port);
    choose(w, "GAP_READ_LOCAL_NAME");
    w.RequestPB->click();
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 2; }));
    EXPECT_EQ(emu.hostBytes(), QByteArray::fromHex("02520300005503"));
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
    EXPECT_EQ(w.RequestLB->topLevelItemCount(), 1);  // Request also keeps it in the list
    EXPECT_EQ(cell(w, 0, 0), "1");
    EXPECT_EQ(cell(w, 0, 1), "REQ");
    EXPECT_EQ(cell(w, 0, 2), "02520300005503");
    EXPECT_EQ(w.mPackets.data(w.mPackets.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xF8, 0xFF, 0xC9));
    EXPECT_EQ(cell(w, 1, 0), "2");
    EXPECT_EQ(cell(w, 1, 1), "CFM");
    EXPECT_EQ(w.mPackets.data(w.mPackets.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xDD, 0xFF, 0xF6));
    EXPECT_EQ(sink().beeps, 0);
    // Adding rows selects and decodes nothing: the decoded view keeps its
    // opening texts, where a decode of the confirm would show its type,
    // length and checksum.
    EXPECT_FALSE(w.CmdLB->selectionModel()->hasSelection());
    EXPECT_EQ(w.ResPacketTypeST->text(), "");
    EXPECT_EQ(w.ResDataLengthST->text(), "0x0000");
    EXPECT_EQ(w.ResChecksumST->text(), "0x00");
    EXPECT_TRUE(w.ResPacketDataEF->toPlainText().isEmpty());

    w.CmdLB->selectRow(1);
    EXPECT_EQ(w.ResPacketTypeST->text(), "Confirm (0x43)");
    EXPECT_EQ(w.ResOpcodeST->text(), "GAP_READ_LOCAL_NAME");
    EXPECT_EQ(w.ResDataLengthST->text(), "6");
    EXPECT_EQ(w.ResChecksumST->text(), "0x4C");
    const QStringList lines = w.ResPacketDataEF->toPlainText().split('\n');
    EXPECT_TRUE(lines.value(0).startsWith("Status: ")) << lines.value(0).toStdString();
    EXPECT_EQ(lines.value(1), "Name: ABCD");
    EXPECT_FALSE(w.ResNoteEF->toPlainText().isEmpty());
    EXPECT_TRUE(w.grab().save(ShotPath("rbt_term_exchange.png")));

    // Clear: numbering starts again, the decoded view stays.
    w.ClearPB->click();
    EXPECT_EQ(w.mPackets.rowCount(), 0);
    EXPECT_EQ(w.ResOpcodeST->text(), "GAP_READ_LOCAL_NAME");
    w.RequestLB->setCurrentItem(w.RequestLB->topLevelItem(0));
    w.RequestBB->click();
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 2; }));
    EXPECT_EQ(cell(w, 0, 0), "1");
    // A packet of another kind selected, then no row at all: the view keeps the last decode.
    w.CmdLB->selectRow(0);
    EXPECT_EQ(w.ResPacketTypeST->text(), "Request (0x52)");
    w.CmdLB->clearSelection();
    EXPECT_EQ(w.ResPacketTypeST->text(), "Request (0x52)");
}

// A stray start byte made the list wait for 64 KB; a packet with a damaged
// header checksum got no row, also right behind a stray start; a packet
// relaying a module frame in its data was cut up.
TEST_F(RbtModuleExchangeTest, AStrayStartHoldsBackNoPacketAndADamagedHeaderIsListedMarked) {
    const QByteArray stray = QByteArray::fromHex("024142FFFF00");
    const QByteArray confirm = QByteArray::fromHex("02430306004C00044142434403");
    const QByteArray damagedHeader = QByteArray::fromHex("02430300004703");
    const QByteArray relay = QByteArray::fromHex("0269010A007402430000004303AABBCC03");
    emu.setRbtAnswer(0x03, stray + damagedHeader + confirm + relay + confirm);
    RbtTermWindow& w = open(*port);
    choose(w, "GAP_READ_LOCAL_NAME");
    QTest::mouseClick(w.RequestPB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 5; })) << w.mPackets.rowCount();
    const QStringList expected = {"1|REQ|02520300005503", "2!|CFM|02430300004703",
                                  "3|CFM|02430306004C00044142434403", "4|IND|0269010A007402430000004303AABBCC03",
                                  "5|CFM|02430306004C00044142434403"};
    QStringList rows;
    for (int r = 0; r < w.mPackets.rowCount(); ++r) rows << cell(w, r, 0) + '|' + cell(w, r, 1) + '|' + cell(w, r, 2);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(w.mFramer.buffered(), 0);
}

// The module's header for 65,535 data bytes that never came held back the
// packets behind it: they are listed once the line has been idle for as long
// as the missing bytes take at the terminal's rate (0.71 s at 921,600 baud).
TEST_F(RbtModuleExchangeTest, PacketsBehindAHeaderWhoseDataNeverComesAreListedOnceTheLineIsIdle) {
    port->DoConnect();  // again at the rate the user picks
    port->mBaud = 921600;
    port->DoConnect();
    ASSERT_TRUE(port->mConnected);
    const QByteArray confirm = QByteArray::fromHex("02430300004603");
    const QByteArray indication = QByteArray::fromHex("02691001007A5503");
    const QByteArray name = QByteArray::fromHex("02430306004C00044142434403");
    emu.setRbtAnswer(0x03, QByteArray::fromHex("024300FFFF41") + confirm + indication + name);
    RbtTermWindow& w = open(*port);
    choose(w, "GAP_READ_LOCAL_NAME");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w.RequestPB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return w.mFramer.buffered() == 34; }));
    EXPECT_EQ(w.mPackets.rowCount(), 1);  // still arriving, as far as the line can tell
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 4; }, 10000)) << w.mPackets.rowCount();
    EXPECT_GE(clock.elapsed(), 65508 * 10 * 1000 / 921600);
    QStringList rows;
    for (int r = 0; r < w.mPackets.rowCount(); ++r) rows << cell(w, r, 0) + '|' + cell(w, r, 1) + '|' + cell(w, r, 2);
    EXPECT_EQ(rows, (QStringList{"1|REQ|02520300005503", "2|CFM|" + confirm.toHex().toUpper(),
                                 "3|IND|" + indication.toHex().toUpper(), "4|CFM|" + name.toHex().toUpper()}));
    EXPECT_EQ(w.mFramer.buffered(), 0);
}

TEST_F(RbtModuleExchangeTest, LongRequestAcceptedWithItsChecksum) {
    RbtTermWindow& w = open(*port);
    // 300 bytes for opcode 0x10: the checksum counts both length bytes.
    w.RequestEF->setText("02 52 10 2C01 8F " + QString(600, QLatin1Char('A')) + " 03");
    w.RequestPB->click();
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 2; }));
    ASSERT_EQ(emu.rbtRequests().size(), 1);
    EXPECT_EQ(emu.rbtRequests()[0].size(), 307);
    EXPECT_EQ(quint8(emu.rbtRequests()[0][5]), 0x8F);
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
    EXPECT_EQ(cell(w, 1, 1), "CFM");
    // Composed by the window for a request command, the same rule.
    choose(w, "SPP_SEND_DATA");
    w.PakectDataEF->setPlainText(QString(600, QLatin1Char('A')));
    EXPECT_EQ(w.ChecksumST->text(), "0x8E");  // 0x52 + 0x0F + 0x2C + 0x01
    w.RequestPB->click();
    ASSERT_TRUE(WaitFor([&] { return w.mPackets.rowCount() == 4; }));
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(RbtModuleExchangeTest, RequestWhileDisconnectedListedAsNotSent) {
    RbtTermWindow& w = open(*port);
    port->DoConnect();  // disconnects
    ASSERT_FALSE(port->mConnected);
    choose(w, "GAP_READ_LOCAL_NAME");
    w.RequestPB->click();
    EXPECT_EQ(sink().beeps, 1);
    ASSERT_EQ(w.mPackets.rowCount(), 1);
    EXPECT_EQ(cell(w, 0, 0), "1!");
    EXPECT_EQ(cell(w, 0, 0, Qt::ToolTipRole), "not sent");
    EXPECT_EQ(cell(w, 0, 1), "REQ");
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(RbtModuleExchangeTest, ClosingTheTerminalClosesTheWindowAndStoresTheList) {
    RbtTermWindow& w = open(*port);
    choose(w, "GAP_READ_LOCAL_BDA");
    w.AddBB->click();
    port->Close();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(dazaRorirUtil::Pref().mRBTReqestOpcode, QStringList{"GAP_READ_LOCAL_BDA"});
    EXPECT_EQ(dazaRorirUtil::Pref().mRBTReqestData, QStringList{"02 52 05 0000 57 03"});
    EXPECT_EQ(port->mRbtw, nullptr);
}

}  // namespace
