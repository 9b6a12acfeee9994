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

// Tokens from `from` on, in source order, without precedence: the controller
// evaluates them as they stand.
static QByteArray encodeExpression(rbDataClass& doc, const QStringList& tokens, int from) {
    QByteArray out;
    for (qsizetype k = from; k < tokens.size(); ++k) {
        const QString& t = tokens.at(k);
        if (t == QLatin1String("THEN")) {
            out += dazaRorirUtil::gZero;
            continue;
        }
        const QByteArray op = MRC3024_OBJECT_CODE::Operator_Arithmetic(t);
        out += op.isEmpty() ? ElemUncheckedValue(doc, t) : op;
    }
    return out;
}

bool rbDataClass::ControlLine(int i) {
    rbSrcLineClass& line = Line(i);
    mTargetLine = line.mNum;
    mTargetIndex = i;
    if (line.mHasElement && line.mElement.size() > 1) {
        const QStringList& e = line.mElement;
        const int count = static_cast<int>(e.size()) - 1;
        const QString& first = e.at(1);
        // A FOR or NEXT without its parts cannot be completed; the pass ends there.
        const auto cannotComplete = [&](const QString& message) {
            SrcError(message, line.mNum);
            mPass->stopped = true;
            return false;
        };
        if (is(first, "IF") || is(first, "ELSEIF")) {
            // Without THEN the condition has no end mark and the controller
            // would read the next instruction as part of it.
            if (e.last() != QLatin1String("THEN")) SrcError(kTHENMissing(), line.mNum);
            QByteArray bytes(1, kIF);
            bytes += dazaRorirUtil::gZero2;
            bytes += encodeExpression(*this, e, 2);
            line.mObj = bytes;
        } else if (is(first, "FOR")) {
            if (count < 6) return cannotComplete(kFORNEXT文に問題があります());
            // Only a DIM variable can count; anything else would be written over.
            if (!FindDim(e.at(2))) SrcError(kFORVariable(), line.mNum);
            QByteArray bytes(1, kFOR);
            bytes += ElemObjValue(*this, e.at(2));
            bytes += ElemUncheckedValue(*this, e.at(4));
            if (!is(e.at(5), "TO")) SrcError(kFORNEXT文に問題があります(), line.mNum);
            line.mForLength = static_cast<int>(bytes.size());
            bytes += kTO;
            bytes += ElemObjValue(*this, e.at(2));
            bytes += ElemUncheckedValue(*this, e.at(6));
            bytes += dazaRorirUtil::gZero2;
            line.mObj = bytes;
        } else if (is(first, "NEXT")) {
            if (count < 2) return cannotComplete(kNEXT文に問題があります());
            QByteArray bytes(1, kNEXT);
            bytes += ElemObjValue(*this, e.at(2));
            bytes += dazaRorirUtil::gZero2;
            line.mObj = bytes;
        } else if (first == QLatin1String("=")) {
            QByteArray bytes(1, kLET);
            // Only a variable or one of its bits can take the value; a number,
            // character or function there would make the controller write
            // over its own code.
            const QByteArray target = ElemUncheckedValue(*this, e.value(2));
            const auto kind = target.isEmpty() ? 0 : static_cast<uint8_t>(target.at(0));
            if (!target.isEmpty() && kind != mrc3024::operand::kByteVar && kind != mrc3024::operand::kIntVar &&
                kind != mrc3024::operand::kBitVar)
                SrcError(kLETVariable(), line.mNum);
            bytes += target;
            bytes += encodeExpression(*this, e, 3);
            bytes += dazaRorirUtil::gZero;
            line.mObj = bytes;
        }
    }
    if (is(line.mCmd, "ELSEIF") || is(line.mCmd, "ELSE")) {
        QByteArray jump(1, kGOTO);
        jump += dazaRorirUtil::gZero2;
        line.mObj.prepend(jump);
    }
    return true;
}

bool rbDataClass::MakeControlCommand() { return RunPass(kControl); }
