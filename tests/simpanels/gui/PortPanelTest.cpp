// The simulated port panel: form, port methods through the controls, coupling, paging.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/widgets/UpDownArrows.h"
#include "gamepad/rbPadModule.h"
#include "simpanels/gui/SrcPlayerDefaultWindow.h"

using namespace simpanels;

namespace {
// The tests share one panel, reached through static calls, so each test has to close it or its
// settings would carry over into the next.
class PortPanel : public ::testing::Test {
protected:
    void SetUp() override { rbPadModule::ResetForTests(); }
    void TearDown() override { Close(); }
    // Existing does not make a panel, so this also works when none is open. No event loop runs
    // here, so the pending delete has to be carried out by hand; until then the old panel could
    // still be found.
    static void Close() {
        if (SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Existing()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Rows 6 and 7 start ticked with their tick boxes locked. Row 6 can still be moved and starts
    // at 255, while the slider, arrows and text of row 7 are greyed too.
    static void ExpectInitialState(SrcPlayerDefaultWindow* w) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(w->ADSlider(i)->value(), i == 6 ? 255 : 0) << i;
            EXPECT_EQ(w->ADST(i)->text(), i == 6 ? "255" : "0") << i;
            EXPECT_EQ(w->ADCB(i)->isChecked(), i >= 6) << i;
            EXPECT_EQ(w->ADCB(i)->isEnabled(), i < 6) << i;
            EXPECT_EQ(w->ADSlider(i)->isEnabled(), i != 7);
            EXPECT_EQ(w->ADArrow(i)->isEnabled(), i != 7);
            EXPECT_EQ(w->ADST(i)->isEnabled(), i != 7);
        }
        for (int i = 0; i < 40; ++i) {
            EXPECT_FALSE(w->DigtalCB(i)->isChecked()) << i;
            // Ports 38 and 39 are grey because analog row i takes port 32 + i, and rows 6 and 7
            // start ticked.
            EXPECT_EQ(w->DigtalCB(i)->isEnabled(), i < 38) << i;
        }
        EXPECT_EQ(w->DigSelEF(0)->text(), "52");
        for (int k = 1; k < 6; ++k) EXPECT_TRUE(w->DigSelEF(k)->text().isEmpty());
        for (int i = 0; i < 32; ++i) EXPECT_EQ(w->TxBB(i)->text(), QString::number(i));
        // The paging button names the page that comes next, not the one on show.
        EXPECT_EQ(w->NumBB()->text(), "32-63");
        EXPECT_EQ(w->TxST()->text(), "TX Port");
    }
};
}  // namespace

TEST_F(PortPanel, MadeHiddenByAPortReadInItsInitialState) {
    // The port read comes first because it has to be what makes the panel; Existing then only
    // looks it up.
    EXPECT_EQ(SrcPlayerDefaultWindow::Instance()->DigitalPortIN(38), 0);
    SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Existing();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(630, 270));
    EXPECT_EQ(w->windowTitle(), "Simulation Default Value");
    ExpectInitialState(w);
    // Geometry of the telling controls.
    EXPECT_EQ(w->DigtalCB(7)->geometry(), QRect(20, 205, 40, 20));
    EXPECT_EQ(w->DigtalCB(31)->geometry(), QRect(170, 205, 40, 20));
    EXPECT_EQ(w->DigtalCB(38)->geometry(), QRect(230, 180, 40, 20));
    EXPECT_EQ(w->ADSlider(3)->geometry(), QRect(320, 107, 100, 22));
    EXPECT_EQ(w->ADArrow(7)->geometry(), QRect(429, 202, 13, 23));
    EXPECT_EQ(w->DigSelEF(5)->geometry(), QRect(405, 237, 35, 22));
    // The transmit buttons stand four to a row, 27 apart across and 20 down: button 5 is row 1,
    // column 1, and button 31 is row 7, column 3.
    EXPECT_EQ(w->TxBB(5)->geometry(), QRect(537, 53, 28, 21));
    EXPECT_EQ(w->TxBB(31)->geometry(), QRect(591, 173, 28, 21));
    EXPECT_EQ(w->NumBB()->geometry(), QRect(532, 204, 60, 22));
    EXPECT_EQ(w->ADSlider(0)->pageStep(), 20);
    // Out-of-range indexes give no control.
    EXPECT_EQ(w->DigtalCB(40), nullptr);
    EXPECT_EQ(w->DigtalCB(-1), nullptr);
    EXPECT_EQ(w->ADSlider(8), nullptr);
    EXPECT_EQ(w->DigSelEF(6), nullptr);
    EXPECT_EQ(w->TxBB(32), nullptr);
    // Same panel until it closes; closing drops what was set.
    EXPECT_EQ(SrcPlayerDefaultWindow::Instance(), w);
    // A slider, a greyed port, a port entry and the page are all changed, so the check after
    // closing would notice any of them surviving.
    w->ADSlider(6)->setValue(3);
    w->DigitalPortOUT(38, 1);
    w->DigSelEF(0)->setText("60");
    w->NumBB_Action();
    SrcPlayerDefaultWindow::ShowPanel();
    EXPECT_TRUE(w->isVisible());
    Close();
    EXPECT_EQ(SrcPlayerDefaultWindow::Existing(), nullptr);
    // The old pointer is dead after Close, so the new panel is fetched afresh.
    EXPECT_EQ(SrcPlayerDefaultWindow::Instance()->DigitalPortIN(38), 0);
    ExpectInitialState(SrcPlayerDefaultWindow::Existing());
}

