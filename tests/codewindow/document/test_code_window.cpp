// The code window as a user meets it: naming, opening, the unsaved state,
// the close question, saving and the form.
#include <gtest/gtest.h>

#include "compiler/frontend/BuildProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QSet>
#include <QFileInfo>
#include <QPointer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <functional>
#include <stdexcept>

#include "codewindow/editing/Find.h"
#include "codewindow/editing/EditorMenu.h"

#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusLine.h"
#include "app/core/DocumentTypes.h"
#include "app/core/PreferClass.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowHost.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/UiSink.h"
#include "support/FixedWidth.h"
#include "platform/Choosers.h"
#include "platform/SpecialFolders.h"

namespace {
// A picture button as a screenshot shows it, and its look drawn on the
// form's grey: the two match when the button is drawn with that look.
QImage ButtonInShot(const QImage& shot, QWidget* window, QWidget* button) {
    // mapTo gives the button's corner in window coordinates, so the shot must be taken from that
    // same window at one image pixel per widget pixel. Both helpers return RGB32 because QImage's
    // comparison also compares the pixel format.
    return shot.copy(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).convertToFormat(QImage::Format_RGB32);
}
QImage LookOnForm(const QImage& look) {
    QImage out(look.size(), QImage::Format_RGB32);
    // Filling first matters: where the look is transparent the form's grey shows through, as it
    // does on the real window.
    out.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&out);
    p.drawImage(0, 0, look);
    return out;
}

// Runs the event loop until the window's build has finished.
bool WaitForBuild(CodeWindow* w, int ms = 20000) {
    // The clock bounds the wait, so a build that hangs makes the test fail instead of blocking the
    // run. With no build running the function returns true at once.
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
        // A fresh value drops whatever hooks the test before left behind. Some of them captured
        // that test's fixture or locals, which no longer exist.
        svc = CodeWindowServices{};
        // Takes the place of the save dialog: it notes the proposed name and hands out queued
        // answers in order. With nothing queued it returns a null string, which counts as a
        // cancelled dialog, so a test that expects no dialog can simply queue nothing.
        svc.saveDialog = [this](CodeWindow*, const QString& proposed, bool roboscript) {
            proposals << proposed;
            roboscriptDialogs << roboscript;
            if (dialogAnswers.isEmpty()) return QString();
            return dialogAnswers.takeFirst();
        };
        svc.pushOpenRecent = [this](const QString& p) { recent.prepend(p); };
        svc.putFirstInRecent = svc.pushOpenRecent;
        // The counter numbers untitled documents, so it has to start at 0 for a test's first new
        // window to be Untitled01.bas.
        CodeWindowRegistry::instance().mCodeWinCnt = 0;
    }
    void TearDown() override {
        // The answer is set again for each window, since the question may come up once for every
        // unsaved one.
        for (CodeWindow* w : CodeWindowRegistry::instance().open()) {
            sink().answers = {2};  // Don't Save
            w->close();
        }
        // Runs what closing has posted while the fixture still exists, because the save dialog
        // hook refers to it.
        QApplication::processEvents();
    }
    static platform::RecordingUiSink& sink() { return platform::recordingUiSink(); }
    // Opens a document in a new window; an empty name gives an untitled one. A failed open returns
    // null, so tests that pass a file check the pointer first.
    CodeWindow* newWindow(const QString& file = QString()) {
        auto* w = new CodeWindow;
        return w->OpenRoboDoc(file) ? w : nullptr;
    }
    QTemporaryDir dir;
    // The answers are used up from the front, one per dialog. The recent list has the newest path
    // first, because each open prepends to it.
    QStringList proposals, dialogAnswers, recent;
    QList<bool> roboscriptDialogs;
};
}  // namespace

TEST_F(CodeWindowTest, UntitledNamesCountEveryOpenedDocument) {
    EXPECT_EQ(newWindow()->Title(), "Untitled01.bas");
    const QString src = QString(KV7_TEST_DATA) + "/codewindow/walk.bas";
    ASSERT_NE(newWindow(src), nullptr);
    EXPECT_EQ(newWindow()->Title(), "Untitled03.bas");
    // Three documents have been opened, and setting the count to 4 makes the next one number 5.
    // Setting it back to 4 aims at 5 again, but Untitled05.bas is still open, so the second window
    // has to end up as Untitled06.bas.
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
    // The editor's text separates lines with a lone carriage return whatever the file uses. The
    // file does not end in a line break, so none may appear after END.
    EXPECT_EQ(w->EditorText(), QStringLiteral("' 歩行プログラム\rDIM A AS BYTE\rMOVE G6A, 100, 76, 145, 93, 100, 100\rEND"));
    EXPECT_FALSE(w->IsDirty());
    EXPECT_FALSE(w->isWindowModified());
    ASSERT_FALSE(recent.isEmpty());
    // The recent list gets the absolute path, which still finds the file if the working directory
    // changes.
    EXPECT_EQ(recent.first(), QFileInfo(src).absoluteFilePath());
    EXPECT_EQ(CodeWindowRegistry::instance().front(), w);
}

