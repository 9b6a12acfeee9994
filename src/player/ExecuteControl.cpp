// The executor's dispatch and its statements of control flow, timing, sound,
// SERVO and the four inputs AD(, SONAR(, REMOCON( and RCIN(.
#include <string_view>
#include <unordered_map>

#include "platform/UiSink.h"
#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"
#include "player/PlayerWords.h"

using namespace playertext;

namespace {

[[noreturn]] void Fault(const char* what) { throw PlayerFault(what); }

// One comparison of an IF or ELSEIF.
bool Compare(const QString& op, qint32 a, qint32 b) {
    if (op == QLatin1String("=")) return a == b;
    if (op == QLatin1String(">")) return a > b;
    if (op == QLatin1String("<")) return a < b;
    if (op == QLatin1String(">=")) return a >= b;
    if (op == QLatin1String("<=")) return a <= b;
    if (op == QLatin1String("<>")) return a != b;
    return false;
}

}  // namespace

void PlayerExecutor::Prepare(rbLinePlayerClass& r) {
    static const std::unordered_map<std::string_view, int> ops = {
        {"ON", ON}, {"GOTO", GOTO}, {"GOSUB", GOSUB}, {"RETURN", RETURN}, {"FOR", FOR}, {"NEXT", NEXT},
        {"IF", IF}, {"ELSEIF", IF}, {"END", END}, {"STOP", STOP}, {"SPEED", SPEED}, {"HIGHSPEED", HIGHSPEED},
        {"BEEP", BEEP}, {"TEMPO", TEMPO}, {"MUSIC", MUSIC}, {"DELAY", DELAY}, {"SERVO", SERVO}, {"AD(", AD},
        {"SONAR(", SONAR}, {"REMOCON(", REMOCON}, {"RCIN(", RCIN}, {"ROMPEEK(", ROMPEEK}, {"IN(", IN},
        {"BYTEIN(", BYTEIN}, {"ROMPOKE", ROMPOKE}, {"OUT", OUT}, {"BYTEOUT", BYTEOUT}, {"MOTORIN(", MOTORIN},
        {"ETX", ETX}, {"ERX", ERX}, {"DIR", DIR}, {"MOVE", MOVE}, {"FOOTGROUNDING", FOOTGROUNDING},
        {"LCDINIT", LCDINIT}, {"CLS", CLS}, {"LOCATE", LOCATE}, {"PRINT", PRINT}, {"CALC", CALC},
    };
    // A label record does nothing, whatever its name.
    r.mOp = None;
    char buffer[playerwords::kLongestWord];
    std::string_view key;
    if (r.mMarker || !playerwords::AsciiUpper(r.mCmd, buffer, sizeof buffer, &key)) return;
    const auto it = ops.find(key);
    if (it != ops.end()) r.mOp = it->second;
}

void PlayerExecutor::Run(rbSrcPlayerClass& p, rbLinePlayerClass& r) {
    if (r.mOp == None) {
        ++p.mPlayPos;  // labels, ELSE, ENDIF, WAIT and the words the player passes over
    } else if (r.mOp <= RCIN) {
        RunControl(p, r);
    } else {
        RunIO(p, r);
    }
}

