// The code window as a user meets it: naming, opening, the unsaved state,
// the close question, saving and the form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QSet>
#include <QFileInfo>
#include <QPointer>

#include "app/gui/MyPicBtnClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/UiSink.h"

namespace {
// Runs the event loop until the window's build has finished.
bool WaitForBuild(CodeWindow* w, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (w->IsBuilding() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !w->IsBuilding();
}

class CodeWindowTest : public testing::Test {
protected:
    void SetUp() override {
        sink().reset();
        auto& svc = CodeWindowServices::instance();
        svc = CodeWindowServices{};
        svc.saveDialog = [this](CodeWindow*, const QString& proposed, bool roboscript) {
            proposals << proposed;
            roboscriptDialogs << roboscript;
            if (dialogAnswers.isEmpty()) return QString();
            return dialogAnswers.takeFirst();
        };
        svc.pushOpenRecent = [this](const QString& p) { recent.prepend(p); };
        CodeWindowRegistry::instance().mCodeWinCnt = 0;
    }
    void TearDown() override {
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) {
            sink().answers = {2};  // Don't Save
            w->close();
        }
        QApplication::processEvents();
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }
    CodeWindow* newWindow(const QString& file = QString()) {
        auto* w = new CodeWindow;
        return w->OpenRoboDoc(file) ? w : nullptr;
    }
    QTemporaryDir dir;
    QStringList proposals, dialogAnswers, recent;
    QList<bool> roboscriptDialogs;
};
}  // namespace

TEST_F(CodeWindowTest, UntitledNamesCountEveryOpenedDocument) {
    EXPECT_EQ(newWindow()->Title(), "Untitled01.bas");
    const QString src = QString(KV7_TEST_DATA) + "/codewindow/walk.bas";
    ASSERT_NE(newWindow(src), nullptr);
    EXPECT_EQ(newWindow()->Title(), "Untitled03.bas");
    CodeWindowRegistry::instance().mCodeWinCnt = 4;
    CodeWindow* w5 = newWindow();
    EXPECT_EQ(w5->Title(), "Untitled05.bas");
    CodeWindowRegistry::instance().mCodeWinCnt = 4;
    EXPECT_EQ(newWindow()->Title(), "Untitled06.bas") << "a taken name moves on to the next number";
}

TEST_F(CodeWindowTest, OpeningAShiftJisFileShowsCleanTextUnmodified) {
    const QString src = QString(KV7_TEST_DATA) + "/codewindow/walk.bas";
    CodeWindow* w = newWindow(src);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "walk.bas");
    EXPECT_EQ(w->EditorText(), QStringLiteral("' 歩行プログラム\rDIM A AS BYTE\rMOVE G6A, 100, 76, 145, 93, 100, 100\rEND"));
    EXPECT_FALSE(w->IsDirty());
    EXPECT_FALSE(w->isWindowModified());
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.first(), QFileInfo(src).absoluteFilePath());
    EXPECT_EQ(CodeWindowRegistry::instance().front(), w);
}

TEST_F(CodeWindowTest, UnreadableFileOpensNothingAndSaysSo) {
    auto* w = new CodeWindow;
    EXPECT_FALSE(w->OpenRoboDoc(dir.filePath("missing.bas")));
    EXPECT_EQ(sink().messages.size(), 1);
    EXPECT_FALSE(CodeWindowRegistry::instance().open().contains(w));
    delete w;
}

TEST_F(CodeWindowTest, UnsavedStateIsExactAtEveryMoment) {
    CodeWindow* w = newWindow();
    w->DataEF->insertPlainText("MOVE");
    EXPECT_TRUE(w->IsDirty()) << "right after typing, without waiting for any timer";
    EXPECT_TRUE(w->isWindowModified());
    w->SetEditorText(QString());
    EXPECT_FALSE(w->IsDirty());
    const QString src = QString(KV7_TEST_DATA) + "/codewindow/walk.bas";
    CodeWindow* f = newWindow(src);
    QString t = f->EditorText();
    f->SetEditorText(t.replace("DIM A AS BYTE", "dim a as byte"));
    EXPECT_TRUE(f->IsDirty()) << "a change of letter case is a change";
}

TEST_F(CodeWindowTest, CloseQuestionAnswers) {
    struct Row {
        const char* what;
        QList<int> answers;
        QStringList dialog;
        bool staysOpen;
    } rows[] = {
        {"Cancel keeps the window", {0}, {}, true},
        {"Don't Save closes", {2}, {}, false},
        {"Save with a cancelled dialog keeps it", {1}, {""}, true},
        {"Save that succeeds closes", {1}, {"saved.bas"}, false},
    };
    for (const Row& r : rows) {
        CodeWindow* w = newWindow();
        const QString title = w->Title();
        w->DataEF->insertPlainText("END");
        sink().reset();
        sink().answers = r.answers;
        dialogAnswers.clear();
        for (const QString& d : r.dialog) dialogAnswers << (d.isEmpty() ? QString() : dir.filePath(d));
        QPointer<CodeWindow> alive(w);
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(CodeWindowRegistry::instance().open().contains(alive.data()) && alive, r.staysOpen) << r.what;
        ASSERT_FALSE(sink().messages.isEmpty()) << r.what;
        EXPECT_EQ(sink().messages.first().message,
                  " \"" + title + "\"Is the content of the change of this document preserved before it shuts?");
        EXPECT_EQ(sink().beeps, 1) << r.what;
    }
}

