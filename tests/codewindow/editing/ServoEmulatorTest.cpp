// The editor's servo commands against the controller emulator.
#include "codewindow/editing/gui/EngineServoLink.h"
#include "codewindow/editing/gui/SourceEditor.h"

#include "support/PopupChoice.h"
#include "support/controller/LinkTestUtil.h"
#include "platform/UiSink.h"

#include "app/widgets/QtUiSink.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace editing;

namespace {

// Wires an editor to the controller emulator through a real TransmitEngine. Member order matters:
// destruction runs in reverse, so the editor goes before the link it was given, the link before
// the engine it points to, and the engine before the settings whose address it holds.
class ServoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::recordingUiSink().reset();
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        settings = kv7test::SettingsFor(emu);
        engine = std::make_unique<TransmitEngine>(&settings);
        link = std::make_unique<EngineServoLink>(engine.get());
        editor.setServoLink(link.get());
        // Limits as wide as a byte keep the limit check out of the way; the test about limits sets
        // its own.
        editor.setServoLimits({[](int, int) { return 0; }, [](int, int) { return 255; }});
    }
    bool idle() {
        return kv7test::WaitFor([&] { return !engine->IsBusy(); }, 20000);
    }
    // Every host byte answered before the next one was written.
    void expectOneBytePerReply() {
        EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join(u'\n').toStdString();
        // The counts are equal when no reply is owed at the end; a last byte left unanswered would
        // put host one ahead.
        int host = 0, device = 0;
        for (const auto& b : emu.transcript()) (b.fromHost ? host : device)++;
        EXPECT_EQ(host, device);
    }

    kv7test::ControllerEmulator emu;
    LinkSettings settings;
    std::unique_ptr<TransmitEngine> engine;
    std::unique_ptr<EngineServoLink> link;
    SourceEditor editor;
};

TEST_F(ServoTest, MotorAllOffSendsOnePairPerServo) {
    editor.runContextCommand(MenuCommand::ServoAllOff);
    // 24 servos at two bytes make 48. The count is awaited before idle(), because an engine that
    // has not started yet is not busy either.
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.hostBytes().size() == 48; }, 20000));
    ASSERT_TRUE(idle());
    QByteArray expected;
    // Servo n is switched off by E8 and its number, so the stream runs E8 00, E8 01 and on to E8
    // 17, which is servo 23.
    for (int n = 0; n < 24; ++n) expected.append(char(0xE8)).append(char(n));
    EXPECT_EQ(emu.hostBytes().toHex(' '), expected.toHex(' '));
    expectOneBytePerReply();
}

TEST_F(ServoTest, ReadingFourGroupsInsertsFourMoveLines) {
    // Servo s stands at 60 + s, so a value names its servo: 66 in the text must come from servo 6,
    // the first of G6B.
    for (int s = 0; s < 24; ++s) emu.setServoPosition(s, 60 + s);
    editor.setSourceText(QStringLiteral("MAIN:\r\rEND"));
    // Offset 6 is the empty second line, after "MAIN:" and its line end. The four MOVE lines bring
    // their own line ends, so the empty line's is still there before END.
    editor.setSelection(6, 0);
    editor.runContextCommand(MenuCommand::PasteG6ABCD);
    ASSERT_TRUE(kv7test::WaitFor([&] { return editor.text().count(QStringLiteral("MOVE")) == 4; }, 20000));
    EXPECT_EQ(editor.text(), QStringLiteral("MAIN:\rMOVE G6A,60,61,62,63,64,65\rMOVE G6B,66,67,68,69,70,71\r"
                                            "MOVE G6C,72,73,74,75,76,77\rMOVE G6D,78,79,80,81,82,83\r\rEND"));
    const QByteArray sent = emu.hostBytes();
    // Four requests of seven bytes. Group g starts at 7 * g, which puts D7 at 0 and DA at 21.
    ASSERT_EQ(sent.size(), 28);
    EXPECT_EQ(uchar(sent[0]), 0xD7);
    EXPECT_EQ(uchar(sent[21]), 0xDA);
    expectOneBytePerReply();
}

