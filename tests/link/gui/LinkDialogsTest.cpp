// The port settings dialog (what OK stores, that Cancel changes nothing)
// and the controller test window, with screenshots.
#include "link/gui/PortSettingWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "PaletteTestUtil.h"

#include "app/core/PreferClass.h"
#include "app/widgets/MyPicBtnClass.h"
#include "link/TransmitEngine.h"
#include "support/controller/LinkTestUtil.h"
#include "link/gui/TestWindow.h"
#include "link/gui/TransmitWindow.h"
#include "link/tools/TestSession.h"
#include "platform/UiSink.h"

using namespace kv7test;
using dazaRorirUtil::Pref;

namespace {

class FixedPorts : public PortLister {
public:
    QList<SerialPortInfo> ports() const override {
        return {{"ttyA", "/dev/ttyA", "/dev/ttyA"}, {"ttyB", "/dev/ttyB", "/dev/ttyB"}, {"ttyC", "/dev/ttyC", "/dev/ttyC"}};
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        dazaRorirUtil::setModel3DPrefs(&counter);
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        Pref().ReadData();
        Pref().mPortInfo = SerialPortInfo{"ttyB", "/dev/ttyB", "/dev/ttyB"};
        Pref().mConnectType = 0;
        Pref().mWirelessWriteSize = 1;
        Pref().mNotAutoDisconnect = false;
        ASSERT_TRUE(Pref().WriteData());
        PortSettingWindow::setPortLister(std::make_unique<FixedPorts>());
        platform::recordingUiSink().reset();
        palette = std::make_unique<TransmitWindow>();
        counter.writes = 0;
    }
    void TearDown() override {
        palette.reset();
        PortSettingWindow::setPortLister(nullptr);
        dazaRorirUtil::setModel3DPrefs(nullptr);
    }
    // Shows the dialog modally and lets `act` work on it while it is shown.
    bool runDialog(const std::function<void(PortSettingWindow&)>& act, bool portOnly = false) {
        QTimer::singleShot(0, [&] {
            PortSettingWindow* d = PortSettingWindow::current();
            if (!d) return;
            act(*d);
            if (d->isVisible()) d->reject();  // never left open
        });
        return portOnly ? PortSettingWindow::ShowPortSettingOnly(palette.get())
                        : PortSettingWindow::ShowModal(palette.get());
    }

