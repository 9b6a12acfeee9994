// Operands, function calls and the parameter checks: the one place where a
// name in the source is given its meaning as an MR-C3024 operand.
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/CodeContext.h"
#include "platform/Localization.h"

#include <cmath>

using namespace mrc3024;

namespace {

QString kOnlyFirstCharacter() {
    return KV7_TEXT("rbDataClass.kOnlyFirstCharacter", "Only the first character of <--A--> is used...");
}
QString kNoSingleByteCode() {
    return KV7_TEXT("rbDataClass.kNoSingleByteCode", " has no code in the controller's character set...");
}

QString kindWord(OperandKind k) {
    switch (k) {
    case OperandKind::Number: return CodeContext::kParm数値();
    case OperandKind::Variable: return CodeContext::kParm変数();
    case OperandKind::Character: return CodeContext::kParm文字();
    case OperandKind::Function: return CodeContext::kParm関数();
    case OperandKind::Error: break;
    }
    return CodeContext::kParmエラー();
}

// RND has no parenthesis after its word: RNDX is another name, not RND.
bool continuesName(QStringView text, size_t prefixSize) {
    const qsizetype at = static_cast<qsizetype>(prefixSize);
    if (at >= text.size() || text.at(at - 1) == QLatin1Char('(')) return false;
    const QChar c = text.at(at);
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Most operands are short unsigned numbers: read them without the general
// number reader (the same value it gives).
bool plainDigits(QStringView text, double* value) {
    constexpr qsizetype kMaxDigits = 9;
    if (text.isEmpty() || text.size() > kMaxDigits) return false;
    int v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

// A number as an operand report shows it.
QString shownText(double number) { return QString::number(number, 'g', 15); }

// The constant operand: 0 and 1 have codes of their own, then one or two
// value bytes (low byte first).
void appendConstant(ObjBuffer& out, int value) {
    char bytes[3];
    out.append(bytes, dazaRorirUtil::WriteVChr(value, bytes));
}

bool isQuoted(QStringView text) {
    return !text.isEmpty() && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"');
}

// Only a text that begins with a sign, a digit, a point or the "&" of a
// prefixed number can read as a number.
bool mayBeNumber(QStringView text) {
    if (text.isEmpty()) return false;
    const char16_t c = text.at(0).unicode();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'&';
}

struct Classified {
    OperandKind kind = OperandKind::Error;
    int value = 0;      // Number: its value; Character: its code
    double number = 0;  // Number: as read
    QStringView rest;   // the text after the operand, trimmed: nothing reads it
};

// The first blank-separated word of a trimmed text; a sign written before a
// number belongs to it (the normaliser set it apart: "- 5").
qsizetype wordEnd(QStringView text) {
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        qsizetype k = 1;
        while (k < text.size() && text.at(k) == QLatin1Char(' ')) ++k;
        if (k < text.size() && (text.at(k).isDigit() || text.at(k) == QLatin1Char('.') || text.at(k) == QLatin1Char('&')))
            i = k;
    }
    while (i < text.size() && text.at(i) != QLatin1Char(' ')) ++i;
    return i;
}

// The end of a call that begins with a function's name: its closing
// parenthesis (RND needs none, and may have one); the whole text when the
// parenthesis is not closed, which the function's encoder reports.
qsizetype callEnd(QStringView text, const FunctionInfo& f) {
    qsizetype open = static_cast<qsizetype>(f.prefix.size()) - 1;
    if (f.form == FunctionForm::NoArgument) {
        open = static_cast<qsizetype>(f.prefix.size());
        while (open < text.size() && text.at(open) == QLatin1Char(' ')) ++open;
        if (open >= text.size() || text.at(open) != QLatin1Char('(')) return static_cast<qsizetype>(f.prefix.size());
    }
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? text.size() : close + 1;
}

// The function a text begins with, if any.
const FunctionInfo* functionOf(QStringView text) {
    for (const FunctionInfo& f : kFunctions) {
        const QLatin1String prefix(f.prefix.data(), static_cast<qsizetype>(f.prefix.size()));
        if (text.startsWith(prefix, Qt::CaseInsensitive) && !continuesName(text, f.prefix.size())) return &f;
    }
    return nullptr;
}

// A text that begins with a double quote: up to its closing quote, all of
// it when none closes it. What follows ("A" "B", "A"B") is more text.
qsizetype quotedLength(QStringView text) {
    const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
    return close < 0 ? text.size() : close + 1;
}

// What the operand a trimmed text begins with means; appends its bytes to
// *out when out is set. The operand is one word, a quoted text to its
// closing quote or a call to its closing parenthesis; what follows it is
// left for the caller, which reads it or refuses the line. Errors are
// recorded in both modes.
Classified classify(CodeContext& doc, QStringView whole, ObjBuffer* out) {
    Classified r;
    if (!whole.isEmpty() && whole.front() == QLatin1Char('"')) {
        const QStringView text = whole.left(quotedLength(whole));
        r.rest = codegen::Trimmed(whole.mid(text.size()));
        if (isQuoted(text)) {
            doc.Read(text);
            r.kind = OperandKind::Character;
            // The character after the opening quote; later characters are ignored.
            r.value = text.size() > 1 ? MRC3024_OBJECT_CODE::LcdCharCode(text.at(1)) : 0;
            if (r.value < 0) {
                doc.SrcError(text.toString() + kNoSingleByteCode(), doc.mTargetLine);
                r.value = 0;
                return r;
            }
            if (out) {
                // Said once, when the bytes are written: the rest of the text is not in them.
                if (text.size() > 3) doc.SrcCaution(CodeContext::Missing(kOnlyFirstCharacter(), text), doc.mTargetLine);
                appendConstant(*out, r.value);
            }
            return r;
        }
    }
    const QStringView text = whole.left(wordEnd(whole));
    r.rest = codegen::Trimmed(whole.mid(text.size()));
    doc.Read(text);
    if (mayBeNumber(text) && (plainDigits(text, &r.number) || codegen::IsNumber(text, &r.number))) {
        r.kind = OperandKind::Number;
        r.value = codegen::ToInt(r.number);
        // The language has whole numbers only: a fraction would be dropped.
        if (r.number != std::trunc(r.number)) doc.LineFault(CodeContext::Missing(CodeContext::kNoWholeNumber(), text));
        if (out) appendConstant(*out, r.value);
        return r;
    }
    switch (const VariableOperand v = doc.FindVariableOperand(text); v.match) {
    case VariableOperand::Found:
        r.kind = OperandKind::Variable;
        if (out) out->append(v.bytes, v.size);
        return r;
    case VariableOperand::BitOutOfRange:
        // Bits 8..15 of a BYTE variable would name the next variable's byte.
        doc.SrcError(QLatin1Char('"') + text.toString() + QStringLiteral("\" ") + CodeContext::kBitOutOfRange(),
                     doc.mTargetLine);
        r.kind = OperandKind::Error;
        return r;
    case VariableOperand::None: break;
    }
    if (const FunctionInfo* f = functionOf(whole)) {
        const QStringView call = whole.left(callEnd(whole, *f));
        r.rest = codegen::Trimmed(whole.mid(call.size()));
        r.kind = OperandKind::Function;
        // The call reads its arguments itself: what it leaves is refused there.
        doc.Read(call);
        if (out) {
            const QByteArray bytes = EncodeFunction(doc, *f, call);
            out->append(bytes.constData(), bytes.size());
        }
        return r;
    }
    doc.SrcError(QLatin1Char('"') + text.toString() + CodeContext::kIs_not_defined(), doc.mTargetLine);
    r.kind = OperandKind::Error;
    return r;
}

// How much of a trimmed text its first operand takes, as classify reads it.
qsizetype operandLength(const CodeContext& doc, QStringView whole) {
    if (!whole.isEmpty() && whole.front() == QLatin1Char('"') && isQuoted(whole.left(quotedLength(whole))))
        return quotedLength(whole);
    const qsizetype word = wordEnd(whole);
    const QStringView text = whole.left(word);
    if (mayBeNumber(text) && codegen::IsNumber(text)) return word;
    if (doc.FindVariableOperand(text).match != VariableOperand::None) return word;
    if (const FunctionInfo* f = functionOf(whole)) return callEnd(whole, *f);
    return word;
}

// A text left over behind an operand is refused, quoted; behind an operand
// that is none (a name not defined), that is the line's one fault.
void refuseRest(CodeContext& doc, const Classified& r) {
    if (!r.rest.isEmpty() && r.kind != OperandKind::Error)
        doc.LineFault(CodeContext::Missing(CodeContext::kTextLeftOver(), r.rest));
}

// The shown text of an operand report.
QString shownOf(const Classified& r, QStringView text) {
    return r.kind == OperandKind::Number ? shownText(r.number) : text.toString();
}

bool accepts(ParamKind allowed, OperandKind k) {
    if (allowed == ParamKind::Number) return k == OperandKind::Number || k == OperandKind::Character;
    return k == OperandKind::Number || k == OperandKind::Variable || k == OperandKind::Character;
}

bool accepts(const QString& allowed, OperandKind k) {
    if (allowed == CodeContext::kParm数値()) return k == OperandKind::Number || k == OperandKind::Character;
    if (allowed == CodeContext::kParm変数())
        return k == OperandKind::Number || k == OperandKind::Variable || k == OperandKind::Character;
    if (allowed == CodeContext::kParm文字()) return k == OperandKind::Character;
    if (allowed == CodeContext::kParm関数()) return k == OperandKind::Function;
    return false;
}

QString rangeText(int min, int max) { return QStringLiteral(" (%1 - %2)").arg(min).arg(max); }

// The range check on a value; cautionMax 0 selects the plain form. The
// command text is made only for a message.
template <typename CommandText>
void checkValue(CodeContext& doc, int v, int min, int max, int cautionMin, int cautionMax, CommandText cmd) {
    if (cautionMax != 0) {
        if (v >= cautionMin && v <= cautionMax) return;
        // Each message names the range it broke.
        if (v < min || v > max) {
            doc.SrcError(codegen::OutOfRange(cmd(), min, max), doc.mTargetLine);
        } else {
            doc.SrcCaution(codegen::OutOfRange(cmd(), cautionMin, cautionMax), doc.mTargetLine);
        }
        return;
    }
    if (v < min || v > max) {
        const QString message = cmd();
        doc.SrcError((message.isEmpty() ? CodeContext::kValueOutOfRange() : message) + rangeText(min, max),
                     doc.mTargetLine);
    }
}

// One parameter (trimmed field text) against its rule: its kind, then its
// range (a quoted character by its code, a number by its value).
template <typename Accepts, typename CommandText>
void checkField(CodeContext& doc, QStringView field, int index, Accepts accepted, int min, int max, int cautionMin,
                int cautionMax, CommandText cmd) {
    const Classified r = classify(doc, field, nullptr);
    // A parameter is one value: an expression or a second value has no place
    // in the instruction. That is the fault, whatever its first word is.
    if (!r.rest.isEmpty()) {
        doc.LineFault(CodeContext::SingleValue(cmd(), index, r.rest));
        return;
    }
    if (!accepted(r.kind)) doc.SrcError(codegen::CannotUseParam(cmd(), shownOf(r, field), index), doc.mTargetLine);
    if (r.kind == OperandKind::Number || r.kind == OperandKind::Character)
        checkValue(doc, r.value, min, max, cautionMin, cautionMax, cmd);
}

// The bytes of a trimmed operand with the 16-bit range report of values no
// parameter check sees.
bool appendUnchecked(CodeContext& doc, QStringView t, ObjBuffer& out) {
    // Most such operands are small numbers, which need no range report.
    double v = 0;
    if (mayBeNumber(t) && !(t.size() <= 5 && plainDigits(t, &v) && v <= 0xFFFF)) {
        if (codegen::IsNumber(t, &v)) {
            const int value = codegen::ToInt(v);
            if (value < 0 || value > 0xFFFF)
                doc.SrcError(QLatin1Char('"') + t.toString() + QStringLiteral("\" ") +
                                 codegen::OutOfRange(QString(), 0, 0xFFFF),
                             doc.mTargetLine);
        }
    }
    const qsizetype before = out.size();
    refuseRest(doc, classify(doc, t, &out));
    return out.size() != before;
}

}  // namespace

namespace codegen {

ParamFields::ParamFields(QStringView text) {
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            mFields.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    mFields.append(text.mid(start));
}

void ParamFields::ReadCommas(QStringView text, ReadMarks* reads) const {
    if (!reads) return;
    for (qsizetype n = 1; n < mFields.size(); ++n) {
        const QStringView field = mFields.at(n - 1);
        reads->Read(text.mid(field.constData() - text.constData() + field.size(), 1));
    }
}

ParamFields::ParamFields(CodeContext& doc, QStringView text) : ParamFields(text) { ReadCommas(text, doc.mReads); }

ParamFields::ParamFields(QStringView text, MRC3024_OBJECT_CODE::Issues* issues) : ParamFields(text) {
    ReadCommas(text, issues ? issues->reads : nullptr);
}

bool ParameterLeftOut(CodeContext& doc, const ParamFields& fields, int index, std::string_view commandText) {
    if (!fields.at(index).isEmpty()) return false;
    // Fewer fields than parameters, and one of them holds two values: the
    // comma between them is what is missing.
    if (index > fields.size()) {
        for (int n = 1; n <= fields.size(); ++n) {
            const QStringView field = fields.at(n);
            const QStringView rest = OperandRest(doc, field);
            if (rest.isEmpty() || field.isEmpty()) continue;
            const QStringView first = Trimmed(field.left(rest.constData() - field.constData()));
            doc.SrcError(CodeContext::Missing(CodeContext::kCommaMissing(), first, rest), doc.mTargetLine);
            return true;
        }
    }
    doc.SrcError(CodeContext::ParameterMissing(Text(commandText), index), doc.mTargetLine);
    return true;
}

bool CheckParameters(CodeContext& doc, const ParamFields& fields, std::span<const ParamRule> rules,
                     std::string_view commandText) {
    // A parameter left out is that one fault: it is named, and nothing is
    // read of a text that is not there.
    for (const ParamRule& rule : rules)
        if (ParameterLeftOut(doc, fields, rule.index, commandText)) return false;
    for (const ParamRule& rule : rules) {
        checkField(
            doc, fields.at(rule.index), rule.index, [&](OperandKind k) { return accepts(rule.kind, k); }, rule.min,
            rule.max, rule.cautionMin, rule.cautionMax, [&] { return Text(commandText); });
    }
    return true;
}

}  // namespace codegen

bool AppendObjValue(CodeContext& doc, QStringView text, ObjBuffer& out) {
    const qsizetype before = out.size();
    refuseRest(doc, classify(doc, codegen::Trimmed(text), &out));
    return out.size() != before;
}

bool AppendUncheckedValue(CodeContext& doc, QStringView text, ObjBuffer& out) {
    return appendUnchecked(doc, codegen::Trimmed(text), out);
}

namespace {
bool isComparison(QStringView t) {
    return t == u"=" || t == u"<>" || t == u"<" || t == u">" || t == u"<=" || t == u">=";
}
bool isLogic(QStringView t) { return t == u"AND" || t == u"OR" || t == u"XOR"; }

// The tokens from k on as written, blank-separated: the text a line leaves over.
QString tokensFrom(const QStringList& tokens, qsizetype k) { return tokens.mid(k).join(QLatin1Char(' ')); }
}  // namespace

namespace {
// The tokenizer cuts at every sign, also inside a call's parentheses
// (AD( - 1)): the tokens of a call that is not closed are joined again up to
// its closing parenthesis, so that the call is one operand.
QStringList joinedCalls(const QStringList& tokens, int from) {
    const auto open = [](const QString& t) {
        if (t.startsWith(QLatin1Char('"'))) return 0;
        return int(t.count(QLatin1Char('('))) - int(t.count(QLatin1Char(')')));
    };
    QStringList out = tokens.mid(0, from);
    for (qsizetype k = from; k < tokens.size(); ++k) {
        QString t = tokens.at(k);
        int depth = open(t);
        qsizetype end = k;
        while (depth > 0 && end + 1 < tokens.size()) {
            const QString& next = tokens.at(++end);
            t += QLatin1Char(' ') + next;
            depth += open(next);
        }
        // Joined only when the parenthesis closes: otherwise the call reports it.
        if (depth == 0 && end > k) {
            out << t;
            k = end;
        } else {
            out << tokens.at(k);
        }
    }
    return out;
}

// A word operator the tokenizer left joined to the word behind it, where it
// stands behind another operator ("AND AND C" gives "AND" and "AND C").
QStringView leadingWordOperator(const QString& t) {
    for (const QLatin1StringView word : {QLatin1StringView("AND "), QLatin1StringView("OR "),
                                         QLatin1StringView("XOR "), QLatin1StringView("MOD ")})
        if (t.startsWith(word, Qt::CaseInsensitive)) return QStringView(t).left(word.size() - 1);
    return {};
}
}  // namespace

bool AppendExpression(CodeContext& doc, const QStringList& written, int from, QStringView head, ObjBuffer& out) {
    const QStringList tokens = joinedCalls(written, from);
    const auto refuse = [&](const QString& message, QStringView a, QStringView b = {}) {
        doc.SrcError(CodeContext::Missing(message, a, b), doc.mTargetLine);
        return false;
    };
    const bool condition = head != u"=";
    QStringView lastOperator = head;  // what the next operand is the right side of
    QStringView lastOperand;
    bool wantOperand = true;
    bool anyOperand = false;
    // A sign may begin a value: the expression's, or in a condition either
    // side of a comparison and each comparison that AND, OR or XOR joins.
    bool valueStart = true;
    bool compared = false;  // the comparison being read has its operator
    const auto rightSideMissing = [&] {
        if (anyOperand || lastOperator != head) return refuse(CodeContext::kRightSideMissing(), lastOperator);
        return head == u"=" ? refuse(CodeContext::kRightSideMissing(), head)
                            : refuse(CodeContext::kConditionMissing(), head);
    };
    for (qsizetype k = from; k < tokens.size(); ++k) {
        const QString& t = tokens.at(k);
        if (t.size() == 4 && t == QLatin1String("THEN")) {
            // THEN closes a condition, as the last word of its line; anywhere
            // else nothing reads it and what follows it.
            if (!condition || k + 1 < tokens.size()) {
                doc.LineFault(CodeContext::Missing(CodeContext::kTextLeftOver(), tokensFrom(tokens, k)));
                return false;
            }
            if (wantOperand) return rightSideMissing();
            out.append(char(kExpressionEnd));
            continue;
        }
        const int code = MRC3024_OBJECT_CODE::OperatorCode(t);
        if (code >= 0) {
            if (wantOperand) {
                const bool sign = t == QLatin1String("-") || t == QLatin1String("+");
                if (!sign) {
                    return anyOperand ? refuse(CodeContext::kRightSideMissing(), lastOperator)
                                      : refuse(CodeContext::kLeftSideMissing(), t);
                }
                // Behind another operator only a minus joined to a number
                // (a negative number) reads as one value.
                const bool negativeNumber = t == QLatin1String("-") && k + 1 < tokens.size() &&
                                            codegen::IsNumber(QStringView(tokens.at(k + 1)));
                if (!valueStart && !negativeNumber) return refuse(CodeContext::kOperatorsInARow(), lastOperator, t);
            }
            if (!wantOperand && condition) {
                // A condition is comparisons joined by AND, OR or XOR: a
                // second comparison needs its own left side.
                if (isComparison(t) && compared) return refuse(CodeContext::kComparisonsInARow(), t);
                if (isComparison(t)) compared = true;
                if (isLogic(t)) compared = false;
            }
            out.append(char(code));
            valueStart = wantOperand ? false : condition && (isComparison(t) || isLogic(t));
            lastOperator = t;
            wantOperand = true;
            continue;
        }
        if (!wantOperand) return refuse(CodeContext::kOperatorMissing(), lastOperand, t);
        if (const QStringView word = leadingWordOperator(t); !word.isEmpty() && lastOperator != head)
            return refuse(CodeContext::kOperatorsInARow(), lastOperator, word.toString().toUpper());
        // A word operator is set apart only with a blank on both sides: at the
        // end it stays on its left operand ("I AND").
        if (!t.startsWith(QLatin1Char('"')) && t.contains(QLatin1Char(' '))) {
            for (const QLatin1StringView word : {QLatin1StringView(" AND"), QLatin1StringView(" OR"),
                                                 QLatin1StringView(" XOR"), QLatin1StringView(" MOD")})
                if (t.endsWith(word, Qt::CaseInsensitive))
                    return refuse(CodeContext::kRightSideMissing(), QString(word.mid(1)));
        }
        AppendUncheckedValue(doc, t, out);
        lastOperand = t;
        wantOperand = false;
        anyOperand = true;
        valueStart = false;
    }
    return wantOperand ? rightSideMissing() : true;
}

QStringView OperandRest(const CodeContext& doc, QStringView text) {
    const QStringView t = codegen::Trimmed(text);
    return codegen::Trimmed(t.mid(operandLength(doc, t)));
}

QStringList SplitParams(const QString& text) {
    const codegen::ParamFields fields(text);
    QStringList out;
    out.reserve(fields.size());
    for (int n = 1; n <= fields.size(); ++n) out << fields.raw(n).toString();
    return out;
}

QString ParamField(const QString& text, int n) { return codegen::ParamFields(text).at(n).toString(); }

QByteArray ElemObjValue(CodeContext& doc, const QString& text) {
    ObjBuffer out;
    refuseRest(doc, classify(doc, codegen::Trimmed(text), &out));
    return ToObj(out);
}

OperandReport ElemObjKind(CodeContext& doc, const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    const Classified c = classify(doc, t, nullptr);
    OperandReport r;
    r.kind = c.kind;
    r.value = c.value;
    r.shown = shownOf(c, t);
    return r;
}

QString ElemObjValue(CodeContext& doc, const QString& text, bool kindMode) {
    if (!kindMode) return QString::fromLatin1(ElemObjValue(doc, text));
    const OperandReport r = ElemObjKind(doc, text);
    return kindWord(r.kind) + QLatin1Char(':') + r.shown;
}

QByteArray ElemImdValue(CodeContext& doc, const QString& text) { return ElemObjValue(doc, text); }

bool ReportWideConstant(CodeContext& doc, const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    double v = 0;
    if (!codegen::IsNumber(t, &v)) return false;
    const int value = codegen::ToInt(v);
    if (value >= 0 && value <= 0xFFFF) return false;
    doc.SrcError(QLatin1Char('"') + t.toString() + QStringLiteral("\" ") + codegen::OutOfRange(QString(), 0, 0xFFFF),
                 doc.mTargetLine);
    return true;
}

QByteArray ElemUncheckedValue(CodeContext& doc, const QString& text) {
    ObjBuffer out;
    appendUnchecked(doc, codegen::Trimmed(text), out);
    return ToObj(out);
}

void CheckParameter(CodeContext& doc, const QString& params, int index, const QString& allowed, int min, int max,
                    int cautionMin, int cautionMax, const QString& commandText) {
    checkField(
        doc, codegen::ParamFields(params).at(index), index, [&](OperandKind k) { return accepts(allowed, k); }, min,
        max, cautionMin, cautionMax, [&] { return commandText; });
}

void CheckParameter(CodeContext& doc, const QString& params, int index, const QString& allowed, int min, int max,
                    const QString& commandText) {
    CheckParameter(doc, params, index, allowed, min, max, 0, 0, commandText);
}

bool CheckParameters(CodeContext& doc, const QString& params, std::span<const ParamRule> rules,
                     std::string_view commandText) {
    return codegen::CheckParameters(doc, codegen::ParamFields(params), rules, commandText);
}

QString CheckCmdValue(CodeContext& doc, int value, int min, int max, const QString& message) {
    if (value < min || value > max) {
        doc.SrcError((message.isEmpty() ? CodeContext::kValueOutOfRange() : message) + rangeText(min, max),
                     doc.mTargetLine);
        value = qMin(qMax(value, min), max);
    }
    return QString::number(value);
}

QString CheckCmdValue(CodeContext& doc, const QString& value, int min, int max, const QString& message) {
    return CheckCmdValue(doc, codegen::LeadingInt(value), min, max, message);
}

QString CheckCmdValue(CodeContext& doc, const QString& value, int min, int max, int cautionMin, int cautionMax,
                      const QString& commandText) {
    int v = codegen::LeadingInt(value);
    if (v < cautionMin || v > cautionMax) {
        if (v < min || v > max) {
            doc.SrcError(codegen::OutOfRange(commandText, min, max), doc.mTargetLine);
        } else {
            doc.SrcCaution(codegen::OutOfRange(commandText, cautionMin, cautionMax), doc.mTargetLine);
        }
        v = qMin(qMax(v, min), max);
    }
    return QString::number(v);
}

namespace {
// The name a function's messages give it: its command text without the dots.
QString functionName(const FunctionInfo& f) {
    std::string_view name = f.commandText.empty() ? f.prefix : f.commandText;
    while (!name.empty() && (name.back() == '.' || name.back() == '(')) name.remove_suffix(1);
    return codegen::Text(name);
}

// A call opened with "(" must be closed; false after saying so.
bool closed(CodeContext& doc, QStringView call, const QString& name) {
    const qsizetype open = call.indexOf(QLatin1Char('('));
    if (open < 0 || call.indexOf(QLatin1Char(')'), open + 1) > 0) return true;
    doc.SrcError(CodeContext::Missing(CodeContext::kClosingParenMissing(), name), doc.mTargetLine);
    return false;
}

// The argument list of a call: the text between its first "(" and the next
// ")" or "(", trimmed. The name with its "(" and the ")" are read.
QStringView argumentsOf(CodeContext& doc, QStringView call) {
    const qsizetype open = call.indexOf(QLatin1Char('('));
    if (open < 0) return {};
    qsizetype end = open + 1;
    while (end < call.size() && call.at(end) != QLatin1Char(')') && call.at(end) != QLatin1Char('(')) ++end;
    doc.Read(call.left(open + 1));
    if (end < call.size() && call.at(end) == QLatin1Char(')')) doc.Read(call.mid(end, 1));
    return codegen::Trimmed(call.mid(open + 1, end - open - 1));
}
}  // namespace

QByteArray EncodeFunction(CodeContext& doc, const FunctionInfo& f, QStringView call) {
    if (f.form != FunctionForm::Unsupported && !closed(doc, call, functionName(f))) return {};
    // The call reads its own words: what no argument takes is left over.
    ReadScope reading(doc, call);
    if (f.form == FunctionForm::Format) {
        const QByteArray print = INPUT_FORMAT(doc, call);
        reading.Finish();
        return print;
    }
    const QByteArray opcode(1, static_cast<char>(f.opcode));
    QByteArray out;
    switch (f.form) {
    case FunctionForm::OneOperand: {
        const QStringView args = argumentsOf(doc, call);
        if (!codegen::CheckParameters(doc, codegen::ParamFields(args), f.rules, f.commandText)) return {};
        ObjBuffer operand;
        if (!AppendObjValue(doc, args, operand)) return {};
        out = opcode + ToObj(operand);
        break;
    }
    case FunctionForm::Rcin: {
        const QStringView args = argumentsOf(doc, call);
        if (!codegen::CheckParameters(doc, codegen::ParamFields(args), f.rules, f.commandText)) return {};
        out = opcode + dazaRorirUtil::rbVChr(static_cast<int>(
                           qBound(qint64(0), qint64(codegen::LeadingInt(args)) + kRcinOffset, qint64(0xFFFF))));
        break;
    }
    case FunctionForm::TwoOperands: {
        const QStringView args = argumentsOf(doc, call);
        const codegen::ParamFields fields(doc, args);
        if (!codegen::CheckParameters(doc, fields, f.rules, f.commandText)) return {};
        ObjBuffer operands;
        AppendObjValue(doc, fields.at(1), operands);
        AppendObjValue(doc, fields.at(2), operands);
        out = opcode + ToObj(operands);
        break;
    }
    case FunctionForm::NoArgument: {
        // RND takes no argument; a text behind the word is dropped from the code.
        doc.Read(call);
        const QStringView rest = codegen::Trimmed(codegen::Trimmed(call).mid(static_cast<qsizetype>(f.prefix.size())));
        if (!rest.isEmpty())
            doc.SrcCaution(CodeContext::Missing(CodeContext::kTextAfterRndIgnored(), rest), doc.mTargetLine);
        return opcode;
    }
    case FunctionForm::Format: break;
    case FunctionForm::Unsupported:
        doc.Read(call);
        doc.SrcError(codegen::Text(f.commandText) + CodeContext::kIs_not_support(), doc.mTargetLine);
        return {};
    }
    reading.Finish();
    return out;
}

QByteArray INPUT_FORMAT(CodeContext& doc, QStringView text) {
    const QString cmd = QStringLiteral("FORMAT...");
    if (!closed(doc, text, QStringLiteral("FORMAT"))) return {};
    const QStringView args = argumentsOf(doc, text);
    const codegen::ParamFields fields(doc, args);
    for (int n = 1; n <= 3; ++n)
        if (codegen::ParameterLeftOut(doc, fields, n, "FORMAT...")) return {};
    // FORMAT reads three parameters and ends at its parenthesis: a fourth,
    // or text behind it, is left over.
    const QStringView format = fields.at(2);
    QByteArray out(1, static_cast<char>(op::PRINT));
    doc.Read(format);
    if (format.compare(QLatin1String("HEX"), Qt::CaseInsensitive) == 0) {
        out.append(static_cast<char>(operand::kFormatHex));
    } else if (format.compare(QLatin1String("DEC"), Qt::CaseInsensitive) == 0) {
        out.append(static_cast<char>(operand::kFormatDec));
    } else if (format.compare(QLatin1String("BIN"), Qt::CaseInsensitive) == 0) {
        out.append(static_cast<char>(operand::kFormatBin));
    } else {
        out.append(static_cast<char>(operand::kFormatHex));
        doc.SrcError(format.toString() + CodeContext::kIs_unknown_keyword(), doc.mTargetLine);
    }
    const auto command = [&] { return cmd; };
    const auto variable = [](OperandKind k) { return accepts(ParamKind::Variable, k); };
    const auto number = [](OperandKind k) { return accepts(ParamKind::Number, k); };
    checkField(doc, fields.at(1), 1, variable, 0, 65535, 0, 0, command);
    ObjBuffer value;
    AppendObjValue(doc, fields.at(1), value);
    checkField(doc, fields.at(3), 3, number, 0, 255, 0, 0, command);
    out += ToObj(value);
    // A digit count above 255 has been reported; the byte keeps the largest count.
    out.append(static_cast<char>(qBound(0, codegen::LeadingInt(fields.at(3)), 255)));
    return out;
}

void ReportIssues(CodeContext& doc, const MRC3024_OBJECT_CODE::Issues& issues) {
    for (const auto& i : issues.list) {
        if (i.caution) {
            doc.SrcCaution(i.message, doc.mTargetLine);
        } else {
            doc.SrcError(i.message, doc.mTargetLine);
        }
    }
}

namespace codegen {

QString CannotUseParam(const QString& cmd, const QString& shown, int index) {
    return cmd + CodeContext::kCannotBeUseParam()
                     .replace(QStringLiteral("<--A-->"), shown)
                     .replace(QStringLiteral("<--B-->"), QString::number(index));
}

QString OutOfRange(const QString& cmd, int min, int max) {
    return cmd + CodeContext::kValueOutOfRange() + rangeText(min, max);
}

}  // namespace codegen
