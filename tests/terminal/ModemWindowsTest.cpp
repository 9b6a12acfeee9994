// The modem panel and the byte converter on the offscreen platform: the
// panel's buttons against the bytes on the passive emulator's line, its
// echo, links and free line; the converter's rows, focus order and menu;
// screenshots of both.
#include "terminal/gui/BinDecHexWin.h"
#include "terminal/gui/BlueSMiRFWindow.h"
#include "terminal/gui/TerminalWindow.h"

#include "platform/UiSink.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace kv7test;
using namespace terminal;

namespace {

// The folder is created on each call, because saving an image does not create missing folders.
QString ShotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

// Windows closed here are deleted through a posted event. Sending those events now makes the
// deletion happen at once, so instance() and the QPointers are null on the next line.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Each test starts with one terminal window connected to emuA. The terminal's utility button
// reaches the panel only through the showModemPanel hook, which this fixture sets and clears.
class ModemPanelTest : public TwoPassiveLines {
protected:
    void SetUp() override {
        TwoPassiveLines::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the fixture would go on with emulators that may not have started.
        if (HasFatalFailure()) return;
        TerminalTools::instance().showModemPanel = [](TerminalCore& t) { BlueSMiRFWindow::ShowFor(t); };
        termA = terminalOn(emuA);
    }
    void TearDown() override {
        // The panel closes before the terminals it may be linked to. Terminals a test has already
        // closed are null and skipped. Flushing afterwards makes sure the next test does not find
        // this panel through instance().
        if (BlueSMiRFWindow* p = BlueSMiRFWindow::instance()) p->close();
        for (TerminalWindow* t : {termA.data(), termB.data()})
            if (t) t->close();
        flushDeletes();
        TerminalTools::instance().showModemPanel = nullptr;
    }
    // The window has no parent and deletes itself after closing, hence the QPointer: it turns null
    // by itself, and TearDown can tell a closed terminal from an open one.
    static QPointer<TerminalWindow> terminalOn(const ControllerEmulator& emu) {
        auto* w = new TerminalWindow(nullptr, portsOf(emu));
        w->show();
        w->ConnectPB->click();
        return w;
    }
    // The click runs the hook, which opens the panel or links the open one to this terminal. The
    // result is therefore the same object when a panel is already up.
    BlueSMiRFWindow* openPanel(TerminalWindow* t) {
        t->SMiRfUtilBB->click();
        return BlueSMiRFWindow::instance();
    }
    // Presses `b` and gives the bytes that reached the line.
    QByteArray pressed(QToolButton* b, ControllerEmulator& emu, int expected) {
        // Earlier bytes are dropped first, so the result belongs to this press alone. If the wait
        // runs out, whatever did arrive is returned and the caller's comparison shows it.
        emu.clearTranscript();
        b->click();
        WaitFor([&] { return emu.hostBytes().size() >= expected; }, 20000);
        return emu.hostBytes();
    }
    QPointer<TerminalWindow> termA, termB;
};

// A few buttons are checked against literal bytes, then the whole table against
// ComposeModemLine(). The literals matter because the second pass would not notice a mistake
// shared by the panel and the table.
TEST_F(ModemPanelTest, EveryButtonOfAFreshPanelPutsItsLineOnTheWire) {
    ASSERT_TRUE(termA->core().mConnected);
    BlueSMiRFWindow* p = openPanel(termA);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), "BlueSMiRF Util");
    EXPECT_NE(termA->core().mBSmw, nullptr);
    EXPECT_EQ(p->mTw(), &termA->core());
    EXPECT_FALSE(p->SendPB->isEnabled());
    EXPECT_TRUE(p->SendEF->text().isEmpty());

    // Captions double the ampersand because Qt takes a single one as the mark of a shortcut key.
    // The line on the wire carries just one.
    struct Row { ModemGroup group; int index; const char* caption; QByteArray bytes; };
    const QList<Row> rows = {
        {ModemGroup::Action, 0, "$$$", "$$$"},
        {ModemGroup::Action, 1, "---", "---\r\n"},
        {ModemGroup::Action, 4, "&&", "&\r\n"},
        {ModemGroup::Action, 9, "P,", "P,CRLF\r\n"},
        {ModemGroup::Action, 10, "T,", "T,1\r\n"},
        {ModemGroup::Action, 11, "I", "I\r\n"},
        {ModemGroup::Action, 15, "C,", "C,\r\n"},
        {ModemGroup::Set, 2, "SB,", "SB,2\r\n"},
        {ModemGroup::Set, 17, "SU,", "SU,1200\r\n"},
        {ModemGroup::Set, 22, "S$,", "S$,$$$\r\n"},
        {ModemGroup::Get, 4, "G", "GA\r\n"},
        {ModemGroup::Get, 7, "G&&", "G&\r\n"},
        {ModemGroup::Change, 0, "U,", "U,1200,N\r\n"},
    };
    for (const Row& r : rows) {
        QToolButton* b = p->button(r.group, r.index);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(pressed(b, emuA, r.bytes.size()), r.bytes) << r.caption;
    }
    // The rest of the buttons, against the command table's own lines.
    int others = 0;
    for (const ModemCommand& c : ModemCommands()) {
        // The secret command composes to nothing from its empty default, and the result is
        // dereferenced below without a check.
        if (c.secret) continue;
        QStringList fresh;
        for (const ModemParam& prm : c.params) fresh << (prm.isField() ? prm.defaultText : prm.rows[prm.initialRow]);
        const QByteArray line = ComposeModemLine(c, fresh)->bytes;
        EXPECT_EQ(pressed(p->button(c.group, c.index), emuA, line.size()), line) << c.caption.toStdString();
        ++others;
    }
    // The table holds 50 commands: 17 actions, 23 sets, 9 gets and 1 change. One of them is secret
    // and was skipped.
    EXPECT_EQ(others, 49);
    EXPECT_EQ(sink().beeps, 0);

    // "SP," starts empty and refuses to send so.
    EXPECT_TRUE(p->SetEF[13]->text().isEmpty());
    emuA.clearTranscript();
    p->SetBB[13]->click();
    // That nothing is sent can only be shown by giving it time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_TRUE(emuA.hostBytes().isEmpty());
}

