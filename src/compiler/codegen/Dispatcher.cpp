// The statement dispatcher: routes every line to the encoder of its keyword.
#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/CodegenText.h"
#include "compiler/codegen/Statements.h"
#include "compiler/codegen/CodeContext.h"
#include "platform/Localization.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

using namespace mrc3024;
using namespace codegen;
namespace M = MRC3024_OBJECT_CODE;

namespace {

// The first row of a keyword wins. Every line is looked up several times, so
// the lookup builds no upper-case copy of a plain word.
// The keywords are upper-case ASCII. A word of other characters is upper-
// cased as a whole first, since some become ASCII letters ("ı" is I).
bool equalsKeyword(QStringView word, std::string_view keyword) {
    if (word.size() != qsizetype(keyword.size())) return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word.at(i).unicode();
        if (c >= u'a' && c <= u'z') c = char16_t(c - 0x20);
        if (c != char16_t(keyword[size_t(i)])) return false;
    }
    return true;
}

// The keywords hashed by their length and their first and last letters,
// upper-cased: open addressing, the first row of a keyword in its slot.
class KeywordTable {
public:
    KeywordTable() {
        for (const StatementInfo& s : kStatements) {
            mLongest = std::max(mLongest, s.keyword.size());
            const QLatin1String k(s.keyword.data(), qsizetype(s.keyword.size()));
            size_t at = hashOf(k);
            while (mSlots[at] && mSlots[at]->keyword != s.keyword) at = (at + 1) & kMask;
            if (!mSlots[at]) mSlots[at] = &s;
        }
    }
    // Only a plain word can equal a keyword as it stands.
    const StatementInfo* find(QStringView word) const {
        if (word.isEmpty() || size_t(word.size()) > mLongest) return nullptr;
        for (size_t at = hashOf(word); mSlots[at]; at = (at + 1) & kMask)
            if (equalsKeyword(word, mSlots[at]->keyword)) return mSlots[at];
        return nullptr;
    }

private:
    static constexpr size_t kSlots = 512;  // several times the rows: short probes
    static constexpr size_t kMask = kSlots - 1;
    static_assert(std::size(kStatements) * 2 < kSlots);
    static size_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? size_t(c - 0x20) : size_t(c); }
    template <typename Text>
    static size_t hashOf(Text word) {
        const size_t first = upper(QChar(word.at(0)).unicode());
        const size_t last = upper(QChar(word.at(word.size() - 1)).unicode());
        return (size_t(word.size()) * 131 + first * 31 + last) & kMask;
    }
    std::array<const StatementInfo*, kSlots> mSlots{};
    size_t mLongest = 0;
};

bool isAscii(QStringView word) {
    for (const QChar c : word)
        if (c.unicode() >= 0x80) return false;
    return true;
}

const StatementInfo* findStatement(QStringView word) {
    static const KeywordTable table;
    if (const StatementInfo* s = table.find(word)) return s;
    // A word of other characters is upper-cased as a whole first.
    return isAscii(word) ? nullptr : table.find(word.toString().toUpper());
}

// The statement of a line's command word, kept on the line. The kept word
// shares mCmd's text; a shared text cannot change in place, so while both
// hold the same text the kept statement is the right one.
const StatementInfo* statementOf(const CodeLine& line) {
    if (line.mStatementWord.constData() != line.mCmd.constData() || line.mStatementWord.size() != line.mCmd.size()) {
        line.mStatement = findStatement(line.mCmd);
        line.mStatementWord = line.mCmd;
    }
    return line.mStatement;
}

template <size_t N>
bool is(const StatementInfo& s, const char (&keyword)[N]) {
    return s.keyword == std::string_view(keyword, N - 1);
}

