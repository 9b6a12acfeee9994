// The terminal window on the offscreen platform: its form, typing through
// the receive field, the hex view, the text size, and screenshots.
#include "terminal/gui/TerminalWindow.h"

#include "link/PortOpenAdvice.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"
#include "platform/UiSink.h"
#include "support/FixedWidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace kv7test;
using terminal::TerminalWindow;

namespace {

QString ShotPath(const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    return QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name);
}

class TerminalWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        emu.setPassive(true);
        platform::recordingUiSink().reset();
        terminal::ControllerEngine() = nullptr;
        window = new TerminalWindow(nullptr, portsOf(emu));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    void TearDown() override { delete window; }
    ControllerEmulator emu;
    TerminalWindow* window = nullptr;
};

TEST_F(TerminalWindowTest, TheFormOpensOnTheDefaultLineSettings) {
    TerminalWindow& w = *window;
    EXPECT_EQ(w.windowTitle(), "Terminal");
    // At least 350 x 350, and as wide as the rows need to show whole.
    EXPECT_EQ(w.minimumSize().height(), 350);
    EXPECT_EQ(w.minimumSize().width(), qMax(350, w.minimumSizeHint().width()));
    EXPECT_EQ(w.PortPM->currentText(), "ttyEMU");
    EXPECT_EQ(w.BaudPM->count(), 14);
    EXPECT_EQ(w.BaudPM->currentText(), "9600");
    EXPECT_EQ(w.BitsPM->currentText(), "8");
    EXPECT_EQ(w.ParityPM->currentText(), "No");
    EXPECT_EQ(w.StopPM->currentText(), "1");
    EXPECT_FALSE(w.HexSndBB->isEnabled());
    EXPECT_TRUE(w.ResEF->isVisible());
    EXPECT_FALSE(w.HexEF->isVisible());
    EXPECT_EQ(w.ConnectPB->text(), "Connect");

    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    EXPECT_FALSE(w.PortPM->isEnabled()) << "no port choice while connected";
    EXPECT_FALSE(w.PushButton1->isEnabled());
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    EXPECT_EQ(w.ConnectPB->text(), "Connect");
}

// A pulled adapter dropped the terminal to "Connect" without a word.
TEST_F(TerminalWindowTest, LineLostSaysSoOnceInTheReceiveFieldNamingThePort) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    emu.setFailure(ControllerEmulator::Failure::Unplug, 1);
    QTest::keyClick(w.ResEF, Qt::Key_Q);
    ASSERT_TRUE(WaitFor([&] { return w.ConnectPB->text() == "Connect"; }, 5000));
    WaitFor([] { return false; }, 100);
    const QString shown = w.ResEF->toPlainText();
    EXPECT_EQ(shown.count("The line on ttyEMU was lost."), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("q\nThe line on ttyEMU was lost.\n")) << "a line of its own: " << shown.toStdString();
    EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
    w.grab().save(ShotPath("terminal_line_lost.png"));
    // The user's own Disconnect is no loss.
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    EXPECT_EQ(w.ResEF->toPlainText().count("was lost"), 1);
}

// After a received line the loss came below an empty line.
TEST_F(TerminalWindowTest, LineLostAfterAWholeLineTakesTheNextLine) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    emu.inject("Hello robot\r\n");
    ASSERT_TRUE(WaitFor([&] { return w.ResEF->toPlainText() == "Hello robot\n"; }, 5000));
    emu.stop();  // the adapter pulled while the robot is quiet
    ASSERT_TRUE(WaitFor([&] { return w.ConnectPB->text() == "Connect"; }, 5000));
    EXPECT_EQ(w.ResEF->toPlainText(), "Hello robot\nThe line on ttyEMU was lost.\n");
}

