// File > Quit asks every question before it closes anything: a Cancel at any
// question leaves every window, connection and running tool as it was, and
// two documents of the same name are told apart by where they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QtTest/qtestspontaneevent.h>
#include <atomic>
#include <thread>

#include "app/core/InstanceChannel.h"
#include "app/widgets/QtUiSink.h"
#include "app/windows/ProgramWindows.h"
#include "btmodule/gui/RbtTermWindow.h"
#include "cmdref/gui/RbCmdRfcWin.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "gamepad/rbPadModule.h"
#include "link/gui/TestWindow.h"
#include "link/tools/RemoteRelay.h"
#include "platform/Choosers.h"
#include "platform/UiSink.h"
#include "remote/EtxErxResponder.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "support/BoxAnswers.h"
#include "support/EtxErxSetting.h"
#include "support/controller/ControllerEmulator.h"
#include "support/controller/LinkTestUtil.h"
#include "terminal/TerminalCore.h"

using namespace programwindows;
using remote::ETXERXControlWindow;

using kv7test::EtxSetting;

namespace {

// The pad's answer to the robot's request "A".
class AnswerA : public rbPadModule::PadMapping {
public:
    int GetNumber(const QString& name) override { return name == QStringLiteral("ETX \"A\"") ? 3 : -1; }
};

class QuitTest : public ProgramWindowsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(robot.start()) << robot.error().toStdString();
        robot.setPassive(true);
        ASSERT_TRUE(line.start()) << line.error().toStdString();
        line.setPassive(true);
        ProgramWindowsTest::SetUp();
        const SerialPortInfo port{QStringLiteral("ttyRobot"), robot.path(), robot.path()};
        remote::SetEtxErxPortLister(std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{port}));
        dazaRorirUtil::Pref().mETxERxPortInfo = port;
        hooksBefore = PaletteTools::instance().gamePad.selectSetting;
        PaletteTools::instance().gamePad.selectSetting = [] { return std::make_shared<EtxSetting>(); };
        rbPadModule::gRPM = std::make_shared<AnswerA>();
    }
    void TearDown() override {
        PaletteTools::instance().gamePad.selectSetting = hooksBefore;
        ProgramWindowsTest::TearDown();
        rbPadModule::gRPM.reset();
        remote::SetEtxErxPortLister(nullptr);
    }
    // A source file motion.bas in its own folder, opened with File > Open
    // and changed by typing.
    CodeWindow* OpenChanged(const QString& folder) {
        QDir(mHome.path()).mkpath(folder);
        const QString file = mHome.filePath(folder + QStringLiteral("/motion.bas"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("END\r\n");
        f.close();
        TypeIntoNextFileDialog(file);
        Menu(palette(), QStringLiteral("FileOpen"))();
        auto* w = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        EXPECT_EQ(w->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("motion.bas"));
        QTest::keyClicks(w->DataEF, QStringLiteral("OUT 1,1"));
        QTest::keyClick(w->DataEF, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isWindowModified(); }, 20000));
        return w;
    }
    // The command reference with the explanation of its first command
    // being edited; null when it did not open.
    QPointer<RbCmdRfcWin> EditedReference() {
        Menu(palette(), QStringLiteral("HelpShowCommandList"))();
        QPointer<RbCmdRfcWin> reference = Shown<RbCmdRfcWin>();
        EXPECT_TRUE(reference && reference->CommandLB->topLevelItemCount() > 0);
        if (!reference || reference->CommandLB->topLevelItemCount() == 0) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(reference));
        QTest::mouseClick(reference->CommandLB->viewport(), Qt::LeftButton, {},
                          reference->CommandLB->visualItemRect(reference->CommandLB->topLevelItem(0)).center());
        QTest::mouseClick(reference->EditCmd, Qt::LeftButton);
        reference->ExplanationEF->setFocus();
        QTest::keyClick(reference->ExplanationEF, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(reference->ExplanationEF, QStringLiteral(" Also in loops."));
        EXPECT_TRUE(reference->ExplanationEF->toPlainText().endsWith(QStringLiteral(" Also in loops.")));
        return reference;
    }
    // A terminal window connected to `line`; null when it did not connect.
    QPointer<terminal::TerminalWindow> ConnectedTerminal() {
        auto* term = new terminal::TerminalWindow(
            nullptr, std::make_unique<kv7test::ListedPorts>(QList<SerialPortInfo>{{"ttyLine", line.path(), line.path()}}));
        term->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(term));
        QTest::mouseClick(term->ConnectPB, Qt::LeftButton);
        EXPECT_EQ(term->ConnectPB->text(), QStringLiteral("Disconnect"));
        return term->ConnectPB->text() == QStringLiteral("Disconnect") ? term : nullptr;
    }
    template <class T>
    static T* Shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }

    kv7test::ControllerEmulator robot, line;
    std::function<std::shared_ptr<linktools::PadSetting>()> hooksBefore;
};

