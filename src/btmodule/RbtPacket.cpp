#include "btmodule/RbtPacket.h"
#include "platform/Localization.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace btmodule {

namespace {
constexpr char kStart = 0x02;
constexpr char kEnd = 0x03;
}  // namespace

QString RbtCleanHex(const QString& text) {
    QString s = text;
    s.remove(QStringLiteral("0x"), Qt::CaseInsensitive);
    s.remove(QStringLiteral("&h"), Qt::CaseInsensitive);
    s.remove(QLatin1Char(' '));
    return s;
}

int RbtHeaderChecksum(int type, int opcode, int dataLength) {
    return (type + opcode + (dataLength & 0xFF) + ((dataLength >> 8) & 0xFF)) & 0xFF;
}

namespace {
// The module adds both length bytes; the composer here adds the length as
// one number, which for 256 bytes or more leaves the high byte out. A header
// of either kind is a packet's.
bool HeaderAddsUp(int type, int opcode, int dataLength, int checksum) {
    return checksum == RbtHeaderChecksum(type, opcode, dataLength) ||
           checksum == ((type + opcode + dataLength) & 0xFF);
}
}  // namespace

RbtRequestCode CreateRequestCode(const RbtCmdClass* cmd, const QString& packetData) {
    RbtRequestCode r;
    if (!cmd) return r;
    QString digits = RbtCleanHex(packetData);
    if (digits.size() % 2) digits += QLatin1Char('0');
    const qsizetype n = digits.size() / 2;
    if (n > kMaxDataLength) {  // the length field cannot say it
        r.tooLong = true;
        r.dataLength = int(std::min<qsizetype>(n, INT_MAX));
        return r;
    }
    r.ok = true;
    r.dataLength = int(n);
    r.checksum = RbtHeaderChecksum(kTypeREQ, cmd->mOpcode, r.dataLength);
    // The command list says "variable" for a length the data decides.
    const QString length = cmd->mLength == QLatin1String("variable")
                               ? KV7_TEXT("RbtTermWindow.kVariableLength", "variable")
                               : cmd->mLength;
    r.dataLengthText =
        QStringLiteral("0x") + ValToHex(r.dataLength, 2) + QStringLiteral(" (") + length + QLatin1Char(')');
    r.checksumText = QStringLiteral("0x") + ValToHex(r.checksum, 1);
    QString text = QStringLiteral("02 52 ") + ValToHex(cmd->mOpcode, 1) + QLatin1Char(' ') +
                   ValToHex(r.dataLength, 2, true) + QLatin1Char(' ') + ValToHex(r.checksum, 1) + QLatin1Char(' ') +
                   digits + QStringLiteral(" 03");
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    r.requestText = text;
    return r;
}

RbtCleanedPacketData RbtFilterPacketData(const QString& text, int caret) {
    RbtCleanedPacketData r;
    r.caret = caret;
    r.text.reserve(text.size());
    const auto isHex = [](QChar c) { return c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F'); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1].toLower() : QChar();
        const bool prefix = (c == u'0' && next == u'x') || (c == u'&' && next == u'h');
        if (prefix) {
            r.text += c;
            r.text += text[++i];
        } else if (c.unicode() < 128 && (isHex(c) || c == u' ')) {
            r.text += c;
        } else {
            r.corrected = true;
            if (i < caret) --r.caret;
        }
    }
    return r;
}

RbtRequestBytes RbtRequestTextToBytes(const QString& requestText) {
    RbtRequestBytes r;
    const QString cleaned = RbtCleanHex(requestText);
    for (int v : RbtHexPairs(cleaned)) r.bytes.append(char(v));
    if (!r.bytes.isEmpty()) r.packetText = cleaned;
    return r;
}

QString RbtTypeLabel(const QString& packetText) {
    const QStringView type = QStringView(packetText).mid(2, 2);
    if (type == u"52") return QStringLiteral("REQ");
    if (type == u"43") return QStringLiteral("CFM");
    if (type == u"69") return QStringLiteral("IND");
    if (type == u"72") return QStringLiteral("RES");
    return QString();
}

RbtPacketRow SetCmdLst(int rowIndex, const QString& packetText, bool damaged) {
    return {QString::number(rowIndex + 1), RbtTypeLabel(packetText), packetText, damaged};
}

namespace {
// The packet that starts at `at` is whole in the buffer and its end byte is
// in place; with `headerToo`, its header adds up as well.
bool FramesWholePacket(const uchar* d, qsizetype size, qsizetype at, bool headerToo) {
    if (size - at < kPacketOverhead) return false;
    const qsizetype n = qsizetype(d[at + 3]) + 256 * qsizetype(d[at + 4]);
    if (headerToo && !HeaderAddsUp(d[at + 1], d[at + 2], int(n), d[at + 5])) return false;
    const qsizetype total = n + kPacketOverhead;
    return size - at >= total && d[at + total - 1] == uchar(kEnd);
}

// The first start byte after `at`, before `span`, that frames a whole packet.
qsizetype LaterPacketStart(const uchar* d, qsizetype size, qsizetype at, qsizetype span,
                           bool headerToo) {
    for (qsizetype s = at + 1, last = std::min(size, span); s < last; ++s)
        if (d[s] == uchar(kStart) && FramesWholePacket(d, size, s, headerToo)) return s;
    return -1;
}

// The first start byte after `at`, before `span`, where the next packet may
// begin: one whose header adds up (whole or still arriving) or one that
// frames a whole packet. -1 when there is none, or when the first later start
// has too few bytes yet to tell.
qsizetype NextPacketStart(const uchar* d, qsizetype size, qsizetype at, qsizetype span) {
    for (qsizetype s = at + 1, last = std::min(size, span); s < last; ++s) {
        if (d[s] != uchar(kStart)) continue;
        if (size - s < kPacketOverhead) return -1;
        const int n = d[s + 3] + 256 * d[s + 4];
        if (HeaderAddsUp(d[s + 1], d[s + 2], n, d[s + 5]) || FramesWholePacket(d, size, s, false)) return s;
    }
    return -1;
}
}  // namespace