// The first blank-separated word of a trimmed text.
QStringView firstWord(QStringView text) {
    const QStringView t = codegen::Trimmed(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// "ELSE IF" -> "ELSEIF", "END IF" -> "ENDIF": the line is then that statement.
template <size_t N, size_t M>
void joinTwoWordForm(CodeLine& line, const char (&first)[N], const char (&joined)[M]) {
    // Letters fold one to one: only a word of that length can be it.
    const QLatin1String word(first, qsizetype(N - 1));
    if (line.mCmd.size() != word.size()) return;
    if (isAscii(line.mCmd) ? !equalsKeyword(line.mCmd, std::string_view(first, N - 1))
                           : line.mCmd.compare(word, Qt::CaseInsensitive) != 0)
        return;
    if (firstWord(line.mParam).compare(QLatin1String("IF"), Qt::CaseInsensitive) != 0) return;
    const QString twoWords = QLatin1String(first) + QStringLiteral(" IF");
    const qsizetype at = line.mData.indexOf(twoWords, 0, Qt::CaseInsensitive);
    if (at < 0) return;
    line.mData.replace(at, twoWords.size(), QLatin1String(joined));
    line.SetCmdParam();
}

// Runs a module encoder and files what it found under the current line.
template <typename F>
QByteArray module(CodeContext& doc, F&& encode) {
    M::Issues issues;
    issues.reads = doc.mReads;
    QByteArray out = encode(&issues);
    ReportIssues(doc, issues);
    return out;
}

// The second encoding of a statement reads the same text with the same
// labels as the first, which has reported all that is wrong with it: it
// reports nothing again.
class SecondEncoding final : public CodeContext {
public:
    explicit SecondEncoding(CodeContext& doc) : mDoc(doc) {
        mTargetLine = doc.mTargetLine;
        mTargetIndex = doc.mTargetIndex;
        mMotorLimit = doc.mMotorLimit;
    }
    void SrcCaution(const QString&, int) override {}
    VariableOperand FindVariableOperand(QStringView text) const override { return mDoc.FindVariableOperand(text); }
    std::optional<QString> VariableAtRam(int address) const override { return mDoc.VariableAtRam(address); }
    int LabelAddress(const QString& label) const override { return mDoc.LabelAddress(label); }
    int CodeSizeBefore(const CodeLine& line) const override { return mDoc.CodeSizeBefore(line); }
    void SetLineElements(CodeLine& line) override { mDoc.SetLineElements(line); }

protected:
    bool FileError(const QString&, int) override { return true; }

private:
    CodeContext& mDoc;
};

// Statements with a label operand or own address, from their mParam.
QByteArray encodeJump(CodeContext& doc, const StatementInfo& s, CodeLine& line) {
    if (is(s, "END")) {
        if (!line.mParam.isEmpty()) doc.SrcError(CodeContext::kOneStatementPerLine(), doc.mTargetLine);
        return OUTPUT_END(doc, line);
    }
    if (is(s, "GOSUB")) return OUTPUT_GOSUB(doc, line.mParam);
    if (is(s, "GOTO")) {
        if (line.mParam == QStringLiteral("AUTO")) {
            doc.Read(line.mParam);
            return M::Flow_GOTO_AUTO();
        }
        return OUTPUT_GOTO(doc, line.mParam);
    }
    if (is(s, "MOVEPOS")) return OUTPUT_MOVEPOS(doc, line.mParam);
    if (is(s, "ON")) return OUTPUT_ONGOTO(doc, line.mParam);
    return OUTPUT_ERX(doc, s, line.mParam);
}

// The statements with a label operand or own address.
constexpr std::string_view kJumpKeywords[] = {"END", "GOSUB", "GOTO", "MOVEPOS", "ON", "ERX"};

bool jumpStatement(const StatementInfo& s) {
    return std::find(std::begin(kJumpKeywords), std::end(kJumpKeywords), s.keyword) != std::end(kJumpKeywords);
}

QByteArray fixed(const StatementInfo& s) {
    switch (s.opcode) {
    case op::BREAK: return M::Flow_BREAK();
    case op::LET: return M::Flow_GOTO_AUTO();
    case op::RETURN: return M::Flow_RETURN();
    case op::STOP: return M::Flow_STOP();
    case op::RUN: return M::Flow_RUN();
    case op::WAIT: return M::Flow_WAIT();
    case op::CLS: return M::Lcd_CLS();
    case op::CSOFF: return M::Lcd_CSOFF();
    case op::CSON: return M::Lcd_CSON();
    case op::LCDINIT: return M::Lcd_LCDINIT();
    case op::BEEP: return M::Snd_BEEP_2000();
    default: return {};
    }
}

QByteArray special(CodeContext& doc, const StatementInfo& s, CodeLine& line) {
    const QString& p = line.mParam;
    if (jumpStatement(s)) return encodeJump(doc, s, line);
    if (is(s, "DELAY")) return OUTPUT_DELAY(doc, s, p, line.mWrittenCmd.isEmpty() ? s.commandText : "WAIT...");
    if (is(s, "ACTION")) return OUTPUT_ACTION(doc, s, p);
    if (is(s, "ACCEL")) return OUTPUT_ACCEL_2000(doc, s, p);
    if (is(s, "FPWM")) return OUTPUT_FPWM(doc, s, p);
    if (is(s, "AIMOTOROFF")) return OUTPUT_AIMOTEROFF(doc, p);
    if (is(s, "ETX")) return OUTPUT_ETX(doc, s, p);
    if (is(s, "PRINT")) {
        if (dazaRorirUtil::CheckRoboFunc(p, QStringLiteral("FORMAT("))) return INPUT_FORMAT(doc, p);
        // A comma outside the quotes that nothing follows or precedes would
        // print as part of the text.
        const ParamFields fields(p);
        for (int n = 1; fields.size() > 1 && n <= fields.size(); ++n)
            if (ParameterLeftOut(doc, fields, n, s.commandText)) return {};
        // A quoted text runs to the quote that ends its field; one that
        // closes before text that ends in no quote would show that text.
        for (int n = 1; n <= fields.size(); ++n) {
            const QStringView field = fields.at(n);
            const bool open = field.size() > 1 && field.startsWith(QLatin1Char('"')) && !field.endsWith(QLatin1Char('"'));
            const qsizetype close = open ? field.indexOf(QLatin1Char('"'), 1) : -1;
            if (close > 0 && close + 1 < field.size())
                doc.LineFault(CodeContext::Missing(CodeContext::kTextLeftOver(), Trimmed(field.mid(close + 1))));
        }
        return module(doc, [&](M::Issues* i) { return M::Lcd_PRINT(p, i); });
    }
    if (is(s, "MOVE") || is(s, "POS")) {
        const QByteArray out = module(doc, [&](M::Issues* i) {
            return s.opcode == op::MOVE ? M::Motor_MOVE(p, i) : M::Motor_POS(p, i);
        });
        CheckMotorData(doc, p, line.mNum);
        return out;
    }
    return module(doc, [&](M::Issues* i) -> QByteArray {
        switch (s.opcode) {
        case op::AIMOTOR: return M::Motor_AIMOTOR(p, i);
        case op::DIR: return M::Motor_DIR(p, i);
        case op::GETMOTORSET: return M::Motor_GETMOTORSET(p, i);
        case op::MODE: return M::Motor_HIGHSPEED(p, i);
        case op::INIT: return M::Motor_INIT(p, i);
        case op::MOTOR: return M::Motor_MOTOR(p, true, i);
        case op::MOTOROFF: return M::Motor_MOTOR(p, false, i);
        case op::PTP: return M::Motor_PTP(p, i);
        case op::ZERO: return M::Motor_ZERO(p, i);
        case op::GYROSET: return M::Ana_GYROSET(p, i);
        case op::GYRODIR: return M::Ana_GYRODIR(p, i);
        case op::GYROSENSE: return M::Ana_GYROSENSE(p, i);
        case op::MUSIC: return M::Snd_MUSIC(p, i);
        case 0: return M::Mem_FILL(p, i);  // FILL writes data, no opcode
        default: return {};
        }
    });
}

// Any of these in a line that is no statement makes it an expression line.
bool holdsOperator(const QString& data) {
    static const char* const kMarks[] = {"+", "-", "*", "/", "%", " MOD ", " AND ", " OR ", " XOR ", "<", ">", "="};
    for (const char* m : kMarks)
        if (data.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
    return false;
}

// The word a message names for a line it cannot read: its first word as
// written (a number too, &H10), or the line itself when that does not begin
// with a letter, digit or number (a stray comment that lost its quote), cut
// to what a message can show.
QString unreadableText(const QString& word, const QString& data) {
    constexpr qsizetype kShown = 32;
    if (!word.isEmpty() && (word.at(0).isLetterOrNumber() || codegen::NumberLength(word) > 0)) return word;
    const QString line = data.trimmed();
    return line.size() > kShown ? line.left(kShown) + QStringLiteral("...") : line;
}

void unknownKeyword(CodeContext& doc, const QString& word, const QString& data) {
    doc.SrcError(unreadableText(word, data) + CodeContext::kIs_unknown_keyword(), doc.mTargetLine);
}

}  // namespace

QByteArray MakeOutputCommand(CodeContext& doc, CodeLine& line) {
    doc.mTargetLine = line.mNum;
    doc.BeginLine();
    line.SetCmdParam();
    joinTwoWordForm(line, "ELSE", "ELSEIF");
    joinTwoWordForm(line, "END", "ENDIF");

    const StatementInfo* s = statementOf(line);
    if (!s) {
        const QString word = line.mCmd;
        line.mCmd.clear();
        line.mParam.clear();
        if (line.mData.trimmed().isEmpty()) return line.mObj;  // empty or label-only line
        if (holdsOperator(line.mData)) {
            doc.SetLineElements(line);
            // Only an assignment may stand without a keyword.
            if (line.mElement.value(1) != QStringLiteral("=")) unknownKeyword(doc, firstWord(line.mData).toString(), line.mData);
        } else {
            unknownKeyword(doc, word, line.mData);
            line.mData.clear();
        }
        return line.mObj;
    }

    if (is(*s, "GOSUB") || is(*s, "GOTO")) line.mParam = line.mParam.trimmed().toUpper();
    if (is(*s, "MOVE24")) {
        line.mCmd = QStringLiteral("MOVE");
        line.mParam = QStringLiteral("G24, ") + line.mParam;
        s = statementOf(line);
    }

    // One rule for every statement: its encoder marks what it reads of the
    // parameter text, and a line with text that nothing read is refused.
    ReadScope reading(doc, line.mParam);
    switch (s->action) {
    case StatementAction::Control:
        if (!is(*s, "ELSE") && !is(*s, "ENDIF")) {
            // The control pass reads the tokens, and refuses what it leaves.
            doc.SetLineElements(line);
            doc.Read(line.mParam);
        } else if (!line.mParam.isEmpty()) {
            // ELSE and ENDIF take nothing behind them; a statement there would
            // never run.
            doc.SrcError(CodeContext::kOneStatementPerLine(), doc.mTargetLine);
        }
        return line.mObj;
    case StatementAction::Fixed:
        // A statement that takes nothing would drop what stands behind it.
        if (!line.mParam.isEmpty()) doc.SrcError(CodeContext::kOneStatementPerLine(), doc.mTargetLine);
        line.mObj = fixed(*s);
        break;
    case StatementAction::OneOperand:
        // One operand is the whole text: a comma in it is no separator.
        line.mObj = codegen::CheckParameters(doc, ParamFields(line.mParam), s->rules, s->commandText)
                        ? OUTPUT_ONE_PARAM(doc, s->opcode, line.mParam)
                        : QByteArray();
        break;
    case StatementAction::TwoOperands: {
        const ParamFields fields(doc, line.mParam);
        line.mObj = codegen::CheckParameters(doc, fields, s->rules, s->commandText)
                        ? OUTPUT_TWO_PARAM(doc, s->opcode, fields)
                        : QByteArray();
        break;
    }
    case StatementAction::Special: line.mObj = special(doc, *s, line); break;
    }
    reading.Finish();
    return line.mObj;
}

void CheckAutoProgramRam(CodeContext& doc, const CodeLine& line) {
    const StatementInfo* s = statementOf(line);
    if (!s) return;
    QString command;
    if (is(*s, "ACTION")) {
        command = QStringLiteral("ACTION...");
    } else if (is(*s, "GOTOAUTO") || (is(*s, "GOTO") && line.mParam == QStringLiteral("AUTO"))) {
        command = QStringLiteral("GOTO AUTO...");
    } else {
        return;
    }
    const std::optional<QString> name = doc.VariableAtRam(kRamVariableStart);
    if (!name) return;
    doc.SrcCaution(command + KV7_TEXT("rbDataClass.kAutoProgramChangesVariable",
                                      "The variable \"<--A-->\" shares its memory with the motion program and is changed...")
                                 .replace(QStringLiteral("<--A-->"), *name),
                   line.mNum);
}

bool HasLabelOperand(const CodeLine& line) {
    const StatementInfo* s = statementOf(line);
    return s && jumpStatement(*s);
}

void RelinkLabelStatement(CodeContext& doc, CodeLine& line, int index) {
    const StatementInfo* s = statementOf(line);
    if (!s || !jumpStatement(*s)) return;
    doc.mTargetLine = line.mNum;
    doc.mTargetIndex = index;
    SecondEncoding second(doc);
    // A plain jump keeps its opcode: only its target is written over.
    const bool plain = is(*s, "GOSUB") || (is(*s, "GOTO") && line.mParam != QStringLiteral("AUTO"));
    if (plain && line.mObj.size() == 3 && static_cast<uint8_t>(line.mObj.at(0)) == s->opcode) {
        const auto address = static_cast<quint32>(FindJumpAddress(second, line.mParam));
        char* code = line.mObj.data();
        code[1] = static_cast<char>(address & 0xFF);
        code[2] = static_cast<char>((address >> 8) & 0xFF);
        return;
    }
    line.mObj = encodeJump(second, *s, line);
}

QByteArray EncodeLabelStatement(CodeContext& doc, CodeLine& line, int index) {
    const StatementInfo* s = statementOf(line);
    if (!s || !jumpStatement(*s)) return line.mObj;
    doc.mTargetLine = line.mNum;
    doc.mTargetIndex = index;
    SecondEncoding second(doc);
    return encodeJump(second, *s, line);
}
