#include "Kv7cCompile.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/Clock.h"
#include "platform/SaveFile.h"

#include <QFileInfo>

namespace {

// Read as the program's windows read a source (Shift-JIS, or UTF-8 written
// elsewhere). The compiled program must be the one the program would save,
// so a text that a Shift-JIS file cannot hold is refused.
bool ReadSource(rbDataClass& doc, QTextStream& err) {
    if (!doc.OpenDazaRorir()) {
        err << "kv7c: " << doc.mLoadError << "\n";
        return false;
    }
    if (!doc.mNotShiftJis.isEmpty()) {
        err << "kv7c: " << doc.mFile << " holds characters that Shift-JIS cannot hold: " << doc.mNotShiftJis << "\n";
        return false;
    }
    return true;
}

}  // namespace

int RunKv7cCompile(const Kv7cOptions& options, QTextStream& out, QTextStream& err, std::unique_ptr<rbDataClass>* keep) {
    const QFileInfo source(options.sourceFile);
    if (!source.isFile()) {
        err << "kv7c: cannot read " << options.sourceFile << "\n";
        return kKv7cUsage;
    }
    if (dazaRorirUtil::gCmdAll.isEmpty()) dazaRorirUtil::SetCmdAll();
    if (options.date) platform::Clock::setFixed(options.date);

    std::unique_ptr<rbDataClass> owned = std::make_unique<rbDataClass>();
    rbDataClass& doc = *owned;
    if (keep) *keep = std::move(owned);
    doc.mFile = source.absoluteFilePath();
    if (!ReadSource(doc, err)) return kKv7cUsage;
    // The program is named after this source and its object file lies beside
    // it, also when the source itself is read-only.
    doc.mKeepFile = true;
    doc.mErrChk = options.check;
    doc.MakeObject(doc.mData);

    const QString caution = rbDataClass::kCmpCaution();
    for (const bool cautions : {false, true}) {
        for (int i = 1; i <= doc.ErrorCount(); ++i) {
            const QString& message = doc.mErrStr.at(i);
            if (message.contains(caution) != cautions) continue;
            out << qMax(0, doc.mErrLine.at(i)) << '\t' << message << '\n';
        }
    }
    out.flush();

    // The object file is the tool's output: failing to write it is a file error.
    for (int i = 1; i <= doc.ErrorCount(); ++i) {
        if (doc.mErrStr.at(i).startsWith(rbDataClass::kObjectFileNotWritten())) {
            err << "kv7c: " << doc.mErrStr.at(i) << "\n";
            return kKv7cUsage;
        }
    }
    if (!options.blockFile.isEmpty() && !doc.mErrBoo) {
        if (!platform::SaveFileAtomically(options.blockFile, doc.mTrs)) {
            err << "kv7c: cannot write " << options.blockFile << "\n";
            return kKv7cUsage;
        }
    }
    return doc.mErrBoo ? kKv7cErrors : kKv7cOk;
}
