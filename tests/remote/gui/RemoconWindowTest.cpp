// The infrared pad: its form over the remote's picture, the contextual menu
// and label, the frames reaching the emulated controller through the palette,
// and in simulation the program variable and the ten infrared slots.
#include "RemoteWindowFixture.h"
#include "support/PopupChoice.h"

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/TitleBar.h"
#include "remote/gui/RemoconWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

using namespace remotetest;
using remote::RemoconWindow;
namespace IRRemModule = remote::IRRemModule;

namespace {

class RemoconTest : public RemoteWindowTest {
protected:
    RemoconWindow& open() {
        RemoconWindow* pad = RemoconWindow::Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pad));
        return *pad;
    }
    // Right-clicks the pad and picks the entry (or dismisses the menu with an empty text).
    void choose(RemoconWindow& pad, const QString& entry) {
        bool shown = false;
        kv7test::ChooseInNextPopup(entry, &shown);
        QTest::mouseClick(&pad, Qt::RightButton, Qt::NoModifier, QPoint(6, 200));
        EXPECT_TRUE(shown);
    }
    void press(RemoconWindow& pad, int key) { QTest::mouseClick(pad.IRRCnv[key], Qt::LeftButton); }
};

TEST_F(RemoconTest, FormLabelAndMenuChoices) {
    RemoconWindow& pad = open();
    EXPECT_EQ(pad.windowTitle(), "Remocon");
    // The remote in the middle of a window as wide as its title needs: the
    // title read "R..." on the remote's own width.
    EXPECT_EQ(pad.Pad->size(), QSize(133, 398));
    EXPECT_EQ(pad.height(), 398);
    EXPECT_EQ(pad.width(), std::max(133, TitleBarWidth(pad.windowTitle(), pad.font())));
    EXPECT_EQ(pad.Pad->x(), (pad.width() - 133) / 2);
    EXPECT_EQ(pad.SettingST->text(), "Simulation\nID=1\n#1 variable");
    EXPECT_EQ(pad.IRRCnv[7]->toolTip(), "#7");
    EXPECT_EQ(pad.IRRCnv[26]->geometry(), QRect(50, 184, 34, 14));
    ASSERT_FALSE(remote::IRRemocon400p().isNull());
    // The label's panel is dark, so its white text reads.
    EXPECT_LT(QColor(remote::IRRemocon400p().pixel(20, 375)).lightness(), 60);
    SaveShot(pad, QStringLiteral("remocon_before.png"));
    QStringList entries;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menu->close();
    });
    QTest::mouseClick(&pad, Qt::RightButton, Qt::NoModifier, QPoint(6, 200));
    EXPECT_EQ(entries, QStringList({"Simulation", "Communication", "-", "ID=1", "ID=2", "ID=3", "ID=4",
                                    "#1 variable", "#2 variable", "#3 variable", "#4 variable", "#5 variable",
                                    "#6 variable", "#7 variable", "#8 variable"}));
    EXPECT_EQ(pad.SettingST->text(), "Simulation\nID=1\n#1 variable");  // dismissed: nothing changes
    choose(pad, QStringLiteral("Communication"));
    choose(pad, QStringLiteral("#5 variable"));
    EXPECT_EQ(pad.SettingST->text(), "Communication\nID=1\n#5 variable");
    // The longest line is not cut at the label's edges.
    EXPECT_LE(QFontMetrics(pad.SettingST->font()).horizontalAdvance(QStringLiteral("Communication")),
              pad.SettingST->width());
    SaveShot(pad, QStringLiteral("remocon_after.png"));
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(6, 200));  // a plain click does nothing
    EXPECT_EQ(pad.SettingST->text(), "Communication\nID=1\n#5 variable");
    // A new instance starts from its defaults again.
    pad.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open().SettingST->text(), "Simulation\nID=1\n#1 variable");
}