// The same source written elsewhere in UTF-8 read as Shift-JIS showed
// mojibake; it opens as its text and is saved as the program saves.
TEST_F(CodeWindowTest, OpeningAUtf8FileShowsItsTextNotMojibake) {
    QFile f(dir.filePath("utf8.bas"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The escapes are UTF-8, three bytes for each Japanese character, and the lines end in a bare
    // line feed. The line feeds must come back as carriage returns in the editor, the last one
    // included, and as CR LF in the saved file.
    f.write("' \xE6\xAD\xA9\xE8\xA1\x8C\nPRINT \"\xE3\x83\x86\"\nEND\n");
    f.close();
    CodeWindow* w = newWindow(f.fileName());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->EditorText(), QStringLiteral("' 歩行\rPRINT \"テ\"\rEND\r"));
    EXPECT_FALSE(w->IsDirty());
    EXPECT_TRUE(sink().messages.isEmpty());
    // The cursor stands at the start after opening, so the inserted quote doubles the first one.
    // That is why the saved bytes begin with two quotes.
    w->DataEF->insertPlainText("'");
    // The document already has a file, so saving must not ask for one. No dialog answer is queued
    // here, and a dialog would therefore count as cancelled.
    ASSERT_TRUE(w->SaveSourceCode(false));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each Japanese character is now two bytes of Shift-JIS: the file changes its encoding on
    // saving, and its text only by the typed quote.
    EXPECT_EQ(f.readAll(), QByteArray("'' \x95\xE0\x8D\x73\r\nPRINT \"\x83\x65\"\r\nEND\r\n"));
}

TEST_F(CodeWindowTest, UnreadableFileOpensNothingAndSaysSo) {
    // Made by hand instead of with newWindow, because the pointer is still needed after the failed
    // open. The window never enters the registry, so TearDown would not find it and the test
    // deletes it itself.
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
    // Going back to the empty text makes the document clean again. The unsaved state therefore
    // comes from comparing with the stored text, not from a flag that the first keystroke sets for
    // good.
    w->SetEditorText(QString());
    EXPECT_FALSE(w->IsDirty());
    const QString src = QString(KV7_TEST_DATA) + "/codewindow/walk.bas";
    CodeWindow* f = newWindow(src);
    QString t = f->EditorText();
    f->SetEditorText(t.replace("DIM A AS BYTE", "dim a as byte"));
    EXPECT_TRUE(f->IsDirty()) << "a change of letter case is a change";
}

TEST_F(CodeWindowTest, CloseQuestionAnswers) {
    // One way to answer the close question. The answers are button numbers: 0 is Cancel, 1 is
    // Save, 2 is Don't Save. The dialog entries are what the save dialog then returns, with an
    // empty one standing for a cancelled dialog.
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
        // Clears the sink after the typing, so that the messages and beeps counted below belong to
        // the close alone.
        sink().reset();
        sink().answers = r.answers;
        dialogAnswers.clear();
        // An empty entry becomes a null string, the same as a real cancel; a plain name becomes a
        // full path in the temporary folder.
        for (const QString& d : r.dialog) dialogAnswers << (d.isEmpty() ? QString() : dir.filePath(d));
        // Closing may destroy the window. The guarded pointer turns null then, where the plain one
        // would dangle.
        QPointer<CodeWindow> alive(w);
        w->close();
        QApplication::processEvents();
        // Staying open means both that the object lives and that the registry still lists it. A
        // window that exists but has left the list counts as closed.
        EXPECT_EQ(CodeWindowRegistry::instance().open().contains(alive.data()) && alive, r.staysOpen) << r.what;
        ASSERT_FALSE(sink().messages.isEmpty()) << r.what;
        // The question must be the first message, and it names the document by its title.
        EXPECT_EQ(sink().messages.first().message,
                  " \"" + title + "\" Is the content of the change of this document preserved before it shuts?");
        EXPECT_EQ(sink().beeps, 1) << r.what;
    }
}

