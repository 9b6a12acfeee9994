// The code window and its file on disk: a change another program made, a
// file that was moved away, and a Save As onto a file another window holds.
#include "codewindow/document/gui/CodeWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "app/core/dazaRorirUtil.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/gui/CodeWindowRegistry.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/DocumentFile.h"
#include "platform/FileIdentity.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"

namespace {
QString shownPath(const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()); }
}  // namespace

bool CodeWindow::HoldsFileOfItsOwn() const {
    return !mObjectCodeBase && mData && !mData->mFile.isEmpty() && !mData->mTempFile;
}

QString CodeWindow::HeldFile() const {
    if (mObjectCodeBase) return mObjectFile;
    return HoldsFileOfItsOwn() ? mData->mFile : QString();
}

bool CodeWindow::MaySaveTo(const QString& target) {
    if (!mMadeFrom.isEmpty() && platform::SameFile(target, mMadeFrom)) {
        // Written over, the object file would be gone with the program the
        // text was read from, and its every mistake the decompile made.
        dazaRorirUtil::MsgDlg(
            2, QString(), QString(), QString(),
            KV7_TEXT("CodeWindow.kIsTheDecompiledFile", "\"%1\" is the object file this text was decompiled from.")
                .arg(QFileInfo(target).fileName()),
            shownPath(target) + QLatin1Char('\n') +
                KV7_TEXT("CodeWindow.kChooseAnotherName", "It is not written over. Save the text under another name."),
            CodeWindowText::k保存());
        return false;
    }
    return TakeFileFromOtherWindows(target);
}

void CodeWindow::CheckFileOnDiskLater() {
    // After the activation has run its course: a box opened inside it would
    // take the activation away again.
    QTimer::singleShot(0, this, [this] {
        if (!mClosed && isActiveWindow()) CheckFileOnDisk(false);
    });
}

void CodeWindow::CheckFileOnDisk(bool vanishedOnly) {
    if (mCheckingDisk || !HoldsFileOfItsOwn()) return;
    mCheckingDisk = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mCheckingDisk};
    platform::DocumentFile& disk = mData->mDisk;
    const platform::DocumentFile::State state = disk.untoldState();
    if (state == platform::DocumentFile::State::Vanished) {
        disk.noticed();
        FileVanished();
    } else if (state == platform::DocumentFile::State::Changed && !vanishedOnly) {
        disk.noticed();
        OfferReload();
    }
}

void CodeWindow::FileVanished() {
    // The text is all that is left of the document: it must not close or
    // quit unasked as if it were saved.
    mFileGone = true;
    CheckDirty();
    const QString name = QFileInfo(mData->mFile).fileName();
    dazaRorirUtil::MsgDlg(
        1, QString(), QString(), QString(),
        KV7_TEXT("CodeWindow.kFileGone", "\"%1\" is no longer on disk: it was moved, renamed or deleted.").arg(name),
        shownPath(mData->mFile) + QLatin1Char('\n') +
            KV7_TEXT("CodeWindow.kFileGoneKept",
                     "The window keeps its text and is now unsaved. Save it to write the file again."),
        mTitle);
}

void CodeWindow::NoteVanishedFile() {
    // Closed or quit before the window was told: the question about unsaved
    // changes stands for the message.
    if (!mFileGone && HoldsFileOfItsOwn() && mData->mDisk.state() == platform::DocumentFile::State::Vanished) {
        mFileGone = true;
        CheckDirty();
    }
}

void CodeWindow::OfferReload() {
    const QString name = QFileInfo(mData->mFile).fileName();
    const int reload = dazaRorirUtil::MsgDlg(
        1, KV7_TEXT("CodeWindow.kReload", "Reload"), KV7_TEXT("CodeWindow.kKeepText", "Keep This Text"), QString(),
        KV7_TEXT("CodeWindow.kFileChanged", "\"%1\" was changed by another program.").arg(name),
        shownPath(mData->mFile) + QLatin1Char('\n') +
            KV7_TEXT("CodeWindow.kFileChangedHint",
                     "Reload shows the file as it is now. Keep This Text leaves the window as it is; a save then "
                     "asks before it overwrites the other program's change."),
        mTitle);
    if (reload != 1) return;
    if (IsDirty()) {
        const int lose = dazaRorirUtil::MsgDlg(
            1, KV7_TEXT("CodeWindow.kReload", "Reload"), CodeWindowText::kキャンセル(), QString(),
            KV7_TEXT("CodeWindow.kReloadLosesChanges", "Reloading \"%1\" discards the unsaved changes in this window.")
                .arg(name),
            KV7_TEXT("CodeWindow.kReloadLosesChangesHint", "Cancel keeps them; a save then asks before it overwrites the file."),
            mTitle);
        if (lose != 1) return;
    }
    ReloadFromDisk();
}

void CodeWindow::ReloadFromDisk() {
    // Read into a document of its own first: a file that cannot be read now
    // leaves this window as it was, still bound to its file.
    rbDataClass fresh;
    fresh.mFile = mData->mFile;
    if (!fresh.OpenDazaRorir()) {
        dazaRorirUtil::MsgDlg(2, QString(), QString(), QString(), fresh.mLoadError, QString(), mTitle);
        return;
    }
    mData->mData = fresh.mData;
    mData->mDisk = fresh.mDisk;
    mFileGone = false;
    SetEditorText(mData->mData);
    mSvdSrc = EditorText();
    CheckDirty();
}

bool CodeWindow::TakeFileFromOtherWindows(const QString& target) {
    const platform::FileIdentity wanted(target);
    for (CodeWindow* other : CodeWindowRegistry::instance().open()) {
        if (!other || other == this || other->HeldFile().isEmpty() || platform::FileIdentity(other->HeldFile()) != wanted)
            continue;
        // Two windows on one file: the other one's next save would write
        // over this text unseen.
        const QString name = QFileInfo(target).fileName();
        const QString lost = other->IsDirty()
                                 ? KV7_TEXT("CodeWindow.kOtherWindowChangesLost", " Its unsaved changes are lost.")
                                 : QString();
        const int answer = dazaRorirUtil::MsgDlg(
            1, CodeWindowText::k保存(), CodeWindowText::kキャンセル(), QString(),
            KV7_TEXT("CodeWindow.kOpenInOtherWindow", "\"%1\" is open in another window.").arg(name),
            shownPath(target) + QLatin1Char('\n') +
                KV7_TEXT("CodeWindow.kOtherWindowCloses", "Saving this window there closes the other window.") + lost,
            CodeWindowText::k保存());
        if (answer != 1) return false;
        other->mCancelClose = true;
        other->close();
    }
    return true;
}
