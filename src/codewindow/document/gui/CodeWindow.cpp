// Lifecycle of the code window: opening documents, the unsaved state, the
// close question, saving and activation.
#include "codewindow/document/gui/CodeWindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <exception>

#include "app/core/DocumentTypes.h"
#include "app/core/PreferClass.h"
#include "app/core/TextUtilModule.h"
#include "app/core/WindowRegistry.h"
#include "app/widgets/StatusLine.h"
#include "app/widgets/MyPicBtnClass.h"
#include "codewindow/editing/EditorMenu.h"
#include "codewindow/editing/EditorSettings.h"
#include "codewindow/editing/gui/FindWindow.h"
#include "codewindow/editing/gui/GoToLineDialog.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/DocumentNaming.h"
#include "codewindow/document/ObjectHexListing.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "compiler/frontend/rbBuild.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/rbDecompile.h"
#include "platform/CooperativeTask.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/DocumentFile.h"
#include "platform/UiSink.h"

CodeWindowServices& CodeWindowServices::instance() {
    static CodeWindowServices s;
    return s;
}

namespace {
void logError(const char* method) { platform::Log::error(QLatin1String(method), QStringLiteral("CodeWindow")); }
}  // namespace

CodeWindow::CodeWindow(QWidget* parent) : QMainWindow(parent), mData(std::make_unique<rbDataClass>()) {
    try {
        buildForm();
        auto& svc = CodeWindowServices::instance();
        const int type = svc.defaultRoboType ? svc.defaultRoboType() : 0;
        mRoboType = type < 0 || type > 3 ? 0 : type;
        placeStaggered();

        wireEditor();
    } catch (...) {
        logError("Open");
    }
}

CodeWindow::~CodeWindow() {
    if (mBuildTask) mBuildTask->cancel();
    DetachOnClose();
}

void CodeWindow::placeStaggered() {
    // Each new window a little below and right of the one before; the rule
    // every window opens by keeps it clear of the palette and on the screen.
    constexpr int kStagger = 22;
    const int k = int(CodeWindowRegistry::instance().open().size() % 10);
    move(20 + kStagger * k, 20 + kStagger * k);
}

void CodeWindow::SetTitle(const QString& title, const QString& file) {
    // Another document now (decompiled, saved under a new name): what the
    // status row said of the old one no longer holds.
    if (title != mTitle && MsgST) {
        mSendStatus.clear();
        MsgST->setStatus(QString());
    }
    mTitle = title;
    mTitleFolder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    setWindowTitle(title + QStringLiteral("[*]"));
    dazaRorirUtil::gWindowMenu.setTitle(this, title, mTitleFolder);
}

QString CodeWindow::EditorText() const { return DataEF->text(); }

void CodeWindow::SetEditorText(const QString& text) { DataEF->setSourceText(text); }

bool CodeWindow::OpenRoboDoc(const QString& file, int roboType) {
    try {
        auto& reg = CodeWindowRegistry::instance();
        auto& svc = CodeWindowServices::instance();
        const int type = roboType >= 0 ? roboType : svc.defaultRoboType ? svc.defaultRoboType() : 0;
        mRoboType = type < 0 || type > 3 ? 0 : type;
        DataEF->setRoboType(mRoboType);  // help tags name this robot's servos
        if (RobotPane) RobotPane->SetWindowRoboType(mRoboType);
        mData = std::make_unique<rbDataClass>();
        if (!file.isEmpty()) {
            // The progress display while the file loads and is coloured.
            std::shared_ptr<BuildProgress> progress =
                svc.progressFactory ? svc.progressFactory() : std::make_shared<RecordingProgress>();
            progress->setMaximum(1);
            progress->CountUp(CodeWindowText::kLoading());
            struct Closer {
                std::shared_ptr<BuildProgress> p;
                ~Closer() { p->close(); }
            } closer{progress};
            mData->mFile = file;
            if (!mData->OpenDazaRorir()) {
                // The progress window stays above every other window: left
                // open, it would hide the box that says why nothing opened.
                progress->close();
                // Nothing is bound to a file that could not be read, so a
                // later save can never overwrite it with an empty text.
                dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(), mData->mLoadError, QString(),
                                      QFileInfo(file).fileName());
                mData = std::make_unique<rbDataClass>();
                return false;
            }
            ++reg.mCodeWinCnt;
            reg.add(this);
            SetTitle(QFileInfo(file).fileName(), file);
            const int lines = int(mData->mData.count(QLatin1Char('\r'))) + 1;
            progress->setMaximum(qMax(1, lines / 250));
            progress->CountUp(CodeWindowText::kTextStyling());
            SetEditorText(mData->mData);
            if (svc.pushOpenRecent) svc.pushOpenRecent(QFileInfo(file).absoluteFilePath());
        } else {
            ++reg.mCodeWinCnt;
            const QString name = DocumentNaming::MakeUntitledName(reg.mCodeWinCnt, reg.openTitles());
            reg.add(this);
            SetTitle(name);
            SetEditorText(QString());
        }
        mSvdSrc = EditorText();
        mDirty = false;
        mDirtyPending = false;
        setWindowModified(false);
        SaveCnv->SetEnable(false);
        CutCnv->SetEnable(false);
        CopyCnv->SetEnable(false);
        dazaRorirUtil::gWindowMenu.add(this, mTitle, mTitleFolder);
        // Typing goes into the text, not into the first control of the tool strip.
        DataEF->setFocus(Qt::OtherFocusReason);
        show();
        return true;
    } catch (...) {
        logError("OpenRoboDoc");
        return false;
    }
}

