// MOVE text in and out, and the body placement from text.
#include "app/core/TextUtilModule.h"
#include "model3d/MoveText.h"
#include "model3d/TextValue.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"

#include "platform/Log.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
struct GroupRow {
    const char* name;
    int first;   // -1: a group the model cannot show (the line is ignored)
    int count;
    int code;
};
// G6 rows keep the count of 6 and set the part code; the others keep the
// code 24 (whole model) and set the count.
constexpr GroupRow kGroups[] = {
    {"G6A", 0, 6, 4},   {"G6B", 6, 6, 8},   {"G6C", 12, 6, 14}, {"G6D", 18, 6, 22}, {"G8A", 0, 8, 24},
    {"G8B", 8, 8, 24},  {"G8C", 16, 8, 24}, {"G12", 0, 12, 24}, {"G16", 0, 16, 24}, {"G24", 0, 24, 24},
    {"G6E", -1, 6, 24}, {"G8D", -1, 8, 24},
};

int Whole(double v) { return int(std::lround(v)); }
}  // namespace

QString roboMODEL::analizeMOVE(const QString& line, int& firstChannel, int& channelCount, int& partCode) {
    QString t = line;
    if (t.left(7).compare(QStringLiteral("MOVE24 "), Qt::CaseInsensitive) == 0) t = robo3D::ReplaceFirstMove24(t);
    if (t.left(5).compare(QStringLiteral("MOVE "), Qt::CaseInsensitive) != 0) return {};
    channelCount = 6;
    partCode = 24;
    const QString rest = t.mid(5);
    const QString group = robo3D::CommaField(rest, 1);
    for (const GroupRow& g : kGroups) {
        if (group.compare(QLatin1String(g.name), Qt::CaseInsensitive) != 0) continue;
        if (g.first < 0) return {};
        firstChannel = g.first;
        channelCount = g.count;
        partCode = g.code;
        return rest;
    }
    // A group the table does not know: reading it would put its values into
    // the channels of whatever group came last, so it is passed over like
    // the groups the model cannot show.
    return {};
}

void roboMODEL::MOVE(const QString& text) {
    int first = 0, count = 0, code = 0;
    for (const QString& raw : TextUtilModule::NormalizeLineEnds(text, QStringLiteral("\r")).split(u'\r')) {
        const QString line = robo3D::ReplaceFirstMove24(raw.trimmed());
        const QString rest = analizeMOVE(line, first, count, code);
        if (rest.isEmpty()) continue;
        std::array<int, 24> row{};
        for (int c = 0; c < 24; ++c) row[size_t(c)] = Whole(mMotor[size_t(c)]->GetAngle());
        for (int c = first; c < first + count && c < 24; ++c) {
            const int v = robo3D::LeadingInt(robo3D::CommaField(rest, c - first + 2));
            if (v != 0) row[size_t(c)] = v;
        }
        for (int c = 0; c < 24; ++c) mMotor[size_t(c)]->SetAngle(row[size_t(c)]);
        BODYRESET();
        if (code < 6) moveFOOT(0, mLeftLegMax, 0, true);
        else if (code < 12) moveARM(11, 6, 0, true);
        else if (code < 18) moveARM(17, 12, 0, true);
        else if (code < 24) moveFOOT(18, mRightLegMax, 0, true);
        else moveALL(true);
        BODYPOSITION();
    }
    Update();
}

QString roboMODEL::GetMOVE(int format) const {
    auto value = [this](int c) { return Whole(mMotor[size_t(c)]->GetAngle()); };
    auto group = [&](const char* head, int from, int to) {
        QString s = QString::fromLatin1(head);
        for (int c = from; c <= to; ++c) s += u',' + QString::number(value(c));
        return s;
    };
    switch (format) {
    case 0:
        return group("MOVE G24", 0, 23);
    case 1:
        return group("MOVE G6A", 0, 5) + QStringLiteral("\r\n") + group("MOVE G6B", 6, 11) + QStringLiteral("\r\n") +
               group("MOVE G6C", 12, 17) + QStringLiteral("\r\n") + group("MOVE G6D", 18, 23);
    case 255: {
        // Two digits per channel; values outside one byte are clamped to it.
        QString s;
        for (int c = 0; c < 24; ++c)
            s += QStringLiteral("%1").arg(std::clamp(value(c), 0, 255), 2, 16, QLatin1Char('0')).toUpper();
        return s;
    }
    default:
        return {};
    }
}

void roboMODEL::BODYMOVE(const QString& text, bool update) {
    BODYRESET();
    auto field = [&](int n) { return robo3D::LeadingNumber(robo3D::CommaField(text, n)); };
    mBodyPos = {field(1), field(2), field(3)};
    mBodyAngle = {robo3D::getRadian(field(4)), robo3D::getRadian(field(5)), robo3D::getRadian(field(6))};
    BODYPOSITION();
    if (update) Update();
}

void roboMODEL::BODYMOVE(const std::vector<double>& values, bool update) {
    if (values.size() < 6) {
        platform::Log::SetLog(QStringLiteral("BODYMOVE needs six values"));
        return;
    }
    BODYRESET();
    mBodyPos = {values[0], values[1], values[2]};
    mBodyAngle = {values[3], values[4], values[5]};
    BODYPOSITION();
    if (update) Update();
}