TEST_F(CodeWindowTest, SaveWritesShiftJisWithCrLfAndNothingAdded) {
    CodeWindow* w = newWindow();
    w->SetEditorText(QStringLiteral("' テスト\rMOVE G6A, 100\rEND"));
    dialogAnswers << dir.filePath("walk.bas");
    ASSERT_TRUE(w->SaveSourceCode(false));
    // A document without a file proposes its own title as the file name.
    EXPECT_EQ(proposals, QStringList{"Untitled01.bas"});
    QFile f(dir.filePath("walk.bas"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The three characters of the comment take two bytes each, every carriage return becomes CR
    // LF, and no line break is added after END.
    EXPECT_EQ(f.readAll(), QByteArray("' \x83\x65\x83\x58\x83\x67\r\nMOVE G6A, 100\r\nEND"));
    EXPECT_EQ(w->Title(), "walk.bas");
    EXPECT_FALSE(w->IsDirty());
    EXPECT_FALSE(w->SaveCnv->isEnabled()) << "the save button follows the unsaved state";

    dialogAnswers << dir.filePath("walk Copy.bas");
    // With true the save asks for a name although the document already has a file. The proposal
    // puts " Copy" before the extension, so walk.bas gives walk Copy.bas.
    ASSERT_TRUE(w->SaveSourceCode(true));
    EXPECT_EQ(proposals.last(), "walk Copy.bas");
}

TEST_F(CodeWindowTest, SaveRefusesTextShiftJisCannotHold) {
    CodeWindow* w = newWindow();
    // The emoji has no code in Shift-JIS, so writing the text would lose it. The save has to give
    // up before it creates the file, keep the document unsaved and name the character in its
    // message.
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
    // Nobody can create a folder under /proc on Linux, not even root. A folder that was merely
    // write-protected would let this save succeed when the tests run as root.
    dialogAnswers << "/proc/kv7-cannot-write-here/x.bas";
    EXPECT_FALSE(w->SaveSourceCode(false));
    EXPECT_TRUE(w->IsDirty());
    EXPECT_EQ(sink().messages.size(), 1);
}

TEST_F(CodeWindowTest, ClosedWindowLeavesEveryList) {
    CodeWindow* a = newWindow();
    CodeWindow* b = newWindow();
    // Brings the window to the front before it is closed, so the close has to take it out of the
    // front place as well as out of the open list.
    CodeWindowRegistry::instance().activate(b);
    QPointer<CodeWindow> gone(b);
    b->close();
    QApplication::processEvents();
    EXPECT_EQ(CodeWindowRegistry::instance().open(), QList<CodeWindow*>{a});
    EXPECT_TRUE(CodeWindowRegistry::instance().front() == nullptr || CodeWindowRegistry::instance().front() == a) << "element 0 never names a closed window";
}

TEST_F(CodeWindowTest, FormSizesAndSplitterMinimum) {
    CodeWindow* w = newWindow();
    // No narrower than keeps the right-hand tool group clear of the play
    // buttons; low enough for the free area below the palette at twice the
    // scale on a 1600 x 1000 screen.
    EXPECT_EQ(w->minimumSize(), QSize(680, 350));
    // Lets pending layout events run, so that the sizes read below are the settled ones.
    QApplication::processEvents();
    EXPECT_EQ(w->centralWidget()->size(), QSize(780, 640));
    EXPECT_EQ(w->MsgST->text(), "");
    EXPECT_FALSE(w->ObjSizeST->isVisible());
    EXPECT_EQ(w->CodeType->count(), 2);
    QApplication::processEvents();
    EXPECT_EQ(w->MarkerLB->width(), 160);
    EXPECT_EQ(w->InfoLB->height(), 79);
    QDir().mkpath(KV7_TEST_OUTPUT);
    const QImage shot = w->grab().toImage();
    shot.save(QString(KV7_TEST_OUTPUT) + "/codewindow-780x640.png");
    // What the picture shows: the grey form around the editor's white page,
    // the label list at the left and the save button drawn at its place.
    auto colourAt = [&](QWidget* part, QPoint inPart) { return QColor(shot.pixel(part->mapTo(w, inPart))); };
    // The point is given in the part's own coordinates and mapped to the window. It lies on a bare
    // stretch of the form, as the editor and label list points below lie on empty page, because
    // the document has no text yet.
    EXPECT_EQ(colourAt(w->centralWidget(), QPoint(240, 20)), QColor(0xE0, 0xE0, 0xE0)) << "form background";
    EXPECT_EQ(colourAt(w->DataEF->viewport(), QPoint(300, 200)), w->DataEF->viewport()->palette().color(QPalette::Base));
    EXPECT_EQ(colourAt(w->MarkerLB->viewport(), QPoint(80, 200)), w->MarkerLB->viewport()->palette().color(QPalette::Base));
    // Compares the button pixel by pixel with its disabled picture on grey, so a wrong picture or
    // a wrong position fails as well.
    EXPECT_EQ(ButtonInShot(shot, w, w->SaveCnv), LookOnForm(w->SaveCnv->mDis)) << "a clean document: save is greyed";
    EXPECT_EQ(ButtonInShot(shot, w, w->CheckCodeBB), LookOnForm(w->CheckCodeBB->mUp)) << "the check button ready";
    w->resize(w->minimumSize());
    QApplication::processEvents();
    w->grab().save(QString(KV7_TEST_OUTPUT) + "/codewindow-minimum.png");
    w->resize(780, 640);
    // Asks for all of the space on one side and none on the other. The splitter has to refuse that
    // and leave each pane at least its minimum, and the next two calls try the same for other
    // panes.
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
    // Kept in a variable because the sink is reset further down, before the comparison.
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
    // The window has not been shown here, so isVisible would be false for every part. isVisibleTo
    // asks whether the part would show if the window did.
    EXPECT_TRUE(w->StopNumST->isVisibleTo(w));
    // With two rows, one error and one caution, the error counter reads ":1".
    EXPECT_EQ(w->StopNumST->text(), ":" + QString::number(w->InfoLB->count() - 1)) << "every row but the caution is an error";
    EXPECT_EQ(w->CautionNumST->text(), ":1");
    EXPECT_TRUE(w->ObjSizeST->isVisibleTo(w));
    EXPECT_TRUE(w->ObjSizeST->text().startsWith("[Total: "));

    // Compiles the same source without a window to learn how many beeps the compiler makes by
    // itself. What the window made beyond that number comes from its result list.
    rbDataClass alone;
    sink().reset();
    alone.mErrChk = true;
    alone.MakeObject(source);
    EXPECT_EQ(withList, sink().beeps + 1) << "the result list adds exactly one beep";

    w->InfoLB->setCurrentRow(w->InfoLB->count() - 1);
    w->InfoLB_DoubleClick();
    EXPECT_EQ(w->DataEF->textCursor().selectedText(), QStringLiteral("SPEED 70"));
    EXPECT_TRUE(w->DataEF->history().canGoBack()) << "the jump is recorded";
    EXPECT_TRUE(w->GoBackCnv->isEnabled()) << "and Go Back offers it";

    // The set is filled with the names of the menu items that apply at this moment, so an absent
    // name means a greyed item.
    QSet<QString> enabled;
    w->enableMenuItems(enabled);
    EXPECT_TRUE(enabled.contains("EditCopy")) << "a selection can be copied from the menu";
    EXPECT_FALSE(enabled.contains("EditFindNext")) << "no find is going on";
}

// A double click on an error row selected the line with its line end, so
// the fix typed over it joined the line to the next ("DELAY 500FOR").
TEST_F(CodeWindowTest, TypingOverAnErrorRowsLineKeepsTheLineBreak) {
    CodeWindow* w = newWindow();
    w->SetEditorText("SPEED 70\rGOTO NOWHERE\rDELAY 100\rEND");
    w->show();
    w->activateWindow();
    // Only an active window takes the keyboard focus, and the typing below goes to whatever widget
    // has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->DoCheck();
    ASSERT_TRUE(WaitForBuild(w));
    QListWidgetItem* row = nullptr;
    for (int i = 0; i < w->InfoLB->count(); ++i)
        if (w->InfoLB->item(i)->text().startsWith("2Line: ")) row = w->InfoLB->item(i);
    ASSERT_NE(row, nullptr);
    const QPoint at = w->InfoLB->visualItemRect(row).center();
    // A click and then a double click at the middle of the row, sent to the viewport, because that
    // is the part of a list that receives the mouse.
    QTest::mouseClick(w->InfoLB->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->InfoLB->viewport(), Qt::LeftButton, {}, at);
    // Typing before the focus has moved would send the keys to the list instead of the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->DataEF; }, 20000));
    EXPECT_EQ(w->DataEF->textCursor().selectedText(), QStringLiteral("GOTO NOWHERE"));
    // The keys replace the selection. The carriage return after it was not selected, so DELAY 100
    // stays on a line of its own.
    QTest::keyClicks(QApplication::focusWidget(), "GOTO 0");
    EXPECT_EQ(w->EditorText(), "SPEED 70\rGOTO 0\rDELAY 100\rEND");
}

// Saving a new document opened the dialog in the process's working
// directory, not where the user keeps sources.
TEST_F(CodeWindowTest, SavingANewDocumentAsksInTheSourcesFolder) {
    using platform::SpecialFolders;
    QTemporaryDir docs;
    // Puts the user's documents folder inside a temporary one, so the real one is neither read nor
    // written.
    SpecialFolders::setOverride(SpecialFolders::Documents, docs.path());
    platform::ForgetChosenFolder();
    const QString sources = QDir(docs.path()).filePath("Robocode");
    ASSERT_TRUE(QDir().mkpath(sources));
    // Replaces the fixture's recording hook with the real dialog, the only way to see which folder
    // it opens in.
    InstallCodeWindows();  // the program's own save dialog
    CodeWindow* w = newWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::keyClicks(w->DataEF, "END");
    QString start, name;
    // The menu command blocks until the dialog closes, so the dialog can only be inspected from
    // inside its own event loop. The timer must be running before the command is triggered.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The timer also fires before the dialog exists or is on screen. Those ticks do nothing,
        // and a later one reads it.
        if (!d || !d->isVisible()) return;
        start = d->directory().absolutePath();
        name = d->selectedFiles().value(0);
        // Cancels the dialog, without which the menu command would never return.
        d->reject();
    });
    look.start();
    // Brings the items' enabled state up to date with the typed text, since a disabled action
    // ignores trigger.
    w->MenuBar1->refresh();
    ASSERT_TRUE(w->MenuBar1->item("FileSave")->isEnabled());
    w->MenuBar1->item("FileSave")->trigger();
    EXPECT_EQ(start, sources);
    EXPECT_EQ(QFileInfo(name).fileName(), w->Title());
    EXPECT_TRUE(w->IsDirty()) << "cancelled: nothing saved";
    platform::ForgetChosenFolder();
    // The override holds for the whole process, so it must be gone before the next test.
    SpecialFolders::clearOverrides();
}

