// The executor's statements of expressions, ports, motion and display: CALC,
// the port and memory inputs and outputs, ETX and ERX, DIR, MOVE,
// FOOTGROUNDING and the LCD statements with PRINT FORMAT.
#include <limits>

#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"

using namespace playertext;

namespace {

// The character of a code's low byte, read as Latin-1; the code window
// builds the character it compares ETX texts with in the same way.
QChar CodeChar(qint32 code) { return QChar(char16_t(quint32(code) & 0xFFu)); }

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

QString PlayerExecutor::PrintText(const rbSrcPlayerClass& p, const QString& operand) {
    if (StartsWith(operand, u"FORMAT(")) {
        QString t = operand;
        ReplaceFirst(t, u"FORMAT(", u"");
        ReplaceFirst(t, u")", u"");
        const qint32 v = p.GetVal(Field(t, u",", 1).trimmed());
        const QString kind = Field(t, u",", 2).trimmed();
        const double width = TextToNumber(Field(t, u",", 3).trimmed());
        const int w = width > kMaxFormatWidth ? kMaxFormatWidth : width < 0 ? 0 : int(width);
        const bool dec = Same(kind, u"DEC");
        QString digits = dec                   ? QString::number(v)
                         : Same(kind, u"HEX")  ? QString::number(quint32(v), 16).toUpper()
                         : Same(kind, u"BIN")  ? QString::number(quint32(v), 2)
                                               : QString();
        if (digits.size() < w) {
            const QString fill(w - digits.size(), dec ? QLatin1Char(' ') : QLatin1Char('0'));
            digits = dec ? digits + fill : fill + digits;
        }
        return digits;
    }
    if (operand.contains(QLatin1Char('"'))) {
        QString t = operand;
        t.remove(QLatin1Char('"'));
        return t;
    }
    return QString(CodeChar(p.GetVal(operand)));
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
        qint32 acc = p.GetVal(r.Prm(3));
        for (int k = 4; k <= r.PrmCount(); k += 2) {
            const QString& op = r.Prm(k);
            qint32 probe = 0;
            if (!Calculate(op, probe, 1)) continue;  // a word that is no operator is passed over with its operand
            Calculate(op, acc, p.GetVal(r.Prm(k + 1)));
        }
        p.SetVal(acc, r.Prm(1));
        ++p.mPlayPos;
        break;
    }
    case ROMPEEK: Input(p, r, p.ROMPEEK, 1, 4); break;
    case IN: Input(p, r, p.DIGITAL_IO_IN, 1, 4); break;
    case BYTEIN: Input(p, r, p.DIGITAL_IO_BYTEIN, 1, 4); break;
    case MOTORIN: Input(p, r, p.MOTORIN, 1, 4); break;
    case ROMPOKE: output(p.ROMPOKE); break;
    case OUT: output(p.DIGITAL_IO_OUT); break;
    case BYTEOUT: output(p.DIGITAL_IO_BYTEOUT); break;
    case LOCATE: output(p.LCD_LOCATE); break;
    case ETX:
        if (p.ETX) {
            const qint32 c = p.GetVal(r.Prm(2));
            p.ETX(p, QLatin1Char('"') + CodeChar(c) + QLatin1Char('"'));
        }
        ++p.mPlayPos;
        break;
    case ERX: {
        const int target = p.FindVarNum(r.Prm(2));
        p.VarAt(target);  // checked before a received byte is taken
        const int received = p.ERX ? p.ERX(p) : 0;
        if (received < 0) {
            if (r.mJump < 1) throw PlayerFault("ERX to a missing label");
            p.mPlayPos = r.mJump + 1;
        } else {
            p.VarAt(target) = received;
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
        const QString text = PrintText(p, r.Prm(1));
        if (p.LCD_PRINT) p.LCD_PRINT(p, text);
        ++p.mPlayPos;
        break;
    }
    default: ++p.mPlayPos; break;
    }
}