TEST_F(ModemPanelTest, ChangedControlsAndTheEcho) {
    BlueSMiRFWindow* p = openPanel(termA);
    // The whole display is compared further down, so it has to start empty.
    termA->core().Clear();
    // Menus and buttons are numbered separately: menu 8 belongs to Set button 17, menu 13 to Get
    // button 4.
    p->PopupMenu[8]->setCurrentText("115K");
    EXPECT_EQ(pressed(p->SetBB[17], emuA, 9), "SU,115K\r\n");
    p->ChgPM[0]->setCurrentText("9600");
    p->ChgPM[1]->setCurrentText("E: Even");
    EXPECT_EQ(pressed(p->ChgBB, emuA, 10), "U,9600,E\r\n");
    p->PopupMenu[13]->setCurrentText("$: Configuration detect.");
    EXPECT_EQ(pressed(p->GetBB[4], emuA, 4), "G$\r\n");
    p->AcPPM->setCurrentText("LF");
    EXPECT_EQ(pressed(p->ActBB[9], emuA, 6), "P,LF\r\n");
    p->SetEF[7]->setText(" 0200");
    EXPECT_EQ(pressed(p->SetBB[7], emuA, 10), "SI, 0200\r\n");
    p->SetEF[13]->setText("1234");
    EXPECT_EQ(pressed(p->SetBB[13], emuA, 9), "SP,1234\r\n");
    EXPECT_EQ(pressed(p->ActBB[0], emuA, 3), "$$$");
    EXPECT_EQ(pressed(p->ActBB[2], emuA, 3), "K\r\n");
    // A line end from the echo shows as one line break. "$$$" has none, so the K that follows
    // stands on the same line.
    EXPECT_EQ(termA->ResEF->toPlainText(), "SU,115K\nU,9600,E\nG$\nP,LF\nSI, 0200\nSP,****\n$$$K\n")
        << "each line echoed, the PIN masked, \"$$$\" without a line end";
    EXPECT_TRUE(termA->core().mData.isEmpty());

    // The pickers put their row's key into the field beside them.
    p->PopupMenu[10]->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it itself.
    emit p->PopupMenu[10]->activated(1);
    EXPECT_EQ(p->SetEF[14]->text(), "I");
    p->PopupMenu[11]->setCurrentIndex(2);
    emit p->PopupMenu[11]->activated(2);
    EXPECT_EQ(p->SetEF[16]->text(), "254");
    EXPECT_EQ(sink().beeps, 0);
}

