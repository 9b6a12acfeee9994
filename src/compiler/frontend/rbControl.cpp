// Block statements, loops and assignments: their bytes with two-byte jump
// placeholders that the linking pass fills.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"
#include "compiler/frontend/LineText.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/codegen/CodeGen.h"

namespace {
template <size_t N>
bool is(const QString& text, const char (&word)[N]) {
    return lineText::SameWordOf(text, word);
}

constexpr char kIF = char(mrc3024::op::IF);
constexpr char kFOR = char(mrc3024::op::FOR);
constexpr char kNEXT = char(mrc3024::op::NEXT);
constexpr char kTO = char(mrc3024::op::TO);
constexpr char kGOTO = char(mrc3024::op::GOTO);
constexpr char kLET = char(mrc3024::op::LET);
}  // namespace

// What a FOR line of fewer than six tokens (FOR v = a TO b) lacks.
static QString forMissing(const QStringList& e) {
    const auto missing = [](const QString& message, QStringView word = {}) {
        return CodeContext::Missing(message, u"FOR", word);
    };
    if (e.value(2).isEmpty() || e.value(2) == QLatin1String("=")) return missing(CodeContext::kVariableMissing());
    if (e.value(3) != QLatin1String("=")) return missing(CodeContext::kWordMissing(), u"=");
    if (e.value(4).isEmpty() || is(e.value(4), "TO")) return missing(CodeContext::kStartValueMissing());
    if (!is(e.value(5), "TO")) return missing(CodeContext::kWordMissing(), u"TO");
    return missing(CodeContext::kEndValueMissing());
}

bool rbDataClass::ControlLine(int i) {
    rbSrcLineClass& line = Line(i);
    mTargetLine = line.mNum;
    mTargetIndex = i;
    BeginLine();
    // ELSEIF and ELSE begin with the jump out of the branch before them.
    const bool jumpFirst = is(line.mCmd, "ELSEIF") || is(line.mCmd, "ELSE");
    const bool hasTokens = line.mHasElement && line.mElement.size() > 1;
    if (!jumpFirst && !hasTokens) return true;
    // The whole line is built in one buffer; the jump targets are left 0 for
    // the linking pass.
    ObjBuffer bytes;
    const auto placeholder = [&] { bytes.append("\0\0", 2); };
    if (jumpFirst) {
        bytes.append(kGOTO);
        placeholder();
    }
    const qsizetype start = bytes.size();
    bool built = false;
    if (hasTokens) {
        const QStringList& e = line.mElement;
        const int count = static_cast<int>(e.size()) - 1;
        const QString& first = e.at(1);
        // A FOR or NEXT without its parts cannot be completed; the pass ends there.
        const auto cannotComplete = [&](const QString& message) {
            SrcError(message, line.mNum);
            mPass->stopped = true;
            return false;
        };
        // An incomplete expression gives the line no code: it has been named.
        const auto refused = [&] {
            line.mObj.clear();
            return true;
        };
        const auto refusedFor = [&](const QString& message) {
            SrcError(message, line.mNum);
            return refused();
        };
        if (is(line.mCmd, "FOR") && !is(first, "FOR"))  // FOR = 1 TO 5 reads as an assignment
            return cannotComplete(CodeContext::Missing(CodeContext::kVariableMissing(), u"FOR"));
        if (is(first, "IF") || is(first, "ELSEIF")) {
            // Without THEN the condition has no end mark and the controller
            // would read the next instruction as part of it.
            if (e.last() != QLatin1String("THEN")) SrcError(kTHENMissing(), line.mNum);
            bytes.append(kIF);
            placeholder();
            if (!AppendExpression(*this, e, 2, first, bytes)) return refused();
            built = true;
        } else if (is(first, "FOR")) {
            if (count < 6) return cannotComplete(forMissing(e));
            // FOR v = a TO b: a word other than "=" there would not be in the code.
            if (e.at(3) != QLatin1String("="))
                return refusedFor(CodeContext::Missing(CodeContext::kWordMissing(), u"FOR", u"="));
            // Only a DIM variable can count; anything else would be written over.
            if (!FindDim(e.at(2))) SrcError(kFORVariable(), line.mNum);
            bytes.append(kFOR);
            AppendObjValue(*this, e.at(2), bytes);
            AppendUncheckedValue(*this, e.at(4), bytes);
            // Start and end are one operand each: the instruction has no room
            // for an expression, and what followed would be lost.
            if (!is(e.at(5), "TO") || count > 6) SrcError(kFORNEXT文に問題があります(), line.mNum);
            line.mForLength = static_cast<int>(bytes.size() - start);
            bytes.append(kTO);
            AppendObjValue(*this, e.at(2), bytes);
            AppendUncheckedValue(*this, e.at(6), bytes);
            placeholder();
            built = true;
        } else if (is(first, "NEXT")) {
            if (count < 2) return cannotComplete(kNEXT文に問題があります());
            // NEXT names its variable and nothing more.
            if (count > 2)
                LineFault(CodeContext::Missing(CodeContext::kTextLeftOver(), e.mid(3).join(QLatin1Char(' '))));
            bytes.append(kNEXT);
            AppendObjValue(*this, e.at(2), bytes);
            placeholder();
            built = true;
        } else if (first == QLatin1String("=")) {
            if (QStringView(line.mData).trimmed().startsWith(QLatin1Char('=')))
                return refusedFor(CodeContext::Missing(CodeContext::kLeftSideMissing(), u"="));
            bytes.append(kLET);
            // Only a variable or one of its bits can take the value; a number,
            // character or function there would make the controller write
            // over its own code.
            const qsizetype at = bytes.size();
            if (AppendUncheckedValue(*this, count >= 2 ? QStringView(e.at(2)) : QStringView(), bytes)) {
                const auto kind = static_cast<uint8_t>(bytes.at(at));
                if (kind != mrc3024::operand::kByteVar && kind != mrc3024::operand::kIntVar &&
                    kind != mrc3024::operand::kBitVar)
                    SrcError(kLETVariable(), line.mNum);
            }
            if (!AppendExpression(*this, e, 3, first, bytes)) return refused();
            bytes.append(char(mrc3024::kExpressionEnd));
            built = true;
        }
    }
    if (built) {
        line.mObj = ToObj(bytes);
    } else if (jumpFirst) {
        line.mObj.prepend(ToObj(bytes));
    }
    return true;
}

bool rbDataClass::MakeControlCommand() { return RunPass(kControl); }
