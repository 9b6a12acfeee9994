/*
 * Maps a pointer offset in a source line to a servo channel or a jump-list index, then builds the
 * text shown for it. ResolveHelpTag runs first, HelpTagName turns its target into a name, and
 * ComposeHelpTag adds the limits and the other-side value. The line text carried in the target
 * links the steps: ComposeHelpTag reads it again, and an empty one, as for a jump index, leaves
 * the name unchanged.
 */
#include "codewindow/editing/HelpTag.h"

#include "app/core/MotorNames.h"
#include "model3d/MoveText.h"
#include "model3d/robo3D.h"

#include <QStringList>
#include <array>

namespace editing {

namespace {
bool has(const QString& s, QStringView w) { return s.contains(w, Qt::CaseInsensitive); }

}  // namespace

HelpTagTarget ResolveHelpTag(const QString& original, int o) {
    // MOVE24 is the short form of MOVE G24: rewrite it and carry the offset
    // over, so the value under the pointer keeps its field.
    QString line;
    int shifted = o;
    {
        int from = 0;
        for (int at = int(original.indexOf(u"MOVE24", 0, Qt::CaseInsensitive)); at >= 0;
             at = int(original.indexOf(u"MOVE24", from, Qt::CaseInsensitive))) {
            line += QStringView(original).mid(from, at - from);
            line += QLatin1String("MOVE G24,");
            // Tests the original offset, not the shifted one, because `at` counts in the original
            // text. Each MOVE24 that ends at or before the pointer adds 3, as 6 characters become
            // 9.
            if (o >= at + 6) shifted += 3;
            from = at + 6;
        }
        line += QStringView(original).mid(from);
    }

    QString keyword = QStringLiteral("MOVE G");
    // Taken off the 1-based field number: 2 makes the field after the group channel 0, while 1
    // makes the second label of a jump list index 1.
    int f = 2;
    bool jump = false;
    if (!has(line, keyword)) {
        static const std::array<QLatin1String, 8> others{
            QLatin1String("GYRODIR G"), QLatin1String("GYROSET G"), QLatin1String("GYROSENSE G"),
            QLatin1String("DIR G"),     QLatin1String("INIT G"),    QLatin1String("ZERO G"),
            QLatin1String("POS G"),     QLatin1String("GETMOTORSET G")};
        bool found = false;
        for (QLatin1String k : others)
            if (line.contains(k, Qt::CaseInsensitive)) {
                keyword = k;
                found = true;
                break;
            }
        if (!found) {
            if (has(line, u"ON ") && has(line, u"GOTO ")) {
                const int g = int(line.indexOf(u"GOTO ", 0, Qt::CaseInsensitive));
                keyword = line.left(g + 5);
                f = 1;
                jump = true;
            } else {
                return {};
            }
        }
    }

    int r = -1;
    int length = 0;
    const QStringList fields = line.split(u',');
    for (int S = 1; S <= fields.size(); ++S) {
        // The extra 1 is the comma, which belongs to the field before it. In "MOVE G24,100,110"
        // offsets 9 to 12 fall in field 2 and give 0. The first field, or an offset past the end,
        // leaves r at -1 and hides the tag.
        length += int(fields[S - 1].size()) + 1;
        if (shifted < length) {
            if (S > 1) r = S - f;
            break;
        }
    }
    if (r < 0) return {};

    // First channel of each group; one not listed, such as 6A, starts at 0. The third value after
    // "MOVE G6C" is 2 + 12 = 14.
    static const std::array<std::pair<QLatin1String, int>, 7> groups{
        std::pair{QLatin1String("6B"), 6},  std::pair{QLatin1String("6C"), 12}, std::pair{QLatin1String("6D"), 18},
        std::pair{QLatin1String("6E"), 24}, std::pair{QLatin1String("8B"), 8},  std::pair{QLatin1String("8C"), 16},
        std::pair{QLatin1String("8D"), 24}};
    for (const auto& [suffix, base] : groups)
        if (has(line, QString(keyword + suffix))) {
            r += base;
            break;
        }

    if (jump) return {HelpTagTarget::JumpIndex, r, QString()};
    // Groups based at 24 (6E, 8D) end here too, so their values show no tag.
    if (r > 23) return {};
    return {HelpTagTarget::Motor, r, line};
}

QString HelpTagName(const HelpTagTarget& target, int roboType) {
    if (target.kind == HelpTagTarget::Motor && roboType >= 0 && roboType < dazaRorirUtil::kRoboTypeCount &&
        target.number >= 0 && target.number < dazaRorirUtil::kServoCount) {
        const QString name = dazaRorirUtil::gMotorName[roboType][target.number];
        return name.isEmpty() ? u'#' + QString::number(target.number) : name;
    }
    return u'#' + QString::number(target.number);
}

// The lambdas copy `valid` because they are called after this function has returned. An invalid
// type or servo gets the range 0 to 255.
ServoLimits RobotTypeLimits() {
    auto valid = [](int type, int s) { return robo3D::ValidRoboType(type) && robo3D::ValidServo(s); };
    return {[valid](int type, int s) { return valid(type, s) ? robo3D::gDefaultLimitMin[type][s] : 0; },
            [valid](int type, int s) { return valid(type, s) ? robo3D::gDefaultLimitMax[type][s] : 255; }};
}

HelpTagText ComposeHelpTag(const QString& nameText, int number, const QString& lineText,
                           const HelpTagOptions& options, int roboType, const ServoLimits& limits) {
    HelpTagText t{nameText, {}};
    if (lineText.isEmpty()) return t;
    if (!options.jointName) {
        const int cut = int(nameText.indexOf(QLatin1String(": ")));
        if (cut >= 0) t.first = nameText.left(cut);
    }
    // Lines typed as MOVE24 pass this test only in their rewritten form, so the target's line text
    // is needed here.
    if (options.limitValue && has(lineText, u"MOVE G") && limits.min && limits.max)
        t.first += QStringLiteral(" (%1/%2)").arg(limits.min(roboType, number)).arg(limits.max(roboType, number));
    if (options.otherSide) {
        const int other = robo3D::GetOtherSideMotorNum(number);
        if (other >= 0) {
            const int value = robo3D::GetOtherSideMotorAngle(lineText, number);
            // A negative channel or angle leaves `second` empty, which keeps the tag to one line.
            if (value >= 0) t.second = u'#' + QString::number(other) + u'=' + QString::number(value);
        }
    }
    return t;
}

}  // namespace editing