void RbtPacketFramer::setLine(int bitsPerSecond, double bitsPerByte) {
    if (bitsPerSecond > 0) mRate = bitsPerSecond;
    if (bitsPerByte > 0) mBitsPerByte = bitsPerByte;
}

std::vector<RbtPacketFramer::Packet> RbtPacketFramer::SetReceiveData(const QByteArray& chunk, qint64 atMs) {
    std::vector<Packet> out;
    mRcvData.append(chunk);
    if (!chunk.isEmpty()) mLastAt = atMs;
    frame(out);
    return out;
}

qsizetype RbtPacketFramer::missing() const {
    const qsizetype size = mRcvData.size();
    if (size == 0) return 0;
    if (size < kPacketOverhead) return kPacketOverhead - size;
    const auto* d = reinterpret_cast<const uchar*>(mRcvData.constData());
    const qsizetype total = qsizetype(d[3]) + 256 * qsizetype(d[4]) + kPacketOverhead;
    return std::max<qsizetype>(total - size, 0);
}

qint64 RbtPacketFramer::giveUpAt() const {
    if (mRcvData.isEmpty()) return -1;
    const double ms = std::ceil(double(missing()) * mBitsPerByte * 1000.0 / mRate);
    return mLastAt + qint64(ms) + kIdleSlackMs;
}

std::vector<RbtPacketFramer::Packet> RbtPacketFramer::LineIdle(qint64 nowMs) {
    std::vector<Packet> out;
    // Each start given up may leave another behind it whose time is up as well.
    while (!mRcvData.isEmpty() && nowMs > giveUpAt()) {
        mRcvData.remove(0, 1);
        frame(out);
    }
    return out;
}

void RbtPacketFramer::frame(std::vector<Packet>& out) {
    // Cut from a moving start and drop the consumed bytes once at the end.
    qsizetype at = 0;
    const qsizetype size = mRcvData.size();
    const auto* d = reinterpret_cast<const uchar*>(mRcvData.constData());
    for (;;) {
        while (at < size && d[at] != kStart) ++at;
        if (size - at < kPacketOverhead) break;
        const qsizetype n = qsizetype(d[at + 3]) + 256 * qsizetype(d[at + 4]);
        const qsizetype total = n + kPacketOverhead;
        const bool addsUp = HeaderAddsUp(d[at + 1], d[at + 2], int(n), d[at + 5]);
        const bool whole = size - at >= total;
        const bool endInPlace = whole && d[at + total - 1] == uchar(kEnd);
        // The stream goes on at a packet framed inside this one's span (with a
        // header that adds up too, when `soundOnly`); without one the span is
        // listed as a damaged packet.
        const auto damagedUnlessInside = [&](bool soundOnly) {
            const qsizetype later = LaterPacketStart(d, size, at, at + total, soundOnly);
            if (later >= 0) {
                at = later;
                return;
            }
            out.push_back({StrToHex(mRcvData.mid(at, total)), true});
            at += total;
        };
        if (addsUp) {
            // A header that adds up is a packet's until its end byte proves
            // otherwise: its data may well hold whole packets (a module relays
            // frames), so nothing inside it is taken for a new start before then.
            if (!whole) break;  // still arriving, or given up when the line falls idle
            if (endInPlace) {
                out.push_back({StrToHex(mRcvData.mid(at, total)), false});
                at += total;
                continue;
            }
            // The wrong end byte: a stray start (2 in 256 add up) or a packet
            // damaged on the line. A packet framed inside its span goes on the
            // stream; without one it is listed as damaged.
            damagedUnlessInside(false);
            continue;
        }
        // A header that does not add up: a stray start byte, or a packet whose
        // header was damaged. While it is incomplete, a later start whose
        // header adds up (a packet, perhaps still arriving and relaying frames)
        // or that frames a whole packet, damaged header or not, is where the
        // stream goes on; once it is whole with its end byte in place, it is
        // listed as damaged unless a sound packet lies inside it.
        if (!whole) {
            const qsizetype later = NextPacketStart(d, size, at, at + total);
            if (later < 0) break;  // waits for the rest
            at = later;
            continue;
        }
        if (endInPlace) {
            damagedUnlessInside(true);
        } else {
            // Neither header nor end: a data byte or noise. A damaged packet
            // may start right behind it.
            const qsizetype later = NextPacketStart(d, size, at, at + total);
            at = later >= 0 ? later : at + 1;
        }
    }
    mRcvData.remove(0, at);
}

}  // namespace btmodule
