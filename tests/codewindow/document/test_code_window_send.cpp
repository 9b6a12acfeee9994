// Make object code and Send, from a code window's button to the emulated
// controller through the program's palette: what is sent, the name the
// question and the block give the program, and the outcome shown in the
// window that asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QMenu>
#include <QtTest/QTest>

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "link/LinkBytes.h"
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusLine.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowHost.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/ServoLink.h"
#include "codewindow/editing/gui/EngineServoLink.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/rbDecompile.h"
#include "link/gui/TransmitWindow.h"
#include "model3d/robo3D.h"
#include "support/PopupChoice.h"
#include "support/controller/LinkTestUtil.h"

using namespace kv7test;
using dazaRorirUtil::Pref;

namespace {

const char* const kSource = "MOVE G6A, 100, 76, 145, 93, 100, 100\rDELAY 100\rEND";

class CodeWindowSendTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.start()) << emu.error().toStdString();
        ASSERT_TRUE(dir.isValid());
        sink().reset();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        Pref().mPortInfo = SerialPortInfo{emu.path(), emu.path(), emu.path()};
        robo3D::Init();
        InstallCodeWindows();  // the program's send path
        auto& svc = CodeWindowServices::instance();
        svc.saveDialog = [this](CodeWindow*, const QString& proposed, bool) { return dir.filePath(proposed); };
        svc.progressFactory = nullptr;
        svc.pushOpenRecent = nullptr;
        svc.putFirstInRecent = nullptr;
        palette = std::make_unique<TransmitWindow>();
        palette->engine().setEndOfUploadDelay(10);
        palette->engine().setReplyTimeout(500);
    }
    void TearDown() override {
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) delete w;
        palette.reset();
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }

    CodeWindow* sourceWindow(const QString& text) {
        auto* w = new CodeWindow;
        EXPECT_TRUE(w->OpenRoboDoc());
        w->SetEditorText(text);
        return w;
    }
    // A program read back from the controller, named "motion", in its
    // window (shown).
    CodeWindow* readBackWindow() {
        CodeWindow* built = sourceWindow(kSource);
        built->DoCheckAndBuild();
        EXPECT_TRUE(WaitFor([&] { return !built->IsBuilding(); }));
        QByteArray readBack = built->Data().mTrs;
        delete built;
        readBack.replace(0, 8, QByteArray("motion\x14\x14"));
        auto* back = new CodeWindow;
        EXPECT_TRUE(back->OpenRoboDoc());
        back->OpenObjectCode(readBack);
        back->show();
        return back;
    }
    // "Source Code" chosen by key in the code-type pop-up: the decompile.
    static void chooseSourceCode(CodeWindow* w) {
        w->activateWindow();
        w->CodeType->setFocus();
        QTest::keyClick(w->CodeType, Qt::Key_Up);
    }
    // Make object code and Send, answered Send; true once the upload it
    // started has ended and the window has shown how.
    bool clickSend(CodeWindow* w) {
        sink().answers = {1};
        QTest::mouseClick(w->CompileTransferBB, Qt::LeftButton);
        return WaitFor([&] {
            return !w->IsBuilding() && !palette->engine().IsBusy() && !w->MsgST->text().startsWith("Sending");
        });
    }
    QString askedName() const {
        for (const platform::MessageRequest& m : sink().messages)
            if (m.title == "Send" && m.message.startsWith("Program:"))
                return m.message.mid(8, m.message.indexOf('(') - 8);
        return "no send question";
    }
    // The program name the controller holds, as its information shows it.
    QString storedName() const {
        rbDecompile header;
        header.SetHeaderData(emu.lastUpload());
        return header.mFileName;
    }

    ControllerEmulator emu;
    QTemporaryDir dir;
    std::unique_ptr<TransmitWindow> palette;
};

