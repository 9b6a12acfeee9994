/*
 * Collects host bytes into groups of four and answers each full group as one servo command. byte()
 * keeps the partial group between calls, records the full one and passes it to answer(), which
 * picks the reply and updates flags and counters. Grouping is by count alone, so one lost byte
 * shifts every later command.
 */
#include "support/controller/ServoBusModel.h"

namespace kv7test {

namespace {
QByteArray one(int v) { return QByteArray(1, char(v & 0xFF)); }
}  // namespace

QByteArray ServoBusModel::byte(quint8 b, const ServoChannels& channels) {
    mCmd += char(b);
    if (mCmd.size() < 4) return {};
    const QByteArray cmd = mCmd;
    mCmd.clear();
    mCommands << cmd;
    QByteArray reply = answer(cmd, channels);
    // Silence stays silence: extras only follow a real answer. With lateDuplicate and two trailing
    // bytes, "n" goes out as n n 55 55.
    if (reply.isEmpty()) return reply;
    if (mOptions.lateDuplicate) reply += reply.left(1);
    reply += QByteArray(mOptions.trailingBytes, char(0x55));
    return reply;
}

QByteArray ServoBusModel::answer(const QByteArray& cmd, const ServoChannels& channels) {
    const auto c0 = quint8(cmd[0]), c1 = quint8(cmd[1]), c2 = quint8(cmd[2]);
    const int id = quint8(cmd[3]);
    const bool known = id < 24;
    const bool present = known && channels.present(id);
    if (c0 == 0xFA) return one(0xFA);
    if (c0 == 0xD0) return one(0x00);
    if (c0 == 0xF7 && c1 == 0 && c2 == 0) {
        // The counter moves on every open, absent IDs included, and the busy answer comes before
        // the presence check.
        if (mOpens++ < mOptions.busyOpens) return one(0x00);
        if (present) return one('n');
        return mOptions.absentAnswer < 0 ? QByteArray() : one(mOptions.absentAnswer);
    }
    const bool readFlag = c0 == 0xF1 && c1 == 0x1B && c2 == 0;
    const bool writeFlag = c0 == 0xF2 && c1 == 0x1B && (c2 == 0x28 || c2 == 0x29);
    if (readFlag || writeFlag) {
        // From here on id is below 24, so indexing mFlag stays in range.
        if (!present) return {};
        if (mFlagCommands++ < mOptions.wrongFlagAnswers) return one(0x00);
        if (readFlag) return one(mFlag[id] ? ')' : '(');
        if (mOptions.refuseWrites) return one(0x15);
        mFlag[id] = c2 == 0x29;
        return one(0x03);
    }
    return one(0xEE);  // not a servo command
}

}  // namespace kv7test
