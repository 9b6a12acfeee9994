#include "Kv7cCompile.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"
#include "platform/Clock.h"
#include "platform/FileIdentity.h"
#include "platform/SaveFile.h"

#include <QFile>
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
    QFile readable(options.sourceFile);
    if (source.isDir() || !readable.open(QIODevice::ReadOnly)) {
        err << "kv7c: cannot read " << options.sourceFile << ": "
            << (source.isDir() ? QStringLiteral("Is a directory") : readable.errorString()) << "\n";
        return kKv7cUsage;
    }
    readable.close();
    // Neither the block nor the object file may take the source's place.
    const QString output = !options.blockFile.isEmpty() ? options.blockFile
                           : options.check              ? QString()
                                                        : rbDataClass::ObjectFileName(options.sourceFile);
    if (!output.isEmpty() && platform::SameFile(output, options.sourceFile)) {
        err << SameFileRefusal(output, options.sourceFile) << "\n";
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
    // it, also when the source itself is read-only. With --block the block is
    // all that is written: the source's folder may be one the user cannot
    // write.
    doc.mKeepFile = true;
    doc.mErrChk = options.check || !options.blockFile.isEmpty();
    doc.MakeObject(doc.mData);

    // The object file is the tool's output: failing to write it is a file
    // error, told on err alone.
    const auto objectNotWritten = [&](int i) {
        return doc.mErrStr.at(i).startsWith(rbDataClass::kObjectFileNotWritten());
    };
    const QString caution = rbDataClass::kCmpCaution();
    for (const bool cautions : {false, true}) {
        for (int i = 1; i <= doc.ErrorCount(); ++i) {
            const QString& message = doc.mErrStr.at(i);
            if (message.contains(caution) != cautions || objectNotWritten(i)) continue;
            out << qMax(0, doc.mErrLine.at(i)) << '\t' << message << '\n';
        }
    }
    out.flush();

    for (int i = 1; i <= doc.ErrorCount(); ++i) {
        if (objectNotWritten(i)) {
            err << "kv7c: " << doc.mErrStr.at(i) << "\n";
            return kKv7cUsage;
        }
    }
    if (!options.blockFile.isEmpty() && !doc.mErrBoo) {
        QString why;
        if (!platform::SaveFileAtomically(options.blockFile, doc.mTrs, &why)) {
            err << "kv7c: cannot write " << options.blockFile << ": " << why << "\n";
            return kKv7cUsage;
        }
    }
    return doc.mErrBoo ? kKv7cErrors : kKv7cOk;
}