void PlayerExecutor::RunControl(rbSrcPlayerClass& p, rbLinePlayerClass& r) {
    switch (r.mOp) {
    case ON: {
        // The selector counts from 0; a listed label that does not exist is a fault, not a restart.
        const qint32 v = p.VarAt(r.mVarNum);
        if (v < 0 || v >= r.mLabel.size()) {
            ++p.mPlayPos;
        } else {
            if (r.mLabel.at(v) < 1) Fault("ON to a missing label");
            p.mPlayPos = r.mLabel.at(v) + 1;
        }
        break;
    }
    case GOTO:
        if (r.mJump < 1) Fault("GOTO to a missing label");
        p.mPlayPos = r.mJump + 1;
        break;
    case GOSUB:
        if (r.mJump < 1) Fault("GOSUB to a missing label");
        p.mStack.append(p.mPlayPos + 1);
        p.mPlayPos = r.mJump + 1;
        if (p.mStack.size() - 1 > rbSrcPlayerClass::kMaxReturns) p.Fail(QStringLiteral("Stack overflow..."));
        break;
    case RETURN: {
        const qsizetype n = p.mStack.size() - 1;
        if (n < 1) {
            p.Fail(QStringLiteral("Stack error..."));
            break;
        }
        p.mPlayPos = p.mStack.at(n);
        p.mStack.removeLast();
        break;
    }
    case FOR: {
        const qint32 start = p.GetVal(r.Prm(3));
        r.mVarMax = p.GetVal(r.Prm(5));
        p.VarAt(r.mVarNum) = start;
        if (r.mVarMax < start) {
            if (r.mJump < 1) Fault("FOR without NEXT");
            p.mPlayPos = r.mJump + 1;
        } else {
            ++p.mPlayPos;
        }
        break;
    }
    case NEXT: {
        if (r.mJump < 1 || r.mJump >= p.mCmd.size() || !p.mCmd.at(r.mJump)) Fault("NEXT without FOR");
        qint32& v = p.VarAt(r.mVarNum);
        v = qint32(quint32(v) + 1u);
        if (p.mCmd.at(r.mJump)->mVarMax < v) ++p.mPlayPos;
        else p.mPlayPos = r.mJump + 1;
        break;
    }
    case IF: {
        bool result[2] = {false, false};
        const int last = r.PrmCount();
        for (int i = 0; i < 2; ++i) {
            const int j = i == 0 ? 2 : 6;
            if (last < j) continue;
            const qint32 a = p.GetVal(r.Prm(j - 1));
            const qint32 b = p.GetVal(r.Prm(j + 1));
            result[i] = Compare(r.Prm(j), a, b);
        }
        if (last > 4) {
            const QString& logic = r.Prm(4);
            if (Same(logic, u"AND")) result[0] = result[0] && result[1];
            else if (Same(logic, u"OR")) result[0] = result[0] || result[1];
            else if (Same(logic, u"XOR")) result[0] = result[0] != result[1];
        }
        if (result[0]) ++p.mPlayPos;
        else p.mPlayPos = r.mJump;
        break;
    }
    case END:
        p.mPlayPos = 1;
        if (p.STOP_EVENT) p.STOP_EVENT(p);
        break;
    case STOP:
        ++p.mPlayPos;
        p.SetTimer(rbSrcPlayerClass::TimerMode::Off);
        p.mStatus = 1;
        if (p.PAUSE_EVENT) p.PAUSE_EVENT(p);
        break;
    case SPEED:
        p.mSpeed = p.GetVal(r.Prm(1));
        ++p.mPlayPos;
        break;
    case HIGHSPEED:
        p.mHighspeed = Same(r.Prm(1), u"SETON");
        ++p.mPlayPos;
        break;
    case BEEP:
        platform::Beep();
        ++p.mPlayPos;
        break;
    case TEMPO:
        p.mTempo = p.GetVal(r.Prm(1));
        ++p.mPlayPos;
        break;
    case MUSIC: {
        QString text = r.Prm(1);
        text.remove(QLatin1Char('"'));
        if (!p.mNotePlayer && p.mNotePlayerFactory) {
            p.mNotePlayer = p.mNotePlayerFactory();
            if (p.mNotePlayer) p.mNotePlayer->SetInstrument(7);
        }
        if (p.mNotePlayer) {
            p.mNotePlayer->ParseLine(text);
            p.mNotePlayer->SetSpeed(float(p.mNotePlayer->CalcTEMPO2NoteSpeed(p.mTempo)));
            p.mNotePlayer->Play();
        }
        ++p.mPlayPos;
        break;
    }
    case DELAY:
        p.mDelay = p.GetVal(r.Prm(1));
        p.mPrevTime = p.Now();
        ++p.mPlayPos;
        break;
    case SERVO:
        if (p.SERVO) {
            const int channel = p.GetVal(r.Prm(1));
            const int value = p.GetVal(r.Prm(2));
            p.SERVO(p, channel, value);
        }
        ++p.mPlayPos;
        break;
    case AD: Input(p, r, p.AD, 1, 4); break;
    case SONAR: Input(p, r, p.SONAR, 1, 4); break;
    case REMOCON: Input(p, r, p.REMOCON, 1, 4); break;
    case RCIN: Input(p, r, p.RCIN, 1, 4); break;
    default: ++p.mPlayPos; break;
    }
}

void PlayerExecutor::Input(rbSrcPlayerClass& p, const rbLinePlayerClass& r,
                           const std::function<int(rbSrcPlayerClass&, int)>& event, int targetOperand,
                           int argumentOperand) {
    // The target is checked first, so that a value read once (a remote key,
    // a received byte) is not taken and then dropped.
    const int target = p.FindVarNum(r.Prm(targetOperand));
    p.VarAt(target);
    const int value = event ? event(p, p.GetVal(r.Prm(argumentOperand))) : 0;
    p.VarAt(target) = value;  // looked up again: a handler may have changed the lists
    ++p.mPlayPos;
}
