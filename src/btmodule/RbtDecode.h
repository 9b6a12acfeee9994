#pragma once
// Explains one RBT-001 packet: the header texts and the data, field by field,
// as the module terminal's decoded view shows them.
#include <QString>
#include <QStringList>
#include <optional>

#include "btmodule/RbtModule.h"

namespace btmodule {

// The six texts of the decoded view.
struct RbtPacketView {
    QString packetType;  // "Request (0x52)" ...
    QString opcode;      // the command's name
    QString dataLength;  // decimal
    QString checksum;    // "0x" and the received digits
    QString note;        // description, CR LF, note
    QString packetData;  // the decoded fields, or the data digits
};

// Nothing for an empty text or a type and opcode that no entry names; the
// first entry with the packet's type and opcode decides.
std::optional<RbtPacketView> AnalizeRbtPacket(const RbtTables& tables, const QString& packetText);

// The data of a packet of the given kind as the decoded view shows it: the
// fields of the command's list, or the data digits when it has none.
QString RbtDecodeData(const RbtTables& tables, int type, const QString& name, const QString& data);

// The name the field lists know a command by: the opcode list spells three
// of them differently.
QString RbtFieldListName(const QString& commandName);

// Every command name that has a field list for packets of this type, in the
// order the lists are tried.
QStringList RbtFieldListNames(int type);

}  // namespace btmodule