    ControllerEmulator emu;
    CountingModelPrefs counter;
    std::unique_ptr<TransmitWindow> palette;
};

TEST_F(DialogsTest, PortDialogShowsTheRememberedSettings) {
    Pref().mConnectType = 1;
    Pref().mWirelessWriteSize = 16;
    Pref().mNotAutoDisconnect = true;
    runDialog([](PortSettingWindow& d) {
        EXPECT_EQ(d.windowTitle(), "Serial Setting...");
        EXPECT_EQ(d.size(), QSize(360, 180));
        ASSERT_EQ(d.PortPM->count(), 3);
        EXPECT_EQ(d.PortPM->itemText(0), "ttyA");
        EXPECT_EQ(d.PortPM->currentIndex(), 1) << "the remembered port";
        EXPECT_EQ(d.ConnectTypePM->currentText(), "via Wireless module");
        EXPECT_TRUE(d.WirelessDataSizePM->isVisible()) << "shown and changeable with the wireless module";
        EXPECT_TRUE(d.WirelessDataSizePM->isEnabled());
        EXPECT_EQ(d.WirelessDataSizePM->currentText(), "16");
        EXPECT_TRUE(d.NotAutoDisconnectCB->isChecked());
        EXPECT_TRUE(d.OkPB->isDefault());
        EXPECT_TRUE(d.grab().save(ShotPath("port_settings.png")));
        d.ConnectTypePM->setCurrentIndex(0);
        EXPECT_FALSE(d.WirelessDataSizePM->isVisible());
        EXPECT_FALSE(d.WirelessDataSizePM->isEnabled());
    });
    Pref().mPortInfo = SerialPortInfo{"ttyGone", "", ""};
    runDialog([](PortSettingWindow& d) { EXPECT_EQ(d.PortPM->currentIndex(), 0) << "a name no port has"; });
}

TEST_F(DialogsTest, OkWritesTheFourValuesOnce) {
    const bool ok = runDialog([](PortSettingWindow& d) {
        d.PortPM->setCurrentIndex(2);
        d.ConnectTypePM->setCurrentIndex(2);
        d.NotAutoDisconnectCB->setChecked(true);
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(counter.writes, 1);
    EXPECT_EQ(Pref().mPortInfo, (SerialPortInfo{"ttyC", "/dev/ttyC", "/dev/ttyC"}));
    EXPECT_EQ(Pref().mConnectType, 2);
    EXPECT_EQ(Pref().mWirelessWriteSize, 1);
    EXPECT_TRUE(Pref().mNotAutoDisconnect);
    const QString text = QString::fromUtf8(fileBytes(Pref().mFile));
    EXPECT_TRUE(text.contains("SerialPort\nttyC\n/dev/ttyC\n/dev/ttyC\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("ConnectType\n2\n"));
    EXPECT_TRUE(text.contains("NotAutoDisconnect\nTRUE\n"));
    EXPECT_EQ(palette->engine().mSerialPort, Pref().mPortInfo) << "the palette takes the chosen port";
    EXPECT_EQ(palette->linkSettings().mConnectType, 2);
    EXPECT_EQ(palette->AccPort[5]->toolTip(), "Serial Port Setting...\nttyC/ BlueSMiRF");
}

TEST_F(DialogsTest, CancelLeavesTheSettingsFileByteIdentical) {
    const QByteArray before = fileBytes(Pref().mFile);
    ASSERT_FALSE(before.isEmpty());
    const bool ok = runDialog([](PortSettingWindow& d) {
        d.PortPM->setCurrentIndex(0);
        d.ConnectTypePM->setCurrentIndex(1);
        d.WirelessDataSizePM->setCurrentIndex(7);
        d.NotAutoDisconnectCB->setChecked(true);
        QTest::mouseClick(d.CancelPB, Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(counter.writes, 0);
    EXPECT_EQ(fileBytes(Pref().mFile), before);
    EXPECT_EQ(Pref().mPortInfo, (SerialPortInfo{"ttyB", "/dev/ttyB", "/dev/ttyB"})) << "the remembered port stays";
    EXPECT_EQ(Pref().mConnectType, 0);
    EXPECT_FALSE(palette->engine().mSerialPort);
}

// A keyboard user ends the dialog by keys: Escape cancels, Return presses
// OK; both were ignored, so only a click ended it.
TEST_F(DialogsTest, EscapeCancelsAndReturnPressesOk) {
    const QByteArray before = fileBytes(Pref().mFile);
    bool ok = runDialog([&](PortSettingWindow& d) {
        d.PortPM->setCurrentIndex(2);
        // Where the user's key lands: the focused field, which leaves it to the dialog.
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(fileBytes(Pref().mFile), before);
    EXPECT_EQ(Pref().mPortInfo, (SerialPortInfo{"ttyB", "/dev/ttyB", "/dev/ttyB"}));
    ok = runDialog([&](PortSettingWindow& d) {
        d.PortPM->setFocus(Qt::TabFocusReason);  // Tab selects the entry's text, which once held Return back
        d.PortPM->setCurrentIndex(2);
        d.PortPM->lineEdit()->selectAll();
        QTest::keyClick(d.PortPM, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Pref().mPortInfo, (SerialPortInfo{"ttyC", "/dev/ttyC", "/dev/ttyC"}));
}

TEST_F(DialogsTest, ATypedDevicePathIsStoredAndTheNextCommandUsesIt) {
    runDialog([&](PortSettingWindow& d) {
        d.PortPM->setEditText(emu.path());
        QTest::mouseClick(d.OkPB, Qt::LeftButton);
    });
    EXPECT_EQ(Pref().mPortInfo->mName, emu.path());
    palette->AccPort_Action(2);
    ASSERT_TRUE(WaitFor([&] { return !palette->engine().IsBusy() && !palette->engine().mZelOpen; }));
    EXPECT_EQ(emu.transcriptText(), "> FB @9600\n< FB\n");
    // Shown again, the dialog keeps the typed path though the system lists it not.
    runDialog([&](PortSettingWindow& d) { EXPECT_EQ(d.PortPM->currentText(), emu.path()); });
}

// An emptied field closed on OK and kept the old port without a word.
TEST_F(DialogsTest, ANameThatIsNeitherListedNorAPathOrAnEmptiedFieldKeepsTheDialogOpen) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"COM3", "There is no serial port named \"COM3\"."},
        {"", "No serial port is chosen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::recordingUiSink().reset();
        bool open = false;
        runDialog([&](PortSettingWindow& d) {
            QLineEdit* field = d.PortPM->lineEdit();
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            QTest::mouseClick(d.OkPB, Qt::LeftButton);
            open = d.isVisible();
        });
        EXPECT_TRUE(open);
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
        EXPECT_EQ(platform::recordingUiSink().messages[0].message, QString::fromLatin1(c.message));
        EXPECT_EQ(counter.writes, 0);
        EXPECT_EQ(Pref().mPortInfo, (SerialPortInfo{"ttyB", "/dev/ttyB", "/dev/ttyB"}));
    }
}

TEST_F(DialogsTest, PortRowOnlyStillStoresTheLoadedValues) {
    Pref().mConnectType = 1;
    Pref().mWirelessWriteSize = 4;
    runDialog(
        [](PortSettingWindow& d) {
            EXPECT_TRUE(d.ConnectTypePM->isHidden());
            EXPECT_TRUE(d.NotAutoDisconnectCB->isHidden());
            EXPECT_TRUE(d.WirelessDataSizePM->isHidden());
            EXPECT_TRUE(d.PortPM->isVisible());
            d.PortPM->setCurrentIndex(0);
            QTest::mouseClick(d.OkPB, Qt::LeftButton);
        },
        true);
    EXPECT_EQ(Pref().mPortInfo->mName, "ttyA");
    EXPECT_EQ(Pref().mConnectType, 1);
    EXPECT_EQ(Pref().mWirelessWriteSize, 4);
}

TEST_F(DialogsTest, TestWindowStartsAReadThroughThePalette) {
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    palette->SyncLinkSettings();
    emu.setExtRom(0, QByteArray::fromHex("0102030405060708090a"));
    TestWindow w(&palette->engine());
    EXPECT_EQ(w.windowTitle(), "MR-C3024 Command Test");
    EXPECT_EQ(w.PortST->text(), emu.path());
    EXPECT_EQ(w.InputST->toPlainText(), "F2 0E 00 00 F2 0F 00 00 ");
    EXPECT_EQ(w.StartAddBB->text(), "Dec");
    w.show();
    QTest::mouseClick(w.PushButton1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }));
    EXPECT_EQ(w.EditField1->toPlainText(), "\n01020304 05060708 090A    \n");

    // The command list fills the data field; its placeholders keep it from going out.
    w.ReadMemPM1->menu()->actions()[4]->trigger();
    EXPECT_EQ(w.InputST->toPlainText(), "B4 4B Lo Hi Da Da");
    emu.clearTranscript();
    QTest::mouseClick(w.PushButton7, Qt::LeftButton);
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
    w.ReadMemPM1->menu()->actions()[6]->trigger();
    EXPECT_EQ(w.InputST->toPlainText(), "") << "an empty row empties the field";

    w.StartAddBB->menu()->actions()[3]->trigger();
    EXPECT_EQ(w.StartAddBB->text(), "Hex");
    w.DecEF->setText("255");
    QTest::mouseClick(w.PopupArrow1, Qt::LeftButton);
    EXPECT_EQ(w.HexEF->text(), "FF");
    w.HexEF->setText("1f");
    QTest::mouseClick(w.PopupArrow2, Qt::LeftButton);
    EXPECT_EQ(w.DecEF->text(), "31");
    w.InputST->setPlainText("F2 0E 00 00 F2 0F 00 00 ");
    EXPECT_TRUE(w.grab().save(ShotPath("test_window.png")));
}

// Tab in the Data field typed a tab, and so did Ctrl+Tab: Send then sent
// eight extra 00 bytes for F20E0000F20F0000. Tab moves the focus on, text
// that is no hexadecimal byte is refused before anything goes out, the
// result area only shows, and the converter refuses what it cannot show.
TEST_F(DialogsTest, TestWindowSendsOnlyTheBytesTypedAndRefusesWhatIsNoByte) {
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    palette->SyncLinkSettings();
    TestWindow w(&palette->engine());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.InputST->setFocus();
    QTest::keyClick(w.InputST, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.InputST, QStringLiteral("F20E0000"));
    QTest::keyClick(w.InputST, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.InputST) << "Tab moved the focus on";
    w.InputST->setFocus();
    QTest::keyClick(w.InputST, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.InputST, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), w.InputST) << "Ctrl+Tab moved the focus on";
    w.InputST->setFocus();
    QTest::keyClick(w.InputST, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.InputST, QStringLiteral("F20F0000"));
    QTest::keyClick(w.InputST, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(w.InputST->toPlainText(), QStringLiteral("F20E0000F20F0000"));

    // Send, reached by Tab and pressed by Space.
    w.InputST->setFocus();
    for (int i = 0; i < 30 && QApplication::focusWidget() != w.PushButton7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.PushButton7);
    emu.clearTranscript();
    QTest::keyClick(w.PushButton7, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }));
    EXPECT_EQ(emu.hostBytes().toHex(), "f20e0000f20f0000");

    // A word that is no byte: named, and nothing sent.
    w.InputST->setFocus();
    QTest::keyClick(w.InputST, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.InputST, QStringLiteral("F2 0x0E 00 00"));
    emu.clearTranscript();
    platform::recordingUiSink().reset();
    QTest::mouseClick(w.PushButton7, Qt::LeftButton);
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.startsWith(QStringLiteral("\"0x0E\" is no hexadecimal byte")))
        << platform::recordingUiSink().messages[0].message.toStdString();
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(emu.hostBytes().isEmpty());

    // The result area shows, and its long lines wrap: a controller that
    // does not answer has its message read whole; typing changes nothing.
    palette->engine().setReplyTimeout(200);
    emu.setFailure(ControllerEmulator::Failure::Silent);
    w.InputST->setFocus();
    QTest::keyClick(w.InputST, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.InputST, QStringLiteral("FB"));
    QTest::mouseClick(w.PushButton7, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }));
    emu.setFailure(ControllerEmulator::Failure::None);
    const QString shown = w.EditField1->toPlainText();
    ASSERT_GT(QFontMetrics(w.EditField1->font()).horizontalAdvance(shown.trimmed()), w.EditField1->viewport()->width())
        << "a message longer than a line: " << shown.toStdString();
    EXPECT_EQ(w.EditField1->horizontalScrollBar()->maximum(), 0) << "it wraps instead of running off";
    w.EditField1->setFocus();
    QTest::keyClicks(w.EditField1, QStringLiteral("junk"));
    QTest::keyClick(w.EditField1, Qt::Key_Backspace);
    EXPECT_EQ(w.EditField1->toPlainText(), shown);

    // The converter: every number shown as it is, or refused in a box.
    const struct {
        QLineEdit* from;
        QToolButton* arrow;
        QLineEdit* to;
        const char* typed;
        const char* shown;
        bool refused;
    } conversions[] = {
        {w.DecEF, w.PopupArrow1, w.HexEF, "4294967296", "0100000000", false},
        {w.HexEF, w.PopupArrow2, w.DecEF, "FFFFFFFFFFFFFFFF", "18446744073709551615", false},
        {w.DecEF, w.PopupArrow1, w.HexEF, "99999999999999999999", "", true},
        {w.HexEF, w.PopupArrow2, w.DecEF, "10000000000000000", "", true},
        {w.DecEF, w.PopupArrow1, w.HexEF, "12ab", "", true},
        {w.HexEF, w.PopupArrow2, w.DecEF, "1G", "", true},
        {w.HexEF, w.PopupArrow2, w.DecEF, "", "", true},
    };
    for (const auto& c : conversions) {
        SCOPED_TRACE(c.typed);
        platform::recordingUiSink().reset();
        c.from->setFocus();
        c.from->selectAll();
        QTest::keyClicks(c.from, QString::fromLatin1(c.typed));
        QTest::mouseClick(c.arrow, Qt::LeftButton);
        EXPECT_EQ(c.to->text(), QString::fromLatin1(c.shown));
        ASSERT_EQ(platform::recordingUiSink().messages.size(), c.refused ? 1 : 0);
        if (c.refused) EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QString::fromLatin1(c.typed)));
    }
}

// The MOVE button's help tag sent the user to a field "Write" that the
// window does not have: the field it names is one whose caption is shown.
TEST_F(DialogsTest, TestWindowMoveHelpTagNamesAFieldOfTheWindow) {
    TestWindow w(&palette->engine());
    const QString tag = w.PushButton2->toolTip();
    const qsizetype in = tag.lastIndexOf(QStringLiteral(" in "));
    ASSERT_GE(in, 0) << tag.toStdString();
    const QString field = tag.mid(in + 4).section(QLatin1Char('\n'), 0, 0).trimmed();
    QStringList captions;
    for (QLabel* l : w.findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(field)) << field.toStdString() << " is no caption of the window";
}

// The position read is a series of group reads; a line lost under one ends
// the series with one message in the result, and the groups still to come do
// not open the port again.
TEST_F(DialogsTest, TestWindowLineLostDuringAPositionReadEndsItOnceWithoutReopening) {
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    palette->SyncLinkSettings();
    int dialogs = 0;
    palette->engine().mShowPortSettings = [&] { ++dialogs; };
    TestWindow w(&palette->engine());
    w.show();
    ASSERT_FALSE(w.G8Cb->isChecked());
    emu.setFailure(ControllerEmulator::Failure::Unplug, 7 + 2);  // inside the second group's read
    QTest::mouseClick(w.PushButton4, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return emu.unplugged(); }, 20000));
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(WaitFor([&] { return !w.session().polling(); }, 20000));
    EXPECT_LT(since.elapsed(), 1000);
    const int sent = emu.hostByteCount();
    // Long enough for the remaining groups, had the series gone on.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(emu.hostByteCount(), sent);
    EXPECT_FALSE(w.session().polling());
    EXPECT_EQ(w.EditField1->toPlainText().count(QStringLiteral("lost")), 1) << w.EditField1->toPlainText().toStdString();
    EXPECT_LE(platform::recordingUiSink().messages.size(), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_TRUE(palette->linkSettings().mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
    palette->engine().mShowPortSettings = nullptr;
}

// A start address of "-5", "abc" or an emptied field read from address 0
// without a word, as 70000 read from 0x1170, and a MOVE position of 300
// moved the servo to 44: Start and MOVE refuse every field that is no number
// of its base, and a number past the controller's range, saying so in a box.
TEST_F(DialogsTest, TestWindowRefusesAFieldThatIsNoNumberOfItsBase) {
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    palette->SyncLinkSettings();
    emu.setExtRom(0, QByteArray::fromHex("0102030405060708090a"));
    TestWindow w(&palette->engine());
    w.show();
    auto expectRefused = [&](const char* said) {
        ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
        EXPECT_EQ(platform::recordingUiSink().messages[0].message.toStdString(), said);
        EXPECT_EQ(platform::recordingUiSink().beeps, 1);
        WaitFor([] { return false; }, 30);
        EXPECT_TRUE(emu.hostBytes().isEmpty()) << "nothing was sent";
    };
    const struct {
        const char* start;
        int startBase;  // row of the base menu: 0 Bin, 1 Oct, 2 Dec, 3 Hex
        const char* length;
        const char* said;  // empty: read
    } reads[] = {
        {"-5", 2, "3", "The start address \"-5\" is out of range: type a number from 0 to 65535. Nothing was read."},
        {"abc", 2, "3",
         "The start address \"abc\" is not a decimal number: type only the digits 0 to 9. Nothing was read."},
        {"", 2, "3", "The start address is empty. Nothing was read."},
        {"70000", 2, "3",
         "The start address \"70000\" is out of range: type a number from 0 to 65535. Nothing was read."},
        {"19", 1, "3", "The start address \"19\" is not an octal number: type only the digits 0 to 7. Nothing was read."},
        {"2", 2, "3x", "The read length \"3x\" is not a decimal number: type only the digits 0 to 9. Nothing was read."},
        {"2", 2, "0", "The read length \"0\" is out of range: type a number from 1 to 65534. Nothing was read."},
        {"FFFE", 3, "3", "The read length \"3\" is out of range: type a number from 1 to 2. Nothing was read."},
        {" 2 ", 2, "3", ""},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.start);
        w.StartAddBB->menu()->actions()[c.startBase]->trigger();
        for (int i = 0; i < 2; ++i) {
            QLineEdit* field = w.ReadMemEF[i];
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, QString::fromLatin1(i == 0 ? c.start : c.length));
        }
        platform::recordingUiSink().reset();
        emu.clearTranscript();
        QTest::mouseClick(w.PushButton1, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }));
        if (*c.said) {
            expectRefused(c.said);
            continue;
        }
        EXPECT_TRUE(platform::recordingUiSink().messages.isEmpty());
        EXPECT_EQ(w.EditField1->toPlainText().toStdString(), "\n030405  \n");
    }

    const struct {
        const char* line;
        const char* said;
    } moves[] = {
        {"MOVE G6B,190,300",
         "Position 2 \"300\" is out of range: type a number from 0 to 255. Nothing was sent."},
        {"MOVE G6B,12ab", "Position 1 \"12ab\" is not a decimal number: type only the digits 0 to 9. Nothing was sent."},
        {"MOVE G7X,100",
         "\"MOVE G7X\" is not a servo group: begin the line with MOVE G6A to G6E, MOVE G8A to G8D, MOVE G12, "
         "MOVE G16 or MOVE G24, then a comma and the positions. Nothing was sent."},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.line);
        w.InputST->setFocus();
        QTest::keyClick(w.InputST, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.InputST, QString::fromLatin1(m.line));
        platform::recordingUiSink().reset();
        emu.clearTranscript();
        QTest::mouseClick(w.PushButton2, Qt::LeftButton);
        expectRefused(m.said);
        EXPECT_FALSE(palette->engine().mAllowClose) << "no close flag left for the next command";
    }
}