TEST_F(CodeWindowTest, SaveWritesShiftJisWithCrLfAndNothingAdded) {
    CodeWindow* w = newWindow();
    w->SetEditorText(QStringLiteral("' テスト\rMOVE G6A, 100\rEND"));
    dialogAnswers << dir.filePath("walk.bas");
    ASSERT_TRUE(w->SaveSourceCode(false));
    EXPECT_EQ(proposals, QStringList{"Untitled01.bas"});
    QFile f(dir.filePath("walk.bas"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("' \x83\x65\x83\x58\x83\x67\r\nMOVE G6A, 100\r\nEND"));
    EXPECT_EQ(w->Title(), "walk.bas");
    EXPECT_FALSE(w->IsDirty());
    EXPECT_FALSE(w->SaveCnv->isEnabled()) << "the save button follows the unsaved state";

    dialogAnswers << dir.filePath("walk Copy.bas");
    ASSERT_TRUE(w->SaveSourceCode(true));
    EXPECT_EQ(proposals.last(), "walk Copy.bas");
}

TEST_F(CodeWindowTest, SaveRefusesTextShiftJisCannotHold) {
    CodeWindow* w = newWindow();
    w->SetEditorText(QStringLiteral("PRINT \"😀\""));
    dialogAnswers << dir.filePath("emoji.bas");
    EXPECT_FALSE(w->SaveSourceCode(false));
    EXPECT_FALSE(QFile::exists(dir.filePath("emoji.bas")));
    EXPECT_TRUE(w->IsDirty());
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_TRUE(sink().messages[0].message.contains(QStringLiteral("😀")));
}

TEST_F(CodeWindowTest, FailedSaveKeepsTheDocumentUnsaved) {
    CodeWindow* w = newWindow();
    w->SetEditorText("END");
    dialogAnswers << "/proc/kv7-cannot-write-here/x.bas";
    EXPECT_FALSE(w->SaveSourceCode(false));
    EXPECT_TRUE(w->IsDirty());
    EXPECT_EQ(sink().messages.size(), 1);
}

TEST_F(CodeWindowTest, ClosedWindowLeavesEveryList) {
    CodeWindow* a = newWindow();
    CodeWindow* b = newWindow();
    CodeWindowRegistry::instance().activate(b);
    QPointer<CodeWindow> gone(b);
    b->close();
    QApplication::processEvents();
    EXPECT_EQ(CodeWindowRegistry::instance().open(), QList<CodeWindow*>{a});
    EXPECT_TRUE(CodeWindowRegistry::instance().front() == nullptr || CodeWindowRegistry::instance().front() == a) << "element 0 never names a closed window";
}

TEST_F(CodeWindowTest, FormSizesAndSplitterMinimum) {
    CodeWindow* w = newWindow();
    EXPECT_EQ(w->minimumSize(), QSize(500, 400));
    QApplication::processEvents();
    EXPECT_EQ(w->centralWidget()->size(), QSize(780, 640));
    EXPECT_EQ(w->MsgST->text(), "");
    EXPECT_FALSE(w->ObjSizeST->isVisible());
    EXPECT_EQ(w->CodeType->count(), 2);
    QApplication::processEvents();
    EXPECT_EQ(w->MarkerLB->width(), 160);
    EXPECT_EQ(w->InfoLB->height(), 79);
    QDir().mkpath(KV7_TEST_OUTPUT);
    w->grab().save(QString(KV7_TEST_OUTPUT) + "/codewindow-780x640.png");
    w->resize(500, 400);
    QApplication::processEvents();
    w->grab().save(QString(KV7_TEST_OUTPUT) + "/codewindow-500x400.png");
    w->resize(780, 640);
    w->WindowSplitter1->setSizes({10000, 0});
    EXPECT_GE(w->InfoLB->height(), CodeWindow::kSplitterMinimum);
    w->WindowSplitter1->setSizes({0, 10000});
    EXPECT_GE(w->DataEF->height(), CodeWindow::kSplitterMinimum);
    w->WindowSplitter2->setSizes({0, 10000});
    EXPECT_GE(w->MarkerLB->width(), CodeWindow::kSplitterMinimum);

}

TEST_F(CodeWindowTest, BuildListsErrorsThenCautionsAndDoubleClickSelectsTheLine) {
    CodeWindow* w = newWindow();
    const QString source = "SPEED 70\rGOTO NOWHERE\rDELAY 100\rEND";
    w->SetEditorText(source);
    sink().reset();
    w->DoCheck();
    ASSERT_TRUE(WaitForBuild(w));
    const int withList = sink().beeps;
    ASSERT_GE(w->InfoLB->count(), 2);
    bool seenCaution = false;
    for (int i = 0; i < w->InfoLB->count(); ++i) {
        const QString text = w->InfoLB->item(i)->text();
        const bool caution = i == w->InfoLB->count() - 1;
        if (caution) {
            EXPECT_TRUE(text.startsWith("1Line: SPEED")) << text.toStdString();
            EXPECT_FALSE(text.contains("(Caution)"));
            seenCaution = true;
        } else {
            EXPECT_TRUE(text.startsWith("2Line: ")) << text.toStdString();
        }
    }
    EXPECT_TRUE(seenCaution);
    EXPECT_TRUE(w->StopNumST->isVisibleTo(w));
    EXPECT_TRUE(w->StopNumST->text().startsWith(":"));
    EXPECT_EQ(w->CautionNumST->text(), ":1");
    EXPECT_TRUE(w->ObjSizeST->isVisibleTo(w));
    EXPECT_TRUE(w->ObjSizeST->text().startsWith("[Total: "));

    rbDataClass alone;
    sink().reset();
    alone.mErrChk = true;
    alone.MakeObject(source);
    EXPECT_EQ(withList, sink().beeps + 1) << "the result list adds exactly one beep";

    w->InfoLB->setCurrentRow(w->InfoLB->count() - 1);
    w->InfoLB_DoubleClick();
    EXPECT_EQ(w->DataEF->textCursor().selectedText(), QStringLiteral("SPEED 70\u2029"));
    EXPECT_TRUE(w->DataEF->history().canGoBack()) << "the jump is recorded";
    EXPECT_TRUE(w->GoBackCnv->isEnabled()) << "and Go Back offers it";

    QSet<QString> enabled;
    w->enableMenuItems(enabled);
    EXPECT_TRUE(enabled.contains("EditCopy")) << "a selection can be copied from the menu";
    EXPECT_FALSE(enabled.contains("EditFindNext")) << "no find is going on";
}

TEST_F(CodeWindowTest, SendAsksFirstAndNeverSendsAfterErrors) {
    QList<QByteArray> sent;
    CodeWindowServices::instance().sendProgram = [&](const QByteArray& b) { sent << b; };
    dialogAnswers << dir.filePath("go.bas");
    CodeWindow* w = newWindow();
    w->SetEditorText("DELAY 100\rEND");
    ASSERT_TRUE(w->SaveSourceCode(false));
    sink().reset();
    sink().answers = {0};
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(sent.isEmpty()) << "Cancel sends nothing";
    ASSERT_EQ(sink().messages.size(), 1);
    EXPECT_EQ(sink().messages[0].message,
              QString("Program:go(Size:%1 Byte\uFF09").arg(w->Data().mTrs.size()));
    sink().answers = {1};
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], w->Data().mTrs);
    EXPECT_TRUE(QFile::exists(dir.filePath("go.obj")));

    w->SetEditorText("GOTO NOWHERE\rEND");
    sink().reset();
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(sink().messages.isEmpty()) << "with errors there is no dialog";
}