// The hex view never showed a lost line, and the next reception redrew the
// text view without it: the notice shows in either view, in its place, and
// stays there.
TEST_F(TerminalWindowTest, LineLostShowsInEitherViewAndStays) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    emu.inject("AB");
    ASSERT_TRUE(WaitFor([&] { return w.ResEF->toPlainText() == "AB"; }, 5000));
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    ASSERT_TRUE(w.HexEF->isVisible());
    emu.stop();  // the adapter pulled while the hex view is in front
    ASSERT_TRUE(WaitFor([&] { return w.ConnectPB->text() == "Connect"; }, 5000));
    const QString lost = QStringLiteral("The line on ttyEMU was lost.\n");
    EXPECT_EQ(w.HexEF->toPlainText(), "4142\n" + lost);
    w.grab().save(ShotPath("terminal_line_lost_hex.png"));
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    EXPECT_EQ(w.ResEF->toPlainText(), "AB\n" + lost);
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    EXPECT_EQ(w.HexEF->toPlainText(), "4142\n" + lost);
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);

    // On another port, what comes next follows the notice in both views.
    ControllerEmulator other;
    ASSERT_TRUE(other.start()) << other.error().toStdString();
    other.setPassive(true);
    w.PortPM->lineEdit()->selectAll();
    QTest::keyClicks(w.PortPM->lineEdit(), other.path());
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    other.inject("CD");
    ASSERT_TRUE(WaitFor([&] { return w.core().mData == "ABCD"; }, 5000));
    EXPECT_EQ(w.ResEF->toPlainText(), "AB\n" + lost + "CD");
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    EXPECT_EQ(w.HexEF->toPlainText(), "4142\n" + lost + "4344");
    // Clear takes it away with the text.
    QTest::mouseClick(w.BevelButton1, Qt::LeftButton);
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    EXPECT_EQ(w.ResEF->toPlainText(), "");
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
}

// A port that would not open gave one beep and nothing else: the window
// names the port and says why, as the palette does.
TEST_F(TerminalWindowTest, APortThatDoesNotOpenIsNamedWithTheReason) {
    TerminalWindow& w = *window;
    const struct {
        const char* path;
        SerialOpenError kind;
    } rows[] = {
        {"/dev/null/ttyUSB7", SerialOpenError::NotFound},
        // A device no other test opens: Qt's serial port locks every device
        // it opens in a folder all processes share, and /dev/null, opened by
        // tests running beside this one, was at times locked by them.
        {"/dev/full", SerialOpenError::NotATerminal},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        platform::recordingUiSink().reset();
        w.PortPM->lineEdit()->selectAll();
        QTest::keyClicks(w.PortPM->lineEdit(), QLatin1String(r.path));
        QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
        EXPECT_EQ(w.ConnectPB->text(), "Connect");
        const auto& messages = platform::recordingUiSink().messages;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].message, QStringLiteral("The port %1 could not be opened.").arg(QLatin1String(r.path)));
        EXPECT_EQ(messages[0].explanation, PortOpenAdvice(r.kind, QLatin1String(r.path)));
        EXPECT_EQ(messages[0].title, "Terminal");
    }
}

// Connect with the port field emptied opened the port chosen before, while
// the field showed only its placeholder: it is refused as the controller's
// port dialog refuses it.
TEST_F(TerminalWindowTest, AnEmptiedPortFieldConnectedToThePreviousPort) {
    TerminalWindow& w = *window;
    ASSERT_EQ(w.PortPM->currentText(), "ttyEMU");
    QLineEdit* field = w.PortPM->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(w.PortPM->currentText().isEmpty());
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    EXPECT_EQ(w.ConnectPB->text(), "Connect");
    EXPECT_FALSE(w.core().mConnected);
    const auto& messages = platform::recordingUiSink().messages;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].message, "No serial port is chosen.");
    EXPECT_EQ(messages[0].explanation, "Choose a listed port, or type the device path of the port (/dev/...).");
    EXPECT_EQ(messages[0].title, "Terminal");
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}