// A controller that did not answer Send Data, MOVE or Read POS was told as
// "The controller does not answer the direct command.", and a MOVE's not at
// all in the window: the Result area names what the user asked for, and the
// palette's log keeps the command that went unanswered.
TEST_F(DialogsTest, TestWindowTellsAControllerThatStopsAnsweringAsWhatTheUserAskedFor) {
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    palette->SyncLinkSettings();
    palette->engine().setReplyTimeout(100);
    emu.setFailure(ControllerEmulator::Failure::Silent);
    TestWindow w(&palette->engine());
    w.show();
    const struct {
        const char* data;
        QPushButton* button;
        const char* said;
    } cases[] = {
        {"F2 0E 00 00", w.PushButton7, "sending the data"},
        {"MOVE G6B,190,10,75,100,100,100", w.PushButton2, "moving the motors to the MOVE line"},
        {"", w.PushButton4, "reading servo positions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        w.InputST->setFocus();
        QTest::keyClick(w.InputST, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.InputST, Qt::Key_Delete);
        QTest::keyClicks(w.InputST, QString::fromLatin1(c.data));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }, 5000));
        EXPECT_EQ(w.EditField1->toPlainText().split(u'\n').last().toStdString(),
                  QStringLiteral("The controller stopped answering while %1.").arg(QLatin1String(c.said)).toStdString());
        EXPECT_TRUE(palette->mZelLog().contains(QStringLiteral("The controller does not answer the direct command.")))
            << palette->mZelLog().toStdString();
    }
}

