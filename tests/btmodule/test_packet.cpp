#include <gtest/gtest.h>

#include <functional>

#include "btmodule/RbtPacket.h"

using namespace btmodule;

namespace {
RbtCmdClass command(int opcode, const QString& length = QStringLiteral("2")) {
    RbtCmdClass c;
    c.mType = kTypeREQ;
    c.mOpcode = opcode;
    c.mLength = length;
    return c;
}
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) b.append(char(v));
    return b;
}
}  // namespace

TEST(RbtCompose, RequestTable) {
    struct Case { int opcode; QString data; const char* text; int checksum; };
    const Case cases[] = {
        {0x10, "01 02", "02 52 10 0200 64 0102 03", 0x64},
        {0x10, "", "02 52 10 0000 62 03", 0x62},
        {0x10, "0xABC", "02 52 10 0200 64 ABC0 03", 0x64},
        {0x10, "ab", "02 52 10 0100 63 ab 03", 0x63},
        {0x10, "&H01 0X02", "02 52 10 0200 64 0102 03", 0x64},
        {0x03, "", "02 52 03 0000 55 03", 0x55},
    };
    for (const Case& c : cases) {
        const RbtCmdClass cmd = command(c.opcode);
        const RbtRequestCode r = CreateRequestCode(&cmd, c.data);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.requestText, QLatin1String(c.text)) << c.data.toStdString();
        EXPECT_EQ(r.checksum, c.checksum);
        EXPECT_EQ(r.checksumText, QStringLiteral("0x") + ValToHex(c.checksum, 1));
    }
    const RbtCmdClass cmd = command(0x10);
    EXPECT_EQ(CreateRequestCode(&cmd, "0102").dataLengthText, "0x0002 (2)");
}

TEST(RbtCompose, ChecksumAddsBothLengthBytes) {
    const RbtCmdClass cmd = command(0x10, "n");
    const RbtRequestCode r = CreateRequestCode(&cmd, QString(600, QLatin1Char('A')));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.checksum, 0x8F);
    EXPECT_TRUE(r.requestText.startsWith("02 52 10 2C01 8F "));
    EXPECT_TRUE(r.requestText.endsWith(" 03"));
    EXPECT_EQ(r.dataLengthText, "0x012C (n)");
}

TEST(RbtCompose, NothingWithoutCommandOrPastLengthField) {
    EXPECT_FALSE(CreateRequestCode(nullptr, "01").ok);
    const RbtCmdClass cmd = command(0x10);
    EXPECT_TRUE(CreateRequestCode(&cmd, QString(2 * 65535, QLatin1Char('0'))).ok);
    EXPECT_FALSE(CreateRequestCode(&cmd, QString(2 * 65536, QLatin1Char('0'))).ok);
}

TEST(RbtSend, RequestTextToBytes) {
    const RbtRequestBytes r = RbtRequestTextToBytes("0x02 &h52 03 0000 55 03");
    EXPECT_EQ(r.bytes, bytes({0x02, 0x52, 0x03, 0x00, 0x00, 0x55, 0x03}));
    EXPECT_EQ(r.packetText, "02520300005503");
    EXPECT_EQ(SetCmdLst(0, r.packetText).text, "02520300005503");
    EXPECT_TRUE(RbtRequestTextToBytes("").bytes.isEmpty());
    EXPECT_TRUE(RbtRequestTextToBytes("  ").packetText.isEmpty());
    EXPECT_EQ(RbtRequestTextToBytes("1G G1 5").bytes, bytes({0x01, 0x00, 0x05}));
}

TEST(RbtList, RowTable) {
    const struct { const char* text; const char* label; } cases[] = {
        {"0252", "REQ"}, {"0243", "CFM"}, {"0269", "IND"}, {"0272", "RES"}, {"0241", ""}, {"02", ""}};
    for (int i = 0; i < 6; ++i) {
        const RbtPacketRow row = SetCmdLst(i, cases[i].text);
        EXPECT_EQ(row.number, QString::number(i + 1));
        EXPECT_EQ(row.label, QLatin1String(cases[i].label));
        EXPECT_EQ(row.text, QLatin1String(cases[i].text));
    }
}

