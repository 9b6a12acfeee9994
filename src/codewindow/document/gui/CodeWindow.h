#pragma once
// The document window: one dazaRORIR source or object-code document, with
// its editor, label list, result list, robot frame and hex view. The window
// holds its compile document and turns clicks into calls on it.
#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "codewindow/document/BuildResult.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QFrame;
class QToolButton;
class QAbstractButton;
class rbDataClass;

class CodeWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CodeWindow(QWidget* parent = nullptr);
    ~CodeWindow() override;

    // --- documents ---
    // A new untitled document (empty file) or the source read from the file.
    // False when the file could not be read: the window then holds nothing
    // and must not be shown.
    bool OpenRoboDoc(const QString& file = QString());
    // Turns a fresh new document into an object-code document.
    void OpenObjectCode(const QByteArray& code, const QString& file = QString());
    bool OpenRoboObject(const QString& file);
    void DoOpenObjectFileOfSource();

    // --- check, build, send ---
    void MakeObjectData(bool checkOnly, const QString& source = QString());
    void DoCheck() { MakeObjectData(true); }
    void DoCheckAndBuild() { MakeObjectData(false); }
    void DoCheckAndBuildAndSend();

    // --- saving and closing ---
    // True when the text was written.
    bool SaveSourceCode(bool saveAs);
    void CheckDirty();
    bool IsDirty();

    // --- result list ---
    void InfoLBClear();
    void InfoLBBuildResult(int errors, int cautions);
    void InfoLBFindResult(int hits);
    void InfoLB_DoubleClick();

    // --- views ---
    void CodeType_Change();
    void SetCodeType(int index);  // selects the item; the change handler runs
    int CodeTypeIndex() const;
    void SetHexTextSize(int points);

    // --- printing ---
    void FilePrint();
    void FilePageSetting();
    // Prints the editor's text at half its size in 36-pixel margins.
    bool PrintSource(QPrinter* printer, double blockWidth, double blockHeight);

    // --- state ---
    QString Title() const { return mTitle; }
    void SetTitle(const QString& title);
    QString EditorText() const;    // CR line ends
    void SetEditorText(const QString& text);
    rbDataClass& Data() { return *mData; }
    QByteArray TransData() const { return mTransData; }
    int ResultMessage() const { return mResultMessage; }
    bool ObjectCodeBase() const { return mObjectCodeBase; }

    int mRoboType = 0;

    // --- controls, by the names the rest of the program uses ---
    QAbstractButton* SaveCnv = nullptr;
    QAbstractButton* UndoCnv = nullptr;
    QAbstractButton* CutCnv = nullptr;
    QAbstractButton* CopyCnv = nullptr;
    QAbstractButton* PasteCnv = nullptr;
    QAbstractButton* CheckCodeBB = nullptr;
    QAbstractButton* CompileBB = nullptr;
    QAbstractButton* CompileTransferBB = nullptr;
    QAbstractButton* SrcPlayCV = nullptr;
    QAbstractButton* SrcStopCV = nullptr;
    QAbstractButton* PlaySetCV = nullptr;
    QAbstractButton* ZeroBtn = nullptr;
    QAbstractButton* MusicEditorBB = nullptr;
    QAbstractButton* ReferencesBB = nullptr;
    QComboBox* CodeType = nullptr;
    QAbstractButton* GoBackCnv = nullptr;
    QAbstractButton* GoForwardCnv = nullptr;
    QAbstractButton* FindCnv = nullptr;
    QComboBox* SearchBox = nullptr;
    QAbstractButton* FindClearCnv = nullptr;
    QAbstractButton* CommentCnv = nullptr;
    QAbstractButton* UncommentCnv = nullptr;
    QLabel* CommentST = nullptr;
    QListWidget* MarkerLB = nullptr;
    QFrame* SpaceFrame = nullptr;
    QLabel* ObjSizeST = nullptr;
    QPlainTextEdit* DataEF = nullptr;
    QListWidget* InfoLB = nullptr;
    QLabel* MsgST = nullptr;
    QLabel* FindResNumST = nullptr;
    QLabel* CautionCV = nullptr;
    QLabel* CautionNumST = nullptr;
    QLabel* StopCV = nullptr;
    QLabel* StopNumST = nullptr;
    QPlainTextEdit* ObjEF = nullptr;
    QSplitter* WindowSplitter1 = nullptr;
    QSplitter* WindowSplitter2 = nullptr;
    QSplitter* WindowSplitter3 = nullptr;

    static constexpr int kSplitterMinimum = 35;

signals:
    void titleChanged(CodeWindow* window);
    void closed(CodeWindow* window);
    // The editor's caret moved to another line (0-based).
    void caretLineChanged(int line);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void layoutStrips();
    void placeClearOfPalette();
    bool CancelClose();   // true: keep the window open
    void DetachOnClose();
    void ShowResultRows(const BuildResultRows& rows);
    void updateEnableState();
    void recordJump(int targetLine, int fromLine);

    std::unique_ptr<rbDataClass> mData;
    QString mTitle = QStringLiteral("Untitled");
    QString mSvdSrc;
    bool mDirty = false;
    bool mDirtyPending = false;
    bool mCancelClose = false;
    bool mObjectCodeBase = false;
    bool mClosed = false;
    QString mWinTitle;
    QByteArray mTransData;
    int mResultMessage = 0;
    QWidget* mToolStrip = nullptr;
    QWidget* mStatusStrip = nullptr;
    QWidget* mPanes = nullptr;
    bool mPaneSizesSet = false;
};
