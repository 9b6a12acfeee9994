// The data monitor window on the emulated controller: its opened state, a
// run into the list, the export and the one-instance rule.
#include "monitor/gui/ADINControlWindow.h"

#include "app/widgets/UpDownArrows.h"
#include "monitor/MonitorExport.h"
#include "monitor/MonitorTargets.h"
#include "platform/Choosers.h"
#include "support/controller/LinkTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace monitor;

namespace {

void save(QWidget& w, const char* name) {
    // The pictures are there to be looked at. The result of saving is not checked, so a folder
    // that cannot be written fails no test.
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    w.grab().save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}

class MonitorWindowTest : public kv7test::EmulatorTest {
protected:
    // A test may install a chooser that lives on its own stack. Taking it out here keeps the
    // global pointer from reaching into the next test.
    void TearDown() override { platform::Choosers::install(nullptr); }
    // A run of 100 samples whose line is lost inside the fifth request.
    void lineLostDuringARun();
};

TEST_F(MonitorWindowTest, OpensInItsInitialStateWithoutRunningHandlers) {
    ADINControlWindow w(engine.get());
    w.show();
    save(w, "monitor_window_opened.png");
    // The opening values reach the run through the controls' handlers: the
    // run asks for what the fields show.
    EXPECT_EQ(w.parameters().intervalUs, IntervalMicroseconds(w.EditField1->text()));
    EXPECT_EQ(w.parameters().total, AutoStopCount(w.EditField3->text()));
    EXPECT_EQ(w.parameters().pollMs, w.SensitiveSD->value());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Various Controller Data"));
    EXPECT_EQ(w.TargetPM->count(), 100);
    EXPECT_EQ(w.TargetPM->currentText(), QStringLiteral("AD 0"));
    // The opening row, AD 0, has a fixed request, so the address field is off although it already
    // shows a text.
    EXPECT_FALSE(w.AddressEF->isEnabled());
    EXPECT_EQ(w.AddressEF->text(), QStringLiteral("0x0530"));
    EXPECT_EQ(w.EditField1->text(), QStringLiteral("500"));
    EXPECT_EQ(w.EditField3->text(), QStringLiteral("none"));
    // The preset popups work as menus: they pass a text on to their field and show no choice of
    // their own.
    EXPECT_EQ(w.PopupMenu1->currentIndex(), -1);
    EXPECT_EQ(w.PopupMenu3->currentIndex(), -1);
    EXPECT_EQ(w.AddressPM->currentIndex(), -1);
    EXPECT_FALSE(w.ResultGB->isEnabled());
    EXPECT_TRUE(w.ResultST->text().isEmpty());
    EXPECT_FALSE(w.CmdPB->isVisible());
    EXPECT_EQ(w.Res_AverageST->text(), QStringLiteral("--"));
    EXPECT_TRUE(w.ShowAdCB->isChecked());
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    EXPECT_EQ(w.GraphTypePM->itemText(2), QStringLiteral("Data List"));
    EXPECT_FALSE(w.HistDivPM->isEnabled());
    EXPECT_FALSE(w.ResLB->isVisible());
    EXPECT_FALSE(w.ResExcelPB->isVisible());
    EXPECT_EQ(w.mResPic.pixel(100, 100), qRgb(255, 255, 255));
    const RunParameters p = w.parameters();
    // The length is given because the request holds zero bytes, which would cut the literal short.
    EXPECT_EQ(p.request.cmd, QByteArray("\xE2\x00\x00", 3));
    EXPECT_EQ(p.intervalUs, 500000);
    EXPECT_EQ(p.total, kNoAutoStop);
    // The separators cannot be chosen.
    auto* model = qobject_cast<QStandardItemModel*>(w.TargetPM->model());
    // Row 8 is one of the three separators in the target list.
    EXPECT_FALSE(model->item(8)->isEnabled());
}

// Start asks for a port only when none is remembered; a remembered port
// that fails to open gives the palette's message alone, with no dialog and
// no second try after it.
TEST_F(MonitorWindowTest, ARememberedPortThatFailsToOpenShowsNoPortDialog) {
    // /dev/null exists but is no serial port, and /dev/null/x cannot exist because /dev/null is no
    // directory. The two rows fail to open in different ways, yet both must give one message and
    // no dialog.
    const struct {
        const char* what;
        std::optional<SerialPortInfo> port;
        int dialogs, messages;
    } rows[] = {
        {"not a serial port", SerialPortInfo{"/dev/null", "/dev/null", "/dev/null"}, 0, 1},
        {"gone", SerialPortInfo{"/dev/null/x", "/dev/null/x", "/dev/null/x"}, 0, 1},
        {"none remembered", std::nullopt, 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        sink().reset();
        settings.mPortInfo = r.port;
        int dialogs = 0;
        // The callback counts and chooses no port, like a user who cancels the dialog. Start then
        // gives up without a message.
        engine->mShowPortSettings = [&] { ++dialogs; };
        ADINControlWindow w(engine.get());
        w.show();
        QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
        EXPECT_EQ(dialogs, r.dialogs);
        EXPECT_EQ(sink().messages.size(), r.messages);
        EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start")) << "the run did not start";
        EXPECT_FALSE(engine->mZelOpen);
    }
    // The callback refers to a counter local to the loop, so it must not stay in the engine.
    engine->mShowPortSettings = nullptr;
}

TEST_F(MonitorWindowTest, AddressRowPresetsAndArrows) {
    ADINControlWindow w(engine.get());
    w.TargetPM->setCurrentIndex(kSramAddressRow);
    EXPECT_TRUE(w.AddressEF->isEnabled());
    EXPECT_EQ(w.parameters().request.address, 1328);
    // Emitting activated() stands for the user choosing row 3. The handler copies the address into
    // the field and sets the popup back to -1, so the same preset can be chosen again.
    emit w.AddressPM->activated(3);
    EXPECT_EQ(w.AddressEF->text(), QStringLiteral("0x04D4"));
    EXPECT_EQ(w.AddressPM->currentIndex(), -1);
    // 0x04D4 is 4 * 256 + 212 = 1236.
    EXPECT_EQ(w.parameters().request.address, 1236);
    emit w.AddressUD->Up();
    EXPECT_EQ(w.AddressEF->text(), QStringLiteral("0x04D5"));
    // Back on an AD row, text in the address field no longer matters to the request.
    w.TargetPM->setCurrentIndex(0);
    w.AddressEF->setText(QStringLiteral("0x10"));
    EXPECT_FALSE(w.parameters().request.usesAddressField);
    w.TargetPM->setCurrentIndex(kSramAddressRow);
    // 0x10000 is one past the last address, 0xFFFF. Start has to refuse it with one message.
    w.AddressEF->setText(QStringLiteral("0x10000"));
    platform::recordingUiSink().reset();
    w.AcquisitionPB_Action();  // past the last address
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_FALSE(w.run().running());
    emit w.PopupMenu1->activated(10);
    // The preset puts its text into the field with the unit, and the parser accepts it: 2000 ms
    // are 2000000 µs.
    EXPECT_EQ(w.EditField1->text(), QStringLiteral("2000ms"));
    EXPECT_EQ(w.parameters().intervalUs, 2000000);
}

// Start refused while the palette was busy or with an address past the
// controller's memory gave a beep only: the window did nothing visible.
TEST_F(MonitorWindowTest, StartRefusedSaysWhyInsteadOfABeepOnly) {
    // A null address marks the row that leaves the target at AD 0 and tests the busy engine alone.
    // The last column is a part of the expected message, not the whole of it.
    const struct {
        const char* what;
        bool busy;
        const char* address;
        const char* says;
    } rows[] = {
        {"the palette busy", true, nullptr, "The controller is busy with another command; try again when it has finished."},
        {"past the last address", false, "0x12345", "lies outside the controller's memory"},
        // These polled 0x0000 without a word.
        {"a negative address", false, "-5", "is no hexadecimal number"},
        {"letters past the digits", false, "1fg", "is no hexadecimal number"},
        {"an emptied field", false, "", "No address is given"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A silent controller leaves RUN waiting for its answer, so the engine is still busy when
        // Start is clicked.
        emu.setFailure(r.busy ? kv7test::ControllerEmulator::Failure::Silent : kv7test::ControllerEmulator::Failure::None);
        // Another tool's command, waiting for its answer.
        const quint64 other = r.busy ? engine->RbCmdSend("RUN") : 0;
        sink().reset();
        ADINControlWindow w(engine.get());
        w.show();
        if (r.address) {
            w.TargetPM->setCurrentIndex(kSramAddressRow);
            w.AddressEF->selectAll();
            // The text is deleted first, so the row with the empty address ends with an empty
            // field. Typing by key sends the text through the input handling of the field, and the
            // check below shows that nothing was filtered out.
            QTest::keyClick(w.AddressEF, Qt::Key_Delete);
            QTest::keyClicks(w.AddressEF, QLatin1String(r.address));
            ASSERT_EQ(w.AddressEF->text(), QLatin1String(r.address));
        }
        // Counted after RUN was sent, so that just the bytes of the refused run could raise the
        // number.
        const int sent = emu.hostByteCount();
        QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
        ASSERT_EQ(sink().messages.size(), 1);
        EXPECT_TRUE(sink().messages[0].explanation.contains(QLatin1String(r.says)))
            << sink().messages[0].explanation.toStdString();
        if (r.address) {
            EXPECT_TRUE(sink().messages[0].explanation.contains(QLatin1String(r.address)));
            EXPECT_TRUE(sink().messages[0].explanation.endsWith("an address runs from 0x0000 to 0xFFFF."));
        }
        EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
        EXPECT_TRUE(w.SettingCV->isEnabled());
        EXPECT_EQ(emu.hostByteCount(), sent) << "nothing written for the refused run";
        if (r.busy) {
            // Refusing the run must not cancel the command of the other tool.
            EXPECT_EQ(engine->State(other), TransmitEngine::ExchangeState::Running) << "the other command goes on";
            // RUN has to time out before the next row changes the emulator and expects a free
            // engine.
            ASSERT_TRUE(kv7test::WaitFor([&] { return engine->State(other) != TransmitEngine::ExchangeState::Running; }, 5000));
        }
    }
}

// A dead controller left the window running with the last run's result
// line, as if it answered; only the palette's cut status line said why.
TEST_F(MonitorWindowTest, DeadControllerIsShownInTheResultLineAndANewRunClearsTheOldOne) {
    // A short timeout makes the missing answer show after 200 ms.
    engine->setReplyTimeout(200);
    ADINControlWindow w(engine.get());
    w.show();
    w.EditField1->selectAll();
    QTest::keyClicks(w.EditField1, QStringLiteral("20"));
    w.EditField3->selectAll();
    QTest::keyClicks(w.EditField3, QStringLiteral("2"));
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    // The first run ends by itself after two samples and leaves a result line, which the second
    // run has to clear.
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w.run().running(); }, 20000));
    ASSERT_TRUE(w.ResultST->text().startsWith(QStringLiteral("#2=> ")));