// Typed without its extension in the save dialog, "walk" was saved so:
// Save As did nothing and no open path could open it again.
TEST_F(CodeWindowTest, ANameSavedWithoutItsExtensionGetsItAndSaveAsAsksAgain) {
    using platform::SpecialFolders;
    SpecialFolders::setOverride(SpecialFolders::Documents, dir.path());
    platform::ForgetChosenFolder();
    InstallCodeWindows();  // the program's own save dialog
    auto& svc = CodeWindowServices::instance();
    // Set again after the real services were installed, so that saved paths still arrive in the
    // fixture's list.
    svc.pushOpenRecent = [this](const QString& p) { recent.prepend(p); };
    svc.putFirstInRecent = svc.pushOpenRecent;
    // Each dialog gets a name typed by keys, then Return.
    QStringList typed{QStringLiteral("walk"), QStringLiteral("run")}, proposed;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // This is the name box inside Qt's own file dialog, found by its object name. A native
        // system dialog has no such child.
        auto* name = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // Once both names are used up, further ticks leave any dialog alone.
        if (!name || !d->isVisible() || typed.isEmpty()) return;
        // Records the proposed name before it is erased. First comes Untitled01.bas, answered with
        // walk and saved as walk.bas; then walk Copy.bas, answered with run and saved as run.bas.
        proposed << name->text();
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, typed.takeFirst());
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start();
    CodeWindow* w = newWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::keyClicks(w->DataEF, "END");
    w->MenuBar1->refresh();
    w->MenuBar1->item("FileSave")->trigger();
    // The test does not create this folder, so finding walk.bas in it shows that it was made on
    // the way to the first save.
    const QString sources = QDir(dir.path()).filePath(QStringLiteral("Robocode"));
    EXPECT_TRUE(QFileInfo(QDir(sources).filePath(QStringLiteral("walk.bas"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(sources).filePath(QStringLiteral("walk"))));
    EXPECT_EQ(w->Title(), QStringLiteral("walk.bas"));
    w->MenuBar1->refresh();
    w->MenuBar1->item("FileSaveAs")->trigger();
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Untitled01.bas"), QStringLiteral("walk Copy.bas")}));
    EXPECT_TRUE(QFileInfo(QDir(sources).filePath(QStringLiteral("run.bas"))).isFile());
    EXPECT_EQ(w->Title(), QStringLiteral("run.bas"));
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(QFileInfo(recent.first()).fileName(), QStringLiteral("run.bas"));
    platform::ForgetChosenFolder();
    SpecialFolders::clearOverrides();
}

TEST_F(CodeWindowTest, SendAsksFirstAndNeverSendsAfterErrors) {
    QList<QByteArray> sent;
    // Keeps the bytes instead of sending them, and never calls the completion it is given.
    CodeWindowServices::instance().sendProgram = [&](const QByteArray& b, CodeWindowServices::SendDone) { sent << b; };
    // The document gets a file first, because the object file go.obj is written beside the source
    // and the question shows the name go.
    dialogAnswers << dir.filePath("go.bas");
    CodeWindow* w = newWindow();
    w->SetEditorText("DELAY 100\rEND");
    ASSERT_TRUE(w->SaveSourceCode(false));
    sink().reset();
    // Button 0 is Cancel. The build still runs to its end and the question comes after it, with
    // the size of the finished program.
    sink().answers = {0};
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(sent.isEmpty()) << "Cancel sends nothing";
    ASSERT_EQ(sink().messages.size(), 1);
    // The closing bracket is the full-width one, U+FF09, while the opening one is plain ASCII.
    EXPECT_EQ(sink().messages[0].message,
              QString("Program:go(Size:%1 Byte\uFF09").arg(w->Data().mTrs.size()));
    sink().answers = {1};
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    ASSERT_EQ(sent.size(), 1);
    // What is sent must be exactly the block that the build left in the window's data.
    EXPECT_EQ(sent[0], w->Data().mTrs);
    EXPECT_TRUE(QFile::exists(dir.filePath("go.obj")));

    w->SetEditorText("GOTO NOWHERE\rEND");
    sink().reset();
    w->DoCheckAndBuildAndSend();
    ASSERT_TRUE(WaitForBuild(w));
    // Still one from the send before: a build with errors must neither ask nor send.
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(sink().messages.isEmpty()) << "with errors there is no dialog";
}

TEST_F(CodeWindowTest, ObjectViewListsTheBuiltBlock) {
    CodeWindow* w = newWindow();
    w->SetEditorText("DELAY 100\rEND");
    dialogAnswers << dir.filePath("hex.bas");
    ASSERT_TRUE(w->SaveSourceCode(false));
    // Switching to the object view starts a build and shows the view when that has succeeded, so
    // the wait must come before the checks.
    w->SetCodeType(1);
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(w->ObjEF->isVisibleTo(w));
    EXPECT_FALSE(w->DataEF->isVisibleTo(w));
    EXPECT_TRUE(w->ObjEF->toPlainText().startsWith("[00000000] "));
    w->SetCodeType(0);
    EXPECT_TRUE(w->DataEF->isVisibleTo(w));

    // Starts from the source view with a jump to a missing label. The failed build must leave the
    // view index at 0.
    w->SetEditorText("GOTO NOWHERE");
    w->SetCodeType(1);
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_EQ(w->CodeTypeIndex(), 0) << "a build with errors keeps the source view";
}

// The stored default hex font, which no Linux system has, drew the hex view
// in a proportional face.
TEST_F(CodeWindowTest, HexViewStaysFixedWidthWhenTheStoredFontIsNotInstalled) {
    // The preference is shared by the whole program, so it is put back as soon as the window has
    // been made with the missing font.
    const QString stored = dazaRorirUtil::Pref().mHexTextFont;
    dazaRorirUtil::Pref().mHexTextFont = QStringLiteral("No Such Face Anywhere");
    CodeWindow* w = newWindow();
    dazaRorirUtil::Pref().mHexTextFont = stored;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(DrawsFixedWidth(w->ObjEF->font())) << QFontInfo(w->ObjEF->font()).family().toStdString();
}

TEST_F(CodeWindowTest, BuildRunsBetweenEventsAndASecondBuildIsRefused) {
    CodeWindow* w = newWindow();
    QString text;
    // Five thousand lines make the build too long to finish before DoCheck returns.
    for (int i = 0; i < 5000; ++i) text += "MOVE G6A, 100, 76, 145, 93, 100, 100\r";
    w->SetEditorText(text + "END");
    sink().reset();
    bool done = false;
    // The callback must not run inside this call, only once the event loop has carried the build
    // to its end.
    w->DoCheck([&] { done = true; });
    EXPECT_TRUE(w->IsBuilding()) << "the build yields to the event loop";
    EXPECT_FALSE(done);
    // Comes while the first build is still running. It beeps and leaves that build alone, so the
    // first callback is still called.
    w->DoCheck();
    EXPECT_EQ(sink().beeps, 1) << "a second build while one runs is refused";
    ASSERT_TRUE(WaitForBuild(w));
    EXPECT_TRUE(done);
    EXPECT_EQ(w->InfoLB->count(), 0);
    EXPECT_EQ(w->StopNumST->text(), ":0");
}

namespace {
// A saved source beside its built object file; the object file's bytes.
QByteArray BuildObjectFile(CodeWindow* w, const QString& source) {
    if (!w->SaveSourceCode(false)) return {};
    w->DoCheckAndBuild();
    if (!WaitForBuild(w)) return {};
    QFile f(rbDataClass::ObjectFileName(source));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every compressed stream of a PDF, inflated and joined.
QString PdfPageContent(const QByteArray& pdf) {
    QByteArray out;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
        // The word also occurs inside "endstream"; such a hit is the end of a stream and is
        // skipped.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
        qsizetype begin = at + 6;
        // The PDF format puts either CR LF or a lone LF between the keyword and the data. A byte
        // too many at the front would spoil the inflating.
        if (pdf.mid(begin, 2) == "\r\n") begin += 2;
        else if (pdf.at(begin) == '\n') begin += 1;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        QByteArray z = pdf.mid(begin, end - begin);
        // qUncompress wants the inflated size in front; a generous guess grows as needed.
        const quint32 guess = quint32(z.size()) * 8 + 64;
        // The size goes in front with its highest byte first. Prepending the lowest byte first
        // gives that order: 100 bytes of data make a guess of 864, hex 360, and so the prefix 00
        // 00 03 60.
        z.prepend(char(guess & 0xFF)).prepend(char((guess >> 8) & 0xFF)).prepend(char((guess >> 16) & 0xFF)).prepend(char(guess >> 24));
        // A stream that is not zlib data, or is damaged, inflates to nothing and adds only a line
        // break.
        out += qUncompress(z);
        out += '\n';
    }
    return QString::fromLatin1(out);
}

// The fill colours the page content sets ("/CSp cs r g b scn"), as 0xRRGGBB.
QSet<quint32> PdfFillColours(const QString& content) {
    QSet<quint32> colours;
    static const QRegularExpression scn(QStringLiteral("cs ([0-9.]+) ([0-9.]+) ([0-9.]+) scn"));
    for (auto m = scn.globalMatch(content); m.hasNext();) {
        const auto hit = m.next();
        // Components run from 0 to 1 and are rounded to the nearest of 255 steps. "cs 1 0.50196 0
        // scn" gives 255, 128 and 0, which packs to 0xFF8000.
        auto part = [&](int i) { return quint32(qRound(hit.captured(i).toDouble() * 255)); };
        colours << (part(1) << 16 | part(2) << 8 | part(3));
    }
    return colours;
}
}  // namespace

TEST_F(CodeWindowTest, HexViewEditingCommandsLeaveTheDocumentAndItsFileAlone) {
    const QString source = dir.filePath("walk.bas");
    const QString object = dir.filePath("walk.obj");
    CodeWindow* maker = newWindow();
    maker->SetEditorText("' walk\rDELAY 100\rEND");
    dialogAnswers << source;
    const QByteArray objectBytes = BuildObjectFile(maker, source);
    // Makes sure a real object file exists, because FileBytes returns nothing for a missing file
    // and two missing files would compare as equal.
    ASSERT_GT(objectBytes.size(), 100);
    // Gives the paste commands something to paste, so that they could do damage if they were let
    // through.
    QGuiApplication::clipboard()->setText("MOVE G6A,100");

    // One way for a user to reach an editing command. The same command is listed through the menu,
    // the keyboard and a button, because each route needs its own guard: menuAction, for instance,
    // does not go through the menu item.
    struct Command {
        const char* what;
        std::function<void(CodeWindow*)> run;
    };
    const Command commands[] = {
        {"Edit > Comment", [](CodeWindow* w) { w->MenuBar1->choose("EditComment"); }},
        {"the Comment item run directly", [](CodeWindow* w) { w->menuAction("EditComment", -1); }},
        {"Ctrl+'", [](CodeWindow* w) { QTest::keyClick(w->ObjEF, Qt::Key_Apostrophe, Qt::ControlModifier); }},
        {"Ctrl+V", [](CodeWindow* w) { QTest::keyClick(w->ObjEF, Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+S", [](CodeWindow* w) { QTest::keyClick(w->ObjEF, Qt::Key_S, Qt::ControlModifier); }},
        {"Edit > Paste", [](CodeWindow* w) { w->menuAction("EditPaste", -1); }},
        {"Edit > Cut", [](CodeWindow* w) { w->menuAction("EditCut", -1); }},
        {"Edit > Undo", [](CodeWindow* w) { w->menuAction("EditUndo", -1); }},
        {"File > Save", [](CodeWindow* w) { w->menuAction("FileSave", -1); }},
        {"File > Save As", [](CodeWindow* w) { w->menuAction("FileSaveAs", -1); }},
        {"Comment button", [](CodeWindow* w) { emit w->CommentCnv->Action(); }},
        {"Uncomment button", [](CodeWindow* w) { emit w->UncommentCnv->Action(); }},
        {"Save button", [](CodeWindow* w) { emit w->SaveCnv->Action(); }},
        {"Undo button", [](CodeWindow* w) { emit w->UndoCnv->Action(); }},
        {"Cut button", [](CodeWindow* w) { emit w->CutCnv->Action(); }},
        {"Paste button", [](CodeWindow* w) { emit w->PasteCnv->Action(); }},
        {"Replace All of the find window", [](CodeWindow* w) {
             // The find window works on the source editor directly, even while the hex view hides
             // it. The word END is in the source, so a replacement that got through would change
             // the text.
             editing::gFind().gFindWord = "END";
             editing::gFind().gFindRepWord = "X";
             editing::DoFindReplaceAll(*w->DataEF);
         }},
        {"a drop", [](CodeWindow* w) { w->DataEF->dropText("MOVE G6A,100"); }},
    };

    // The two ways to get a hex view: an object file opened as a document, and a source switched
    // to its object code.
    struct Document {
        const char* what;
        std::function<CodeWindow*()> open;
    };
    const Document documents[] = {
        {"object file", [&] {
             auto* w = new CodeWindow;
             return w->OpenRoboObject(object) ? w : nullptr;
         }},
        {"source in the object-code view", [&] {
             CodeWindow* w = newWindow(source);
             if (!w) return w;
             w->SetCodeType(1);
             return WaitForBuild(w) ? w : nullptr;
         }},
    };
    for (const Document& d : documents) {
        CodeWindow* w = d.open();
        ASSERT_NE(w, nullptr) << d.what;
        w->activateWindow();
        ASSERT_TRUE(w->ObjEF->isVisibleTo(w)) << d.what;
        // Settles the undo state first, so the commands below start from a text with nothing
        // pending.
        w->DataEF->undoTimerTick();
        const QString text = w->EditorText();
        const QByteArray sourceBytes = FileBytes(source);
        // The switch of a source to its object code has just built it anew,
        // which writes the object file (with the time of the build).
        const QByteArray objectNow = FileBytes(object);
        // All commands run one after another on the same window against the same starting text and
        // files, so a change by one of them cannot be hidden by the next.
        for (const Command& c : commands) {
            // A user who confirms whatever a save dialog proposes.
            dialogAnswers = QStringList{object, object};
            proposals.clear();
            w->MenuBar1->refresh();
            c.run(w);
            QApplication::processEvents();
            EXPECT_FALSE(w->IsDirty()) << d.what << ": " << c.what;
            EXPECT_EQ(w->EditorText(), text) << d.what << ": " << c.what;
            EXPECT_TRUE(proposals.isEmpty()) << d.what << ": " << c.what << " asked where to save";
            EXPECT_EQ(FileBytes(object), objectNow) << d.what << ": " << c.what;
            EXPECT_EQ(FileBytes(source), sourceBytes) << d.what << ": " << c.what;
        }
        QSet<QString> enabled;
        w->enableMenuItems(enabled);
        for (const char* item : {"EditComment", "EditCut", "EditPaste", "EditUndo", "FileSave", "FileSaveAs"})
            EXPECT_FALSE(enabled.contains(item)) << d.what << ": " << item;
        // Shows that the menu is not simply switched off as a whole.
        EXPECT_TRUE(enabled.contains("TextSizeMenu")) << d.what;
        for (MyPicBtnClass* b : {w->SaveCnv, w->UndoCnv, w->CutCnv, w->PasteCnv})
            EXPECT_FALSE(b->isEnabled()) << d.what << " " << b->toolTip().toStdString();
        // These three are hidden in the hex view, while the four buttons above stay in place
        // greyed.
        for (QWidget* c : std::initializer_list<QWidget*>{w->CommentCnv, w->UncommentCnv, w->CommentST})
            EXPECT_FALSE(c->isVisibleTo(w)) << d.what;
    }
}

TEST_F(CodeWindowTest, ScreenshotOfTheHexViewShowsTheEditingButtonsDisabled) {
    CodeWindow* w = newWindow();
    w->SetEditorText("DELAY 100\rEND");
    dialogAnswers << dir.filePath("shot.bas");
    ASSERT_TRUE(w->SaveSourceCode(false));
    // Prepares a state in which all four buttons are live. The edit after the snapshot makes the
    // document unsaved and undo possible, the clipboard text allows pasting, and the selection
    // allows cutting.
    w->DataEF->undoTimerTick();
    w->DataEF->insertPlainText("' x\r");
    QGuiApplication::clipboard()->setText("MOVE");
    w->DataEF->selectAll();
    QApplication::processEvents();
    for (MyPicBtnClass* b : {w->SaveCnv, w->UndoCnv, w->CutCnv, w->PasteCnv})
        ASSERT_EQ(b->shownLook(), b->mUp) << "enabled in the source view";
    w->SetCodeType(1);
    ASSERT_TRUE(WaitForBuild(w));
    QApplication::processEvents();
    for (MyPicBtnClass* b : {w->SaveCnv, w->UndoCnv, w->CutCnv, w->PasteCnv}) {
        EXPECT_EQ(b->shownLook(), b->mDis);
        // If the two looks were the same picture, the comparison before this would prove nothing.
        EXPECT_NE(b->mDis, b->mUp);
    }
    QDir().mkpath(KV7_TEST_OUTPUT);
    const QImage shot = w->grab().toImage();
    shot.save(QString(KV7_TEST_OUTPUT) + "/codewindow-hex-view.png");
    for (MyPicBtnClass* b : {w->SaveCnv, w->UndoCnv, w->CutCnv, w->PasteCnv})
        EXPECT_EQ(ButtonInShot(shot, w, b), LookOnForm(b->mDis)) << "drawn with its disabled look";
}

TEST_F(CodeWindowTest, UndoButtonFollowsTheUndoStateAcrossViewSwitches) {
    struct Row {
        const char* what;
        bool edited;  // a change after the snapshot: undo is available
    } rows[] = {{"after an edit", true}, {"without an edit", false}};
    for (const Row& r : rows) {
        CodeWindow* w = newWindow();
        w->SetEditorText("DELAY 100\rEND");
        // The flag is written as 1 or 0, so the two rounds use undo1.bas and undo0.bas.
        dialogAnswers << dir.filePath(QString("undo%1.bas").arg(r.edited));
        ASSERT_TRUE(w->SaveSourceCode(false));
        w->DataEF->undoTimerTick();
        if (r.edited) w->DataEF->insertPlainText("' x\r");
        EXPECT_EQ(w->UndoCnv->isEnabled(), r.edited) << r.what;
        // Goes there and back twice, so that a state restored correctly only the first time is
        // caught.
        for (int round = 0; round < 2; ++round) {
            w->SetCodeType(1);
            ASSERT_TRUE(WaitForBuild(w));
            EXPECT_FALSE(w->UndoCnv->isEnabled()) << r.what << ": object-code view";
            w->SetCodeType(0);
            EXPECT_EQ(w->UndoCnv->isEnabled(), r.edited) << r.what << ": back in the source view";
            EXPECT_EQ(w->UndoCnv->isEnabled(), w->DataEF->undoAvailable()) << r.what;
        }
        if (r.edited) {
            // Undoing really brings back the text from before the edit, so the button did not
            // merely look enabled.
            w->DataEF->doUndo();
            EXPECT_EQ(w->EditorText(), "DELAY 100\rEND") << "the button's state was true";
        }
    }
    // An object document: decompiled, nothing to undo; the first edit offers it.
    CodeWindow* src = newWindow();
    src->SetEditorText("DELAY 100\rEND");
    dialogAnswers << dir.filePath("obj.bas");
    ASSERT_FALSE(BuildObjectFile(src, dir.filePath("obj.bas")).isEmpty());
    auto* w = new CodeWindow;
    ASSERT_TRUE(w->OpenRoboObject(dir.filePath("obj.obj")));
    sink().reset();
    w->SetCodeType(0);
    EXPECT_FALSE(w->UndoCnv->isEnabled());
    w->DataEF->undoTimerTick();
    w->DataEF->insertPlainText("' x\r");
    EXPECT_TRUE(w->UndoCnv->isEnabled());
}

TEST_F(CodeWindowTest, DecompilingAnObjectDocumentShowsItsProgressAndClosesIt) {
    CodeWindow* src = newWindow();
    src->SetEditorText("DELAY 100\rEND");
    dialogAnswers << dir.filePath("progress.bas");
    ASSERT_FALSE(BuildObjectFile(src, dir.filePath("progress.bas")).isEmpty());
    // The test and the factory share one recorder, so it can still be read after the window has
    // let go of it.
    auto progress = std::make_shared<RecordingProgress>();
    auto& factory = CodeWindowServices::instance().progressFactory;
    const auto before = factory;
    factory = [progress] { return progress; };
    auto* w = new CodeWindow;
    ASSERT_TRUE(w->OpenRoboObject(dir.filePath("progress.obj")));
    w->SetCodeType(0);
    factory = before;
    EXPECT_GT(progress->mValue, 0);
    EXPECT_TRUE(progress->mClosed);
    EXPECT_TRUE(w->EditorText().contains(QStringLiteral("DELAY 100")));
    delete w;
}

TEST_F(CodeWindowTest, ButtonsOfToolsNotYetInstalledBeepAndInstalledToolsOpen) {
    CodeWindow* w = newWindow();
    auto& tools = CodeWindowServices::instance().tools;
    tools = {};
    // A button together with the address of its hook, so that the loop can try the button while
    // the hook is empty and then fill that same hook and try again.
    struct Row {
        const char* what;
        MyPicBtnClass* button;
        std::function<void(CodeWindow&)>* hook;
    } rows[] = {
        {"play", w->SrcPlayCV, &tools.playSource},      {"stop", w->SrcStopCV, &tools.stopSource},
        {"play settings", w->PlaySetCV, &tools.playSettings}, {"zero point", w->ZeroBtn, &tools.zeroPoint},
        {"music", w->MusicEditorBB, &tools.musicEditor}, {"command list", w->ReferencesBB, &tools.commandList},
    };
    for (const Row& r : rows) {
        sink().reset();
        // Raises the button's own signal, as a click would, without sending mouse events.
        emit r.button->Action();
        EXPECT_EQ(sink().beeps, 1) << r.what;
        CodeWindow* asked = nullptr;
        *r.hook = [&](CodeWindow& from) { asked = &from; };
        sink().reset();
        emit r.button->Action();
        EXPECT_EQ(sink().beeps, 0) << r.what;
        EXPECT_EQ(asked, w) << r.what;
    }
    sink().reset();
    // The loop has filled this hook, so it is emptied again to try the menu's way to the same
    // tool.
    tools.zeroPoint = nullptr;
    EXPECT_TRUE(w->MenuBar1->choose("ControllerZeroPointSetting"));
    EXPECT_EQ(sink().beeps, 1) << "Controller > Zero Point from the window";
    w->SetEditorText("MOVE G6A,100");
    w->DataEF->selectAll();
    sink().reset();
    w->DataEF->runContextCommand(editing::MenuCommand::SpeechSelection);
    EXPECT_EQ(sink().beeps, 1) << "Speech Selection...";
    QString spoken;
    tools.speak = [&](CodeWindow&, const QString& text) { spoken = text; };
    w->DataEF->runContextCommand(editing::MenuCommand::SpeechSelection);
    EXPECT_EQ(spoken, "MOVE G6A,100");
    // The hooks refer to locals of this test, so they must be gone before it returns.
    tools = {};
}

TEST_F(CodeWindowTest, FailureInsideTheCloseRequestKeepsTheWindowOpenAndSaysWhy) {
    CodeWindow* w = newWindow();
    w->DataEF->insertPlainText("END");
    sink().reset();
    int asked = 0;
    // Fails on the first question and answers Cancel from then on. The sink has noted the question
    // before it throws, which makes two messages: the question and the report of the failure.
    sink().answerer = [&](const platform::MessageRequest&) -> int {
        if (asked++ == 0) throw std::runtime_error("no dialog available");
        return 0;
    };
    QPointer<CodeWindow> alive(w);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(CodeWindowRegistry::instance().open().contains(w));
    ASSERT_EQ(sink().messages.size(), 2);
    EXPECT_TRUE(sink().messages[1].message.contains("no dialog available"));
    EXPECT_TRUE(w->IsDirty());
    // The answerer refers to the local count, and TearDown still has to close this unsaved window.
    sink().reset();
}

TEST_F(CodeWindowTest, PrintedPdfHoldsTheColoursAtTheTextBlock) {
    CodeWindow* w = newWindow();
    w->SetEditorText("MOVE G6A, 100\r' note");
    const quint32 keyword = w->DataEF->syntaxPalette().of(editing::ColorKey::Keyword);
    const quint32 comment = w->DataEF->syntaxPalette().of(editing::ColorKey::Comment);
    // With equal colours, finding one of them in the PDF would pass for both.
    ASSERT_NE(keyword, comment);
    const QString pdf = dir.filePath("print.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Without margins the distance to the text is measured from the corner of the paper.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    ASSERT_TRUE(w->PrintSource(&printer, 492, 600));
    const QString content = PdfPageContent(FileBytes(pdf));
    ASSERT_FALSE(content.isEmpty());
    EXPECT_TRUE(PdfFillColours(content).contains(keyword)) << "keyword colour";
    EXPECT_TRUE(PdfFillColours(content).contains(comment)) << "comment colour";
    // A high-resolution PDF printer has 1200 dots per inch and a PDF point is 1/72 inch, so 600
    // dots are half an inch, or 36 points.
    EXPECT_TRUE(content.contains(QRegularExpression("\\b600 600 cm\\b"))) << "text placed 36 points in (600 x 0.06)";

    // The same pages drawn into a picture: the text starts at the block's
    // corner, 36 points from the page's top left.
    QImage page(612, 792, QImage::Format_RGB32);
    // 72 dots per inch divided by 0.0254 metres per inch is 2834.6, rounded to 2835.
    page.setDotsPerMeterX(2835);  // 72 dots per inch: a dot is a point
    page.setDotsPerMeterY(2835);
    page.fill(Qt::white);
    ASSERT_TRUE(w->PaintSourcePages(page, 492, 600));
    // Grows into the smallest rectangle around all dark pixels. Grey values of 200 and above are
    // left out, so the faint edges of smoothed letters do not shift it.
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 36);
    // Letters do not begin exactly at the corner of their box, so a few points are allowed, and
    // more from the top than from the left.
    EXPECT_LE(ink.left(), 40);
    EXPECT_GE(ink.top(), 36);
    EXPECT_LE(ink.top(), 44);
    // Printing must not leave its own size behind in the editor. A palette size of zero or less
    // stands for 14.
    EXPECT_EQ(w->DataEF->font().pointSize(), w->DataEF->syntaxPalette().size > 0 ? w->DataEF->syntaxPalette().size : 14)
        << "the editor keeps its size";
}

TEST_F(CodeWindowTest, FileOpenListsEveryKindOfDocumentAtOnce) {
    // Opening for writing is enough to create the empty files. The text file is the
    // counter-example, which the filter must keep out.
    for (const char* name : {"a.bas", "b.rsf", "c.obj", "d.srm", "e.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    QString firstFilter;
    // askOpenFile blocks in the dialog's own event loop, so the inspection is queued first and
    // runs from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        firstFilter = dialog->selectedNameFilter();
        dialog->setDirectory(dir.path());
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        // Closes the dialog even when its list cannot be found; otherwise askOpenFile would never
        // return.
        if (!view) return dialog->reject();
        (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 4; }, 20000);
        // The dialog fills its list in the background, so the names are read only after the wait
        // for at least four rows.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog->reject();
    });
    CodeWindowHost host;
    // The dialog is cancelled in every case, so the result has to be empty; what counts is the
    // list gathered meanwhile.
    EXPECT_TRUE(host.askOpenFile(dazaRorirUtil::OpenDialogFilters("dazarorir;roboscript;roboobject;vorplex")).isEmpty());
    listed.sort();
    EXPECT_EQ(listed, QStringList({"a.bas", "b.rsf", "c.obj", "d.srm"})) << firstFilter.toStdString();
}