// The send ended only in the palette's status line, behind the code window.
TEST_F(CodeWindowSendTest, SendTellsItsOutcomeInTheWindowThatAsked) {
    CodeWindow* good = sourceWindow(kSource);
    ASSERT_TRUE(clickSend(good));
    EXPECT_EQ(emu.lastUpload(), good->Data().mTrs);
    EXPECT_EQ(good->MsgST->text(), "Sent to the controller.");
    EXPECT_EQ(sink().messages.size(), 1) << "only the question";

    // EC, the size and "?" answered, block 1 never.
    emu.setFailure(ControllerEmulator::Failure::DropAfter, emu.hostByteCount() + 4);
    CodeWindow* refused = sourceWindow(kSource);
    sink().reset();
    ASSERT_TRUE(clickSend(refused));
    EXPECT_EQ(refused->MsgST->text(), "Send failed.");
    ASSERT_EQ(sink().messages.size(), 2);
    const platform::MessageRequest& box = sink().messages[1];
    EXPECT_EQ(box.icon, 2);
    EXPECT_EQ(box.message, "\"Untitled\" was not sent to the controller.");
    EXPECT_TRUE(box.explanation.startsWith("The upload failed: the controller did not answer block 1 of 1."))
        << box.explanation.toStdString();
    EXPECT_EQ(palette->MsgST->text(), box.explanation) << "the palette says it too";
    EXPECT_FALSE(palette->engine().mZelOpen);
    // At the smallest size either outcome stays clear of the result counters.
    for (CodeWindow* w : {good, refused}) {
        w->resize(w->minimumSize());
        QCoreApplication::processEvents();
        const int textEnd = w->MsgST->x() + w->MsgST->fontMetrics().horizontalAdvance(w->MsgST->text());
        EXPECT_LT(textEnd, w->StopCV->x()) << w->MsgST->text().toStdString();
    }
    refused->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/code_window_not_sent_small.png"));
}

// "The controller stopped answering while reading servo positions." ran
// under the result counters of a window at its first size: the line ends
// where the counters begin, cut with "..." and whole in its help tag.
TEST_F(CodeWindowSendTest, AServoMessageStaysClearOfTheResultCounters) {
    palette->engine().setReplyTimeout(100);
    emu.setFailure(kv7test::ControllerEmulator::Failure::Silent);
    // The servo commands' way to the palette, as the program lays it.
    editing::EngineServoLink servos(&palette->engine());
    editing::DefaultServoLink() = &servos;
    const auto unlink = qScopeGuard([] { editing::DefaultServoLink() = nullptr; });
    CodeWindow* w = sourceWindow(QString::fromLatin1(kSource));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->DataEF, Qt::Key_M, Qt::ControlModifier);  // Make Object Code: the counters show
    ASSERT_TRUE(WaitFor([&] { return !w->IsBuilding() && w->StopCV->isVisible(); }));
    kv7test::ChooseInNextPopup(QStringLiteral("Read and Paste G6A motors..."));
    // The menu key's event, at the caret.
    const QPoint caret = w->DataEF->cursorRect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, caret, w->DataEF->viewport()->mapToGlobal(caret));
    QApplication::sendEvent(w->DataEF->viewport(), &menuKey);
    const QString said = "The controller stopped answering while reading servo positions.";
    ASSERT_TRUE(WaitFor([&] { return w->MsgST->text() == said; }, 5000)) << w->MsgST->text().toStdString();
    for (const QSize size : {w->size(), w->minimumSize()}) {
        w->resize(size);
        QCoreApplication::processEvents();
        EXPECT_LT(w->MsgST->geometry().right(), w->StopCV->x());
        EXPECT_TRUE(w->MsgST->isCut());
        EXPECT_EQ(w->MsgST->toolTip().toStdString(), said.toStdString());
    }
    w->grab().save(QStringLiteral(KV7_TEST_OUTPUT "/code_window_servo_message.png"));
}

// Against a controller answering every byte with random bytes, the upload
// ran through and said "Sent to the controller.".
TEST_F(CodeWindowSendTest, AnUploadAnsweredWithRandomBytesIsNotSentAndSaysSoInABox) {
    for (const int seed : {1, 2}) {
        SCOPED_TRACE(seed);
        emu.clearTranscript();
        emu.setFailure(ControllerEmulator::Failure::RandomReply, seed);
        CodeWindow* w = sourceWindow(kSource);
        sink().reset();
        ASSERT_TRUE(clickSend(w));
        EXPECT_EQ(w->MsgST->text(), "Send failed.");
        ASSERT_EQ(sink().messages.size(), 2);  // the question, then the failure
        const platform::MessageRequest& box = sink().messages[1];
        EXPECT_EQ(box.icon, 2);
        EXPECT_EQ(box.message, "\"Untitled\" was not sent to the controller.");
        EXPECT_TRUE(box.explanation.startsWith("The controller answered the program upload with "))
            << box.explanation.toStdString();
        EXPECT_TRUE(box.explanation.endsWith(" instead of EC.")) << box.explanation.toStdString();
        EXPECT_EQ(emu.hostBytes(), QByteArray(1, '\xEC')) << "nothing of the program written";
        delete w;
    }
}

// A port that would not open was told twice: in the palette's box, which
// says why, and then again in the code window's "was not sent" box.
TEST_F(CodeWindowSendTest, APortThatWillNotOpenIsToldInOneBox) {
    Pref().mPortInfo = SerialPortInfo{"/dev/null/tty", "/dev/null/tty", "/dev/null/tty"};
    palette->SyncLinkSettings();
    CodeWindow* w = sourceWindow(kSource);
    ASSERT_TRUE(clickSend(w));
    EXPECT_EQ(w->MsgST->text(), "Send failed.");
    ASSERT_EQ(sink().messages.size(), 2) << "the question and one box";
    EXPECT_EQ(sink().messages[1].message, "The controller was not able to connect it...");
    EXPECT_TRUE(emu.lastUpload().isEmpty());
}

