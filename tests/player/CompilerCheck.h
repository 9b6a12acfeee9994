#pragma once
// What the compiler says of a source, for the player's tests: a program the
// player's tests run is one the compiler compiles.
#include <QStringList>
#include <memory>

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/MotorLimit.h"
#include "compiler/frontend/rbDataClass.h"

// The compiler's error messages ("line: message"), cautions left out.
inline QStringList CompilerErrors(const QString& source) {
    if (dazaRorirUtil::gCmdAll.isEmpty()) dazaRorirUtil::SetCmdAll();
    rbDataClass doc;
    doc.mErrChk = true;  // check build: no file is written
    doc.mMotorLimit = std::make_shared<rbMotorLimitClass>();
    doc.MakeObject(source);
    QStringList errors;
    for (int i = 1; i <= doc.ErrorCount(); ++i)
        if (!doc.mErrStr.at(i).contains(rbDataClass::kCmpCaution()))
            errors << QString::number(doc.mErrLine.at(i)) + ": " + doc.mErrStr.at(i);
    if (doc.mErrBoo && errors.isEmpty()) errors << QStringLiteral("(error flag)");
    return errors;
}