TEST(RbtFramer, DropsBytesBeforeStart) {
    RbtPacketFramer f;
    const auto p = f.SetReceiveData(bytes({0x41, 0x02, 0x43, 0x03, 0x00, 0x00, 0x46, 0x03}), 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, "02430300004603");
    EXPECT_FALSE(p[0].damaged);
    EXPECT_EQ(SetCmdLst(0, p[0].text).label, "CFM");
    EXPECT_EQ(f.buffered(), 0);
}

TEST(RbtFramer, TwoPacketsInOneChunkInOrder) {
    RbtPacketFramer f;
    const auto p = f.SetReceiveData(bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x46, 0x03,
                                           0x02, 0x69, 0x10, 0x01, 0x00, 0x7A, 0x55, 0x03}), 0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "02430300004603");
    EXPECT_EQ(p[1].text, "02691001007A5503");
}

TEST(RbtFramer, IncompletePacketIsNotLostAtAnySplit) {
    QByteArray packet = bytes({0x02, 0x69, 0x10, 0x2C, 0x01});
    packet.append(char(RbtHeaderChecksum(0x69, 0x10, 300)));
    for (int i = 0; i < 300; ++i) packet.append(char(i));
    packet.append(char(0x03));
    ASSERT_EQ(packet.size(), 307);
    for (qsizetype split = 0; split <= packet.size(); ++split) {
        RbtPacketFramer f;
        auto p = f.SetReceiveData(packet.left(split), 0);
        const auto rest = f.SetReceiveData(packet.mid(split), 0);
        p.insert(p.end(), rest.begin(), rest.end());
        ASSERT_EQ(p.size(), 1u) << split;
        EXPECT_EQ(p[0].text, StrToHex(packet));
        EXPECT_FALSE(p[0].damaged);
    }
    // One byte at a time as well.
    RbtPacketFramer f;
    size_t count = 0;
    for (char c : packet) count += f.SetReceiveData(QByteArray(1, c), 0).size();
    EXPECT_EQ(count, 1u);
}

TEST(RbtFramer, MoreThanHundredPacketsInOneChunkAllListed) {
    QByteArray chunk;
    for (int i = 0; i < 250; ++i) chunk += bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x46, 0x03});
    RbtPacketFramer f;
    EXPECT_EQ(f.SetReceiveData(chunk, 0).size(), 250u);
}

// A real packet whose header checksum was damaged was dropped without a row.
TEST(RbtFramer, WrongHeaderChecksumOrEndByteListedAndMarked) {
    RbtPacketFramer f;
    const auto p = f.SetReceiveData(bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x47, 0x03,
                                           0x02, 0x43, 0x03, 0x00, 0x00, 0x46, 0x04,
                                           0x02, 0x41, 0x03, 0x00, 0x00, 0x44, 0x03}), 0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].damaged);
    EXPECT_EQ(p[0].text, "02430300004703");
    EXPECT_TRUE(p[1].damaged);
    EXPECT_EQ(p[1].text, "02430300004604");
    EXPECT_FALSE(p[2].damaged);
    EXPECT_EQ(SetCmdLst(2, p[2].text).label, "");
    EXPECT_EQ(f.buffered(), 0);
}

namespace {
const QByteArray kConfirm = bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x46, 0x03});
const QByteArray kIndication = bytes({0x02, 0x69, 0x10, 0x01, 0x00, 0x7A, 0x55, 0x03});
const QByteArray kNameConfirm = bytes({0x02, 0x43, 0x03, 0x06, 0x00, 0x4C, 0x00, 0x04, 0x41, 0x42, 0x43, 0x44, 0x03});
// What the module sent: a header that adds up for 65,535 data bytes which never come.
const QByteArray kModuleStray = bytes({0x02, 0x43, 0x00, 0xFF, 0xFF, 0x41});
// An indication relaying a whole confirm frame in its data.
const QByteArray kRelay = bytes({0x02, 0x69, 0x01, 0x0A, 0x00, 0x74, 0x02, 0x43, 0x00, 0x00, 0x00,
                                 0x43, 0x03, 0xAA, 0xBB, 0xCC, 0x03});