void CodeWindow::OpenObjectCode(const QByteArray& code, const QString& file) {
    try {
        mObjectCodeBase = true;
        mObjectFile = file;
        mData->mTrs = code;
        // A program read back from the controller is named by its program-info block.
        QString base = QFileInfo(file).fileName();
        if (file.isEmpty()) {
            rbDecompile header;
            header.SetHeaderData(rbDecompile::TrimmingObject(code));
            base = header.mFileName;
        }
        base = DocumentNaming::ObjectBaseName(base);
        mWinTitle = base;
        SetTitle(base + QStringLiteral(".obj"), file);
        ObjEF->setPlainText(MakeObjectHexString(code).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        SetCodeType(1);
        ObjEF->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        logError("OpenObjectCode");
    }
}

bool CodeWindow::OpenRoboObject(const QString& file, int roboType) {
    try {
        // No controller holds a larger file: one handed over by mistake is
        // refused before it costs a listing of its every byte.
        const platform::UserFileRead read =
            dazaRorirUtil::ReadDocumentFile(file, dazaRorirUtil::DocumentKind::RoboObject);
        if (!read.ok()) {
            dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(), read.error, QString(), QFileInfo(file).fileName());
            return false;
        }
        if (!OpenRoboDoc(QString(), roboType)) return false;
        OpenObjectCode(read.bytes, file);
        if (auto& push = CodeWindowServices::instance().pushOpenRecent) push(QFileInfo(file).absoluteFilePath());
        return true;
    } catch (...) {
        logError("OpenRoboObject");
        return false;
    }
}

void CodeWindow::DoOpenObjectFileOfSource() {
    DoCheckAndBuild([this] {
        if (mData->mErrBoo) {
            dazaRorirUtil::MsgDlg(0, QString(), QString(), QString(), CodeWindowText::kCompileError(), QString(),
                                  QString());
            return;
        }
        if (!mData->mFile.isEmpty() && QFile::exists(mData->mFile)) {
            const QString obj = rbDataClass::ObjectFileName(mData->mFile);
            if (QFile::exists(obj)) {
                if (auto& open = CodeWindowServices::instance().openObjectFile) open(obj);
                return;
            }
        }
        platform::Beep();
    });
}

void CodeWindow::CheckDirty() {
    mDirtyPending = false;
    // Exact comparison: a change of letter case is a change. A length that
    // differs answers without taking the text out of the document, which
    // keeps a keystroke in a long file cheap.
    const qsizetype length = DataEF->document()->characterCount() - 1;
    mDirty = mFileGone || length != mSvdSrc.size() || EditorText() != mSvdSrc;
    SaveCnv->SetEnable(mDirty);
    setWindowModified(mDirty);
}

bool CodeWindow::IsDirty() {
    if (mDirtyPending) CheckDirty();
    return mDirty;
}

bool CodeWindow::SaveSourceCode(bool saveAs) {
    try {
        if (mObjectCodeBase) {
            // An object document has no source yet: writing the (empty)
            // editor as source text would destroy the object file.
            platform::Beep();
            return false;
        }
        auto& svc = CodeWindowServices::instance();
        const bool needDialog = saveAs || mData->mFile.isEmpty() || mData->mTempFile;
        QString target = mData->mFile;
        if (needDialog) {
            QString proposed = mTitle;
            // The dialog lists the document's own kind: a new document is a
            // dazaRORIR source (.bas).
            bool roboscript = mTitle.endsWith(QLatin1String(".rsf"), Qt::CaseInsensitive);
            if (saveAs) {
                const auto p = DocumentNaming::SaveAsDefaultName(mTitle);
                if (!p) return false;
                proposed = p->name;
                roboscript = p->roboscript;
            }
            if (!svc.saveDialog) return false;
            target = svc.saveDialog(this, proposed, roboscript);
            if (target.isEmpty()) return false;
            if (!MaySaveTo(target)) return false;
        }
        const QString text = EditorText();
        const TextUtilModule::FileBytes bytes = TextUtilModule::UTF8toSJISWinEOL(text);
        if (!bytes.ok) {
            dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(),
                                  KV7_TEXT("CodeWindow.kCannotEncode", "The text holds characters that a Shift-JIS file cannot hold:") +
                                      QStringLiteral(" ") + bytes.badChars,
                                  KV7_TEXT("CodeWindow.kNotSaved", "The file was not saved. Replace these characters and save again."),
                                  CodeWindowText::k保存());
            return false;
        }
        QString saveError;
        const platform::SaveOutcome saved = platform::SaveDocument(mData->mDisk, target, bytes.bytes, &saveError);
        if (saved == platform::SaveOutcome::Kept) return false;  // the file as the other program left it
        if (saved == platform::SaveOutcome::Failed) {
            dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(),
                                  KV7_TEXT("CodeWindow.kSaveFailed", "The file could not be saved.") + QStringLiteral(" ") +
                                      saveError + QLatin1Char('.'),
                                  target, CodeWindowText::k保存());
            return false;
        }
        mFileGone = false;
        mData->mFile = target;
        mData->mTempFile = false;
        mSvdSrc = text;
        SetTitle(QFileInfo(target).fileName(), target);
        mDirty = false;
        mDirtyPending = false;
        setWindowModified(false);
        SaveCnv->SetEnable(false);
        if (svc.putFirstInRecent) svc.putFirstInRecent(QFileInfo(target).absoluteFilePath());
        return true;
    } catch (...) {
        logError("SaveSourceCode");
        return false;
    }
}