    emu.setFailure(kv7test::ControllerEmulator::Failure::Silent);
    w.EditField3->selectAll();
    // Without a stop count the run goes on until Stop is clicked, although no sample ever arrives.
    QTest::keyClicks(w.EditField3, QStringLiteral("none"));
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    ASSERT_EQ(w.AcquisitionPB->text(), QStringLiteral("Stop"));
    // Checked right after the click, before the timeout can have written a new text.
    EXPECT_TRUE(w.ResultST->text().isEmpty()) << w.ResultST->text().toStdString();
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w.ResultST->text().isEmpty(); }, 5000));
    EXPECT_EQ(w.ResultST->text(), QStringLiteral("No answer from the controller"));
    // The line itself is kept short enough for its label; the full reason goes into the tooltip.
    EXPECT_EQ(w.ResultST->toolTip().toStdString(), "The controller stopped answering while reading the monitored value.");
    EXPECT_LE(w.ResultST->sizeHint().width(), w.ResultST->width()) << "the line is whole";
    save(w, "monitor_window_no_answer.png");
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    EXPECT_EQ(w.ResultST->text(), QStringLiteral("No answer from the controller")) << "the stop keeps the outcome";
    // Requests without an answer do not count as samples.
    EXPECT_EQ(w.Res_CountST->text(), QStringLiteral("0"));

    // The controller back: the first sample's line takes its place.
    emu.setFailure(kv7test::ControllerEmulator::Failure::None);
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    ASSERT_TRUE(kv7test::WaitFor([&] { return w.ResultST->text().startsWith(QStringLiteral("#1=> ")); }, 5000));
    // The tooltip explains the missing answer, so it has to go along with that text.
    EXPECT_TRUE(w.ResultST->toolTip().isEmpty());
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
}

