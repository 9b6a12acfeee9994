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
// are dropped; a packet whose header adds up stays buffered while it is still
// arriving, whatever its data holds; a start whose header does not add up
// gives way to a later start whose header adds up or that frames a whole
// packet; a packet whose
// header checksum or end byte is wrong is handed out as damaged; every
// complete packet of a chunk is handed out. A packet still arriving is given
// up once the line has been idle longer than its missing bytes take at the
// line's rate: its start byte is dropped and what follows is framed again.
class RbtPacketFramer {
public:
    struct Packet {
        QString text;       // the packet text, upper-case digits
        bool damaged = false;  // its header checksum or its end byte is wrong
    };
    // Covers what lies between the wire and the framer: a USB adapter's
    // latency, the terminal gathering a burst, a busy event loop.
    static constexpr qint64 kIdleSlackMs = 200;

    // The line's rate and the bits one byte takes on it (start, data, parity, stop).
    void setLine(int bitsPerSecond, double bitsPerByte);
    // A chunk as it came off the line, `atMs` on a monotonic clock.
    std::vector<Packet> SetReceiveData(const QByteArray& chunk, qint64 atMs);
    // When the packet still arriving is given up unless more comes; -1 when none is.
    qint64 giveUpAt() const;
    // Nothing more came until `nowMs`: a packet whose time is up is given up,
    // and the packets framed behind it are handed out.
    std::vector<Packet> LineIdle(qint64 nowMs);
    qsizetype buffered() const { return mRcvData.size(); }

private:
    void frame(std::vector<Packet>& out);
    // Bytes still missing from the packet at the buffer's front.
    qsizetype missing() const;

    QByteArray mRcvData;
    qint64 mLastAt = 0;
    int mRate = 9600;
    double mBitsPerByte = 10;
};

}  // namespace btmodule
