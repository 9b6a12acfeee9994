/*
 * Translates between MOVE or MOTOR statements and the bytes exchanged with the servo controller.
 * For reading, ServoReadRequest builds the request of a MOTOR group and MoveTextFromReply turns
 * the answer to it into MOVE text; both use the same group table, so they must be given the same
 * group. For sending, MoveCommandFromLine strips the comment with StatementPart, finds the group
 * and checks each value before the command is marked for sending. Nothing here talks to the port
 * or keeps state between calls.
 */
#include "codewindow/editing/ServoLines.h"
#include "codewindow/document/CodeWindowTexts.h"

#include "codewindow/editing/LineColoring.h"
#include "platform/Localization.h"

#include <array>

namespace editing {

namespace {
// Maps a MOTOR group to the blocks it reads, each block being six servos. Names are compared with
// exact letter case, unlike the MOVE words below.
struct ReadGroup {
    const char* name;
    int first, count;  // blocks A..D
};
constexpr std::array<ReadGroup, 6> kReadGroups{{{"MOTOR G24", 0, 4},
                                                {"MOTOR G6", 0, 4},
                                                {"MOTOR G6A", 0, 1},
                                                {"MOTOR G6B", 1, 1},
                                                {"MOTOR G6C", 2, 1},
                                                {"MOTOR G6D", 3, 1}}};
const ReadGroup* readGroup(const QString& g) {
    for (const ReadGroup& r : kReadGroups)
        if (g == QLatin1String(r.name)) return &r;
    return nullptr;
}

struct MoveGroup {
    const char* word;
    int first, count;
};
// G8D and G6E start at channel 24, past the last servo 23, so MoveCommandFromLine refuses them
// with an error instead of passing over them like an unknown group.
constexpr std::array<MoveGroup, 12> kMoveGroups{{{"MOVE G8A", 0, 8},
                                                 {"MOVE G8B", 8, 8},
                                                 {"MOVE G8C", 16, 8},
                                                 {"MOVE G8D", 24, 8},
                                                 {"MOVE G6A", 0, 6},
                                                 {"MOVE G6B", 6, 6},
                                                 {"MOVE G6C", 12, 6},
                                                 {"MOVE G6D", 18, 6},
                                                 {"MOVE G6E", 24, 6},
                                                 {"MOVE G12", 0, 12},
                                                 {"MOVE G16", 0, 16},
                                                 {"MOVE G24", 0, 24}}};

// A field read as a number: its leading number, whole part; 0 when it does
// not start with one.
int fieldValue(QStringView f) {
    f = f.trimmed();
    int i = 0;
    bool neg = false;
    if (i < f.size() && (f[i] == u'-' || f[i] == u'+')) neg = f[i++] == u'-';
    qint64 v = 0;
    bool any = false;
    while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
        // The cap keeps a long run of digits from overflowing: 2^40 times 10 still fits in 64
        // bits, and the clamp at the end brings the result into int range.
        v = std::min<qint64>(v * 10 + (f[i].unicode() - '0'), 1LL << 40);
        ++i;
        any = true;
    }
    if (!any) return 0;
    v = neg ? -v : v;
    return int(std::clamp<qint64>(v, -0x7fffffff, 0x7fffffff));
}
}  // namespace

bool IsServoReadGroup(const QString& group) { return readGroup(group) != nullptr; }

QByteArray ServoReadRequest(const QString& group) {
    QByteArray out;
    const ReadGroup* g = readGroup(group);
    if (!g) return out;
    // MOTOR G6C gives one block, 0xD9 and six zeros; MOTOR G6 gives four blocks, 28 bytes.
    for (int b = g->first; b < g->first + g->count; ++b) {
        out.append(char(0xD7 + b));
        out.append(6, '\0');
    }
    return out;
}