// The free line is sent by its button alone, and that button is enabled only while the field holds
// text.
TEST_F(ModemPanelTest, TheFreeLineSendsAsTypedAndReturnSendsNothing) {
    BlueSMiRFWindow* p = openPanel(termA);
    EXPECT_FALSE(p->SendPB->isEnabled());
    // Keyboard focus needs an active window; without it setFocus() would not take effect yet.
    p->activateWindow();
    p->SendEF->setFocus();
    QTest::keyClicks(p->SendEF, "---");
    EXPECT_TRUE(p->SendPB->isEnabled());
    QTest::keyClick(p->SendEF, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(emuA.hostBytes().isEmpty()) << "Return in the field sends nothing";
    p->SendPB->click();
    ASSERT_TRUE(WaitFor([&] { return emuA.hostBytes().size() >= 3; }));
    EXPECT_EQ(emuA.hostBytes(), "---");
    // The field keeps its text after sending, so the same line can be sent again.
    EXPECT_EQ(p->SendEF->text(), "---");
    p->SendEF->clear();
    EXPECT_FALSE(p->SendPB->isEnabled());
}

TEST_F(ModemPanelTest, LinksToTerminalsAndAClosedTerminal) {
    BlueSMiRFWindow* p = openPanel(termA);
    // Not connected: one beep and nothing echoed.
    termA->ConnectPB->click();
    // The fixture has already connected this terminal, so another click on the same button
    // disconnects it.
    ASSERT_FALSE(termA->core().mConnected);
    const QString before = termA->ResEF->toPlainText();
    p->GetBB[8]->click();
    EXPECT_EQ(sink().beeps, 1);
    EXPECT_EQ(termA->ResEF->toPlainText(), before);

    termB = terminalOn(emuB);
    EXPECT_EQ(openPanel(termB), p) << "one panel, re-linked where it stands";
    EXPECT_EQ(termA->core().mBSmw, nullptr);
    EXPECT_EQ(p->mTw(), &termB->core());
    EXPECT_EQ(pressed(p->GetBB[8], emuB, 3), "V\r\n");
    // emuA's record was not cleared in this test, so this also covers the refused press above.
    EXPECT_TRUE(emuA.hostBytes().isEmpty());
    EXPECT_EQ(termB->ResEF->toPlainText(), "V\n");

    termB->close();
    // The terminal must really be gone, not just hidden, before the next press: the panel may not
    // reach for the deleted core.
    flushDeletes();
    ASSERT_TRUE(termB.isNull());
    p->GetBB[8]->click();
    EXPECT_EQ(sink().beeps, 2) << "a press after its terminal closed beeps";
    EXPECT_EQ(BlueSMiRFWindow::instance(), p) << "the panel stays open";
}

TEST_F(ModemPanelTest, ReopeningShowsTheDefaultsAndTheFormLooksRight) {
    BlueSMiRFWindow* p = openPanel(termA);
    // The height beyond the form's own. Its exact size is left open, only that there is some.
    const int bar = p->height() - BlueSMiRFWindow::kHeight;
    EXPECT_EQ(p->width(), 660);
    EXPECT_GT(bar, 0);
    EXPECT_EQ(p->size(), p->maximumSize()) << "opens at the form's size, never larger";
    int headings = 0;
    // The headings are recognised by their last word, and there must be four, one for each command
    // group.
    for (QLabel* l : p->findChildren<QLabel*>()) {
        if (!l->text().endsWith(" Command")) continue;
        ++headings;
        EXPECT_TRUE(l->font().bold() && l->font().underline()) << l->text().toStdString();
        EXPECT_EQ(l->font().pixelSize(), 14);
    }
    EXPECT_EQ(headings, 4);
    EXPECT_EQ(p->SetBB[16]->toolTip().left(12), "Config Timer");
    EXPECT_TRUE(p->ActBB[5]->toolTip().isEmpty());
    EXPECT_EQ(p->SetBB[5]->toolTip(), "Encryption");
    // Every control stays inside the window.
    for (QWidget* w : p->findChildren<QWidget*>()) {
        // Hidden widgets have no place to check, and a child that is a window of its own, such as
        // a menu's popup, may lie outside the panel.
        if (!w->isVisible() || w->isWindow()) continue;
        // A child's position is relative to its direct parent, so it is mapped to the panel before
        // the comparison.
        const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
        EXPECT_TRUE(p->rect().contains(r)) << w->metaObject()->className();
    }
    EXPECT_TRUE(p->grab().save(ShotPath("bluesmirf_panel.png")));

    // One field and one menu are changed so that the reopened panel can prove it starts from the
    // defaults and not from the last state.
    p->SetEF[7]->setText("1000");
    p->PopupMenu[3]->setCurrentIndex(4);
    p->close();
    flushDeletes();
    EXPECT_EQ(BlueSMiRFWindow::instance(), nullptr);
    EXPECT_EQ(termA->core().mBSmw, nullptr);
    // The old pointer is dead after the flush and has to be replaced before the panel is used
    // again.
    p = openPanel(termA);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SetEF[7]->text(), "0200");
    EXPECT_EQ(p->PopupMenu[3]->currentText(), "2: 18.5ms");
}

