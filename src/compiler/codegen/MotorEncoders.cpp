// The motor family of MR-C3024 instructions. Values are numbers written in
// the line; a value that is no number, does not fit its byte, or has no motor
// to go to is an error, so a typing slip never reaches a servo as a wrong angle.
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/MRC3024_OBJECT_CODE.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/CodeContext.h"

#include <array>
#include <cmath>

using namespace mrc3024;

namespace MRC3024_OBJECT_CODE {

using codegen::AddIssue;
using codegen::CannotUseParam;
using codegen::OutOfRange;
using codegen::Text;

namespace {

// A number field (1-based index in fields). Empty reads as 0 when allowed.
// A value has no fraction: a number with one is refused, not cut.
// *fraction (when given) tells the one fault of a fraction, said once a line.
bool numberField(const codegen::CommaFields& fields, int index, const QString& cmd, bool allowEmpty, double& value,
                 Issues* issues, bool* fraction = nullptr) {
    const QStringView f = index >= 1 && index <= fields.size() ? codegen::Trimmed(fields[index - 1]) : QStringView();
    value = 0;
    if (f.isEmpty() && allowEmpty) return true;
    if (!codegen::IsNumber(f, &value)) {
        AddIssue(issues, CannotUseParam(cmd, f.toString(), index));
        return false;
    }
    codegen::Read(issues, f);
    if (value != std::trunc(value)) {
        if (!fraction || !*fraction) AddIssue(issues, CodeContext::Missing(CodeContext::kNoWholeNumber(), f));
        if (fraction) *fraction = true;
        value = std::trunc(value);
        return false;
    }
    return true;
}

// Fields after `used` that hold anything are surplus (a trailing comma is not).
void checkSurplus(const codegen::CommaFields& fields, int used, const QString& cmd, Issues* issues) {
    for (qsizetype i = used; i < fields.size(); ++i) {
        if (!codegen::Trimmed(fields.at(i)).isEmpty()) {
            AddIssue(issues, cmd + kTooManyParams());
            return;
        }
    }
}

struct GroupedValues {
    int first = 0;
    int count = 0;
    QVarLengthArray<double, kMotorChannels> values;  // one per motor, 0 for an empty or missing field
};

// The first field without its blanks, which names a group when it is one.
QString groupToken(QStringView field) {
    QString token = field.toString();
    token.remove(QLatin1Char(' '));
    return token;
}

// Reads "[group,] v1, v2, ..." into the header and the values, reporting
// unknown groups, non-numeric values and surplus fields.
GroupedValues readGroup(const QString& text, const QString& cmd, Issues* issues) {
    GroupedValues g;
    const codegen::CommaFields fields = codegen::SplitAtCommas(text, issues);
    const QStringView head = fields.at(0);
    int skip = 0;
    // Only blanks are dropped from the group name; most have them at the ends alone.
    qsizetype lead = 0;
    qsizetype end = head.size();
    while (lead < end && head.at(lead) == QLatin1Char(' ')) ++lead;
    while (end > lead && head.at(end - 1) == QLatin1Char(' ')) --end;
    const QStringView name = head.mid(lead, end - lead);
    if (!name.startsWith(QLatin1Char('G'), Qt::CaseInsensitive)) {
        // Without a group the values are motors 0, 1, ...; beyond the last
        // channel they are surplus.
        g.count = qMin(static_cast<int>(fields.size()), kMotorChannels);
    } else if (name.contains(QLatin1Char(' ')) ? Motor_GROUPTYPE(groupToken(head), g.first, g.count)
                                               : codegen::FindMotorGroup(name, g.first, g.count)) {
        skip = 1;
        codegen::Read(issues, name);
    } else {
        // The text as written: "G6A 100" (a comma left out) is no word of the source.
        AddIssue(issues, name.toString() + CodeContext::kIs_unknown_keyword());
        return g;
    }
    bool fraction = false;
    for (int k = 0; k < g.count; ++k) {
        double v = 0;
        numberField(fields, skip + k + 1, cmd, true, v, issues, &fraction);
        g.values.append(v);
    }
    checkSurplus(fields, skip + g.count, cmd, issues);
    return g;
}

// opcode, then the group header (first channel, count), in one buffer for
// the whole instruction.
ObjBuffer startGroup(uint8_t opcode, const GroupedValues& g) {
    ObjBuffer out;
    out.append(static_cast<char>(opcode));
    out.append(static_cast<char>(g.first));
    out.append(static_cast<char>(g.count));
    return out;
}

// opcode, header, one byte per motor (0..255).
QByteArray valueList(uint8_t opcode, const QString& text, const QString& cmd, Issues* issues) {
    const GroupedValues g = readGroup(text, cmd, issues);
    ObjBuffer out = startGroup(opcode, g);
    int outside = -1;  // the first value that does not fit its byte
    for (int k = 0; k < g.values.size(); ++k) {
        const int b = codegen::ToInt(g.values[k]);
        if ((b < 0 || b > 255) && outside < 0) outside = k;
        out.append(static_cast<char>(qBound(0, b, 255)));
    }
    // Named as the limit check names a motor, with its value: a line of 24
    // values is otherwise searched by hand.
    if (outside >= 0) {
        const double v = g.values[outside];
        const QString value = std::trunc(v) == v && std::fabs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v);
        AddIssue(issues, OutOfRange(cmd + QStringLiteral("Motor#%1 = %2: ").arg(g.first + outside).arg(value), 0, 255));
    }
    return ToObj(out);
}

QString cmdText(uint8_t opcode) {
    // Every motor statement names its command text: made once per opcode.
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (const auto& s : kStatements)
            if (!s.commandText.empty() && t[s.opcode].isEmpty()) t[s.opcode] = Text(s.commandText);
        return t;
    }();
    return texts[opcode];
}