// With no port the test window offered to disconnect, and a MOVE whose
// port dialog was cancelled said nothing.
TEST_F(DialogsTest, TestWindowOffersDisconnectOnlyWhileThePortIsHeld) {
    Pref().mPortInfo.reset();
    palette->SyncLinkSettings();
    TestWindow w(&palette->engine());
    w.show();
    EXPECT_FALSE(w.PortPB1->isEnabled()) << "no port is held";
    w.InputST->setPlainText(QStringLiteral("MOVE G6B,190,10,75,100,100,100"));
    QTimer::singleShot(0, [] {
        if (PortSettingWindow* d = PortSettingWindow::current()) QTest::mouseClick(d->CancelPB, Qt::LeftButton);
    });
    QTest::mouseClick(w.PushButton2, Qt::LeftButton);
    EXPECT_EQ(w.EditField1->toPlainText(), "\nNo serial port is chosen.");
    EXPECT_FALSE(w.PortPB1->isEnabled());

    // A port kept open after a read: Disconnect releases it, and is then offered no more.
    Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
    Pref().mNotAutoDisconnect = true;
    palette->SyncLinkSettings();
    QTest::mouseClick(w.PushButton1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !w.session().polling() && !palette->engine().IsBusy(); }));
    ASSERT_TRUE(palette->engine().mZelOpen);
    EXPECT_TRUE(w.PortPB1->isEnabled());
    QTest::mouseClick(w.PortPB1, Qt::LeftButton);
    EXPECT_FALSE(palette->engine().mZelOpen);
    EXPECT_FALSE(w.PortPB1->isEnabled());
}

