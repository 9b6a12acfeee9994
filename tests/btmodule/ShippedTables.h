#pragma once
// The command reference as the program ships it, read straight from the
// source tree's resources and loaded once per test run.
#include <QFile>

#include "btmodule/RbtDecode.h"
#include "btmodule/RbtModule.h"
#include "btmodule/RbtPacket.h"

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

// The packet text of the first shipped command of this type that the field
// lists know by `listName`, with these data digits; empty when there is none.
inline QString ShippedPacket(int type, const QString& listName, const QString& data) {
    for (const auto& e : ShippedTables().gRbtCmd)
        if (e && e->mType == type && RbtFieldListName(e->mName) == listName) {
            const int n = int(data.size() / 2);
            return QStringLiteral("02") + ValToHex(type, 1) + ValToHex(e->mOpcode, 1) + ValToHex(n, 2, true) +
                   ValToHex(RbtHeaderChecksum(type, e->mOpcode, n), 1) + data + QStringLiteral("03");
        }
    return QString();
}

}  // namespace btmodule::test