// Each key shows once, at the end where the buffer puts it, at once: not a
// second time from the buffer, without wiping an echo, and not at the caret.
TEST_F(TerminalWindowTest, TypedKeysShowOnceAtTheEndAndKeepAnEcho) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    w.ResEF->setFocus();
    const struct {
        Qt::Key key;
        char text;
        const char* shown;
        QByteArray sent;
    } keys[] = {
        {Qt::Key_X, 'x', "x", "x"},
        {Qt::Key_Y, 'y', "xy", "xy"},
        {Qt::Key_Z, 'z', "xyz", "xyz"},
        {Qt::Key_Return, '\r', "xyz\n", "xyz\r\n"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.shown);
        QTest::keyClick(w.ResEF, k.key, Qt::NoModifier);
        EXPECT_EQ(w.ResEF->toPlainText(), QString::fromLatin1(k.shown)) << "right after the key";
        ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == k.sent; }));
    }
    EXPECT_EQ(w.core().mData, "xyz\r");

    w.core().Echo(QStringLiteral("ECHO"));
    QTest::keyClick(w.ResEF, Qt::Key_A);
    EXPECT_EQ(w.ResEF->toPlainText(), "xyz\nECHOa") << "the echo stays";
    // The caret at the start: the key still lands at the end.
    QTest::keyClick(w.ResEF, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(w.ResEF->textCursor().position(), 0);
    QTest::keyClick(w.ResEF, Qt::Key_B);
    EXPECT_EQ(w.ResEF->toPlainText(), "xyz\nECHOab");
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == "xyz\r\nab"; }));
    EXPECT_EQ(w.core().mData, "xyz\rab");

    // A reception shows the buffer, in its order.
    emu.inject("hello\r\nworld\rline\n");
    ASSERT_TRUE(WaitFor([&] { return w.core().mData.endsWith("line\n"); }));
    EXPECT_EQ(w.ResEF->toPlainText(), "xyz\nabhello\nworld\nline\n");
    EXPECT_TRUE(w.grab().save(ShotPath("terminal_text.png")));
}

// A key with Ctrl sends its control byte, even one the menus use; text
// outside Latin-1 goes out as it is, in UTF-8.
TEST_F(TerminalWindowTest, ControlKeysAndTextBeyondLatin1ReachThePeer) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "so that the menu shortcuts are live";
    w.ResEF->setFocus();
    QTest::keyClick(w.ResEF, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray("\x03"); }));
    const struct {
        Qt::Key key;
        char byte;
    } controls[] = {{Qt::Key_Z, 0x1A}, {Qt::Key_Q, 0x11}, {Qt::Key_W, 0x17}, {Qt::Key_BracketLeft, 0x1B}};
    for (const auto& c : controls) {
        SCOPED_TRACE(int(c.byte));
        emu.clearTranscript();
        QTest::keyClick(w.ResEF, c.key, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray(1, c.byte); }));
    }
    EXPECT_TRUE(w.isVisible()) << "Ctrl+W went to the device, not to the window";

    emu.clearTranscript();
    QTest::sendKeyEvent(QTest::Click, w.ResEF, Qt::Key_unknown, QStringLiteral("\u20AC"), Qt::NoModifier);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray("\xE2\x82\xAC"); }));
    EXPECT_TRUE(w.ResEF->toPlainText().endsWith(QStringLiteral("\u20AC")));
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

// Typed and received control bytes showed as empty boxes.
TEST_F(TerminalWindowTest, ControlBytesShowAsReadableMarks) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ResEF->setFocus();
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Z, Qt::Key_BracketLeft})
        QTest::keyClick(w.ResEF, key, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == QByteArray("\x03\x1A\x1B"); }));
    EXPECT_EQ(w.ResEF->toPlainText(), QStringLiteral("^C^Z^["));
    emu.inject(QByteArray("a\x03\tb\x1A\x1B\x7F\x00z\r\n", 11));
    ASSERT_TRUE(WaitFor([&] { return w.core().mData.endsWith("z\r\n"); }));
    EXPECT_EQ(w.ResEF->toPlainText(), QStringLiteral("^C^Z^[a^C\tb^Z^[^?^@z\n"));
    EXPECT_EQ(w.core().mData, QByteArray("\x03\x1A\x1B" "a\x03\tb\x1A\x1B\x7F\x00z\r\n", 14))
        << "the buffer keeps the bytes";
}