// Motor numbers as compact constants, one instruction each.
QByteArray perMotor(uint8_t opcode, int first, int count) {
    QByteArray out;
    for (int m = first; m < first + count; ++m) {
        out.append(static_cast<char>(opcode));
        out += dazaRorirUtil::rbVChr(m);
    }
    return out;
}

// A group name (field 1) or one motor number; the rest must be empty.
QByteArray groupOrMotor(uint8_t opcode, const QString& text, const QString& cmd, Issues* issues) {
    const codegen::CommaFields fields = codegen::SplitAtCommas(text, issues);
    int first = 0;
    int count = 0;
    if (Motor_GROUPTYPE(groupToken(fields.at(0)), first, count)) {
        codegen::Read(issues, fields.at(0));
        checkSurplus(fields, 1, cmd, issues);
        return perMotor(opcode, first, count);
    }
    double v = 0;
    if (!numberField(fields, 1, cmd, false, v, issues)) return {};
    checkSurplus(fields, 1, cmd, issues);
    const int m = codegen::ToInt(v);
    if (m < 0 || m >= kMotorChannels) AddIssue(issues, OutOfRange(cmd, 0, kMotorChannels - 1));
    return perMotor(opcode, qBound(0, m, kMotorChannels - 1), 1);
}

QByteArray mode(std::string_view statement, const QString& text, Issues* issues) {
    // The word is the whole text: it is read, and refused when it is none of the statement's.
    const QString word = text.trimmed();
    codegen::Read(issues, codegen::Trimmed(text));
    for (const auto& m : kModeInstructions) {
        if (m.statement == statement && word.compare(Text(m.word), Qt::CaseInsensitive) == 0) {
            QByteArray out;
            out.append(static_cast<char>(m.opcode));
            out.append(static_cast<char>(m.sub));
            return out;
        }
    }
    AddIssue(issues, word + kIs_not_parameter());
    return {};
}

}  // namespace

bool Motor_GROUPTYPE(const QString& name, int& first, int& count) { return codegen::FindMotorGroup(name, first, count); }