TEST_F(RemoconTest, CommunicationFramesReachTheControllerThroughThePalette) {
    RemoconWindow& pad = open();
    choose(pad, QStringLiteral("Communication"));
    struct Case {
        const char* id;
        const char* variable;
        int key;
        const char* bytes;
    };
    const Case cases[] = {
        {"ID=1", "#1 variable", 5, "05"},          {"ID=3", "#1 variable", 2, "42"},
        {"ID=4", "#1 variable", 31, "7f"},         {"ID=4", "#1 variable", 32, "ff 80"},
        {"ID=2", "#8 variable", 1, "f8 47 01 21"}, {"ID=4", "#2 variable", 32, "f8 41 01 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        pad.logic().Choose(QString::fromLatin1(c.id));
        pad.logic().Choose(QString::fromLatin1(c.variable));
        emu.clearTranscript();
        press(pad, c.key);
        ASSERT_TRUE(released());
        EXPECT_EQ(emu.hostBytes().toHex(' '), c.bytes);
    }
    EXPECT_EQ(emu.sram(0x0147, 1).toHex(), "21");
    EXPECT_EQ(emu.sram(0x0141, 1).toHex(), "80");
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join(' ').toStdString();
    EXPECT_TRUE(sim.empty());
    EXPECT_FALSE(pad.ClearTimer->isActive());
    EXPECT_EQ(IRRemModule::REMOCON(1), 0);
}

TEST_F(RemoconTest, SimulationFeedsTheVariableAndTheSlotsUntilTheClear) {
    RemoconWindow& pad = open();
    choose(pad, QStringLiteral("ID=4"));
    choose(pad, QStringLiteral("#3 variable"));
    press(pad, 7);
    EXPECT_EQ(sim, (std::vector<SimCall>{{7, 3}}));
    EXPECT_TRUE(pad.ClearTimer->isActive());
    EXPECT_EQ(pad.ClearTimer->interval(), 1000);
    EXPECT_EQ(IRRemModule::REMOCON(3), 7);
    EXPECT_EQ(IRRemModule::REMOCON(3), 0);
    EXPECT_EQ(IRRemModule::REMOCON(7), 7);
    EXPECT_EQ(IRRemModule::REMOCON(10), 0);
    EXPECT_EQ(IRRemModule::REMOCON(-1), 0);
    pad.ClearTimer->stop();
    pad.ClearTimer_Action();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(IRRemModule::REMOCON(i), 0) << i;
    // Without a code window to take it, the key reaches no variable, yet the
    // pad still fills the infrared slots, arms the clear and sends nothing
    // to the controller.
    dazaRorirUtil::setSimVarValTarget(nullptr);
    emu.clearTranscript();
    press(pad, 2);
    EXPECT_EQ(IRRemModule::REMOCON(3), 2);
    EXPECT_TRUE(pad.ClearTimer->isActive());
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    EXPECT_EQ(platform::recordingUiSink().beeps, 0);
}

// No key of the remote took the focus and its settings menu opened only for
// the mouse: a keyboard user could neither press a key nor change the mode.
TEST_F(RemoconTest, TheRemoteIsPlayedByKeyboard) {
    RemoconWindow& pad = open();
    pad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
    // Tab walks every key, in reading order from the top row on.
    QList<int> walked;
    for (int i = 0; i < 32; ++i) {
        QWidget* focused = QApplication::focusWidget();
        for (int k = 1; k <= 32; ++k)
            if (focused == pad.IRRCnv[k]) walked << k;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(walked.mid(0, 6), (QList<int>{25, 19, 16, 1, 2, 3}));
    EXPECT_EQ(walked.mid(15, 5), (QList<int>{11, 14, 26, 13, 12})) << "the cross: above, left, centre, right, below";
    QList<int> sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    QList<int> all;
    for (int k = 1; k <= 32; ++k) all << k;
    EXPECT_EQ(sorted, all);

    // Space presses the key with the focus frame.
    pad.IRRCnv[7]->setFocus();
    QTest::keyClick(pad.IRRCnv[7], Qt::Key_Space);
    EXPECT_EQ(sim, (std::vector<SimCall>{{7, 1}}));

    // The menu key opens the settings menu (the platform turns the key into
    // a keyboard context-menu event for the focused key); its entries are
    // chosen by keys.
    bool shown = false;
    kv7test::ChooseInNextPopup(QStringLiteral("Communication"), &shown);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, pad.IRRCnv[7]->rect().center());
    QApplication::sendEvent(pad.IRRCnv[7], &menuKey);
    EXPECT_TRUE(shown);
    EXPECT_EQ(pad.SettingST->text(), "Communication\nID=1\n#1 variable");
    emu.clearTranscript();
    QTest::keyClick(pad.IRRCnv[7], Qt::Key_Space);
    ASSERT_TRUE(released());
    EXPECT_EQ(emu.hostBytes().toHex(), "07");
}

}  // namespace