const QByteArray kDamagedHeader = bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x47, 0x03});

// Feeds the chunks a millisecond apart, then leaves the line idle until the
// framer has given up whatever still waits; everything listed, in order.
std::vector<RbtPacketFramer::Packet> FeedThenIdle(RbtPacketFramer& f, const QList<QByteArray>& chunks) {
    std::vector<RbtPacketFramer::Packet> got;
    qint64 now = 0;
    for (const QByteArray& c : chunks) {
        const auto p = f.SetReceiveData(c, ++now);
        got.insert(got.end(), p.begin(), p.end());
    }
    // As the window does: once one start is given up, the next may wait longer.
    for (int i = 0; i < 100 && f.giveUpAt() >= 0; ++i) {
        const auto p = f.LineIdle(f.giveUpAt() + 1);
        got.insert(got.end(), p.begin(), p.end());
    }
    return got;
}

QString Listed(const std::vector<RbtPacketFramer::Packet>& got) {
    QStringList rows;
    for (const auto& p : got) rows << (p.damaged ? QStringLiteral("!") : QString()) + p.text;
    return rows.join(QLatin1Char(' '));
}

// Every way of cutting `stream` with up to `maxCuts` cuts, and one byte at a
// time (every chunking of 40 bytes would be 2^39 runs).
template <typename Check>
void ForChunkings(const QByteArray& stream, int maxCuts, Check check) {
    const qsizetype places = stream.size() - 1;
    std::vector<qsizetype> cuts;
    const auto run = [&] {
        QList<QByteArray> chunks;
        qsizetype from = 0;
        for (qsizetype c : cuts) {
            chunks << stream.mid(from, c - from);
            from = c;
        }
        chunks << stream.mid(from);
        check(chunks);
    };
    const std::function<void(qsizetype)> choose = [&](qsizetype next) {
        run();
        if (int(cuts.size()) == maxCuts) return;
        for (qsizetype c = next; c <= places; ++c) {
            cuts.push_back(c);
            choose(c + 1);
            cuts.pop_back();
        }
    };
    choose(1);
    QList<QByteArray> bytewise;
    for (char c : stream) bytewise << QByteArray(1, c);
    check(bytewise);
}
}  // namespace

namespace {
// The stray bytes, then three good packets, in one chunk and chunk by chunk:
// the three come out whole, at once or only once the line has been idle, and
// nothing stays buffered.
void ExpectThreeGoodPacketsAfter(const char* what, const QByteArray& stray, bool onceIdle) {
    QByteArray longOne = bytes({0x02, 0x69, 0x10, 0x2C, 0x01, (0x69 + 0x10 + 0x2C) & 0xFF});  // the composer's sum
    for (int i = 0; i < 300; ++i) longOne.append(char(0x02));  // data full of start bytes
    longOne.append(char(0x03));
    const QByteArray real[3] = {kConfirm, kIndication, longOne};
    const QByteArray three = real[0] + real[1] + real[2];
    for (const bool oneChunk : {true, false}) {
        const char* how = oneChunk ? " in one chunk" : " chunk by chunk";
        RbtPacketFramer f;
        const QList<QByteArray> chunks = oneChunk ? QList<QByteArray>{stray + three}
                                                  : QList<QByteArray>{stray, real[0], real[1], real[2]};
        std::vector<RbtPacketFramer::Packet> p;
        qint64 now = 0;
        for (const QByteArray& c : chunks) {
            const auto got = f.SetReceiveData(c, ++now);
            p.insert(p.end(), got.begin(), got.end());
        }
        EXPECT_EQ(p.size(), onceIdle ? 0u : 3u) << what << how << " before the line is idle";
        const auto rest = f.LineIdle(now + 100'000);
        p.insert(p.end(), rest.begin(), rest.end());
        ASSERT_EQ(p.size(), 3u) << what << how;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p[size_t(i)].text, StrToHex(real[i])) << what;
            EXPECT_FALSE(p[size_t(i)].damaged) << what;
        }
        EXPECT_EQ(f.buffered(), 0) << what;
    }
}
}  // namespace