// Copy and Select All act on the focused field, from the menu bar and from
// the field's context menu.
TEST_F(TerminalWindowTest, EditMenuCopiesASelectionInTheReceiveAndHexFields) {
    TerminalWindow& w = *window;
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    emu.inject("hello\r\nworld");
    ASSERT_TRUE(WaitFor([&] { return w.core().mData.endsWith("world"); }));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.ResEF->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(w.ResEF, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.ResEF, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(w.ResEF->textCursor().selectedText(), "hello");

    QMenu* edit = w.findChild<KV7MenuBar*>()->menuNamed("EditMenu");
    ASSERT_NE(edit, nullptr);
    QAction* copy = w.findChild<KV7MenuBar*>()->item("EditCopy");
    QAction* all = w.findChild<KV7MenuBar*>()->item("EditSelectAll");
    emit edit->aboutToShow();
    ASSERT_TRUE(copy->isEnabled()) << "a selection in the receive field can be copied";
    EXPECT_TRUE(all->isEnabled());
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    all->trigger();
    EXPECT_EQ(w.ResEF->textCursor().selectedText(), QStringLiteral("hello\u2029world"));

    // The hex view, through its context menu.
    QTest::mouseClick(w.ShowHexBB, Qt::LeftButton);
    ASSERT_TRUE(w.HexEF->isVisible());
    ASSERT_EQ(w.HexEF->toPlainText(), "68656C6C6F0D0A776F726C64");
    // The view is read-only: a double click selects its one word of digits.
    const QPoint word = w.HexEF->cursorRect(QTextCursor(w.HexEF->document())).center() + QPoint(4, 0);
    QTest::mouseDClick(w.HexEF->viewport(), Qt::LeftButton, {}, word);
    ASSERT_EQ(w.HexEF->textCursor().selectedText(), "68656C6C6F0D0A776F726C64");
    bool shown = false, copyEnabled = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        shown = true;
        for (QAction* a : menu->actions())
            if (a->objectName() == "EditCopy") {
                copyEnabled = a->isEnabled();
                menu->setActiveAction(a);
            }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QApplication::clipboard()->clear();
    const QPoint at(10, 10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w.HexEF->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w.HexEF->viewport(), &menuEvent);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(copyEnabled);
    EXPECT_EQ(QApplication::clipboard()->text(), "68656C6C6F0D0A776F726C64");
}

TEST_F(TerminalWindowTest, HexViewShowsTheBufferAndTextSizeFollowsTheVisibleView) {
    TerminalWindow& w = *window;
    w.ConnectPB->click();
    emu.inject(QByteArray::fromHex("486980"));
    ASSERT_TRUE(WaitFor([&] { return w.core().mData.size() == 3; }));
    w.ShowHexBB->click();
    EXPECT_TRUE(w.HexEF->isVisible());
    EXPECT_FALSE(w.ResEF->isVisible());
    EXPECT_EQ(w.HexEF->toPlainText(), "486980");
    EXPECT_EQ(w.HexEF->palette().color(QPalette::Base).name(), "#defff0");
    EXPECT_TRUE(w.grab().save(ShotPath("terminal_hex.png")));

    w.HexSndEF->setText("0x41 0x42");
    EXPECT_TRUE(w.HexSndBB->isEnabled());
    w.HexSndBB->click();
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes() == "AB"; }));

    const int textSize = w.ResEF->font().pointSize();
    EXPECT_TRUE(w.menuAction("TextSizeMenu", 1));  // "8", for the hex view alone
    EXPECT_EQ(w.HexEF->font().pointSize(), 8);
    w.ShowHexBB->click();
    EXPECT_EQ(w.ResEF->font().pointSize(), textSize);
    EXPECT_TRUE(w.menuAction("TextSizeMenu", 1));
    EXPECT_EQ(w.ResEF->font().pointSize(), 8);
    EXPECT_TRUE(w.grab().save(ShotPath("terminal_8pt.png")));
}

