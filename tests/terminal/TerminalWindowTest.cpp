// The terminal window on the offscreen platform: its form, typing through
// the receive field, the hex view, the text size, and screenshots.
#include "terminal/gui/TerminalWindow.h"

#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalTestSupport.h"
#include "platform/UiSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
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

TEST_F(TerminalWindowTest, FormAndTypingThroughTheReceiveField) {
    TerminalWindow& w = *window;
    EXPECT_EQ(w.windowTitle(), "Terminal");
    EXPECT_EQ(w.minimumSize(), QSize(350, 350));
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

    w.ConnectPB->click();
    ASSERT_EQ(w.ConnectPB->text(), "Disconnect");
    EXPECT_FALSE(w.PortPM->isEnabled()) << "no port choice while connected";
    EXPECT_FALSE(w.PushButton1->isEnabled());
    QTest::keyClicks(w.ResEF, "AB");
    QTest::keyClick(w.ResEF, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return emu.hostBytes().size() == 4; }));
    EXPECT_EQ(emu.transcriptText(), TranscriptLine(">", QByteArray::fromHex("41420d0a"), 9600));
    EXPECT_EQ(w.core().mData, "AB\r");

    emu.inject("hello\r\nworld\rline\n");
    ASSERT_TRUE(WaitFor([&] { return w.core().mData.endsWith("line\n"); }));
    EXPECT_EQ(w.ResEF->toPlainText(), "AB\nhello\nworld\nline\n");
    EXPECT_TRUE(w.grab().save(ShotPath("terminal_text.png")));
    w.ConnectPB->click();
    EXPECT_EQ(w.ConnectPB->text(), "Connect");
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
    EXPECT_EQ(w.UtilityRBT001->text(), QStringLiteral("RBT-001"));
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

}  // namespace