TEST_F(CodeWindowTest, ObjectViewListsTheBuiltBlock) {
    CodeWindow* w = newWindow();
    w->SetEditorText("DELAY 100\rEND");
    dialogAnswers << dir.filePath("hex.bas");
    ASSERT_TRUE(w->SaveSourceCode(false));
    w->SetCodeType(1);
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(w->ObjEF->isVisibleTo(w));
    EXPECT_FALSE(w->DataEF->isVisibleTo(w));
    EXPECT_TRUE(w->ObjEF->toPlainText().startsWith("[00000000] "));
    w->SetCodeType(0);
    EXPECT_TRUE(w->DataEF->isVisibleTo(w));

    w->SetEditorText("GOTO NOWHERE");
    w->SetCodeType(1);
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_EQ(w->CodeTypeIndex(), 0) << "a build with errors keeps the source view";
}

TEST_F(CodeWindowTest, BuildRunsBetweenEventsAndASecondBuildIsRefused) {
    CodeWindow* w = newWindow();
    QString text;
    for (int i = 0; i < 5000; ++i) text += "MOVE G6A, 100, 76, 145, 93, 100, 100\r";
    w->SetEditorText(text + "END");
    sink().reset();
    bool done = false;
    w->DoCheck([&] { done = true; });
    EXPECT_TRUE(w->IsBuilding()) << "the build yields to the event loop";
    EXPECT_FALSE(done);
    w->DoCheck();
    EXPECT_EQ(sink().beeps, 1) << "a second build while one runs is refused";
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(done);
    EXPECT_EQ(w->InfoLB->count(), 0);
    EXPECT_EQ(w->StopNumST->text(), ":0");
}
