// IF and FOR block pairing: every block line learns the line its jump goes to.
#include "compiler/frontend/rbDataClass.h"
#include "compiler/frontend/rbPassState.h"
#include "compiler/frontend/LineText.h"

namespace {
constexpr auto CI = Qt::CaseInsensitive;
template <size_t N>
bool is(const QString& text, const char (&word)[N]) {
    return lineText::SameWordOf(text, word);
}
}  // namespace

void rbDataClass::FlowBegin() {
    PassState& s = *mPass;
    s.ifStack = {rbIFClass{}};
    s.ifForDepth = {0};
    s.ifHasElse = {false};
    s.branchLine = 0;
    s.forStack = {0};
    s.nextVariable = {QString()};
    s.forIfDepth = {0};
    s.stopped = false;
}

bool rbDataClass::FlowLine(int i) {
    PassState& s = *mPass;
    rbSrcLineClass& line = Line(i);
    const QString& cmd = line.mCmd;
    const bool blockWord = is(cmd, "ELSEIF") || is(cmd, "ELSE") || is(cmd, "ENDIF");
    if (is(cmd, "IF")) {
        const QStringView then = u" THEN ";
        const qsizetype at = IndexOutsideQuotes(line.mData, then);
        const bool behind = at >= 0 && !QStringView(line.mData).mid(at + then.size()).trimmed().isEmpty();
        if (behind) {
            line.mJump = i + 1;
        } else {
            rbIFClass block;
            block.mIfLine = i;
            s.ifStack << block;
            s.ifForDepth << static_cast<int>(s.forStack.size());
            s.ifHasElse << false;
            s.branchLine = i;
        }
    } else if (blockWord && s.branchLine == 0) {
        SrcError(kIF文の使用が不適切です(), line.mNum);
    } else if (blockWord) {
        // A FOR opened inside this branch must be closed before the branch ends.
        if (s.forStack.size() != s.ifForDepth.last()) SrcError(kIF文の使用が不適切です(), line.mNum);
        if (is(cmd, "ENDIF")) {
            Line(s.branchLine).mJump = i;
            const rbIFClass& top = s.ifStack.last();
            for (qsizetype e = 1; e < top.mElseLine.size(); ++e) Line(top.mElseLine.at(e)).mElseJump = i;
            s.ifStack.removeLast();
            s.ifForDepth.removeLast();
            s.ifHasElse.removeLast();
            const rbIFClass& outer = s.ifStack.last();
            s.branchLine = outer.mElseLine.size() > 1 ? outer.mElseLine.last() : outer.mIfLine;
        } else {
            // Nothing can follow the ELSE branch of a block.
            if (s.ifHasElse.last()) SrcError(kIF文の使用が不適切です(), line.mNum);
            if (is(cmd, "ELSE")) s.ifHasElse.last() = true;
            s.ifStack.last().mElseLine << i;
            rbSrcLineClass& branch = Line(s.branchLine);
            branch.mJump = i;
            branch.mHasElse = 3;
            s.branchLine = i;
        }
    }
    if (is(cmd, "FOR")) {
        s.forStack << i;
        // A FOR without its variable is reported at the FOR; its NEXT is not held against it.
        const QString variable = line.mElement.value(2);
        const bool named = is(line.mElement.value(1), "FOR") && variable != QLatin1String("=") &&
                           line.mElement.value(3) == QLatin1String("=");
        s.nextVariable << (named ? variable : QString());
        s.forIfDepth << static_cast<int>(s.ifStack.size());
    } else if (is(cmd, "NEXT")) {
        const int f = s.forStack.last();
        // The NEXT the open loop expects is "NEXT " + its variable; outside
        // every loop none is. Both the whole statement and "NEXT " + its
        // parameter must be it, compared in two parts (the cut falls behind an
        // ASCII blank, and letters fold one to one).
        const QStringView next = u"NEXT ";
        const QStringView variable = s.nextVariable.last();
        const auto isExpected = [&](QStringView text) {
            return f >= 1 && text.size() == next.size() + variable.size() &&
                   text.left(next.size()).compare(next, CI) == 0 &&
                   text.mid(next.size()).compare(variable, CI) == 0;
        };
        const QStringView param = QStringView(line.mParam).trimmed();
        const bool sameNext = f >= 1 && param.size() == variable.size() && param.compare(variable, CI) == 0;
        const bool forUnnamed = f >= 1 && variable.isEmpty();
        if (!forUnnamed && (!isExpected(QStringView(line.mData).trimmed()) || !sameNext)) {
            SrcError(kFORNEXT文に問題があります() + QStringLiteral("...(") + line.mData.trimmed() +
                         QStringLiteral(")"),
                     line.mNum);
        }
        line.mJump = f;
        if (f < 1) {
            SrcError(kFORNEXT文の使用が不適切です(), line.mNum);
            s.stopped = true;
            return false;
        }
        // An IF block opened inside the loop must be closed before its NEXT.
        if (s.ifStack.size() != s.forIfDepth.last()) SrcError(kFORNEXT文の使用が不適切です(), line.mNum);
        Line(f).mJump = i + 1;
        s.forStack.removeLast();
        s.nextVariable.removeLast();
        s.forIfDepth.removeLast();
    }
    return true;
}

bool rbDataClass::FlowEnd() {
    PassState& s = *mPass;
    if (!s.stopped) {
        if (s.branchLine != 0) SrcError(kIF文の使用に問題があります(), Line(s.branchLine).mNum);
        // An open loop is reported at the FOR that is still open.
        if (s.forStack.size() > 1) SrcError(kFORNEXT文に問題があります(), Line(s.forStack.last()).mNum);
        Step(kIf文For文のジャンプ先きアドレスを設定());
    }
    return mErrBoo;
}

bool rbDataClass::SetFlowAddress2() { return RunPass(kFlow); }
