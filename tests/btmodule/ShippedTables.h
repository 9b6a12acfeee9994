#pragma once
// The command reference as the program ships it, read straight from the
// source tree's resources and loaded once per test run.
#include <QFile>

#include "btmodule/RbtModule.h"

namespace btmodule::test {

inline QByteArray ReadShippedResource(const char* name) {
    QFile f(QStringLiteral(KV7_SOURCE_RESOURCES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline const RbtTables& ShippedTables() {
    static const RbtTables tables = [] {
        RbtTables t;
        t.load(ReadShippedResource("RbtCmdRef2.txt"), ReadShippedResource("RbtOpcode.txt"),
               ReadShippedResource("RbtGenericErrorCodes.txt"));
        t.loadAclErrors(ReadShippedResource("RbtACLErrorCodes.txt"));
        return t;
    }();
    return tables;
}

}  // namespace btmodule::test