// Send with "ABC" in the hex-send field, or while the terminal was not
// connected, only beeped: nothing went out and the user was not told why.
TEST_F(TerminalWindowTest, AHexSendThatSendsNothingSaysWhy) {
    TerminalWindow& w = *window;
    const struct {
        bool connected;
        const char* typed;
        const char* said;
    } rows[] = {
        {false, "41", "The terminal is not connected: choose the port and click Connect. Nothing was sent."},
        {true, "41 0xABC",
         "\"ABC\" has an odd number of digits, so its bytes cannot be told apart: type each byte as two hexadecimal "
         "digits, or one digit with blanks around it. Nothing was sent."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        if (r.connected) QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
        ASSERT_EQ(w.ConnectPB->text(), r.connected ? "Disconnect" : "Connect");
        w.HexSndEF->setFocus();
        QTest::keyClick(w.HexSndEF, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.HexSndEF, QString::fromLatin1(r.typed));
        platform::recordingUiSink().reset();
        QTest::mouseClick(w.HexSndBB, Qt::LeftButton);
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
        EXPECT_EQ(platform::recordingUiSink().messages[0].message.toStdString(), r.said);
        EXPECT_EQ(platform::recordingUiSink().messages[0].title, "Terminal");
        WaitFor([] { return false; }, 30);
        EXPECT_TRUE(emu.hostBytes().isEmpty());
    }
}

// The stored default hex font, which no Linux system has, drew the terminal's
// views in a proportional face.
TEST_F(TerminalWindowTest, ViewsStayFixedWidthWhenTheStoredFontIsNotInstalled) {
    window->SetTextFont(QStringLiteral("No Such Face Anywhere"), 12);
    for (QPlainTextEdit* e : {window->ResEF, window->HexEF})
        EXPECT_TRUE(DrawsFixedWidth(e->font())) << QFontInfo(e->font()).family().toStdString();
}

TEST_F(TerminalWindowTest, ToolButtonsWithoutTheirWindowsBeep) {
    TerminalWindow& w = *window;
    for (QToolButton* b : {w.MrcUtilBB, w.SMiRfUtilBB, w.RbtUtilBB, w.CalcUtilBB}) b->click();
    EXPECT_EQ(platform::recordingUiSink().beeps, 4);
    bool shown = false;
    terminal::TerminalTools::instance().showControllerTest = [&] { shown = true; };
    w.MrcUtilBB->click();
    terminal::TerminalTools::instance().showControllerTest = nullptr;
    EXPECT_TRUE(shown);
}

TEST_F(TerminalWindowTest, UtilityMenuItemOpensTheModuleTerminalAsTheButtonDoes) {
    TerminalWindow& w = *window;
    ASSERT_NE(w.UtilityRBT001, nullptr);
    EXPECT_EQ(w.UtilityRBT001->text(), QStringLiteral("&RBT-001"));
    EXPECT_TRUE(w.UtilityRBT001->isEnabled());
    w.UtilityRBT001->trigger();  // no module window yet: beeps
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
    int opened = 0;
    terminal::TerminalCompanion module;
    terminal::TerminalTools::instance().showRbt = [&](terminal::TerminalCore& core) {
        ++opened;
        core.LinkRbt(&module);  // the module window links itself
    };
    w.UtilityRBT001->trigger();
    w.UtilityRBT001->trigger();  // linked already: nothing
    w.RbtUtilBB->click();
    terminal::TerminalTools::instance().showRbt = nullptr;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(platform::recordingUiSink().beeps, 1);
}


// --- ports given as device paths -----------------------------------------

class TerminalPathTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_TRUE(own.start()) << own.error().toStdString();
        own.setPassive(true);
        // The palette names the controller's port by the path the user typed.
        ASSERT_TRUE(settings.mPortInfo->mName.startsWith("/dev/"));
        terminal::ControllerEngine() = [this] { return engine.get(); };
        window = std::make_unique<TerminalWindow>(nullptr, std::make_unique<ListedPorts>(QList<SerialPortInfo>{}));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    void TearDown() override {
        window.reset();
        terminal::ControllerEngine() = nullptr;
    }
    ControllerEmulator own;
    std::unique_ptr<TerminalWindow> window;
};

TEST_F(TerminalPathTest, TheControllersTypedPathIsListedAndATypedPathOpens) {
    TerminalWindow& w = *window;
    ASSERT_EQ(w.PortPM->count(), 1) << "the system lists nothing, the palette's port is still there";
    EXPECT_EQ(w.PortPM->itemText(0), emu.path());
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    EXPECT_TRUE(w.core().mController) << "the controller's connection, borrowed";
    EXPECT_TRUE(engine->mZelOpen);
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Connect");

    // A path typed into the port field opens as the terminal's own port.
    QLineEdit* typed = w.PortPM->lineEdit();
    ASSERT_NE(typed, nullptr) << "a path can be typed";
    typed->selectAll();
    QTest::keyClicks(typed, own.path());
    QTest::mouseClick(w.ConnectPB, Qt::LeftButton);
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    EXPECT_FALSE(w.core().mController);
    QTest::keyClick(w.ResEF, Qt::Key_Q);
    ASSERT_TRUE(WaitFor([&] { return own.hostBytes() == "q"; }));
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

}  // namespace