// The row showed "Send failed." until the pointer left the editor (as it
// does when the failure box opens under it): then the row was emptied.
TEST_F(CodeWindowSendTest, ASendOutcomeComesBackWhenThePointerLeavesTheEditor) {
    Pref().mPortInfo = SerialPortInfo{"/dev/null/tty", "/dev/null/tty", "/dev/null/tty"};
    palette->SyncLinkSettings();
    CodeWindow* w = sourceWindow(kSource);
    ASSERT_TRUE(clickSend(w));
    ASSERT_EQ(w->MsgST->text(), "Send failed.");
    QWidget* view = w->DataEF->viewport();
    QTest::mouseMove(view, QPoint(20, 8));
    ASSERT_TRUE(WaitFor([&] { return w->MsgST->text().contains(QLatin1String("1")); }))
        << "the line under the pointer: " << w->MsgST->text().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->DataEF, &leave);
    EXPECT_EQ(w->MsgST->text(), "Send failed.");
}

// Make and Send on an opened object file built its empty editor: nothing was
// sent, and "There is no source code..." stood under the hex view.
TEST_F(CodeWindowSendTest, AnOpenedObjectFileIsSentAsItsObjectCode) {
    CodeWindow* src = sourceWindow(kSource);
    src->SetTitle("motion.bas");  // the name the save proposes
    ASSERT_TRUE(src->SaveSourceCode(false));
    src->DoCheckAndBuild();
    ASSERT_TRUE(WaitFor([&] { return !src->IsBuilding(); }));
    const QString file = rbDataClass::ObjectFileName(src->Data().mFile);
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray block = src->Data().mTrs;
    delete src;

    InstallCodeWindows().OpenRoboObject(file, 0);  // where File > Open takes an object file
    ASSERT_EQ(CodeWindowRegistry::instance().open().size(), 1);
    CodeWindow* obj = CodeWindowRegistry::instance().open().first();
    ASSERT_TRUE(obj->ObjectCodeBase());
    sink().reset();
    ASSERT_TRUE(clickSend(obj));
    EXPECT_EQ(askedName(), QFileInfo(file).completeBaseName());
    ASSERT_FALSE(sink().messages.isEmpty());
    EXPECT_TRUE(sink().messages[0].message.endsWith(QString("(Size:%1 Byte\uFF09").arg(block.size())));
    EXPECT_EQ(emu.lastUpload().toHex(), block.toHex());
    EXPECT_EQ(obj->InfoLB->count(), 0) << "no build, no result rows";
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

// A document without a file (read back, untitled) was asked about as
// "Program:motion" while its block carried "Untitled", the name of the
// default file its build chose, which the controller then reported.
TEST_F(CodeWindowSendTest, SendQuestionNamesTheProgramAsTheBlockDoes) {
    // A program read back from the controller, turned into source.
    CodeWindow* back = readBackWindow();
    ASSERT_EQ(back->Title(), "motion.obj");
    chooseSourceCode(back);
    ASSERT_EQ(back->Title(), "motion.bas");
    ASSERT_TRUE(back->Data().mFile.isEmpty());

    CodeWindow* untitled = sourceWindow(kSource);
    ASSERT_TRUE(untitled->Title().startsWith("Untitled")) << untitled->Title().toStdString();

    const struct {
        const char* what;
        CodeWindow* w;
        const char* name;
    } rows[] = {{"read back", back, "motion"}, {"untitled", untitled, "Untitled"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        sink().reset();
        ASSERT_TRUE(clickSend(r.w));
        EXPECT_EQ(askedName(), r.name);
        EXPECT_EQ(storedName(), r.name);
    }
}

// Make and Send on a damaged object file asked nothing and told nothing:
// only the error counter turned ":1", the reason in the list under the hex
// view.
TEST_F(CodeWindowSendTest, ADamagedObjectFileIsToldAsAFailedSend) {
    CodeWindow* src = sourceWindow(kSource);
    src->DoCheckAndBuild();
    ASSERT_TRUE(WaitFor([&] { return !src->IsBuilding(); }));
    QFile built(rbDataClass::ObjectFileName(src->Data().mFile));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray object = built.readAll();
    delete src;
    QByteArray noise(300, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 97 + 13) & 0xFF);
    const struct {
        const char* file;
        QByteArray bytes;
        const char* program;
    } rows[] = {{"noise.obj", noise, "noise"}, {"cut.obj", object.left(object.size() - 20), "cut"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        QFile f(dir.filePath(r.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
        f.close();
        InstallCodeWindows().OpenRoboObject(f.fileName(), 0);
        CodeWindow* w = CodeWindowRegistry::instance().open().last();
        ASSERT_TRUE(w->ObjectCodeBase());
        sink().reset();
        ASSERT_TRUE(clickSend(w));
        EXPECT_EQ(w->StopNumST->text(), ":1");
        EXPECT_EQ(w->MsgST->text(), "Send failed.");
        ASSERT_EQ(sink().messages.size(), 1) << "no question, one box";
        const platform::MessageRequest& box = sink().messages[0];
        EXPECT_EQ(box.icon, 2);
        EXPECT_EQ(box.message, QString("\"%1\" was not sent to the controller.").arg(r.program));
        EXPECT_EQ(box.explanation, "The object file is damaged. " + w->InfoLB->item(0)->text())
            << box.explanation.toStdString();
    }
    EXPECT_TRUE(emu.hostBytes().isEmpty());
}

// An upload whose code window was closed before it ended failed only in the
// palette's status line, cut off.
TEST_F(CodeWindowSendTest, AnUploadWhoseWindowHasClosedIsToldByThePalette) {
    emu.setFailure(ControllerEmulator::Failure::Silent);
    CodeWindow* w = sourceWindow(kSource);
    sink().answerer = [](const platform::MessageRequest& m) { return m.title == "Send" ? 1 : 2; };  // Send, Don't Save
    QTest::mouseClick(w->CompileTransferBB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return palette->engine().IsBusy(); }));
    w->close();
    ASSERT_TRUE(WaitFor([&] { return CodeWindowRegistry::instance().open().isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return !palette->engine().IsBusy(); }));
    WaitFor([] { return false; }, 50);
    ASSERT_FALSE(sink().messages.isEmpty());
    const platform::MessageRequest& box = sink().messages.last();
    EXPECT_EQ(box.icon, 2);
    EXPECT_EQ(box.message, "The controller does not answer the program upload.");
    EXPECT_EQ(box.title, "Controller");
}

// A second Make and Send during an upload offered the send question, then
// refused in a box while the status row said "Sent to the controller.", the
// first upload's outcome. Once refused, the row said "Send failed." for good,
// while the first upload went through.
TEST_F(CodeWindowSendTest, ASecondSendDuringAnUploadIsRefusedWithoutItsQuestion) {
    emu.setFailure(ControllerEmulator::Failure::Slow, 200);
    CodeWindow* w = sourceWindow(kSource);
    sink().answers = {1};
    QTest::mouseClick(w->CompileTransferBB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return palette->engine().IsBusy(); }));
    sink().reset();
    QTest::mouseClick(w->CompileTransferBB, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !w->IsBuilding(); }));
    ASSERT_TRUE(palette->engine().IsBusy()) << "the first upload still runs";
    EXPECT_EQ(askedName(), "no send question");
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message, "\"Untitled\" was not sent to the controller.");
    EXPECT_EQ(sink().messages[0].explanation,
              "The controller is busy with another command; try again when it has finished.");
    EXPECT_EQ(w->MsgST->text(), "Send failed.");
    ASSERT_TRUE(WaitFor([&] { return !palette->engine().IsBusy(); }));
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(w->MsgST->text(), "Sent to the controller.") << "the first upload's outcome, once it has ended";
    EXPECT_EQ(emu.lastUpload(), w->Data().mTrs) << "the first upload went through";
    EXPECT_EQ(sink().messages.size(), 1) << "the refusal's box only";
}

// A window read back, switched to Source Code and saved under a new name
// still said "Sent to the controller.".
TEST_F(CodeWindowSendTest, ASendOutcomeIsClearedWhenTheDocumentChanges) {
    CodeWindow* w = readBackWindow();
    ASSERT_TRUE(clickSend(w));
    ASSERT_EQ(w->MsgST->text(), "Sent to the controller.");
    chooseSourceCode(w);
    ASSERT_EQ(w->Title(), "motion.bas");
    EXPECT_EQ(w->MsgST->text(), "") << "decompiled";

    ASSERT_TRUE(clickSend(w));
    ASSERT_EQ(w->MsgST->text(), "Sent to the controller.");
    CodeWindowServices::instance().saveDialog = [this](CodeWindow*, const QString&, bool) {
        return dir.filePath("walk.bas");
    };
    QTest::mouseClick(w->SaveCnv, Qt::LeftButton);
    ASSERT_EQ(w->Title(), "walk.bas");
    EXPECT_EQ(w->MsgST->text(), "") << "saved under a new name";
}

}  // namespace