TEST_F(MonitorWindowTest, RunFillsTheListAndExportWritesIt) {
    emu.setPortValue(0xE2, 3, 0x80);
    ADINControlWindow w(engine.get());
    w.show();
    // Row 3 is AD 3, the port given the value 0x80 above.
    w.TargetPM->setCurrentIndex(3);
    // setText is enough here, because the window takes over changes of the field without waiting
    // for Return.
    w.EditField1->setText(QStringLiteral("20"));
    w.EditField3->setText(QStringLiteral("5"));
    // Row 2 is the data list. The export button belongs to that view and is hidden in the others.
    w.GraphTypePM->setCurrentIndex(2);
    EXPECT_TRUE(w.ResLB->isVisible());
    EXPECT_TRUE(w.ResExcelPB->isVisible());
    w.AcquisitionPB_Action();
    ASSERT_TRUE(w.run().running());
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(w.CmdPB->isVisible());
    // The settings are locked during the run, so its parameters cannot change midway.
    EXPECT_FALSE(w.SettingCV->isEnabled());
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w.run().running(); }, 20000));
    save(w, "monitor_window_list.png");
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w.CmdPB->isVisible());
    EXPECT_TRUE(w.SettingCV->isEnabled());
    ASSERT_EQ(w.ResLB->topLevelItemCount(), 5);
    EXPECT_EQ(w.ResLB->topLevelItem(4)->text(1), QStringLiteral("128"));
    // Column 1 is decimal and column 2 hexadecimal: 128 is 80.
    EXPECT_EQ(w.ResLB->topLevelItem(4)->text(2), QStringLiteral("80"));
    // The name of the target is remembered for the run and becomes the start of the export name
    // below.
    EXPECT_EQ(w.mTargetName, QStringLiteral("AD 3"));
    EXPECT_TRUE(w.ResultST->text().startsWith(QStringLiteral("#5=> 128 / ")));
    EXPECT_FALSE(engine->mAllowClose);

    platform::RecordingChoosers choosers;
    // From here on file dialogs are answered from fileAnswers, and each request is recorded.
    platform::Choosers::install(&choosers);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.tsv"));
    // The counter goes up before it is used, so 2 proposes the name with 003.
    CountGetPort() = 2;
    choosers.fileAnswers = {path};
    w.ResExcelPB_Action();
    ASSERT_EQ(choosers.requests.size(), 1);
    EXPECT_EQ(choosers.requests[0].start, QStringLiteral("AD 3 003.tsv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("#\tDec\tHex\tTime (s)\t\r1\t128\t80\t"));
    // The heading and five samples each end in one carriage return.
    EXPECT_EQ(text.count('\r'), 6);

    platform::recordingUiSink().reset();
    // The folder does not exist, so the write fails. The message has to name the path that was
    // chosen.
    choosers.fileAnswers = {dir.filePath(QStringLiteral("missing/out.tsv"))};
    w.ResExcelPB_Action();
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(platform::recordingUiSink().messages[0].message.contains(QStringLiteral("missing/out.tsv")));
}

TEST_F(MonitorWindowTest, ViewsFollowThePopupsAndTheStop) {
    emu.setPortValue(0xE2, 0, 200);
    ADINControlWindow w(engine.get());
    w.show();
    EXPECT_EQ(w.HistDivPM->currentIndex(), 3);
    EXPECT_EQ(w.HistDivPM->itemText(0), QStringLiteral("256Divide(1)"));
    // Each view shows different controls: the histogram enables the division popup, the list
    // replaces the picture and brings the export button.
    const struct { int row; bool division, list; } views[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    for (const auto& v : views) {
        w.GraphTypePM->setCurrentIndex(v.row);
        EXPECT_EQ(w.HistDivPM->isEnabled(), v.division) << v.row;
        EXPECT_EQ(w.ResLB->isVisible(), v.list) << v.row;
        EXPECT_EQ(w.ResExcelPB->isVisible(), v.list) << v.row;
        EXPECT_EQ(w.ResCV->isVisible(), !v.list) << v.row;
    }

    // "Simultaneously" off: nothing is drawn until the stop, which draws once.
    w.ShowAdCB->setChecked(false);
    w.EditField1->setText(QStringLiteral("0"));
    w.EditField3->setText(QStringLiteral("8"));
    // A pixmap gets a new cache key when it is replaced or changed, so an equal key means that no
    // new picture was shown.
    const qint64 before = w.ResCV->pixmap().cacheKey();
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    // An interval of 0 sends the requests back to back. The wait ends at four of the eight
    // samples, to look at the window while the run is still going.
    ASSERT_TRUE(kv7test::WaitFor([&] { return w.run().samples().size() >= 4 || !w.run().running(); }, 20000));
    EXPECT_EQ(w.ResCV->pixmap().cacheKey(), before) << "no picture shown during the run";
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w.run().running(); }, 20000));
    EXPECT_NE(w.ResCV->pixmap().cacheKey(), before) << "the stop shows the graph";
    EXPECT_EQ(w.Res_CountST->text(), QStringLiteral("8"));
    EXPECT_EQ(w.Res_AverageST->text(), QStringLiteral("200.0"));
    // Equal samples have no spread, so the error is zero, shown without its leading digit.
    EXPECT_EQ(w.Res_StdDivST->text(), QStringLiteral("±.0"));
    // Value 200 is drawn at row 255 - 200 = 55. With eight equal samples the line runs level from
    // column 0 to 256 * 7 / 8 = 224, so column 128 is on it.
    EXPECT_EQ(w.mResPic.pixel(128, 255 - 200), qRgb(0, 0, 0));
    save(w, "monitor_window_line_graph.png");

    w.GraphTypePM->setCurrentIndex(1);
    const qint64 drawn = w.ResCV->pixmap().cacheKey();
    w.HistDivPM->setCurrentIndex(0);
    EXPECT_NE(w.ResCV->pixmap().cacheKey(), drawn) << "a new division shows a new histogram";
    // With 256 bins each value has a column of its own. All eight samples fall on column 200 and
    // exceed three quarters of the count, so the bar reaches row 0, while column 100 stays white
    // down to the bottom.
    EXPECT_EQ(w.mResPic.pixel(200, 0), qRgb(0, 0, 0));
    EXPECT_EQ(w.mResPic.pixel(100, 255), qRgb(255, 255, 255));
    save(w, "monitor_window_histogram.png");
}