QByteArray Motor_MOVE(const QString& text, Issues* issues) { return valueList(op::MOVE, text, cmdText(op::MOVE), issues); }
QByteArray Motor_POS(const QString& text, Issues* issues) { return valueList(op::POS, text, cmdText(op::POS), issues); }
QByteArray Motor_GETMOTORSET(const QString& text, Issues* issues) {
    return valueList(op::GETMOTORSET, text, cmdText(op::GETMOTORSET), issues);
}
QByteArray Motor_INIT(const QString& text, Issues* issues) { return valueList(op::INIT, text, cmdText(op::INIT), issues); }
QByteArray Motor_ZERO(const QString& text, Issues* issues) { return valueList(op::ZERO, text, cmdText(op::ZERO), issues); }
QByteArray Ana_GYROSET(const QString& text, Issues* issues) {
    return valueList(op::GYROSET, text, cmdText(op::GYROSET), issues);
}
QByteArray Ana_GYROSENSE(const QString& text, Issues* issues) {
    return valueList(op::GYROSENSE, text, cmdText(op::GYROSENSE), issues);
}

QByteArray Ana_GYRODIR(const QString& text, Issues* issues) {
    const GroupedValues g = readGroup(text, cmdText(op::GYRODIR), issues);
    ObjBuffer out = startGroup(op::GYRODIR, g);
    for (double v : g.values) out.append(static_cast<char>(v != 0 ? 1 : 0));
    return ToObj(out);
}

QByteArray Motor_DIR(const QString& text, Issues* issues) {
    const GroupedValues g = readGroup(text, cmdText(op::DIR), issues);
    ObjBuffer out = startGroup(op::DIR, g);
    quint32 bits = 0;
    for (int k = 0; k < g.values.size(); ++k)
        if (g.values.at(k) != 0) bits |= quint32(1) << k;
    const int n = DirBitBytes(g.count);
    for (int i = 0; i < n; ++i) out.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return ToObj(out);
}

QByteArray Motor_MOTOR(const QString& text, bool on, Issues* issues) {
    const uint8_t opcode = on ? op::MOTOR : op::MOTOROFF;
    if (text.trimmed().compare(QStringLiteral("ALLON"), Qt::CaseInsensitive) == 0) {
        codegen::Read(issues, codegen::Trimmed(text));
        return perMotor(opcode, 0, kMotorChannels);
    }
    return groupOrMotor(opcode, text, cmdText(opcode), issues);
}

QByteArray Motor_AIMOTOR(const QString& text, Issues* issues) {
    for (const char* word : {"INIT", "SETON", "SETOFF"})
        if (text.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return mode("AIMOTOR", text, issues);
    return groupOrMotor(op::AIMOTOR, text, cmdText(op::AIMOTOR), issues);
}

QByteArray Motor_AIMOTOROFF(const QString& text, Issues* issues) {
    return groupOrMotor(op::AIMOTOROFF, text, cmdText(op::AIMOTOROFF), issues);
}

QByteArray Motor_PTP(const QString& text, Issues* issues) { return mode("PTP", text, issues); }
QByteArray Motor_HIGHSPEED(const QString& text, Issues* issues) { return mode("HIGHSPEED", text, issues); }

}  // namespace MRC3024_OBJECT_CODE

namespace codegen {

CommaFields SplitAtCommas(QStringView text, MRC3024_OBJECT_CODE::Issues* issues) {
    CommaFields fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(',')) continue;
        Read(issues, text.mid(i, 1));
        fields.append(text.mid(start, i - start));
        start = i + 1;
    }
    fields.append(text.mid(start));
    return fields;
}

bool FindMotorGroup(QStringView name, int& first, int& count) {
    for (const auto& g : kMotorGroups) {
        // Letters fold one to one: only a name of the group's length can be it.
        if (name.size() != static_cast<qsizetype>(g.name.size())) continue;
        if (codegen::SameIgnoringCase(name, QLatin1String(g.name.data(), static_cast<qsizetype>(g.name.size())))) {
            first = g.first;
            count = g.count;
            return true;
        }
    }
    return false;
}

}  // namespace codegen
