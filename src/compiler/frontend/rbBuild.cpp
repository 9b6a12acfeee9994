/*
 * Compiles a document's source in resumable slices, so a caller can return to its event loop
 * between them. Each step() call moves a stage forward: start() resets the document's tables, the
 * passes then fill them one after another, and assemble() joins the lines' code into the transmit
 * block and object image. Results and errors go into the shared rbDataClass, while the build
 * itself keeps only the source and its position. An empty source, or mErrBoo set after the last
 * pass, ends the build without assembly.
 */
#include "compiler/frontend/rbBuild.h"
#include "platform/Localization.h"

#include "compiler/frontend/ObjectFormat.h"
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"

#include "compiler/codegen/CodeGen.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

rbBuild::rbBuild(rbDataClass& doc, const QString& source) : mDoc(doc), mSource(source) {}

void rbBuild::runToEnd() {
    while (!step()) {
    }
}

bool rbBuild::step() {
    switch (mStage) {
    case kStart:
        start();
        return mStage == kDone;
    case kPasses: {
        const auto pass = static_cast<rbDataClass::Pass>(mPass);
        // -1 marks a pass not yet begun, so PassBegin runs once however many slices follow.
        if (mCursor < 0) {
            mDoc.PassBegin(pass);
            mCursor = 0;
        }
        const int count = mDoc.PassCount(pass);
        // With 2500 lines the slices end at 1000, 2000 and 2500; the third call also ends the
        // pass.
        const int last = std::min(count, mCursor + kSliceLines);
        bool going = true;
        while (going && mCursor < last) going = mDoc.PassLine(pass, ++mCursor);
        // A false from PassLine skips the remaining lines but still reaches PassEnd and the next
        // pass.
        if (going && mCursor < count) return false;  // more lines next turn
        if (mDoc.PassEnd(pass)) platform::Beep();
        if (++mPass < rbDataClass::kPassCount) {
            mCursor = -1;
        } else {
            // Errors are tested only here, after the last pass, so one build can report faults
            // from several passes.
            mStage = mDoc.mErrBoo ? kDone : kAssemble;
            if (mStage == kDone) finish();
        }
        return mStage == kDone;
    }
    case kAssemble:
        assemble();
        finish();
        return true;
    case kDone:
        return true;
    }
    return true;
}

void rbBuild::start() {
    rbDataClass& d = mDoc;
    d.mErrBoo = false;
    d.mErrCaution = false;
    d.mObjPrg = d.mProgressFactory ? d.mProgressFactory() : std::make_shared<RecordingProgress>();
    d.mObjPrg->setMaximum(12);
    d.mData = mSource;
    if (mSource.isEmpty()) {
        d.ClearErrors();
        d.mErrBoo = d.SrcError(rbDataClass::kソースコードがありません(), -1);
        mStage = kDone;
        finish();
        return;
    }
    d.Step(KV7_TEXT("rbDataClass.kSourceChecking", "Source code checking..."));
    if (!chooseDefaultFile()) platform::Log::error(QStringLiteral("MakeObject"), QStringLiteral("rbDataClass"));
    d.Step(KV7_TEXT("rbDataClass.kFileChecking", "File checking..."));
    d.ClearErrors();
    // Size 1 keeps the placeholder at index 0, because entries are numbered from 1.
    d.mLine.resize(1);
    d.mLine[0] = rbSrcLineClass();
    d.mDIM.resize(1);
    d.mCONST.resize(1);
    d.mObj.clear();
    d.mTrs.clear();
    d.Step(KV7_TEXT("rbDataClass.kInitialization", "Initialization..."));
    mStage = kPasses;
    mPass = 0;
    mCursor = -1;
}

bool rbBuild::chooseDefaultFile() {
    rbDataClass& d = mDoc;
    if (d.mKeepFile && !d.mFile.isEmpty()) return true;
    if (!d.mFile.isEmpty()) {
        const QFileInfo info(d.mFile);
        // A file that does not exist yet is judged by its folder.
        const bool writable = info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable();
        if (writable) return true;
    }
    const QString folder = platform::SpecialFolders::sourcesFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    // Takes the first free name: Untitled01.bas, Untitled02.bas, and after 99 Untitled100.bas. The
    // file is not created here.
    for (int n = 1;; ++n) {
        const QString candidate =
            QDir(folder).filePath(QStringLiteral("Untitled%1.bas").arg(n, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(candidate)) {
            d.mFile = candidate;
            d.mTempFile = true;
            return true;
        }
    }
}

void rbBuild::assemble() {
    rbDataClass& d = mDoc;
    qsizetype size = 0;
    for (int i = 1; i <= d.LineCount(); ++i) size += d.Line(i).mObj.size();
    // Left uninitialized because the loop below fills exactly the bytes just counted.
    QByteArray code(size, Qt::Uninitialized);
    char* at = code.data();
    for (int i = 1; i <= d.LineCount(); ++i) {
        const QByteArray& bytes = d.Line(i).mObj;
        if (!bytes.isEmpty()) std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        at += bytes.size();
    }
    // The end mark is given the address it will stand at: 100 bytes of code from start address 16
    // put it at 116.
    code += MRC3024_OBJECT_CODE::Flow_ENDOFOBJ(mrc3024::kCodeStart + static_cast<int>(code.size()));
    d.mObj = code;
    d.mTrs = MRC3024_OBJECT_CODE::Header_OBJINFO(
        code, d.mProgramName.isEmpty() ? QFileInfo(d.mFile).fileName() : d.mProgramName);
    if (d.mTrs.isEmpty()) {
        // Its length and every jump target would wrap in their 16-bit fields.
        d.SrcError(rbDataClass::kProgramTooLarge(), -1);
        platform::Beep();
        return;
    }
    // Replaces the joined code stored above with the file image.
    d.mObj = MRC3024_OBJECT_CODE::Header_HEADER() + d.MakeDimObject(d.mTrs);
    d.Step(rbDataClass::kオブジェクトコードの作成に成功しました());
    // A check-only build leaves here with mTrs and mObj already complete.
    if (d.mErrChk) return;
    QString why;
    if (d.SaveObjectData(&why)) {
        d.Step(rbDataClass::K保存しました());
    } else {
        // The file and the system's reason (a folder the user may not
        // write, a full disk), so the user knows what to change.
        QString where = d.mFile.isEmpty()
                            ? QString()
                            : QStringLiteral(" (") + QDir::toNativeSeparators(rbDataClass::ObjectFileName(d.mFile)) +
                                  QStringLiteral(")");
        if (!why.isEmpty()) where += QStringLiteral(": ") + why;
        d.SrcError(rbDataClass::kObjectFileNotWritten() + where, -1);
        platform::Beep();
    }
}

// Also sets kDone, so a later step() returns true without doing any work.
void rbBuild::finish() {
    if (mDoc.mObjPrg) mDoc.mObjPrg->close();
    mStage = kDone;
}