// A line that goes away mid-run (the adapter pulled) used to reopen the
// port and show its message on every request, with Stop out of reach. With
// "Don't disconnect automatically" ticked, the palette then said
// "Connecting..." of the port that was gone.
TEST_F(MonitorWindowTest, LineLostDuringARunStopsItOnceWithOneMessage) { lineLostDuringARun(); }

TEST_F(MonitorWindowTest, LineLostDuringARunKeptConnectedSaysSoInsteadOfConnecting) {
    settings.mNotAutoDisconnect = true;
    lineLostDuringARun();
}

void MonitorWindowTest::lineLostDuringARun() {
    // A request is three bytes: four whole ones and one byte more make 13, so the line breaks
    // inside the fifth.
    emu.setFailure(kv7test::ControllerEmulator::Failure::Unplug, 3 * 4 + 1);  // inside the fifth request
    int dialogs = 0;
    // A lost line must not bring up the port dialog, so the calls are counted.
    engine->mShowPortSettings = [&] { ++dialogs; };
    ADINControlWindow w(engine.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.EditField1->selectAll();
    // The keys replace the selected text, as a user would. At 100 ms a run that went on would send
    // several requests during the wait further down.
    QTest::keyClicks(w.EditField1, QStringLiteral("100"));
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    ASSERT_EQ(w.AcquisitionPB->text(), QStringLiteral("Stop"));
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.unplugged(); }, 20000));
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(kv7test::WaitFor([&] { return !sink().messages.isEmpty(); }, 20000));
    // The loss has to be reported within a second of the unplugging, not after a long series of
    // timeouts.
    EXPECT_LT(since.elapsed(), 1000);
    // Long enough for several more requests of the run, had it gone on.
    kv7test::WaitFor([] { return false; }, 500);
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_TRUE(sink().messages[0].explanation.contains(QStringLiteral("lost"))) << sink().messages[0].explanation.toStdString();
    EXPECT_EQ(dialogs, 0);
    // The run has ended by itself; nobody clicked Stop.
    EXPECT_FALSE(w.run().running());
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    EXPECT_TRUE(w.SettingCV->isEnabled());
    EXPECT_FALSE(w.ResultGB->isEnabled());
    // The four samples answered before the break are still counted.
    EXPECT_EQ(w.Res_CountST->text(), QStringLiteral("4"));
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_TRUE(settings.mPortInfo.has_value()) << "the port was never opened again, so it is still remembered";
    // This holds for both callers, with and without the setting that keeps the port connected.
    EXPECT_EQ(engine->StatusText().toStdString(), "Error... The connection to the controller was lost.")
        << "what the palette shows";
    engine->mShowPortSettings = nullptr;
}

