#pragma once
// RBT-001 packets: 02, type, opcode, data length (16-bit, low byte first),
// header checksum, data, 03. Composing a request as the terminal shows it,
// turning request text into bytes, and cutting received bytes into packets.
#include <QByteArray>
#include <QString>
#include <vector>

#include "btmodule/RbtModule.h"

namespace btmodule {

constexpr int kPacketOverhead = 7;
constexpr int kMaxDataLength = 0xFFFF;

// Removes "0x" and "&h" in either case, then blanks.
QString RbtCleanHex(const QString& text);

// The low byte of type + opcode + both length bytes: what the module checks.
int RbtHeaderChecksum(int type, int opcode, int dataLength);

// What composing shows: the length and checksum labels and the request text.
struct RbtRequestCode {
    bool ok = false;        // false when there is no command or the data is too long
    bool tooLong = false;   // more data than kMaxDataLength; dataLength says how much
    int dataLength = 0;
    int checksum = 0;
    QString dataLengthText; // "0x0002 (2)"
    QString checksumText;   // "0x64"
    QString requestText;    // "02 52 10 0200 64 0102 03"
};
RbtRequestCode CreateRequestCode(const RbtCmdClass* cmd, const QString& packetData);

// The packet-data field keeps hex digits, blanks and the prefixes "0x" and
// "&h"; anything else typed or pasted is taken out again (with a beep, by
// the caller). The caret stays between the same characters.
struct RbtCleanedPacketData {
    QString text;
    int caret = 0;
    bool corrected = false;
};
RbtCleanedPacketData RbtFilterPacketData(const QString& text, int caret);

// The request text as it is sent: the cleaned text lists the row, the bytes
// go to the terminal. No bytes means nothing is sent or listed.
struct RbtRequestBytes {
    QString packetText;
    QByteArray bytes;
};
RbtRequestBytes RbtRequestTextToBytes(const QString& requestText);

// One row of the packet list.
struct RbtPacketRow {
    QString number;   // position counted from 1
    QString label;    // "REQ", "CFM", "IND", "RES" or empty; also the cell's tag
    QString text;     // the packet text
    bool damaged = false;  // received with a wrong header checksum or end byte
};
QString RbtTypeLabel(const QString& packetText);
RbtPacketRow SetCmdLst(int rowIndex, const QString& packetText, bool damaged = false);

// Cuts the received byte stream into packets. Bytes in front of a start byte
// are dropped; a packet whose header adds up stays buffered over any number
// of chunks until it is whole, whatever its data holds; a start whose header
// does not add up gives way to a later start that frames a whole packet; a
// packet whose header checksum or end byte is wrong is handed out as damaged;
// every complete packet of a chunk is handed out.
class RbtPacketFramer {
public:
    struct Packet {
        QString text;       // the packet text, upper-case digits
        bool damaged = false;  // its header checksum or its end byte is wrong
    };
    std::vector<Packet> SetReceiveData(const QByteArray& chunk);
    qsizetype buffered() const { return mRcvData.size(); }

private:
    QByteArray mRcvData;
};

}  // namespace btmodule