TEST_F(PortPanel, PortMethodsTable) {
    SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Instance();
    // A greyed box is still the port.
    w->DigitalPortOUT(38, 1);
    EXPECT_TRUE(w->DigtalCB(38)->isChecked());
    EXPECT_EQ(w->DigitalPortIN(38), 1);
    // Port 52 through entry 0, until the entry is emptied.
    EXPECT_EQ(w->DigitalPortIN(52), 0);
    w->DigitalPortOUT(52, 1);
    EXPECT_TRUE(w->DigSelCB(0)->isChecked());
    EXPECT_EQ(w->DigitalPortIN(52), 1);
    w->DigSelEF(0)->setText("");
    EXPECT_EQ(w->DigitalPortIN(52), 0);
    // With the entry empty, port 52 names no box and this write is lost. The box stays ticked,
    // which is why the port reads 1 again once the number is back; the spaces around it do no
    // harm.
    w->DigitalPortOUT(52, 0);
    EXPECT_TRUE(w->DigSelCB(0)->isChecked());
    w->DigSelEF(0)->setText(" 52 ");
    EXPECT_EQ(w->DigitalPortIN(52), 1);
    // Two entries with one number: the first serves.
    w->DigSelEF(1)->setText("45");
    w->DigSelEF(3)->setText("45");
    w->DigitalPortOUT(45, 1);
    EXPECT_TRUE(w->DigSelCB(1)->isChecked());
    EXPECT_FALSE(w->DigSelCB(3)->isChecked());
    // The boxes are now set the other way round, so a read that looked at entry 3 would give 1.
    w->DigSelCB(3)->setChecked(true);
    w->DigSelCB(1)->setChecked(false);
    EXPECT_EQ(w->DigitalPortIN(45), 0);
    // An entry below 40 is never used.
    w->DigSelEF(2)->setText("7");
    w->DigitalPortOUT(7, 1);
    EXPECT_TRUE(w->DigtalCB(7)->isChecked());
    EXPECT_FALSE(w->DigSelCB(2)->isChecked());
    // On above 0 only.
    w->DigitalPortOUT(2, 2);
    EXPECT_EQ(w->DigitalPortIN(2), 1);
    w->DigitalPortOUT(2, 0);
    EXPECT_EQ(w->DigitalPortIN(2), 0);
    // The port is switched on first, so the negative value has something to switch off.
    w->DigitalPortOUT(2, 1);
    w->DigitalPortOUT(2, -5);
    EXPECT_EQ(w->DigitalPortIN(2), 0);
    // Ports that name no box.
    w->DigitalPortOUT(-1, 1);
    // No entry holds 60 at this point, so the write has nowhere to go and the read gives 0.
    w->DigitalPortOUT(60, 1);
    EXPECT_EQ(w->DigitalPortIN(-1), 0);
    EXPECT_EQ(w->DigitalPortIN(60), 0);
    // Bytes.
    w->DigitalPortByteOUT(0, 0);
    w->DigitalPortOUT(0, 1);
    w->DigitalPortOUT(3, 1);
    EXPECT_EQ(w->DigitalPortByteIN(0), 9);
    // All bits of -1 are set, so all eight ports of the byte go on.
    w->DigitalPortByteOUT(1, -1);
    for (int p = 8; p < 16; ++p) EXPECT_EQ(w->DigitalPortIN(p), 1) << p;
    // Only the low eight bits count: 421 is 0x1A5, which leaves 0xA5 with bits 0, 2, 5 and 7, so
    // ports 8, 10, 13 and 15.
    w->DigitalPortByteOUT(1, 421);
    for (int p = 8; p < 16; ++p) EXPECT_EQ(w->DigitalPortIN(p), (p == 8 || p == 10 || p == 13 || p == 15) ? 1 : 0) << p;
    EXPECT_EQ(w->DigitalPortByteIN(1), 0xA5);
    // Byte access covers ports 0 to 31 only. Ports 32 to 39 are all on, yet byte 4 reads 0, and
    // writing 0 to it leaves them on.
    for (int p = 32; p < 40; ++p) w->DigitalPortOUT(p, 1);
    EXPECT_EQ(w->DigitalPortByteIN(4), 0);
    EXPECT_EQ(w->DigitalPortByteIN(-1), 0);
    w->DigitalPortByteOUT(4, 0);
    w->DigitalPortByteOUT(-1, 0);
    for (int p = 32; p < 40; ++p) EXPECT_EQ(w->DigitalPortIN(p), 1) << p;
}