// The palette's disconnect during a run ends the run, which does not open
// the port again behind the user's back.
TEST_F(MonitorWindowTest, PortClosedUnderARunEndsItWithoutReopening) {
    ADINControlWindow w(engine.get());
    w.show();
    w.EditField1->setText(QStringLiteral("20"));
    QTest::mouseClick(w.AcquisitionPB, Qt::LeftButton);
    // No stop count is set, so the run is surely still going when two samples are in.
    ASSERT_TRUE(kv7test::WaitFor([&] { return w.run().samples().size() >= 2; }, 20000));
    engine->RbPortClose(true);
    // Taken after the port was closed: a run that opened it again would raise the count during the
    // 200 ms below, which is ten intervals.
    const int sent = emu.hostByteCount();
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w.run().running(); }, 20000));
    kv7test::WaitFor([] { return false; }, 200);
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_EQ(emu.hostByteCount(), sent);
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    // The disconnect was asked for, so it is no error to report.
    EXPECT_TRUE(sink().messages.isEmpty());
}

TEST_F(MonitorWindowTest, ClosingDuringARunStopsItAndReleasesThePort) {
    auto* w = ADINControlWindow::ShowWindow(engine.get());
    ASSERT_NE(w, nullptr);
    // A second call has to return the window already open instead of making another.
    EXPECT_EQ(ADINControlWindow::ShowWindow(engine.get()), w);
    w->EditField1->setText(QStringLiteral("10"));
    w->AcquisitionPB_Action();
    ASSERT_TRUE(w->run().running());
    ASSERT_TRUE(kv7test::WaitFor([&] { return w->run().samples().size() >= 2; }, 20000));
    w->close();
    // close() itself ends the run and releases the port. This is checked before any further events
    // are handled.
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_FALSE(engine->mAllowClose);
    // The window deletes itself through a deferred delete, which is delivered here by hand because
    // no event loop is running. After this line w must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ADINControlWindow::instance(), nullptr);
}

