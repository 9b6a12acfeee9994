#pragma once
// The document window: one dazaRORIR source or object-code document, with
// its editor, label list, result list, robot frame and hex view. The window
// holds its compile document and turns clicks into calls on it.
#include "app/core/CodeWindowAccess.h"
#include "app/core/QuitQuestion.h"
#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "app/widgets/MenuBar.h"
#include "codewindow/document/BuildResult.h"

class MyPicBtnClass;
class StatusLine;
namespace editing {
class SourceEditor;
class LabelListView;
class SearchBox;
enum class MenuCommand;
}  // namespace editing
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTextDocument;
class QPrinter;
class QPaintDevice;
class QSplitter;
class QFrame;
class QToolButton;
class QAbstractButton;
class rbDataClass;
class rbBuild;
namespace platform {
class CooperativeTask;
}
namespace robotview {
class RobotViewPane;
}

class CodeWindow : public QMainWindow,
                   public MenuTarget,
                   public dazaRorirUtil::CodeWindowAccess,
                   public dazaRorirUtil::QuitQuestion {
    Q_OBJECT
public:
    explicit CodeWindow(QWidget* parent = nullptr);

    // --- CodeWindowAccess: what tool windows do to the source ---
    QString SourceText() const override;
    int SourceCaret() const override;
    void InsertAtCaret(const QString& text) override;
    ~CodeWindow() override;

    // --- documents ---
    // A new untitled document (empty file) or the source read from the file,
    // of the given robot type (-1: the robot type in use). False when the
    // file could not be read: the window then holds nothing and must not be shown.
    bool OpenRoboDoc(const QString& file = QString(), int roboType = -1);
    // Turns a fresh new document into an object-code document.
    void OpenObjectCode(const QByteArray& code, const QString& file = QString());
    bool OpenRoboObject(const QString& file, int roboType = -1);
    void DoOpenObjectFileOfSource();

    // --- check, build, send ---
    // Compiles the source (the editor text when empty) as event-loop work and
    // shows the outcome; `then` runs once the result list is filled. A build
    // asked for while one runs is refused with a beep.
    void MakeObjectData(bool checkOnly, const QString& source = QString(), std::function<void()> then = {});
    void DoCheck(std::function<void()> then = {}) { MakeObjectData(true, QString(), std::move(then)); }
    void DoCheckAndBuild(std::function<void()> then = {}) { MakeObjectData(false, QString(), std::move(then)); }
    void DoCheckAndBuildAndSend();
    bool IsBuilding() const { return mBuild != nullptr; }

    // --- saving and closing ---
    // True when the text was written.
    bool SaveSourceCode(bool saveAs);
    void CheckDirty();
    bool IsDirty();

    // --- result list ---
    void InfoLBClear();
    void InfoLBBuildResult(int errors, int cautions);
    // One error row as the build shows its errors: the message and its
    // source line (from 1; -1 for none), with the error count beneath.
    void InfoLBShowError(const QString& message, int line);
    void InfoLBFindResult(int hits);
    void InfoLB_DoubleClick();

    // --- views ---
    void CodeType_Change();
    void SetCodeType(int index);  // selects the item; the change handler runs
    int CodeTypeIndex() const;
    // The source view is shown (not the object code): only then can the
    // source be edited or saved by a command.
    bool SourceViewShown() const;
    void SetHexTextSize(int points);

    // --- printing ---
    void FilePrint();
    void FilePageSetting();
    // Prints the editor's text at half its size in 36-pixel margins: the
    // printer's page range, or every page. A range that starts past the
    // last page prints nothing and says so in a box; false then.
    bool PrintSource(QPrinter* printer, double blockWidth, double blockHeight);
    // The pages fromPage to toPage (from 1; toPage 0: to the end) of the
    // print on any device (a page picture in tests); newPage starts the next
    // page and answers whether it could.
    bool PaintSourcePages(QPaintDevice& device, double blockWidth, double blockHeight,
                          const std::function<bool()>& newPage = {}, int fromPage = 1, int toPage = 0);

    // --- state ---
    QString Title() const { return mTitle; }
    // The title, and the file it names (none for an untitled or imported
    // document): the Window menu tells documents of one name apart by it.
    void SetTitle(const QString& title, const QString& file = QString());
    QString EditorText() const;    // CR line ends
    void SetEditorText(const QString& text);
    rbDataClass& Data() { return *mData; }
    QByteArray TransData() const { return mTransData; }
    int ResultMessage() const { return mResultMessage; }
    bool ObjectCodeBase() const { return mObjectCodeBase; }
    // The file this window holds: its source, or the object file it shows;
    // empty for an untitled, imported or read-back document. No other
    // window may hold it too (CodeWindowDisk.cpp).
    QString HeldFile() const;

    int mRoboType = 0;

    // --- controls, by the names the rest of the program uses ---
    MyPicBtnClass* SaveCnv = nullptr;
    MyPicBtnClass* UndoCnv = nullptr;
    MyPicBtnClass* CutCnv = nullptr;
    MyPicBtnClass* CopyCnv = nullptr;
    MyPicBtnClass* PasteCnv = nullptr;
    MyPicBtnClass* CheckCodeBB = nullptr;
    MyPicBtnClass* CompileBB = nullptr;
    MyPicBtnClass* CompileTransferBB = nullptr;
    MyPicBtnClass* SrcPlayCV = nullptr;
    MyPicBtnClass* SrcStopCV = nullptr;
    MyPicBtnClass* PlaySetCV = nullptr;
    MyPicBtnClass* ZeroBtn = nullptr;
    MyPicBtnClass* MusicEditorBB = nullptr;
    MyPicBtnClass* ReferencesBB = nullptr;
    QComboBox* CodeType = nullptr;
    MyPicBtnClass* GoBackCnv = nullptr;
    MyPicBtnClass* GoForwardCnv = nullptr;
    MyPicBtnClass* FindCnv = nullptr;
    editing::SearchBox* SearchBox = nullptr;
    MyPicBtnClass* FindClearCnv = nullptr;
    MyPicBtnClass* CommentCnv = nullptr;
    MyPicBtnClass* UncommentCnv = nullptr;
    QLabel* CommentST = nullptr;
    editing::LabelListView* MarkerLB = nullptr;
    QFrame* SpaceFrame = nullptr;
    robotview::RobotViewPane* RobotPane = nullptr;  // the 3D view and robot buttons in SpaceFrame
    QLabel* ObjSizeST = nullptr;
    editing::SourceEditor* DataEF = nullptr;
    QListWidget* InfoLB = nullptr;
    StatusLine* MsgST = nullptr;
    QLabel* FindResNumST = nullptr;
    QLabel* CautionCV = nullptr;
    QLabel* CautionNumST = nullptr;
    QLabel* StopCV = nullptr;
    QLabel* StopNumST = nullptr;
    QPlainTextEdit* ObjEF = nullptr;
    QSplitter* WindowSplitter1 = nullptr;
    QSplitter* WindowSplitter2 = nullptr;
    QSplitter* WindowSplitter3 = nullptr;

    KV7MenuBar* MenuBar1 = nullptr;

    static constexpr int kSplitterMinimum = 35;

    // --- menu commands of the window ---
    bool menuAction(const QString& name, int index) override;
    void enableMenuItems(QSet<QString>& enabled) override;
    void menuTexts(QHash<QString, QString>& texts) override;

    // --- File > Quit: the unsaved-changes question asked before anything closes ---
    Answer AskBeforeQuit() override;
    bool ApplyQuitAnswer(Answer answer) override;
    void QuitStopped() override { mCancelClose = false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    // The print's copy of the text, laid out in blocks of that size.
    void LayOutPrint(QTextDocument& doc, double blockWidth, double blockHeight) const;
    // Those pages of a copy LayOutPrint has laid out in blocks of that size.
    static bool PaintLaidOutPages(QPaintDevice& device, QTextDocument& doc, double blockWidth, double blockHeight,
                                  const std::function<bool()>& newPage, int fromPage, int toPage);
    void layoutStrips();
    void placeStaggered();
    bool CancelClose();   // true: keep the window open
    // The unsaved-changes question: 0 Cancel, 1 Save, 2 Don't Save.
    int AskSaveChanges();
    bool KeepOpenAfterFailure(const QString& reason);
    // The file on disk (CodeWindowDisk.cpp): a change by another program,
    // a file that vanished, a Save As onto a file another window holds.
    bool HoldsFileOfItsOwn() const;
    void CheckFileOnDiskLater();
    void CheckFileOnDisk(bool vanishedOnly);
    void FileVanished();
    void NoteVanishedFile();
    void OfferReload();
    void ReloadFromDisk();
    // False when the save may not go there: the object file this text was
    // decompiled from, or a file another window holds whose closing the
    // user did not allow.
    bool MaySaveTo(const QString& target);
    bool TakeFileFromOtherWindows(const QString& target);
    void DetachOnClose();
    void ShowResultRows(const BuildResultRows& rows);
    void BuildFinished();
    // Asks, then sends `block`; the window tells how the send ended.
    void AskAndSend(const QByteArray& block);
    // `latest`: no other send was asked for since this one.
    void ShowSendOutcome(const QString& program, bool ok, const QString& message, bool latest);
    void ShowCodeTypeView();
    void recordJump(int targetLine, int fromLine);
    void wireEditor();
    void windowCommand(editing::MenuCommand command);
    void showCommentControls();
    bool caretOnCommentLine() const;  // what the comment command does next: uncomment
    // The focus stands in a text field other than the editor and the hex view.
    bool otherFieldFocused() const;
    void runTool(const std::function<void(CodeWindow&)>& tool);
    // Moves the focus to the next pane (step 1) or the one before (-1).
    void focusNextPane(int step);

    std::unique_ptr<rbDataClass> mData;
    std::unique_ptr<rbBuild> mBuild;
    platform::CooperativeTask* mBuildTask = nullptr;
    std::function<void()> mAfterBuild;
    QString mTitle = QStringLiteral("Untitled");
    // The status row's word on the latest send, shown again once the line
    // under the pointer (which the row shows while the pointer is over the
    // editor) is gone.
    QString mSendStatus;
    QString mTitleFolder;  // of the file the title names
    QString mSvdSrc;
    bool mDirty = false;
    bool mDirtyPending = false;
    bool mCancelClose = false;
    bool mFileGone = false;     // the file vanished: the text is unsaved whatever it holds
    bool mCheckingDisk = false;
    bool mObjectCodeBase = false;
    QString mObjectFile;  // the object file an object document shows
    QString mMadeFrom;    // the object file decompiled into this text: never its output
    bool mSourceView = true;  // the editor is shown, not the hex listing
    bool mClosed = false;
    QString mWinTitle;
    QByteArray mTransData;
    quint64 mSendSerial = 0;  // counts the sends that went out; a refusal at once is none
    int mResultMessage = 0;
    QWidget* mToolStrip = nullptr;
    QWidget* mStatusStrip = nullptr;
    QWidget* mPanes = nullptr;
    bool mPaneSizesSet = false;
};