TEST_F(QuitTest, AQuitCancelledAtTheSecondQuestionLeavesEveryWindowConnectionAndToolAsItWas) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    const QString folderA = QDir::toNativeSeparators(mHome.filePath(QStringLiteral("walker")));
    const QString folderB = QDir::toNativeSeparators(mHome.filePath(QStringLiteral("dancer")));
    QPointer<CodeWindow> a = OpenChanged(QStringLiteral("walker"));
    QPointer<CodeWindow> b = OpenChanged(QStringLiteral("dancer"));
    ASSERT_TRUE(a && b);

    // The command test window with a command typed into it.
    Menu(p, QStringLiteral("ControllerTest"))();
    QPointer<TestWindow> test = Shown<TestWindow>();
    ASSERT_TRUE(test);
    test->InputST->setFocus();
    QTest::keyClick(test->InputST, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(test->InputST, QStringLiteral("MOVE G6B,190"));
    // Game-pad control on: the ETX/ERX responder answers the robot.
    Menu(p, QStringLiteral("ControllerMenuGamePad"))();
    QPointer<ETXERXControlWindow> responder = ETXERXControlWindow::Existing();
    ASSERT_TRUE(responder && responder->isVisible());
    ASSERT_TRUE(kv7test::WaitFor([&] { return robot.hostBytes() == QByteArray(1, '\0'); }));
    // A terminal connected to a line.
    QPointer<terminal::TerminalWindow> terminal = ConnectedTerminal();
    ASSERT_TRUE(terminal);

    // Don't Save for the first document, Cancel at the second; each is in
    // front while it is asked about.
    QStringList asked;
    QList<QPointer<QWidget>> inFront;
    platform::recordingUiSink().messages.clear();
    platform::recordingUiSink().answerer = [&](const platform::MessageRequest& m) {
        asked << m.explanation;
        const QWidget* expected = m.explanation.contains(folderA) ? a.data() : m.explanation.contains(folderB) ? b.data() : nullptr;
        QTest::qWaitFor([&] { return expected && QApplication::activeWindow() == expected; }, 5000);
        inFront << QApplication::activeWindow();
        return asked.size() == 1 ? 2 : 0;
    };
    Menu(p, QStringLiteral("FileQuit"))();
    platform::recordingUiSink().answerer = nullptr;

    ASSERT_EQ(asked.size(), 2) << Lines(asked);
    EXPECT_TRUE(asked[0].contains(folderA)) << "the first question names its document's folder: " << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(folderB)) << "the second question names its own: " << asked[1].toStdString();
    EXPECT_EQ(inFront.value(0), a.data()) << "the first document was in front while asked about";
    EXPECT_EQ(inFront.value(1), b.data()) << "the second document was in front while asked about";

    ASSERT_TRUE(a && b && test && terminal && responder);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(test),
                       static_cast<QWidget*>(terminal), static_cast<QWidget*>(responder), p})
        EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
    EXPECT_TRUE(a->isWindowModified() && b->isWindowModified());
    EXPECT_EQ(test->InputST->toPlainText(), QStringLiteral("MOVE G6B,190"));
    // The connection and the responder still answer.
    EXPECT_EQ(terminal->ConnectPB->text(), QStringLiteral("Disconnect"));
    QTest::keyClick(terminal->ResEF, Qt::Key_X);
    EXPECT_TRUE(kv7test::WaitFor([&] { return line.hostBytes() == "x"; }));
    EXPECT_TRUE(responder->responder().mZelOpen);
    const qsizetype answered = robot.hostBytes().size();
    robot.inject("A");
    EXPECT_TRUE(kv7test::WaitFor([&] { return robot.hostBytes().size() > answered; })) << "the robot's byte got an answer";

    // The first document's Don't Save was not carried out: closing it asks again.
    platform::recordingUiSink().messages.clear();
    platform::recordingUiSink().answers = {0};
    a->activateWindow();
    Menu(a, QStringLiteral("FileClose"))();
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(a && a->isVisible());

    // Quit answered Don't Save twice: every window closes, no file is written.
    platform::recordingUiSink().answers = {2, 2};
    Menu(p, QStringLiteral("FileQuit"))();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!a || !a->isVisible());
    EXPECT_TRUE(!b || !b->isVisible());
    EXPECT_TRUE(!responder || !responder->isVisible());
    for (const QString& folder : {QStringLiteral("walker"), QStringLiteral("dancer")}) {
        QFile f(mHome.filePath(folder + QStringLiteral("/motion.bas")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("END\r\n"));
    }
}

}  // namespace

