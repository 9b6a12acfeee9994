// The executor's statements of expressions, ports, motion and display: CALC,
// the port and memory inputs and outputs, ETX and ERX, DIR, MOVE,
// FOOTGROUNDING and the LCD statements with PRINT FORMAT.
#include <limits>

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"
#include "compiler/codegen/CodeGen.h"
#include "compiler/codegen/NumberText.h"
#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"

using namespace playertext;

namespace {

// The widest FORMAT a program can ask for: its digit count is one byte.
constexpr int kMaxFormatWidth = 255;

int GroundingOf(const QString& word) {
    if (Same(word, u"FREE")) return 0;
    if (Same(word, u"RIGHT")) return 1;
    if (Same(word, u"LEFT")) return 2;
    return -1;
}

}  // namespace

bool PlayerExecutor::Calculate(const QString& op, qint32& acc, qint32 x) {
    const quint32 a = quint32(acc);
    const quint32 b = quint32(x);
    // Shifts widen the value with its sign to 64 bits; counts outside 0..63 give 0.
    const quint64 wide = quint64(qint64(acc));
    const bool shiftable = x >= 0 && x <= 63;
    if (op == QLatin1String("+")) acc = qint32(a + b);
    else if (op == QLatin1String("-")) acc = qint32(a - b);
    else if (op == QLatin1String("*")) acc = qint32(a * b);
    else if (op == QLatin1String("/")) {
        if (x == 0) acc = 0;
        else if (acc == std::numeric_limits<qint32>::min() && x == -1) acc = std::numeric_limits<qint32>::min();
        else acc = acc / x;
    } else if (op == QLatin1String("%") || Same(op, u"MOD")) {
        if (x == -1) acc = 0;  // also keeps INT_MIN MOD -1 defined
        else if (x != 0) acc = acc % x;
    } else if (op == QLatin1String(">>")) acc = shiftable ? qint32(quint32(wide >> x)) : 0;
    else if (op == QLatin1String("<<")) acc = shiftable ? qint32(quint32(wide << x)) : 0;
    else if (Same(op, u"AND")) acc = qint32(a & b);
    else if (Same(op, u"OR")) acc = qint32(a | b);
    else if (Same(op, u"XOR")) acc = qint32(a ^ b);
    else return false;
    return true;
}

QString PlayerExecutor::PrintText(rbSrcPlayerClass& p, const rbLinePlayerClass& r, bool checkOnly) {
    const QString text = r.PrmCount() >= 1 ? r.Prm(1) : QString();
    if (StartsWith(text, u"FORMAT(")) {
        // The compiler's reading of FORMAT(value, HEX|DEC|BIN, digits).
        const QString args = dazaRorirUtil::BetweenChr(text, QStringLiteral("("), QStringLiteral(")"));
        const QString value = ParamField(args, 1);
        const QString kind = ParamField(args, 2);
        const QString width = ParamField(args, 3);
        // Value and width are whole numbers, read as the compiler reads them (&H3 is 3).
        for (const QString& number : {value, width})
            if (HasFraction(number)) throw PlayerFault(NoWholeNumber(number).toStdString());
        const int w = qBound(0, codegen::LeadingInt(width), kMaxFormatWidth);
        const QStringList words{QString(), value};
        Evaluation e(p, words, checkOnly);
        const qint32 v = e.Whole(1, 2);
        if (checkOnly) return {};
        const bool dec = Same(kind, u"DEC");
        // An unknown kind is written as HEX.
        QString digits = dec                  ? QString::number(v)
                         : Same(kind, u"BIN") ? QString::number(quint32(v), 2)
                                              : QString::number(quint32(v), 16).toUpper();
        if (digits.size() < w) {
            const QString fill(w - digits.size(), dec ? QLatin1Char(' ') : QLatin1Char('0'));
            digits = dec ? digits + fill : fill + digits;
        }
        return digits;
    }
    // Any other PRINT shows its text as written, only the enclosing quotes
    // dropped: PRINT A shows the letter A, PRINT 65 the digits 65.
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('"'))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"'))) t.chop(1);
    return t;
}

