// Statement encoders with operands: ports, timing, memory, serial line and
// jumps. Each checks its parameters first; a failed check only records an
// entry and the bytes are still built from the text as written.
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/Statements.h"
#include "compiler/codegen/CodeContext.h"

#include <cmath>

using namespace mrc3024;

namespace codegen {

namespace {
QByteArray opcodeByte(uint8_t opcode) { return QByteArray(1, static_cast<char>(opcode)); }

// A statement's bytes are built in one buffer, its opcode first.
ObjBuffer startWith(uint8_t opcode) {
    ObjBuffer out;
    out.append(static_cast<char>(opcode));
    return out;
}

void appendAddress(ObjBuffer& out, int address) {
    const auto u = static_cast<quint32>(address);
    out.append(static_cast<char>(u & 0xFF));
    out.append(static_cast<char>((u >> 8) & 0xFF));
}

// True, after naming what is missing, when a label is left out; the label
// is read otherwise (a label is all of its text, blanks and all).
bool labelMissing(CodeContext& doc, QStringView label, QStringView statement) {
    if (!Trimmed(label).isEmpty()) {
        doc.Read(Trimmed(label));
        return false;
    }
    doc.SrcError(CodeContext::Missing(CodeContext::kLabelMissing(), statement), doc.mTargetLine);
    return true;
}

QByteArray jumpTo(CodeContext& doc, uint8_t opcode, const QString& label) {
    if (labelMissing(doc, label, opcode == op::GOTO ? u"GOTO" : u"GOSUB")) return {};
    ObjBuffer out = startWith(opcode);
    appendAddress(out, FindJumpAddress(doc, label));
    return ToObj(out);
}

// opcode + operand of the whole text; false, with the opcode's error filed,
// when the operand has no bytes.
bool oneParam(CodeContext& doc, uint8_t opcode, const QString& text, ObjBuffer& out) {
    out.append(static_cast<char>(opcode));
    // An operand without bytes has recorded why.
    return AppendObjValue(doc, text, out);
}
}  // namespace

QByteArray OUTPUT_ONE_PARAM(CodeContext& doc, uint8_t opcode, const QString& text) {
    ObjBuffer out;
    return oneParam(doc, opcode, text, out) ? ToObj(out) : QByteArray();
}

QByteArray OUTPUT_TWO_PARAM(CodeContext& doc, uint8_t opcode, const ParamFields& fields) {
    ObjBuffer out = startWith(opcode);
    const bool first = AppendObjValue(doc, fields.at(1), out);
    const bool second = AppendObjValue(doc, fields.at(2), out);
    if (!first || !second) return {};  // the operand has recorded why
    return ToObj(out);
}

QByteArray OUTPUT_TWO_PARAM(CodeContext& doc, uint8_t opcode, const QString& text) {
    return OUTPUT_TWO_PARAM(doc, opcode, ParamFields(text));
}

QByteArray OUTPUT_DELAY(CodeContext& doc, const StatementInfo& s, const QString& text, std::string_view commandText) {
    if (!CheckParameters(doc, ParamFields(text), s.rules, commandText)) return {};
    ObjBuffer out;
    if (!oneParam(doc, op::DELAY, text, out)) return {};
    out.append(static_cast<char>(op::WAIT));
    return ToObj(out);
}

QByteArray OUTPUT_FPWM(CodeContext& doc, const StatementInfo& s, const QString& text) {
    const ParamFields fields(doc, text);
    if (!CheckParameters(doc, fields, s.rules, s.commandText)) return {};
    // The operands are read from the last to the first: their messages keep that order.
    ObjBuffer first, second, third;
    AppendObjValue(doc, fields.at(3), third);
    AppendObjValue(doc, fields.at(2), second);
    AppendObjValue(doc, fields.at(1), first);
    return opcodeByte(op::FPWM) + ToObj(first) + ToObj(second) + ToObj(third);
}

QByteArray OUTPUT_ACCEL_2000(CodeContext& doc, const StatementInfo& s, const QString& text) {
    // ACCEL reads its whole text as one value, as SPEED does.
    const QStringView t = Trimmed(text);
    if (!CheckParameters(doc, ParamFields(t), s.rules, s.commandText)) return {};
    double v = 0;
    const int value = IsNumber(t, &v) ? static_cast<int>((qint64(ToInt(v)) * op::kAccelStep) & 0xFF) : 0;
    ObjBuffer out = startWith(op::ACCEL);
    out.append(static_cast<char>(value & 0xFF));
    return ToObj(out);
}

QByteArray OUTPUT_AIMOTEROFF(CodeContext& doc, const QString& text) {
    int first = 0;
    int count = 0;
    if (MRC3024_OBJECT_CODE::Motor_GROUPTYPE(ParamField(text, 1), first, count)) {
        MRC3024_OBJECT_CODE::Issues issues;
        issues.reads = doc.mReads;
        const QByteArray out = MRC3024_OBJECT_CODE::Motor_AIMOTOROFF(text, &issues);
        ReportIssues(doc, issues);
        return out;
    }
    ReportWideConstant(doc, text);
    return OUTPUT_ONE_PARAM(doc, op::AIMOTOROFF, text);
}

QByteArray OUTPUT_ACTION(CodeContext& doc, const StatementInfo& s, const QString& text) {
    if (!CheckParameters(doc, text, s.rules, s.commandText)) return {};
    return MRC3024_OBJECT_CODE::Other_ACTION(text.trimmed());
}

QByteArray OUTPUT_GOTO(CodeContext& doc, const QString& text) { return jumpTo(doc, op::GOTO, text); }
QByteArray OUTPUT_GOSUB(CodeContext& doc, const QString& text) { return jumpTo(doc, op::GOSUB, text); }

QByteArray OUTPUT_MOVEPOS(CodeContext& doc, const QString& text) {
    const ParamFields fields(doc, text);
    // MOVEPOS group, label: the code holds the label alone, but the group is
    // read all the same; a word that is no group was meant as something else.
    if (fields.size() > 1) {
        if (ParameterLeftOut(doc, fields, 1, "MOVEPOS...")) return {};
        int first = 0;
        int count = 0;
        const QStringView group = fields.at(1);
        doc.Read(group);
        if (!FindMotorGroup(group, first, count)) {
            doc.SrcError(group.toString() + CodeContext::kIs_unknown_keyword(), doc.mTargetLine);
            return {};
        }
    }
    const QStringView label = fields.size() > 1 ? fields.at(2) : Trimmed(text);
    if (labelMissing(doc, label, u"MOVEPOS")) return {};
    return opcodeByte(op::MOVEPOS) + JumpImdAddress(doc, label.toString());
}

QByteArray OUTPUT_ONGOTO(CodeContext& doc, const QString& text) {
    // ON reads its selector, GOTO and every label itself and refuses what is
    // no part of them: its whole text is read.
    doc.Read(text);
    const QString t = text.trimmed();
    QString name = t.section(QLatin1Char(' '), 0, 0).trimmed().toUpper();
    const auto missing = [&](const QString& message, QStringView word = {}) {
        doc.SrcError(CodeContext::Missing(message, u"ON", word), doc.mTargetLine);
        return QByteArray();
    };
    if (name.isEmpty() || name == QLatin1String("GOTO")) return missing(CodeContext::kValueMissing());
    // The selector is one operand, read as every operand is (a function's
    // name and its parenthesis are one call: AD ( 0 )); the instruction has
    // no room for an expression, and what followed the operand would be lost.
    const qsizetype gotoAt = t.indexOf(QStringLiteral(" GOTO"), 0, Qt::CaseInsensitive);
    if (gotoAt > 0) {
        const QString selector = t.left(gotoAt).trimmed().replace(QStringLiteral(" ("), QStringLiteral("("));
        if (!OperandRest(doc, selector).isEmpty()) {
            doc.SrcError(CodeContext::kONGOTO文に問題があります(), doc.mTargetLine);
            return {};
        }
        name = selector.toUpper();
    }
    const QByteArray operandBytes = ElemUncheckedValue(doc, name);
    if (operandBytes.isEmpty()) return {};
    const qsizetype at = t.indexOf(QStringLiteral(" GOTO "), 0, Qt::CaseInsensitive);
    if (at < 0) {
        // ON without GOTO and labels cannot jump anywhere.
        if (t.endsWith(QStringLiteral(" GOTO"), Qt::CaseInsensitive)) return missing(CodeContext::kLabelMissing());
        return missing(CodeContext::kWordMissing(), u"GOTO");
    }
    const QString labels = t.mid(at + 6).trimmed();
    QStringList fields = SplitParams(labels);
    // A comma behind the last label is let pass.
    if (labels.endsWith(QLatin1Char(','))) fields.removeLast();
    for (const QString& label : fields)
        if (label.trimmed().isEmpty()) return missing(CodeContext::kLabelMissing());
    if (fields.size() > 255) {
        doc.SrcError(OutOfRange(QStringLiteral("ON..."), 0, 255), doc.mTargetLine);
        fields = fields.mid(0, 255);
    }
    QByteArray out = opcodeByte(op::ONGOTO) + operandBytes;
    out.append(static_cast<char>(fields.size()));
    for (const QString& label : fields) out += JumpImdAddress(doc, label.trimmed());
    return out;
}

QByteArray OUTPUT_ERX(CodeContext& doc, const StatementInfo& s, const QString& text) {
    const ParamFields fields(doc, text);
    // The rate and the label are no table rules: their absence is named here, in parameter order.
    if (ParameterLeftOut(doc, fields, 1, s.commandText) || !CheckParameters(doc, fields, s.rules, s.commandText) ||
        ParameterLeftOut(doc, fields, 3, s.commandText))
        return {};
    ObjBuffer out = startWith(op::ERX);
    out.append(static_cast<char>(::ETXERXSpeed(doc, fields.at(1))));
    // The label is looked up before the operand is read: their messages keep that order.
    doc.Read(fields.at(3));
    const int address = FindJumpAddress(doc, fields.at(3).toString());
    AppendObjValue(doc, fields.at(2), out);
    appendAddress(out, address);
    return ToObj(out);
}

QByteArray OUTPUT_ETX(CodeContext& doc, const StatementInfo& s, const QString& text) {
    // The rate is checked against the rate table alone: 76800 and above are legal.
    const ParamFields fields(doc, text);
    if (ParameterLeftOut(doc, fields, 1, s.commandText) || !CheckParameters(doc, fields, s.rules, s.commandText)) return {};
    ObjBuffer out = startWith(op::ETX);
    out.append(static_cast<char>(::ETXERXSpeed(doc, fields.at(1))));
    AppendObjValue(doc, fields.at(2), out);
    return ToObj(out);
}

}  // namespace codegen