// A stray start byte with a header that does not add up (here followed by
// a length of 0xFFFF) is no packet start: the packets behind it come out at once.
TEST(RbtFramer, StrayStartByteWithABadHeaderChecksumHoldsBackNoPacket) {
    const struct {
        const char* what;
        QByteArray stray;
    } rows[] = {
        {"start, large length, bad sum", bytes({0x02, 0x43, 0x03, 0xFF, 0xFF, 0x00})},
        {"start and a header cut by the next packet", bytes({0x02, 0x55})},
        {"two stray starts", bytes({0x02, 0x02, 0x43, 0x10, 0x00, 0x47})},
        {"noise, then a start with a bad sum", bytes({0x41, 0x02, 0x52, 0x00, 0x80, 0x99, 0x00})},
    };
    for (const auto& r : rows) ExpectThreeGoodPacketsAfter(r.what, r.stray, false);
}

// A stray start whose header happens to add up (2 in 256 do) cannot be told
// from a packet until its end byte is due, or until the line has been idle
// longer than its missing bytes take: then the packets inside its span come
// out whole and in order.
TEST(RbtFramer, StrayStartWhoseHeaderAddsUpGivesWayOnceItsEndByteIsWrongOrTheLineIsIdle) {
    const struct {
        const char* what;
        QByteArray stray;
        bool onceIdle;
    } rows[] = {
        {"the module's sum, length 0xFFFF, as the module sends it", kModuleStray, true},
        {"the composer's sum, length 0x0101", bytes({0x02, 0x69, 0x10, 0x01, 0x01, 0x7A}), false},
        {"a length of 0 that would take the next start byte for its end", bytes({0x02, 0x43, 0x03, 0x00, 0x00, 0x46}),
         false},
    };
    for (const auto& r : rows) ExpectThreeGoodPacketsAfter(r.what, r.stray, r.onceIdle);
}

// The module's header for 65,535 bytes that never came held back every later
// packet until 64 KB had arrived. Behind it, with a stray start ahead of it or
// not, every packet is listed once the line has been idle, at any chunking; a
// packet relaying a frame is listed whole, and a damaged one marked.
TEST(RbtFramer, ModuleSequenceBehindAStrayStartListsEveryPacketAtAnyChunking) {
    const struct {
        const char* what;
        QByteArray stray;
    } strays[] = {
        {"no stray start", {}},
        {"a lone start", bytes({0x02})},
        {"noise and a start", bytes({0x41, 0x02})},
        {"a start whose header does not add up", bytes({0x02, 0x41, 0x42, 0xFF, 0xFF, 0x00})},
        {"a start whose header adds up", kModuleStray},
    };
    const struct {
        const char* what;
        QByteArray stream;
        QStringList listed;
    } bodies[] = {
        {"the module's sequence", kModuleStray + kConfirm + kIndication + kNameConfirm,
         {StrToHex(kConfirm), StrToHex(kIndication), StrToHex(kNameConfirm)}},
        {"a relaying packet", kRelay, {StrToHex(kRelay)}},
        {"a relaying packet behind the module's header", kModuleStray + kRelay, {StrToHex(kRelay)}},
        {"a damaged header, then a sound packet", kDamagedHeader + kConfirm,
         {"!" + StrToHex(kDamagedHeader), StrToHex(kConfirm)}},
    };
    for (const auto& s : strays) {
        for (const auto& b : bodies) {
            const QString expected = b.listed.join(QLatin1Char(' '));
            ForChunkings(s.stray + b.stream, 4, [&](const QList<QByteArray>& chunks) {
                RbtPacketFramer f;
                const QString got = Listed(FeedThenIdle(f, chunks));
                ASSERT_EQ(got.toStdString(), expected.toStdString()) << s.what << ", " << b.what << ", " << chunks.size() << " chunks";
                ASSERT_EQ(f.buffered(), 0) << s.what << ", " << b.what;
            });
        }
    }
}

