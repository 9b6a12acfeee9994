// Values of expressions and conditions as the compiled code computes them.
// The compiler writes an expression as a flat sequence of operands and
// operators in source order, and the controller evaluates it in that order:
// there is no precedence. An operand is a number, a quoted character, a
// variable, one bit of a variable, or a function of the controller (AD(3),
// RND, PEEK(65), ...), read with the compiler's function table. The player
// evaluates the same sequence; a condition is one or more comparisons (or
// bare values, true when not 0) joined by AND, OR or XOR from left to right.
#include "compiler/codegen/InstructionSet.h"
#include "platform/Localization.h"
#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"

using namespace playertext;

namespace {

[[noreturn]] void Fault(const QString& what) { throw PlayerFault(what.toStdString()); }

bool IsComparison(const QString& op) {
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
           op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=");
}

bool IsLogic(const QString& op) { return Same(op, u"AND") || Same(op, u"OR") || Same(op, u"XOR"); }

bool Compare(const QString& op, qint32 a, qint32 b) {
    if (op == QLatin1String("=")) return a == b;
    if (op == QLatin1String(">")) return a > b;
    if (op == QLatin1String("<")) return a < b;
    if (op == QLatin1String(">=")) return a >= b;
    if (op == QLatin1String("<=")) return a <= b;
    if (op == QLatin1String("<>")) return a != b;
    return false;
}

const mrc3024::FunctionInfo* FunctionOf(const QString& word) {
    for (const mrc3024::FunctionInfo& f : mrc3024::kFunctions) {
        if (f.form == mrc3024::FunctionForm::Format) continue;
        const QLatin1String prefix(f.prefix.data(), qsizetype(f.prefix.size()));
        if (word.compare(prefix, Qt::CaseInsensitive) == 0) return &f;
    }
    return nullptr;
}

}  // namespace

PlayerExecutor::Evaluation::Evaluation(rbSrcPlayerClass& player, const QStringList& words, bool dry)
    : p(player), w(words), checkOnly(dry) {}

const QString& PlayerExecutor::Evaluation::Word(int i) const {
    if (i < 1 || i >= w.size()) Fault(KV7_TEXT("rbSrcPlayerClass.kNoOperand", "an operand is missing"));
    return w.at(i);
}

qint32 PlayerExecutor::Evaluation::Call(const mrc3024::FunctionInfo& f, int& i, int end) {
    using mrc3024::FunctionForm;
    const QString name = w.at(i);
    ++i;
    if (f.form == FunctionForm::NoArgument) return checkOnly ? 0 : p.Random();
    if (f.form == FunctionForm::Unsupported)
        Fault(KV7_TEXT("rbSrcPlayerClass.kNoFunction", "%1 is no function of the controller").arg(name));
    // The arguments, each one operand, up to the closing parenthesis.
    QList<qint32> args;
    QList<bool> evaluate;
    const auto event = [&]() -> const std::function<int(rbSrcPlayerClass&, int)>* {
        switch (f.opcode) {
        case mrc3024::op::AD: return f.form == FunctionForm::Rcin ? &p.RCIN : &p.AD;
        case mrc3024::op::SONAR: return &p.SONAR;
        case mrc3024::op::REMOCON: return &p.REMOCON;
        case mrc3024::op::AIMOTORIN:
        case mrc3024::op::MOTORIN: return &p.MOTORIN;
        case mrc3024::op::BYTEIN: return &p.DIGITAL_IO_BYTEIN;
        case mrc3024::op::IN: return &p.DIGITAL_IO_IN;
        case mrc3024::op::ROMPEEK: return &p.ROMPEEK;
        default: return nullptr;
        }
    }();
    // Without a handler an input is 0 and its argument is not evaluated.
    const bool evaluateArgs = checkOnly || f.opcode == mrc3024::op::PEEK || (event && *event);
    const int wanted = f.form == FunctionForm::TwoOperands ? 2 : 1;
    for (int k = 0; k < wanted; ++k) {
        if (k > 0) {
            if (i >= end || Word(i) != QLatin1String(","))
                Fault(KV7_TEXT("rbSrcPlayerClass.kArguments", "%1 needs %2 arguments").arg(name).arg(wanted));
            ++i;
        }
        if (evaluateArgs) {
            args.append(Operand(i, end));
        } else {
            Operand(i, end, /*skip=*/true);
            args.append(0);
        }
    }
    // A comma behind the last argument holds nothing, as behind a statement's last parameter.
    if (i + 1 < end && Word(i) == QLatin1String(",") && Word(i + 1) == QLatin1String(")")) ++i;
    if (i >= end || Word(i) != QLatin1String(")"))
        Fault(KV7_TEXT("rbSrcPlayerClass.kNoClosingParen", "%1 has no closing parenthesis").arg(name));
    ++i;
    if (checkOnly) return 0;
    if (f.opcode == mrc3024::op::PEEK) return p.PeekRam(args.at(0));
    if (!event || !*event) return 0;  // KEYIN and STATE have no simulated input: 0
    return (*event)(p, args.at(0));
}