QByteArray OUTPUT_END(CodeContext& doc, const CodeLine& line) {
    return QByteArray(1, static_cast<char>(op::GOTO)) + dazaRorirUtil::IntTo2Chr(kCodeStart + doc.CodeSizeBefore(line));
}

int ETXERXSpeed(CodeContext& doc, QStringView text) {
    double v = 0;
    const QStringView t = codegen::Trimmed(text);
    const bool number = codegen::IsNumber(t, &v);
    if (number) doc.Read(t);
    // A rate is a whole number of the table: 9600.5 is none of them.
    if (number && v != std::trunc(v)) {
        doc.LineFault(CodeContext::Missing(CodeContext::kNoWholeNumber(), t));
        return 0;
    }
    const int rate = number ? codegen::ToInt(v) : 9599;
    for (const PortRate& r : kPortRates)
        if (r.rate == rate) return r.code;
    doc.SrcError(CodeContext::kポート速度が正しくない(), doc.mTargetLine);
    for (const PortRate& r : kPortRates)
        if (r.rate > rate) return r.code;
    return std::end(kPortRates)[-1].code;
}


int FindJumpAddress(CodeContext& doc, const QString& label) {
    const int address = doc.LabelAddress(label);
    if (address >= 0) return address;
    // The line may jump to several labels: the message says which is missing.
    const QString name = label.trimmed();
    doc.SrcError(CodeContext::kラベルが見つかりません() +
                     (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QStringLiteral(")")),
                 doc.mTargetLine);
    return 0;
}

QByteArray JumpImdAddress(CodeContext& doc, const QString& label) {
    return dazaRorirUtil::IntTo2Chr(FindJumpAddress(doc, label));
}