// A packet still arriving waits as long as its missing bytes take at the
// line's rate, and a valid packet inside it never cuts it short.
TEST(RbtFramer, PacketStillArrivingIsGivenUpOnlyOnceItsMissingBytesAreOverdue) {
    QByteArray longOne = bytes({0x02, 0x69, 0x10, 0x2C, 0x01, (0x69 + 0x10 + 0x2C + 0x01) & 0xFF});
    for (int i = 0; i < 300; ++i) longOne.append((kConfirm + kConfirm)[i % 14]);  // data full of packets
    longOne.append(char(0x03));
    const struct {
        int rate;
        double bitsPerByte;
        qint64 wait;  // for the 250 bytes still missing after the first 57
    } lines[] = {
        {9600, 10, 261 + RbtPacketFramer::kIdleSlackMs},   // 250 bytes of 8N1 take 260.4 ms
        {115200, 12, 27 + RbtPacketFramer::kIdleSlackMs},  // 8E2: 26.04 ms
    };
    for (const auto& l : lines) {
        RbtPacketFramer f;
        f.setLine(l.rate, l.bitsPerByte);
        EXPECT_EQ(f.giveUpAt(), -1);  // nothing waits
        EXPECT_TRUE(f.SetReceiveData(longOne.left(57), 1000).empty());
        ASSERT_EQ(f.giveUpAt(), 1000 + l.wait) << l.rate;
        EXPECT_TRUE(f.LineIdle(1000 + l.wait).empty());
        // The rest comes just in time: one packet, whole.
        const auto p = f.SetReceiveData(longOne.mid(57), 1000 + l.wait);
        ASSERT_EQ(p.size(), 1u) << l.rate;
        EXPECT_EQ(p[0].text, StrToHex(longOne));
        EXPECT_EQ(f.giveUpAt(), -1);

        // The rest never comes: once overdue, the start is given up and the
        // packets its data held come out.
        RbtPacketFramer lost;
        lost.setLine(l.rate, l.bitsPerByte);
        EXPECT_TRUE(lost.SetReceiveData(longOne.left(57), 1000).empty());
        EXPECT_EQ(lost.LineIdle(1000 + l.wait + 1).size(), 7u);  // 50 bytes: seven confirms and a part
        EXPECT_EQ(lost.buffered(), 0);
    }
}

namespace {
// Feeds `stream` to a new framer in every way it can be cut into chunks.
template <typename Check>
void ForEveryChunking(const QByteArray& stream, Check check) {
    const qsizetype cuts = stream.size() - 1;
    for (quint32 mask = 0; mask < (quint32(1) << cuts); ++mask) {
        RbtPacketFramer f;
        std::vector<RbtPacketFramer::Packet> got;
        qsizetype from = 0;
        for (qsizetype i = 0; i <= cuts; ++i) {
            if (i == cuts || (mask >> i) & 1) {
                const auto p = f.SetReceiveData(stream.mid(from, i + 1 - from), 0);
                got.insert(got.end(), p.begin(), p.end());
                from = i + 1;
            }
        }
        check(mask, got, f);
    }
}
}  // namespace

// After a stray start whose header did not add up, a packet with a damaged
// header got no row and was dropped once the next sound packet came.
TEST(RbtFramer, DamagedPacketAfterAStrayStartIsListedAtEveryChunking) {
    ForEveryChunking(bytes({0x02, 0x41, 0x42, 0xFF, 0xFF, 0x00}) + kDamagedHeader + kConfirm,
                     [&](quint32 mask, const auto& got, const RbtPacketFramer& f) {
                         EXPECT_EQ(Listed(got).toStdString(), ("!" + StrToHex(kDamagedHeader) + " " + StrToHex(kConfirm)).toStdString())
                             << mask;
                         EXPECT_EQ(f.buffered(), 0) << mask;
                     });
}

// A packet whose data held a whole packet (a module relaying a frame) was cut
// up when it came in two chunks, and only the inner packet was listed.
TEST(RbtFramer, PacketWhoseDataHoldsAPacketIsListedWholeAtEveryChunking) {
    for (const QByteArray& stray : {QByteArray(), bytes({0x02})}) {
        ForEveryChunking(stray + kRelay, [&](quint32 mask, const auto& got, const RbtPacketFramer& f) {
            EXPECT_EQ(Listed(got).toStdString(), StrToHex(kRelay).toStdString()) << "chunking " << mask << " stray " << stray.size();
            EXPECT_EQ(f.buffered(), 0) << mask;
        });
    }
}