TEST_F(PortPanel, AnalogCouplingFollowsCodeWrites) {
    SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Instance();
    w->ADSlider(3)->setValue(77);
    EXPECT_EQ(w->ADST(3)->text(), "77");
    w->ADSlider(7)->setValue(12);  // the host still sets the fixed row
    EXPECT_EQ(w->ADST(7)->text(), "12");
    // Ticking analog row 2 greys port 32 + 2 = 34, and unticking it gives the port back.
    w->ADCB(2)->setChecked(true);
    EXPECT_FALSE(w->DigtalCB(34)->isEnabled());
    w->ADCB(2)->setChecked(false);
    EXPECT_TRUE(w->DigtalCB(34)->isEnabled());
    // The slider starts at 0, so the down arrow must change nothing and send no signal; the spy
    // shows that better than the value alone.
    QSignalSpy changed(w->ADSlider(0), &QSlider::valueChanged);
    QTest::mouseClick(w->ADArrow(0)->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->ADSlider(0)->value(), 0);
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseClick(w->ADArrow(0)->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->ADSlider(0)->value(), 1);
    EXPECT_EQ(w->ADST(0)->text(), "1");
    // Row 6 starts at its top value, 255, so a step up stays there and only the step down moves
    // it.
    w->ADArrow_Up(6);
    EXPECT_EQ(w->ADSlider(6)->value(), 255);
    w->ADArrow_Down(6);
    EXPECT_EQ(w->ADST(6)->text(), "254");
}

TEST_F(PortPanel, TransmitPagesAndMailbox) {
    SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Instance();
    EXPECT_EQ(w->NumBB()->text(), "32-63");
    // Each click moves on by 32, so seven give 7 * 32 = 224, the last page, with 255 on button 31.
    // The eighth goes back to 0.
    for (int i = 0; i < 7; ++i) QTest::mouseClick(w->NumBB(), Qt::LeftButton);
    EXPECT_EQ(w->mTxNum, 224);
    EXPECT_EQ(w->TxBB(0)->text(), "224");
    EXPECT_EQ(w->TxBB(31)->text(), "255");
    EXPECT_EQ(w->NumBB()->text(), "0-31");
    QTest::mouseClick(w->NumBB(), Qt::LeftButton);
    EXPECT_EQ(w->TxBB(0)->text(), "0");
    EXPECT_EQ(w->NumBB()->text(), "32-63");
    w->NumBB_Action();
    w->NumBB_Action();
    // Two pages on, the first button is 64, so button 5 sends 64 + 5 = 69.
    QTest::mouseClick(w->TxBB(5), Qt::LeftButton);
    EXPECT_EQ(rbPadModule::GetResultValue(), 69);
    // Reading takes the value out, so a second read gives -1.
    EXPECT_EQ(rbPadModule::GetResultValue(), -1);
    w->mTxNum = 0;
    // Setting mTxNum alone does not relabel the buttons; this call does.
    w->SetTxBtn();
    QTest::mouseClick(w->TxBB(3), Qt::LeftButton);
    QTest::mouseClick(w->TxBB(7), Qt::LeftButton);
    // The mailbox holds one value: the 3 was not read in time and the 7 replaced it.
    EXPECT_EQ(rbPadModule::GetResultValue(), 7);
}

TEST_F(PortPanel, ScreenshotWithColumnFourBesideTheAnalogRows) {
    SrcPlayerDefaultWindow::ShowPanel();
    SrcPlayerDefaultWindow* w = SrcPlayerDefaultWindow::Existing();
    // Port 33 can be ticked without going grey, as its analog row 1 starts unticked.
    w->DigitalPortOUT(33, 1);
    w->DigitalPortOUT(5, 1);
    w->ADSlider(2)->setValue(128);
    w->TxST()->setText("ETX 65");
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    // Unlike the screenshots of the picture view, this one has to be saved for the test to pass.
    EXPECT_TRUE(w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/port_panel.png")));
}