TEST_F(ServoTest, SingleGroupReadWritesBlanksAfterCommas) {
    // Servos 6 to 11 form G6B. The first one stands at 0, which must be written as a value and not
    // left out as an empty field.
    for (int s = 0; s < 6; ++s) emu.setServoPosition(6 + s, s == 0 ? 0 : 100 + s);
    editor.setSourceText(QString());
    editor.runContextCommand(MenuCommand::PasteG6B);
    ASSERT_TRUE(kv7test::WaitFor([&] { return editor.text().contains(u'\r'); }, 20000));
    EXPECT_EQ(editor.text(), QStringLiteral("MOVE G6B,  0,  101,  102,  103,  104,  105\r"));
}

TEST_F(ServoTest, ReadInsertsOnlyItsOwnReply) {
    for (int s = 0; s < 24; ++s) emu.setServoPosition(s, 10 + s);
    editor.setSourceText(QString());
    QSignalSpy message(&editor, &SourceEditor::servoMessage);
    editor.doGetMotor(QStringLiteral("MOTOR G6A"));
    editor.doGetMotor(QStringLiteral("MOTOR G6D"));  // the link is busy: refused, said so
    EXPECT_EQ(message.count(), 1);
    ASSERT_TRUE(kv7test::WaitFor([&] { return editor.text().contains(u'\r'); }, 20000));
    ASSERT_TRUE(idle());
    // The values 10 to 15 belong to servos 0 to 5. A second line would mean that the refused G6D
    // request had still been sent or queued.
    EXPECT_EQ(editor.text(), QStringLiteral("MOVE G6A,  10,  11,  12,  13,  14,  15\r"));
}

TEST_F(ServoTest, CaretOnMoveLineSendsItsBytes) {
    editor.setSourceText(QStringLiteral("SPEED 5\r\tMOVE G6B, 100, 76, 145, 93, 55, 100 'pose\rWAIT"));
    // "SPEED 5" and its line end take 8 characters, so the MOVE line starts at 8 with its tab and
    // offset 12 falls inside the word MOVE.
    editor.setSelection(12, 0);
    editor.runContextCommand(MenuCommand::SendMoveData);
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.hostBytes().size() == 30; }, 20000));
    ASSERT_TRUE(idle());
    // A servo takes five bytes: E7 n E6 n value. Servo 6 with 100 gives E7 06 E6 06 64, and six
    // servos give the 30 bytes awaited above.
    EXPECT_EQ(emu.hostBytes().toHex().toUpper(),
              QByteArray("E706E60664E707E6074CE708E60891E709E6095DE70AE60A37E70BE60B64"));
    EXPECT_EQ(emu.servoPosition(8), 145);
    expectOneBytePerReply();
}