MoveText MoveTextFromReply(const QString& group, const QByteArray& reply) {
    const ReadGroup* g = readGroup(group);
    if (!g) return {false, {}, KV7_TEXT("CodeWindow.kUnknownGroup", "unknown servo group")};
    if (reply.size() != g->count * 7)
        return {false, {}, CodeWindowText::kServoReplyLength()};
    // The first byte of a block answers the read code and is skipped, so value(1, 2) reads
    // reply[10]. Going through uchar keeps a position of 200 from turning negative where char is
    // signed.
    auto value = [&](int block, int k) { return int(uchar(reply[block * 7 + 1 + k])); };
    static const char* const kNames[] = {"MOVE G6A", "MOVE G6B", "MOVE G6C", "MOVE G6D"};
    QString text;
    if (group == QLatin1String("MOTOR G24")) {
        text = QStringLiteral("MOVE G24");
        for (int b = 0; b < 4; ++b)
            for (int k = 0; k < 6; ++k) text += u',' + QString::number(value(b, k));
        text += u'\r';
    } else if (group == QLatin1String("MOTOR G6")) {
        for (int b = 0; b < 4; ++b) {
            text += QLatin1String(kNames[b]);
            for (int k = 0; k < 6; ++k) text += u',' + QString::number(value(b, k));
            text += u'\r';
        }
    } else {
        text = QLatin1String(kNames[g->first]);
        // A single-group reply holds just its own block, so it is read as block 0 even for MOTOR
        // G6D, whose name stands at index 3.
        for (int k = 0; k < 6; ++k) text += QLatin1String(",  ") + QString::number(value(0, k));
        text += u'\r';
    }
    return {true, text, {}};
}

QByteArray ServoPowerCommand(bool on) {
    QByteArray out;
    for (int n = 0; n < 24; ++n) {
        out.append(char(on ? 0xE7 : 0xE8));
        out.append(char(n));
    }
    return out;
}

QString StatementPart(const QString& line) {
    // Comments are found as the colouring finds them: a token that starts
    // with "'" or with "REMARK " (strings are whole tokens, so a "'" inside
    // one does not count).
    const int tabs = LeadingTabCount(line);
    // The cut position is summed from token sizes, so it is right only as long as TokenizeLine
    // leaves out the leading tabs and nothing else.
    int p = tabs;
    for (const QString& t : TokenizeLine(line)) {
        if (t.startsWith(u'\'') || t.startsWith(QLatin1String("REMARK "), Qt::CaseInsensitive))
            return line.left(p);
        p += int(t.size());
    }
    return line;
}

MoveCommand MoveCommandFromLine(const QString& line, int roboType, const ServoLimits& limits) {
    MoveCommand c;
    const QString statement = StatementPart(line);
    const int at = int(statement.indexOf(QLatin1String("MOVE "), 0, Qt::CaseInsensitive));
    if (at < 0) return c;
    const QString rest = statement.mid(at);
    const int comma = int(rest.indexOf(u','));
    const QString head = comma < 0 ? rest : rest.left(comma);
    const QString values = comma < 0 ? rest : rest.mid(comma + 1);
    const MoveGroup* g = nullptr;
    for (const MoveGroup& m : kMoveGroups)
        if (head.compare(QLatin1String(m.word), Qt::CaseInsensitive) == 0) g = &m;
    // An unknown group leaves send false and error empty, just like a line without MOVE.
    if (!g) return c;
    const QStringList fields = values.split(u',');
    c.firstChannel = g->first;
    c.count = g->count;
    for (int i = 0; i < g->count; ++i) {
        const int channel = g->first + i;
        // Missing fields count as 0 and surplus ones are ignored: "MOVE G6A,100,90" gives 100, 90,
        // 0, 0, 0, 0. The filled-in zeros face the limits too, so a short line is refused when a
        // channel's minimum is above 0.
        const int v = (comma >= 0 && i < fields.size()) ? fieldValue(fields[i]) : 0;
        if (channel > 23) {
            c.error = CodeWindowText::kNoSuchServo().arg(channel);
            c.values.clear();
            c.bytes.clear();
            return c;
        }
        const int lo = limits.min ? limits.min(roboType, channel) : 0;
        const int hi = limits.max ? limits.max(roboType, channel) : 255;
        // Narrowed to 0 to 255 whatever the limits say, because the value is sent as a single
        // byte.
        if (v < std::max(0, lo) || v > std::min(255, hi)) {
            c.error = CodeWindowText::kServoOutOfLimit()
                          .arg(channel)
                          .arg(v)
                          .arg(lo)
                          .arg(hi);
            // What earlier channels added is dropped, so a refused line leaves no partial command;
            // firstChannel and count stay set.
            c.values.clear();
            c.bytes.clear();
            return c;
        }
        c.values.append(v);
        // Five bytes per servo: the same 0xE7 pair that ServoPowerCommand uses for on, then 0xE6
        // with channel and value.
        c.bytes.append(char(0xE7));
        c.bytes.append(char(channel));
        c.bytes.append(char(0xE6));
        c.bytes.append(char(channel));
        c.bytes.append(char(v));
    }
    c.send = true;
    return c;
}

}  // namespace editing