// Copy is off at first because nothing is selected, while Select All needs only some text. Cut
// then moves the default "ABCDE" to the clipboard, and Paste has to bring it back.
TEST_F(ModemPanelTest, EditMenuItemsActOnTheFocusedField) {
    BlueSMiRFWindow* p = openPanel(termA);
    p->activateWindow();
    p->SetEF[11]->setFocus();
    QSet<QString> enabled;
    p->enableMenuItems(enabled);
    EXPECT_TRUE(enabled.contains("EditSelectAll"));
    EXPECT_FALSE(enabled.contains("EditCopy"));
    EXPECT_TRUE(p->menuAction("EditSelectAll", -1));
    EXPECT_TRUE(p->menuAction("EditCut", -1));
    EXPECT_TRUE(p->SetEF[11]->text().isEmpty());
    EXPECT_TRUE(p->menuAction("EditPaste", -1));
    EXPECT_EQ(p->SetEF[11]->text(), "ABCDE");
    // False means the item was not handled here.
    EXPECT_FALSE(p->menuAction("FileClose", -1)) << "the panel handles no other item";
    EXPECT_EQ(p->SetEF[11]->contextMenuPolicy(), Qt::CustomContextMenu);
}

// --- the byte converter ---------------------------------------------------

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This fixture has no emulator base class, and the sink is shared by the tests of the
        // program, so beeps and messages from earlier tests are cleared here.
        sink().reset();
        TerminalTools::instance().showConverter = [] { BinDecHexWin::ShowWindow(); };
    }
    void TearDown() override {
        if (BinDecHexWin* w = BinDecHexWin::instance()) w->close();
        flushDeletes();
        TerminalTools::instance().showConverter = nullptr;
    }
};