// The port dialog that Start asks with belongs to the palette: closing it
// made the palette the active window, so Stop was out of the keyboard's reach.
TEST_F(MonitorWindowTest, AfterThePortDialogTheMonitorIsTheActiveWindowAgain) {
    // With no port remembered, Start has to ask for one.
    settings.mPortInfo.reset();
    QWidget palette;
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    // Copied before the dialog opens, so that the callback can enter the port of the emulator as
    // the user's choice.
    const SerialPortInfo port = SettingsFor(emu).mPortInfo.value();
    engine->mShowPortSettings = [&] {
        QDialog dialog(&palette);
        // exec() blocks, so the timer acts from inside its event loop: it stores the port and
        // closes the dialog by Escape. The choice therefore counts through the settings, not
        // through the result of the dialog.
        QTimer::singleShot(50, &dialog, [&] {
            settings.mPortInfo = port;
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
    };
    ADINControlWindow w(engine.get());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Space presses the focused button. The call returns after the dialog has closed and the run
    // has started, so the text can be read at once.
    QTest::keyClick(w.AcquisitionPB, Qt::Key_Space);
    ASSERT_EQ(w.AcquisitionPB->text(), QStringLiteral("Stop"));
    // The dialog belonged to the palette, so closing it may activate that window; the monitor has
    // to come back to the front within 500 ms.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 500));
    // The same key has to reach Stop without a click in between.
    QTest::keyClick(w.AcquisitionPB, Qt::Key_Space);
    EXPECT_EQ(w.AcquisitionPB->text(), QStringLiteral("Start"));
    engine->mShowPortSettings = nullptr;
}

}  // namespace