// Tab followed the order the controls were made in: from the data to MOVE,
// from the memory read's Start to the Dec buttons above it, and the
// calculator's arrows took the focus without showing it.
TEST_F(DialogsTest, TestWindowTabReadsTheWindowColumnByColumnAndShowsWhereItIs) {
    TestWindow w(&palette->engine());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_FALSE(w.PortPB1->isEnabled()) << "no port held: Disconnect is passed over";
    const QList<QWidget*> expected = {w.PortPB, w.DecEF, w.PopupArrow1, w.PopupArrow2, w.HexEF, w.ReadMemPM,
                                      w.StartAddBB, w.ReadMemEF[0], w.ReadLenBB, w.ReadMemEF[1], w.PushButton1, w.G8Cb,
                                      w.PushButton2, w.PushButton4, w.ReadMemPM1, w.InputST, w.PushButton7, w.EditField1};
    w.PortPB->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached = {QApplication::focusWidget()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.PortPB) << "and round to the top";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w.EditField1) << "Shift+Tab goes back";

    // A frame in the highlight colour round the arrow with the focus.
    const auto framed = [](QToolButton* arrow) {
        const QImage look = arrow->grab().toImage();
        QSet<QRgb> highlight;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            highlight << arrow->palette().color(group, QPalette::Highlight).rgb();
        const QPoint edges[] = {{look.width() / 2, 0}, {0, look.height() / 2}, {look.width() / 2, look.height() - 1},
                                {look.width() - 1, look.height() / 2}};
        for (const QPoint& p : edges)
            if (!highlight.contains(look.pixel(p))) return false;
        return true;
    };
    for (QToolButton* arrow : {w.PopupArrow1, w.PopupArrow2}) {
        w.PortPB->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(framed(arrow));
        arrow->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(framed(arrow)) << "the arrow with the focus shows no frame";
    }
}

}  // namespace
