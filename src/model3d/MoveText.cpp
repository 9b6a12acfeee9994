/*
 * Reshapes MOVE text purely as text, line by line and comma field by comma field. MOVE24 lines are
 * first rewritten in the MOVE G24 form, which puts the first value in comma field 2 as in the
 * six-channel lines, so gathering and lookup can share one field rule. Gathering skips comments,
 * lets later lines overwrite earlier values and yields one 24-channel line. The mirror lookup
 * combines the channel mapping with the plain value lookup.
 */
#include "model3d/MoveText.h"

#include "app/core/TextUtilModule.h"
#include "app/core/dazaRorirUtil.h"
#include "model3d/TextValue.h"
#include "model3d/robo3D.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace robo3D {
namespace {
const QString kMove24 = QStringLiteral("MOVE24 ");
const QString kMoveG24Comma = QStringLiteral("MOVE G24,");
const QString kMove = QStringLiteral("MOVE");

// Line index (from 0) of a character position: line ends before it, CR LF counted once.
int lineIndexAt(const QString& text, qsizetype pos) {
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    int line = 0;
    for (qsizetype i = 0; i < pos; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') ++line;
        else if (c == u'\n' && (i == 0 || text.at(i - 1) != u'\r')) ++line;
    }
    return line;
}

// CR LF, CR and LF alike: the text may come from a file or the clipboard.
QStringList linesOf(const QString& text) {
    return TextUtilModule::NormalizeLineEnds(text, QStringLiteral("\r")).split(u'\r');
}

// A line the compiler would ignore as a whole: an apostrophe comment or one
// that starts with the REMARK keyword.
bool isCommentedOut(const QString& line) {
    return IsComment(line) || line.trimmed().startsWith(QLatin1String("REMARK "), Qt::CaseInsensitive);
}
}  // namespace

QString ReadMoveData(const QString& text, int selStart, int selLength) {
    int first = 1 + lineIndexAt(text, selStart);
    // The end position counts too: a selection ending just after a line end also touches the
    // following line.
    const int last = 1 + lineIndexAt(text, qsizetype(selStart) + qMax(0, selLength));
    if (last - first > 20) first = qMax(1, last - 10);
    const QStringList lines = linesOf(text);
    QString result;
    for (int n = first; n <= last && n <= lines.size(); ++n) result += lines.at(n - 1) + u'\r';
    result.replace(kMove24, kMoveG24Comma, Qt::CaseInsensitive);
    return result;
}

QString ArrangeMoveDataGuessed(const QByteArray& text, bool stop) { return ArrangeMoveData(dazaRorirUtil::ToUTF8(text), stop); }

QString ArrangeMoveData(const QString& text, bool stop) {
    std::array<QString, kServoCount> values;
    bool found = false;
    std::array<bool, 4> groupSeen{};
    static const std::array<QString, 4> kGroups = {QStringLiteral("MOVE G6A"), QStringLiteral("MOVE G6B"),
                                                   QStringLiteral("MOVE G6C"), QStringLiteral("MOVE G6D")};
    for (const QString& raw : linesOf(text)) {
        if (isCommentedOut(raw)) continue;
        // One line is passed at a time, so an empty or 0 value in a MOVE24 line becomes 100 here
        // rather than the value of an earlier line.
        QString line = ChangeMove24ToG24(raw);
        const qsizetype at = line.indexOf(kMove, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        found = true;
        // Only the first MOVE of a line is used; the text is cut before the second, so its fields
        // cannot be taken as values of the first.
        const qsizetype next = line.indexOf(kMove, at + kMove.size(), Qt::CaseInsensitive);
        line = kMove + (next < 0 ? line.mid(at + kMove.size()) : line.mid(at + kMove.size(), next - at - kMove.size()));
        const QString head = CommaField(line, 1);
        // Index of the last value: field 1 is the name and j counts from 0, so four fields give j
        // 0 to 2.
        const int n = CommaFieldCount(line) - 2;
        if (head.compare(QLatin1String("MOVE G24"), Qt::CaseInsensitive) == 0) {
            for (int j = 0; j <= std::min(23, n); ++j) values[j] = CommaField(line, j + 2).trimmed();
            if (stop) break;
            continue;
        }
        int group = -1;
        for (int g = 0; g < 4; ++g) {
            if (head.compare(kGroups[g], Qt::CaseInsensitive) == 0) group = g;
        }
        if (group >= 0) {
            // Group 2, MOVE G6C, fills values 12 to 17; missing fields leave earlier values in
            // place.
            for (int j = 0; j <= std::min(5, n); ++j) values[6 * group + j] = CommaField(line, j + 2).trimmed();
            groupSeen[group] = true;
            continue;
        }
        // Another MOVE form: its values cannot be placed in 24 channels.
        const bool anyGroup = std::any_of(groupSeen.begin(), groupSeen.end(), [](bool b) { return b; });
        if (stop && anyGroup) break;
        return {};
    }
    if (!found) return {};
    QString result = QStringLiteral("MOVE G24");
    // Channels that got no value stay as empty fields, so the count of 24 and each channel's place
    // are kept.
    for (const QString& v : values) result += u',' + v;
    return result;
}

QString ChangeMove24ToG24(const QString& text) {
    std::array<int, kServoCount> carried;
    carried.fill(100);
    QStringList lines = linesOf(text);
    for (QString& line : lines) {
        if (IsComment(line)) continue;
        const qsizetype at = line.indexOf(kMove24, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const QString rest = line.left(at) + line.mid(at + kMove24.size());
        QString out = kMoveG24Comma;
        for (int j = 0; j < kServoCount; ++j) {
            int v = LeadingInt(CommaField(rest, j + 1));
            if (v == 0) v = carried[j];
            out += QString::number(v) + u',';
            carried[j] = v;
        }
        line = out;
    }
    return lines.join(QLatin1String("\r\n"));
}

QString ReplaceFirstMove24(const QString& line) {
    QString r = line;
    const qsizetype at = r.indexOf(kMove24, 0, Qt::CaseInsensitive);
    if (at >= 0) r.replace(at, kMove24.size(), kMoveG24Comma);
    return r;
}

// Blanks, tabs and line ends before the apostrophe are all white space to trimmed().
bool IsComment(const QString& line) { return line.trimmed().startsWith(u'\''); }

int GetMoveG24Value(const QString& text, int channel) {
    if (!ValidServo(channel)) return -1;
    // Channel 0 is in field 2, after the name.
    return LeadingInt(CommaField(text, channel + 2));
}

// Channels 0 to 5 pair with 18 to 23 and 6 to 11 with 12 to 17; applying the mapping twice gives
// the channel back.
int GetOtherSideMotorNum(int channel) {
    if (channel >= 0 && channel <= 5) return channel + 18;
    if (channel >= 6 && channel <= 11) return channel + 6;
    if (channel >= 12 && channel <= 17) return channel - 6;
    if (channel >= 18 && channel <= 23) return channel - 18;
    return -1;
}

int GetOtherSideMotorAngle(const QString& text, int channel) {
    if (!text.contains(QLatin1String("G24"), Qt::CaseInsensitive)) return -1;
    const int mirror = GetOtherSideMotorNum(channel);
    if (mirror < 0) return -1;
    return GetMoveG24Value(text, mirror);
}

}  // namespace robo3D