void PlayerExecutor::RunIO(rbSrcPlayerClass& p, const rbLinePlayerClass& r) {
    const auto output = [&](const std::function<void(rbSrcPlayerClass&, int, int)>& event) {
        if (event) {
            const int a = p.GetVal(r.Prm(1));
            const int b = p.GetVal(r.Prm(2));
            event(p, a, b);
        }
        ++p.mPlayPos;
    };
    switch (r.mOp) {
    case CALC: {
        // The target is checked first, so that a value read once (a remote
        // key, a received byte) is not taken and then dropped.
        const QString& target = r.Prm(1);
        if (p.FindVarNum(target.section(QLatin1Char('.'), 0, 0)) < 0)
            throw PlayerFault(
                KV7_TEXT("rbSrcPlayerClass.kUndeclared", "undeclared variable %1").arg(target).toStdString());
        const qint32 acc = Evaluation(p, r.mPrm).Whole(3, r.PrmCount() + 1);
        p.SetVal(acc, target);
        ++p.mPlayPos;
        break;
    }
    case POKE: {
        const int address = p.GetVal(r.Prm(1));
        p.PokeRam(address, p.GetVal(r.Prm(2)));
        ++p.mPlayPos;
        break;
    }
    case ROMPOKE: output(p.ROMPOKE); break;
    case OUT: output(p.DIGITAL_IO_OUT); break;
    case BYTEOUT: output(p.DIGITAL_IO_BYTEOUT); break;
    case LOCATE: output(p.LCD_LOCATE); break;
    case ETX:
        if (p.ETX) {
            // The byte named as the ETX/ERX line names it (ETX "A", ETX "\x0D").
            const qint32 c = p.GetVal(r.Prm(2));
            p.ETX(p, dazaRorirUtil::EtxByteText(quint8(quint32(c) & 0xFFu)));
        }
        ++p.mPlayPos;
        break;
    case ERX: {
        const int target = p.FindVarNum(r.Prm(2));
        p.VarAt(target);  // checked before a received byte is taken
        const int received = p.ERX ? p.ERX(p) : 0;
        if (received < 0) {
            if (r.mJump < 1)
                throw PlayerFault(
                    KV7_TEXT("rbSrcPlayerClass.kErxMissingLabel", "ERX to a missing label").toStdString());
            p.mPlayPos = r.mJump + 1;
        } else {
            p.StoreVar(target, received);
            ++p.mPlayPos;
        }
        break;
    }
    case DIR:
        if (p.DIR) p.DIR(p, r.mAngle, r.mAngleGiven);
        ++p.mPlayPos;
        break;
    case MOVE: {
        const rbLinePlayerClass* state = &r;
        if (!r.mGroundingON && p.mBodyState) state = p.mBodyState.get();
        else p.mBodyState = p.mCmd.value(p.mPlayPos);
        const QList<double> body = state->mBody;  // a handler below may replace the state
        if (p.CHANGE_GROUNDING) p.CHANGE_GROUNDING(p, int(body.value(6)));
        for (int c = 0; c < rbSrcPlayerClass::kChannels; ++c) p.mAngleAttein[c] = r.mAngle.value(c);
        for (int k = 0; k < rbSrcPlayerClass::kBodyValues; ++k) p.mBodyAttein[k] = body.value(k);
        p.CalcMoveSpeed();
        ++p.mPlayPos;
        break;
    }
    case FOOTGROUNDING: {
        const int g = GroundingOf(r.Prm(1));
        if (g >= 0 && p.CHANGE_GROUNDING) p.CHANGE_GROUNDING(p, g);
        p.mBodyState = p.mCmd.value(p.mPlayPos);
        ++p.mPlayPos;
        break;
    }
    case LCDINIT:
        p.mLCDINIT = true;
        if (p.LCD_LCDINIT) p.LCD_LCDINIT(p);
        ++p.mPlayPos;
        break;
    case CLS:
        if (p.LCD_CLS) p.LCD_CLS(p);
        ++p.mPlayPos;
        break;
    case PRINT: {
        const QString text = PrintText(p, r);
        if (p.LCD_PRINT) p.LCD_PRINT(p, text);
        ++p.mPlayPos;
        break;
    }
    default: ++p.mPlayPos; break;
    }
}