TEST_F(ServoTest, ValueOutsideLimitsIsNeverSent) {
    editor.setServoLimits({[](int, int) { return 20; }, [](int, int) { return 180; }});
    editor.setSourceText(QStringLiteral("MOVE G6A,100,100,200,100,100,100"));
    QSignalSpy message(&editor, &SourceEditor::servoMessage);
    editor.doMoveMotor();
    ASSERT_EQ(message.count(), 1);
    EXPECT_TRUE(message.at(0).at(0).toString().contains(QStringLiteral("200")));
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 1);  // shown to the user
    EXPECT_EQ(platform::recordingUiSink().messages[0].message, message.at(0).at(0).toString());
    // A refusal shows itself by silence, so the event loop runs for a moment to give a wrongly
    // started exchange time to write.
    QTest::qWait(100);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(ServoTest, MoveInACommentIsNotSent) {
    editor.setSourceText(QStringLiteral("WAIT 'MOVE G6A,1,2,3,4,5,6"));
    editor.doMoveMotor();
    QTest::qWait(100);
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

TEST_F(ServoTest, EditorWithoutItsOwnLinkUsesTheRegisteredOne) {
    SourceEditor other;
    other.setServoLimits({[](int, int) { return 0; }, [](int, int) { return 255; }});
    // DefaultServoLink hands out a reference to a shared pointer. It is cleared before the first
    // ASSERT, since an early return would leave it pointing at a link that is destroyed with this
    // fixture. The exchange already started goes on without it.
    DefaultServoLink() = link.get();
    other.runContextCommand(MenuCommand::ServoAllOn);
    DefaultServoLink() = nullptr;
    ASSERT_TRUE(kv7test::WaitFor([&] { return emu.hostBytes().size() == 48; }, 20000));
    ASSERT_TRUE(idle());
    EXPECT_EQ(uchar(emu.hostBytes()[0]), 0xE7);
    EXPECT_EQ(uchar(emu.hostBytes()[47]), 23);
}

// "Read and Paste G6A motors..." against a controller that answers late:
// the box saying it does not answer opened while the exchange went on
// behind it, writing the rest of the request and taking its answers. The
// box said "does not answer the direct command" of "Read and Paste G6A
// motors...".
TEST_F(ServoTest, AFailedReadIsOverBeforeItsBoxOpens) {
    // The timeout of 300 is half the emulator's delay of 600, so the first byte's answer comes too
    // late for the engine but still arrives while the box is open.
    engine->setReplyTimeout(300);
    emu.setFailure(kv7test::ControllerEmulator::Failure::Slow, 600);
    editor.setSourceText(QString());
    editor.show();
    QtUiSink boxes;  // real message boxes
    platform::UiSink::install(&boxes);
    QStringList logged;
    QObject::connect(engine.get(), &TransmitEngine::diagnostic, [&](const QString& line) { logged << line; });
    // The editor's context menu, its entry chosen by keys.
    kv7test::ChooseInNextPopup(QStringLiteral("Read and Paste G6A motors..."));
    const QPoint at(10, 10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor.viewport(), &menuEvent);

    QString boxText, statusAtOpen, statusAtOK;
    qsizetype writtenAtOpen = -1, writtenAtOK = -1;
    bool closed = false;
    QTimer watch;
    // The box is modal and runs its own event loop, so a timer looks for it. Once boxText is
    // filled, later ticks return early; without that check each tick would take new readings and
    // schedule another key press.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !boxText.isEmpty()) return;
        boxText = box->text();
        statusAtOpen = engine->StatusText();
        writtenAtOpen = emu.hostBytes().size();
        // Held open past two late answers, then OK by its key.
        QTimer::singleShot(1500, box, [&, box] {
            writtenAtOK = emu.hostBytes().size();
            statusAtOK = engine->StatusText();
            QTest::keyClick(box, Qt::Key_Return);
            closed = true;
        });
    });
    watch.start(5);
    const bool shown = kv7test::WaitFor([&] { return closed; }, 10000);
    // Uninstalled before the ASSERT below, which returns from the test on failure and would leave
    // the sink pointing at the destroyed local object.
    platform::UiSink::install(nullptr);
    ASSERT_TRUE(shown);
    // Named as the user asked for it; the Log keeps the command's own name.
    EXPECT_EQ(boxText.toStdString(), "The controller stopped answering while reading servo positions.");
    EXPECT_TRUE(logged.contains("The controller does not answer the direct command.")) << logged.join('\n').toStdString();
    EXPECT_EQ(writtenAtOpen, 1) << "only the request's first byte";
    EXPECT_EQ(writtenAtOK, 1) << "nothing written while the box is open";
    EXPECT_EQ(statusAtOpen, boxText);
    EXPECT_EQ(statusAtOK, boxText);
    EXPECT_FALSE(engine->mZelOpen);
    EXPECT_TRUE(editor.text().isEmpty());
}

}  // namespace
