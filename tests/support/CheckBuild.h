#pragma once
// A check build of a source for the tests beyond the compiler's own (the
// player's, the decompiler's round trips): what the compiler says of it and,
// when it built, its transmit block.
#include <QByteArray>
#include <QStringList>
#include <memory>

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/MotorLimit.h"
#include "compiler/frontend/rbDataClass.h"

struct CheckBuild {
    QByteArray block;    // empty when the build failed
    QStringList errors;  // "line: message", cautions left out
};

inline CheckBuild CheckCompile(const QString& source) {
    if (dazaRorirUtil::gCmdAll.isEmpty()) dazaRorirUtil::SetCmdAll();
    rbDataClass doc;
    doc.mErrChk = true;  // check build: no file is written
    doc.mMotorLimit = std::make_shared<rbMotorLimitClass>();
    doc.MakeObject(source);
    CheckBuild c;
    for (int i = 1; i <= doc.ErrorCount(); ++i)
        if (!doc.mErrStr.at(i).contains(rbDataClass::kCmpCaution()))
            c.errors << QString::number(doc.mErrLine.at(i)) + ": " + doc.mErrStr.at(i);
    if (doc.mErrBoo && c.errors.isEmpty()) c.errors << QStringLiteral("(error flag)");
    if (!doc.mErrBoo) c.block = doc.mTrs;
    return c;
}
