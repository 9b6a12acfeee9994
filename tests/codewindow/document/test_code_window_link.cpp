// The main road end to end: a source in a code window reaches the
// (emulated) controller as exactly its transmit block; printing and the
// decompile switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>

#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/rbDecompile.h"
#include "support/controller/LinkTestUtil.h"

namespace {
// Runs real code windows against the emulated controller, with the global window services pointed
// at the fixture. Saving is answered with a path in a temporary directory, and sending goes to the
// fixture's engine, which leaves its request id in lastId for the test to follow. Tests get a
// filled window from sourceWindow, and TearDown closes whatever is still registered as open.
class CodeWindowLinkTest : public kv7test::EmulatorTest {
protected:
    void SetUp() override {
        kv7test::EmulatorTest::SetUp();
        auto& svc = CodeWindowServices::instance();
        // The services are one global object, so assigning a fresh one drops hooks left by an
        // earlier test before the two below are set.
        svc = CodeWindowServices{};
        svc.saveDialog = [this](CodeWindow*, const QString& proposed, bool) { return dir.filePath(proposed); };
        svc.sendProgram = [this](const QByteArray& block, CodeWindowServices::SendDone) {
            lastId = engine->RbCmdSend("TRANSMITION", block);
        };
    }
    void TearDown() override {
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) {
            // Queued anew for each window, so a close that asks about unsaved text gets Don't
            // Save.
            sink().answers = {2};
            w->close();
        }
        QApplication::processEvents();
    }
    CodeWindow* sourceWindow(const QString& text) {
        auto* w = new CodeWindow;
        // EXPECT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(w->OpenRoboDoc());
        w->SetEditorText(text);
        return w;
    }
    QTemporaryDir dir;
    // 0 means the send hook has not run.
    quint64 lastId = 0;
};
}  // namespace

TEST_F(CodeWindowLinkTest, BuildAndSendPutsExactlyTheTransmitBlockIntoTheController) {
    CodeWindow* w = sourceWindow("MOVE G6A, 100, 76, 145, 93, 100, 100\rDELAY 100\rEND");
    sink().answers = {0};
    w->DoCheckAndBuildAndSend();
    // The build outlasts the call, so nothing can be checked before IsBuilding turns false.
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w->IsBuilding(); }));
    EXPECT_EQ(lastId, 0u);
    EXPECT_TRUE(emu.hostBytes().isEmpty()) << "Cancel puts no byte on the line";

    sink().answers = {1};
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(kv7test::WaitFor([&] { return !w->IsBuilding(); }));
    ASSERT_NE(lastId, 0u);
    // The end of the build is not the end of the transfer, so the exchange is awaited by its id.
    ASSERT_TRUE(kv7test::WaitForEnd(*engine, lastId, 10000));
    EXPECT_EQ(engine->State(lastId), TransmitEngine::ExchangeState::Finished) << engine->FailureMessage(lastId).toStdString();
    const QByteArray block = w->Data().mTrs;
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(emu.lastUpload().toHex(), block.toHex());
    // Reads the memory back from address 0 for the block's length; hex keeps a mismatch readable.
    EXPECT_EQ(emu.extRom(0, int(block.size())).toHex(), block.toHex());
    EXPECT_TRUE(emu.violations().isEmpty()) << emu.violations().join('\n').toStdString();
}

TEST_F(CodeWindowLinkTest, PrintingALongSourceToPdfGivesSeveralPages) {
    QString text;
    for (int i = 0; i < 400; ++i) text += QString("MOVE G6A, 100, 76, 145, 93, 100, 100 ' line %1\r").arg(i);
    CodeWindow* w = sourceWindow(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("print.pdf");
    printer.setOutputFileName(pdf);
    const double size = w->DataEF->font().pointSizeF();
    ASSERT_TRUE(w->PrintSource(&printer, 540 - 48, 648 - 48));
    EXPECT_EQ(w->DataEF->font().pointSizeF(), size) << "the editor keeps its text size";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The character after "/Page" keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

TEST_F(CodeWindowLinkTest, ObjectDocumentDecompilesOnceIntoSource) {
    CodeWindow* src = sourceWindow("DIM A AS BYTE\rA = 1\rOUT 1, A\rEND");
    src->SaveSourceCode(false);
    src->DoCheckAndBuild();
    ASSERT_TRUE(kv7test::WaitFor([&] { return !src->IsBuilding(); }));
    const QByteArray block = src->Data().mTrs;
    ASSERT_FALSE(block.isEmpty());

    auto* w = new CodeWindow;
    ASSERT_TRUE(w->OpenRoboDoc());
    w->OpenObjectCode(block);
    EXPECT_TRUE(w->Title().endsWith(".obj"));
    EXPECT_EQ(w->CodeTypeIndex(), 1);
    // isVisibleTo ignores whether the window itself is shown, which isVisible would require.
    EXPECT_TRUE(w->ObjEF->isVisibleTo(w));
    // Clears earlier messages, so the single one counted below comes from the switch to source.
    sink().reset();
    w->SetCodeType(0);
    EXPECT_FALSE(w->ObjectCodeBase());
    EXPECT_TRUE(w->Title().endsWith(".bas"));
    EXPECT_TRUE(w->Data().mFile.isEmpty());
    EXPECT_TRUE(w->EditorText().contains("OUT 1,")) << w->EditorText().toStdString();
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].title, "Decompile");
}