bool CodeWindow::CancelClose() {
    try {
        if (mCancelClose) return false;
        NoteVanishedFile();
        if (!IsDirty()) return false;
        const int answer = AskSaveChanges();
        if (answer == 0) {
            mCancelClose = false;
            return true;
        }
        if (answer == 1) {
            // The window closes only when the text really was written.
            if (!SaveSourceCode(false)) return true;
            mCancelClose = true;
            return false;
        }
        mCancelClose = true;
        return false;
    } catch (const std::exception& e) {
        return KeepOpenAfterFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return KeepOpenAfterFailure(QString());
    }
}

int CodeWindow::AskSaveChanges() {
    platform::Beep();
    using namespace CodeWindowText;
    // Two documents may share a name: the question also says where this one is.
    QString explanation =
        KV7_TEXT("CodeWindow.kChangesLost", "The content of the change is lost if it doesn't preserve it.");
    if (mData && !mData->mTempFile && !mData->mFile.isEmpty())
        explanation = QDir::toNativeSeparators(QFileInfo(mData->mFile).absoluteFilePath()) + QLatin1Char('\n') + explanation;
    return dazaRorirUtil::MsgDlg(
        1, k保存(), kキャンセル(), k保存しない(),
        SaveBeforeClosingQuestion(mTitle), explanation,
        k保存());
}

dazaRorirUtil::QuitQuestion::Answer CodeWindow::AskBeforeQuit() {
    try {
        if (mCancelClose) return Answer::Nothing;
        NoteVanishedFile();
        if (!IsDirty()) return Answer::Nothing;
        const int answer = AskSaveChanges();
        return answer == 1 ? Answer::Save : answer == 2 ? Answer::DontSave : Answer::Cancel;
    } catch (const std::exception& e) {
        KeepOpenAfterFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        KeepOpenAfterFailure(QString());
    }
    return Answer::Cancel;  // unsure whether the document is safe: nothing closes
}

bool CodeWindow::ApplyQuitAnswer(Answer answer) {
    if (answer == Answer::Save) {
        try {
            if (!SaveSourceCode(false)) return false;
        } catch (...) {
            logError("SaveSourceCode");
            return false;
        }
    }
    if (answer == Answer::Save || answer == Answer::DontSave) mCancelClose = true;
    return answer != Answer::Cancel;
}

bool CodeWindow::KeepOpenAfterFailure(const QString& reason) {
    // A close request that failed half-way cannot know whether the document
    // is safe: the window stays, and the user is told.
    mCancelClose = false;
    logError("CancelClose");
    try {
        dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(),
                              KV7_TEXT("CodeWindow.kCloseFailed", "The window was not closed, because the check for unsaved changes failed.") +
                                  (reason.isEmpty() ? QString() : QStringLiteral(" ") + reason),
                              KV7_TEXT("CodeWindow.kCloseFailedHint", "Save the document, then close the window again."),
                              mTitle);
    } catch (...) {
    }
    return true;
}

void CodeWindow::closeEvent(QCloseEvent* event) {
    if (CancelClose()) {
        event->ignore();
        return;
    }
    DetachOnClose();
    event->accept();
}

void CodeWindow::DetachOnClose() {
    if (mClosed) return;
    mClosed = true;
    try {
        CodeWindowRegistry::instance().remove(this);
        dazaRorirUtil::CloseThisWindow(this);
        if (const auto& closed = CodeWindowServices::instance().windowClosed) closed(*this);
    } catch (...) {
        logError("Close");
    }
}

void CodeWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || mClosed) return;
    try {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        PasteCnv->SetEnable(mime && mime->hasText() && DataEF->isVisible());
        CodeWindowRegistry::instance().activate(this);
        if (const auto& activated = CodeWindowServices::instance().windowActivated) activated(*this);
        CheckFileOnDiskLater();
    } catch (...) {
        logError("Activate");
    }
}

void CodeWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutStrips();
}