namespace {

// A question that fails on its way to the user stops the quit, as a Cancel
// does, and the user is told why.
TEST_F(QuitTest, AQuestionThatFailsStopsTheQuitAndSaysWhy) {
    QPointer<CodeWindow> a = OpenChanged(QStringLiteral("walker"));
    ASSERT_TRUE(a);
    int asked = 0;
    platform::recordingUiSink().messages.clear();
    platform::recordingUiSink().answerer = [&](const platform::MessageRequest&) -> int {
        if (asked++ == 0) throw std::runtime_error("no dialog available");
        return 0;
    };
    Menu(palette(), QStringLiteral("FileQuit"))();
    platform::recordingUiSink().answerer = nullptr;
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible() && a->isWindowModified());
    EXPECT_TRUE(palette()->isVisible());
    ASSERT_EQ(platform::recordingUiSink().messages.size(), 2);
    EXPECT_TRUE(platform::recordingUiSink().messages[1].message.contains(QStringLiteral("no dialog available")));
}

}  // namespace

namespace {

// A quit stopped by a save that failed after every question was answered
// leaves each document asking again at its next close: the Don't Save given
// for the quit is not kept for a later, single close.
TEST_F(QuitTest, AQuitStoppedByAFailedSaveLeavesTheOtherDocumentsAskingAgain) {
    QPointer<CodeWindow> a = OpenChanged(QStringLiteral("walker"));
    QPointer<CodeWindow> b = OpenChanged(QStringLiteral("dancer"));
    ASSERT_TRUE(a && b);
    // The second document's folder is a plain file now: its save fails.
    ASSERT_TRUE(QDir(mHome.filePath(QStringLiteral("dancer"))).removeRecursively());
    QFile blocker(mHome.filePath(QStringLiteral("dancer")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    platform::recordingUiSink().messages.clear();
    platform::recordingUiSink().answers = {2, 1};  // Don't Save, then Save
    Menu(palette(), QStringLiteral("FileQuit"))();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isVisible() && b->isVisible() && palette()->isVisible());

    for (const QPointer<CodeWindow>& w : {a, b}) {
        platform::recordingUiSink().messages.clear();
        platform::recordingUiSink().answers = {0};  // Cancel
        w->activateWindow();
        Menu(w, QStringLiteral("FileClose"))();
        ASSERT_TRUE(w);
        EXPECT_EQ(platform::recordingUiSink().messages.size(), 1) << w->windowTitle().toStdString() << " closed without asking";
        EXPECT_TRUE(w->isVisible() && w->isWindowModified());
    }
}

}  // namespace

namespace {

// Every window with unsaved work asks before anything closes: a Cancel at
// the command reference's question, the last one, had closed the code
// windows, the terminal with its connection, the module terminal and the
// music editor with its melody already.
TEST_F(QuitTest, ACancelAtTheCommandReferencesQuestionNoLongerClosesTheWindowsAskedBefore) {
    QWidget* p = palette();
    ASSERT_NE(p, nullptr);
    QPointer<CodeWindow> code = OpenChanged(QStringLiteral("walker"));
    ASSERT_TRUE(code);
    const QString source = code->DataEF->toPlainText();

    // A command of the reference being edited.
    QPointer<RbCmdRfcWin> reference = EditedReference();
    ASSERT_TRUE(reference);
    const QString explanation = reference->ExplanationEF->toPlainText();

    // A melody typed into the music editor.
    Menu(p, QStringLiteral("EditMusic"))();
    QPointer<MusicWindow> music = MusicWindow::instance();
    ASSERT_TRUE(music && music->isVisible());
    music->EditField2->setFocus();
    QTest::keyClicks(music->EditField2, QStringLiteral("CDEFG"));
    const QString melody = music->EditField2->toPlainText();

    // A terminal connected to a line, with the module terminal beside it.
    QPointer<terminal::TerminalWindow> terminal = ConnectedTerminal();
    ASSERT_TRUE(terminal);
    QTest::mouseClick(terminal->RbtUtilBB, Qt::LeftButton);
    QPointer<btmodule::RbtTermWindow> module = btmodule::RbtTermWindow::existing();
    ASSERT_TRUE(module && module->isVisible());

    QtUiSink real;
    platform::UiSink::install(&real);
    // Cancel at the first question, then Don't Save and Cancel at the second.
    for (int dontSave = 0; dontSave < 2; ++dontSave) {
        SCOPED_TRACE(dontSave);
        const QStringList asked = kv7test::AnswerBoxesByKeys(Menu(p, QStringLiteral("FileQuit")), QStringList(dontSave, QStringLiteral("Don't Save")));
        ASSERT_EQ(asked.size(), dontSave + 1) << Lines(asked);
        if (dontSave == 1) EXPECT_TRUE(asked[1].startsWith(QStringLiteral("Do you want to save your changes to the command")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(code && reference && music && terminal && module);
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(reference), static_cast<QWidget*>(music),
                           static_cast<QWidget*>(terminal), static_cast<QWidget*>(module), p})
            EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
        EXPECT_TRUE(code->isWindowModified());
        EXPECT_EQ(code->DataEF->toPlainText(), source);
        EXPECT_EQ(reference->ExplanationEF->toPlainText(), explanation);
        EXPECT_EQ(music->EditField2->toPlainText(), melody);
        EXPECT_EQ(terminal->ConnectPB->text(), QStringLiteral("Disconnect"));
    }
    platform::UiSink::install(nullptr);
    // The connection still carries the user's keys.
    QTest::keyClick(terminal->ResEF, Qt::Key_X);
    EXPECT_TRUE(kv7test::WaitFor([&] { return line.hostBytes() == "x"; }));
    // The edit is still asked about when the window alone is closed.
    platform::recordingUiSink().messages.clear();
    platform::recordingUiSink().answers = {0};
    reference->close();
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
    EXPECT_TRUE(reference && reference->isVisible());
}

}  // namespace

namespace {

// The close box, as the window system delivers it: a close the user asked for.
void CloseBoxOf(QWidget* w) {
    QCloseEvent byUser;
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    qApp->notify(w, &byUser);
}

// With an unsaved edit of the command reference and no changed code window,
// the palette's close box closed the palette before the question: Cancel
// left the program running without it, a send stuck at "Sending..." and
// Window > Controller Window did nothing. A file a second launch handed
// over while the question was open ended the same way. The close box is the
// Quit: its questions first, and Cancel keeps every window as it was.
TEST_F(QuitTest, ThePalettesCloseBoxAsksAsQuitDoesAndCancelKeepsThePaletteWorking) {
    auto* tw = static_cast<TransmitWindow*>(dazaRorirUtil::gTw);
    QWidget* p = palette();
    ASSERT_TRUE(tw && p);
    QPointer<RbCmdRfcWin> reference = EditedReference();
    ASSERT_TRUE(reference);
    const QString explanation = reference->ExplanationEF->toPlainText();
    ASSERT_TRUE(dazaRorirUtil::gCodeWinRef.open().isEmpty());

    dazaRorirUtil::InstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &dazaRorirUtil::InstanceChannel::filesReceived, &mApp, &App::openHandedOver);
    const QString file = mHome.filePath(QStringLiteral("walk.bas"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("END\r\n");
    }

    QtUiSink real;
    platform::UiSink::install(&real);
    // At the question a later launch hands over the file; then Cancel, by Escape.
    QStringList asked;
    std::atomic<bool> handedOver{false};
    bool taken = false;
    std::thread second;
    QTimer poll;
    poll.setInterval(20);
    int waited = 0;
    qsizetype openDuringQuestion = -1;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!second.joinable()) {
            asked << box->text();
            second = std::thread([&] {
                taken = dazaRorirUtil::InstanceChannel::forwardToRunning({file});
                handedOver = true;
            });
        }
        if (!handedOver || ++waited < 10) return;
        poll.stop();
        openDuringQuestion = dazaRorirUtil::gCodeWinRef.open().size();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    CloseBoxOf(p);
    EXPECT_TRUE(p->isVisible()) << "the palette stays while the question is asked";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 20000)) << "no question was asked";
    if (second.joinable()) second.join();
    platform::UiSink::install(nullptr);
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Do you want to save your changes to the command")));
    EXPECT_TRUE(taken);
    EXPECT_EQ(openDuringQuestion, 0) << "the file waits for the answer";
    ASSERT_EQ(dazaRorirUtil::gTw, tw) << "the palette is still the program's";
    EXPECT_TRUE(p->isVisible());
    ASSERT_TRUE(reference && reference->isVisible());
    EXPECT_EQ(reference->ExplanationEF->toPlainText(), explanation);
    // The file handed over opens now that the program goes on.
    ASSERT_TRUE(QTest::qWaitFor([] { return dazaRorirUtil::gCodeWinRef.open().size() == 1; }, 20000));
    auto* opened = qobject_cast<CodeWindow*>(dazaRorirUtil::gCodeWinRef.front());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("walk.bas"));

    // The palette still works: Window > Controller Window brings it back,
    // and Run reaches the controller.
    p->showMinimized();
    Menu(opened, QStringLiteral("WindowShowControllerWindow"))();
    EXPECT_TRUE(QTest::qWaitFor([p] { return !p->isMinimized() && p->isVisible(); }, 5000));
    kv7test::ControllerEmulator controller;
    ASSERT_TRUE(controller.start()) << controller.error().toStdString();
    dazaRorirUtil::Pref().mPortInfo = SerialPortInfo{controller.path(), controller.path(), controller.path()};
    tw->SyncLinkSettings();
    Menu(p, QStringLiteral("ControllerRunProgram"))();
    EXPECT_TRUE(kv7test::WaitFor([&] { return controller.hostBytes().contains('\xFB'); })) << "Run reached the controller";
    EXPECT_TRUE(kv7test::WaitFor([&] { return !tw->engine().IsBusy(); }));

    // Don't Save at the same question: the program quits, the palette last.
    platform::recordingUiSink().reset();
    platform::recordingUiSink().answers = {2};
    CloseBoxOf(p);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dazaRorirUtil::gTw; }, 20000)) << "the palette closed";
    EXPECT_TRUE(!reference || !reference->isVisible());
    EXPECT_EQ(platform::recordingUiSink().messages.size(), 1);
}

}  // namespace