qint32 PlayerExecutor::Evaluation::Operand(int& i, int end, bool skip) {
    if (i >= end) Fault(KV7_TEXT("rbSrcPlayerClass.kNoOperand", "an operand is missing"));
    const QString& t = Word(i);
    // Only a word that ends in "(" or is RND can name a function, and a
    // variable of that name comes first.
    const bool call = t.endsWith(QLatin1Char('(')) || (t.size() == 3 && Same(t, u"RND") && p.FindVarNum(t) < 0);
    if (call)
        if (const mrc3024::FunctionInfo* f = FunctionOf(t)) {
            if (!skip) return Call(*f, i, end);
            // Past the call without evaluating it.
            const bool wasCheck = checkOnly;
            checkOnly = true;
            Call(*f, i, end);
            checkOnly = wasCheck;
            return 0;
        }
    if (t.size() >= 4 && StartsWith(t, u"RND(") && t.mid(4).count(QLatin1Char('(')) == t.size() - 4) {
        // RND takes no argument: the compiler ignores what stands in its
        // parentheses up to the first ")" (and cautions), and so does the player.
        while (i < end && w.at(i) != QLatin1String(")")) ++i;
        if (i >= end) Fault(KV7_TEXT("rbSrcPlayerClass.kNoClosingParen", "%1 has no closing parenthesis").arg(t));
        ++i;
        return skip || checkOnly ? 0 : p.Random();
    }
    if (t.endsWith(QLatin1Char('(')))
        Fault(KV7_TEXT("rbSrcPlayerClass.kNoFunction", "%1 is no function of the controller").arg(t));
    // A quoted character ends at its closing quote: "A""B" is two texts.
    if (t.startsWith(QLatin1Char('"'))) {
        const qsizetype close = t.indexOf(QLatin1Char('"'), 1);
        if (close > 0 && close + 1 < t.size())
            Fault(KV7_TEXT("rbSrcPlayerClass.kLeftOver", "\"%1\" is left over").arg(t.mid(close + 1)));
    }
    // An operator where an operand is due: only a minus joined to a number
    // (read as one word) makes a value behind another operator.
    qint32 probe = 0;
    if (i > 1 && (Calculate(t, probe, 1) || IsComparison(t)))
        Fault(
            KV7_TEXT("rbSrcPlayerClass.kTwoOperators", "\"%1 %2\": two operators stand together").arg(w.at(i - 1), t));
    if (t == QLatin1String(")") || t == QLatin1String(","))
        Fault(KV7_TEXT("rbSrcPlayerClass.kNoOperand", "an operand is missing"));
    ++i;
    // The language has whole numbers only: a number with a fraction is
    // refused where it is read as a value, as the compiler refuses it.
    if (HasFraction(t)) Fault(NoWholeNumber(t));
    // A name is looked up when the statement runs (an undeclared one is the
    // compiler's error and the running statement's fault).
    if (skip || checkOnly) return 0;
    return p.GetVal(t);
}

qint32 PlayerExecutor::Evaluation::Expression(int& i, int end, bool condition) {
    qint32 acc = 0;
    // A leading sign is an operator on 0, as the compiled sequence starts with it.
    if (i < end && (Word(i) == QLatin1String("-") || Word(i) == QLatin1String("+"))) acc = 0;
    else acc = Operand(i, end);
    while (i < end) {
        const QString& op = Word(i);
        if (condition && (IsComparison(op) || IsLogic(op))) break;
        qint32 probe = 0;
        const bool arithmetic = Calculate(op, probe, 1);
        if (!arithmetic && !IsComparison(op))
            Fault(KV7_TEXT("rbSrcPlayerClass.kNoOperator", "\"%1\" is no operator").arg(op));
        ++i;
        const qint32 x = Operand(i, end);
        if (checkOnly) continue;
        if (arithmetic) Calculate(op, acc, x);
        else acc = Compare(op, acc, x) ? 1 : 0;
    }
    return acc;
}

bool PlayerExecutor::Evaluation::Condition(int begin, int end) {
    int i = begin;
    if (i >= end) Fault(KV7_TEXT("rbSrcPlayerClass.kNoCondition", "the condition is missing"));
    bool result = false;
    QString logic;
    while (true) {
        const qint32 a = Expression(i, end, true);
        bool r = a != 0;
        if (i < end && IsComparison(Word(i))) {
            const QString op = Word(i);
            ++i;
            const qint32 b = Expression(i, end, true);
            r = Compare(op, a, b);
        }
        if (logic.isEmpty()) result = r;
        else if (Same(logic, u"AND")) result = result && r;
        else if (Same(logic, u"OR")) result = result || r;
        else result = result != r;
        if (i >= end) break;
        if (!IsLogic(Word(i))) Fault(QStringLiteral("\"%1\" joins no comparison").arg(Word(i)));
        logic = Word(i);
        ++i;
    }
    return result;
}

bool PlayerExecutor::Evaluation::Single(int begin, int end) {
    int i = begin;
    Operand(i, end, /*skip=*/true);
    return i == end;
}

qint32 PlayerExecutor::Evaluation::Whole(int begin, int end) {
    int i = begin;
    const qint32 v = Expression(i, end, false);
    if (i != end) Fault(QStringLiteral("\"%1\" is no operator").arg(Word(i)));
    return v;
}