TEST_F(ConverterTest, RowsConvertAndABadNumberBeeps) {
    // It stands on the stack and must not be closed in this test, since a closed terminal window
    // deletes itself. No port is needed, as only its converter button is used.
    TerminalWindow term;
    term.CalcUtilBB->click();
    BinDecHexWin* w = BinDecHexWin::instance();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Bin Dec Hex Ascii Util");
    EXPECT_EQ(w->width(), 462);
    EXPECT_GT(w->height(), BinDecHexWin::kHeight);
    EXPECT_EQ(w->size(), w->maximumSize());
    const QStringList captions = {"Bin", "Bin rvrs", "Dec", "Dec rvrs", "Hex", "Hex rvrs", "ASCII"};
    // Buttons and fields share the row order, so CnvPB[2] reads CnvEF[2], the decimal row.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w->CnvPB[i]->text(), captions[i]);

    w->CnvEF[2]->setText("300");
    // A leftover in the ASCII field must vanish, because a number has no ASCII form to show there.
    w->CnvEF[6]->setText("left over");
    w->CnvPB[2]->click();
    QStringList shown;
    for (QLineEdit* f : w->CnvEF) shown << f->text();
    EXPECT_EQ(shown, QStringList({"100101100", "111010011", "300", "467", "12C", "1D3", ""}));

    w->CnvEF[2]->setText("abc");
    w->CnvPB[2]->click();
    EXPECT_EQ(sink().beeps, 1);
    // Only the refused text in field 2 stays; the results of 300 are cleared with the rest.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w->CnvEF[i]->text().isEmpty(), i != 2) << i;
    // A number out of range is told, not only beeped at.
    sink().messages.clear();
    // Typed keys are added to what the field holds, and the refused "abc" is still there.
    w->CnvEF[2]->clear();
    QTest::keyClicks(w->CnvEF[2], "-1");
    QTest::mouseClick(w->CnvPB[2], Qt::LeftButton);
    // The list was emptied just before, so this one message comes from the "-1" click.
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_TRUE(sink().messages[0].message.startsWith("\"-1\" is out of the converter's range"))
        << sink().messages[0].message.toStdString();

    w->CnvEF[6]->setText("Hi");
    w->CnvPB[6]->click();
    EXPECT_EQ(w->CnvEF[4]->text(), "4869");
    EXPECT_EQ(w->CnvEF[5]->text(), "B796");
    EXPECT_TRUE(w->grab().save(ShotPath("converter_hi.png")));

    term.CalcUtilBB->click();
    EXPECT_EQ(BinDecHexWin::instance(), w) << "the same window, with its contents";
    EXPECT_EQ(w->CnvEF[4]->text(), "4869");
}

// Closing through the menu must delete the window, so that the next ShowWindow() builds a new one
// instead of raising the old one with its contents.
TEST_F(ConverterTest, FocusOrderAndFileClose) {
    BinDecHexWin* w = BinDecHexWin::ShowWindow();
    // The order runs by blocks, not row by row: three fields, their three buttons, three more
    // fields, then the remaining four buttons, and the ASCII field last.
    const QList<QWidget*> order = {w->CnvEF[0], w->CnvEF[1], w->CnvEF[2], w->CnvPB[0], w->CnvPB[1],
                                   w->CnvPB[2], w->CnvEF[3], w->CnvEF[4], w->CnvEF[5], w->CnvPB[3],
                                   w->CnvPB[4], w->CnvPB[5], w->CnvPB[6], w->CnvEF[6]};
    for (int i = 0; i + 1 < order.size(); ++i) {
        // Qt's chain also holds widgets that take no focus, such as labels. They are skipped to
        // find where Tab would really go.
        QWidget* next = order[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }
    QSet<QString> enabled;
    w->enableMenuItems(enabled);
    EXPECT_TRUE(enabled.contains("FileClose"));
    w->CnvEF[0]->setText("1");
    EXPECT_TRUE(w->menuAction("FileClose", -1));
    // Without the flush the closed window would still wait for its deletion, and instance() could
    // still find it.
    flushDeletes();
    EXPECT_EQ(BinDecHexWin::instance(), nullptr);
    w = BinDecHexWin::ShowWindow();
    EXPECT_TRUE(w->CnvEF[0]->text().isEmpty()) << "a new window, empty";
}

}  // namespace
