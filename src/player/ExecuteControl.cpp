// The executor's dispatch and its statements of control flow, timing, sound,
// and SERVO, and the checks made of every record before a run.
#include <string_view>
#include <unordered_map>

#include "platform/UiSink.h"
#include "platform/Localization.h"
#include "player/PlayerExecutor.h"
#include "player/PlayerText.h"
#include "player/PlayerWords.h"

using namespace playertext;

namespace {

[[noreturn]] void Fault(const QString& what) { throw PlayerFault(what.toStdString()); }

// The end of an IF or ELSEIF condition: its THEN.
int ConditionEnd(const rbLinePlayerClass& r) {
    const int last = r.PrmCount();
    return last >= 1 && Same(r.mPrm.at(last), u"THEN") ? last : last + 1;
}

// The operand index of a FOR's TO (0 when there is none).
int ToIndex(const rbLinePlayerClass& r) {
    for (int k = 1; k <= r.PrmCount(); ++k)
        if (Same(r.mPrm.at(k), u"TO")) return k;
    return 0;
}

}  // namespace

void PlayerExecutor::Prepare(rbLinePlayerClass& r) {
    static const std::unordered_map<std::string_view, int> ops = {
        {"ON", ON}, {"GOTO", GOTO}, {"GOSUB", GOSUB}, {"RETURN", RETURN}, {"FOR", FOR}, {"NEXT", NEXT},
        {"IF", IF}, {"ELSEIF", IF}, {"END", END}, {"STOP", STOP}, {"SPEED", SPEED}, {"HIGHSPEED", HIGHSPEED},
        {"BEEP", BEEP}, {"TEMPO", TEMPO}, {"MUSIC", MUSIC}, {"DELAY", DELAY}, {"SERVO", SERVO},
        {"ROMPOKE", ROMPOKE}, {"OUT", OUT}, {"BYTEOUT", BYTEOUT}, {"ETX", ETX}, {"ERX", ERX}, {"DIR", DIR},
        {"MOVE", MOVE}, {"FOOTGROUNDING", FOOTGROUNDING}, {"LCDINIT", LCDINIT}, {"CLS", CLS},
        {"LOCATE", LOCATE}, {"PRINT", PRINT}, {"CALC", CALC}, {"POKE", POKE},
    };
    // A label record does nothing, whatever its name.
    r.mOp = None;
    // An assignment from a function (X = AD( 5 ) * 2) is a calculation.
    if (!r.mMarker && r.mCmd.endsWith(QLatin1Char('(')) && r.PrmCount() >= 3) {
        r.mOp = CALC;
        return;
    }
    char buffer[playerwords::kLongestWord];
    std::string_view key;
    if (r.mMarker || !playerwords::AsciiUpper(r.mCmd, buffer, sizeof buffer, &key)) return;
    const auto it = ops.find(key);
    if (it != ops.end()) r.mOp = it->second;
}

void PlayerExecutor::Run(rbSrcPlayerClass& p, rbLinePlayerClass& r) {
    if (r.mOp == None) {
        ++p.mPlayPos;  // labels, ELSE, ENDIF, WAIT and the words the player passes over
    } else if (r.mOp <= SERVO) {
        RunControl(p, r);
    } else {
        RunIO(p, r);
    }
}

void PlayerExecutor::RunControl(rbSrcPlayerClass& p, rbLinePlayerClass& r) {
    switch (r.mOp) {
    case ON: {
        // The selector counts from 0; a listed label that does not exist is a fault, not a restart.
        const qint32 v = Evaluation(p, r.mSelector).Whole(1, int(r.mSelector.size()));
        if (v < 0 || v >= r.mLabel.size()) {
            ++p.mPlayPos;
        } else {
            if (r.mLabel.at(v) < 1) Fault(KV7_TEXT("rbSrcPlayerClass.kOnMissingLabel", "ON to a missing label"));
            p.mPlayPos = r.mLabel.at(v) + 1;
        }
        break;
    }
    case GOTO:
        if (r.mJump < 1) Fault(KV7_TEXT("rbSrcPlayerClass.kGotoMissingLabel", "GOTO to a missing label"));
        p.mPlayPos = r.mJump + 1;
        break;
    case GOSUB:
        if (r.mJump < 1) Fault(KV7_TEXT("rbSrcPlayerClass.kGosubMissingLabel", "GOSUB to a missing label"));
        p.mStack.append(p.mPlayPos + 1);
        p.mPlayPos = r.mJump + 1;
        if (p.mStack.size() - 1 > rbSrcPlayerClass::kMaxReturns)
            p.Fail(KV7_TEXT("rbSrcPlayerClass.kStackOverflow", "Stack overflow..."));
        break;
    case RETURN: {
        const qsizetype n = p.mStack.size() - 1;
        if (n < 1) {
            p.Fail(KV7_TEXT("rbSrcPlayerClass.kStackError", "Stack error..."));
            break;
        }
        p.mPlayPos = p.mStack.at(n);
        p.mStack.removeLast();
        break;
    }
    case FOR: {
        // The compiled FOR stores the start value into the variable, then its
        // TO part compares the variable with the end value; NEXT counts on
        // and goes back to that TO part, so the end value is read again on
        // every pass.
        const int to = ToIndex(r);
        Evaluation e(p, r.mPrm);
        const qint32 start = e.Whole(3, to);
        p.StoreVar(r.mVarNum, start);
        r.mVarMax = e.Whole(to + 1, r.PrmCount() + 1);
        if (r.mVarMax < p.VarAt(r.mVarNum)) {
            if (r.mJump < 1) Fault(KV7_TEXT("rbSrcPlayerClass.kForWithoutNext", "FOR without NEXT"));
            p.mPlayPos = r.mJump + 1;
        } else {
            ++p.mPlayPos;
        }
        break;
    }
    case NEXT: {
        if (r.mJump < 1 || r.mJump >= p.mCmd.size() || !p.mCmd.at(r.mJump))
            Fault(KV7_TEXT("rbSrcPlayerClass.kNextWithoutFor", "NEXT without FOR"));
        rbLinePlayerClass& loop = *p.mCmd.at(r.mJump);
        p.StoreVar(r.mVarNum, qint64(p.VarAt(r.mVarNum)) + 1);
        loop.mVarMax = Evaluation(p, loop.mPrm).Whole(ToIndex(loop) + 1, loop.PrmCount() + 1);
        if (loop.mVarMax < p.VarAt(r.mVarNum)) ++p.mPlayPos;
        else p.mPlayPos = r.mJump + 1;
        break;
    }
    case IF: {
        if (Evaluation(p, r.mPrm).Condition(1, ConditionEnd(r))) ++p.mPlayPos;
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
        // MUSIC alone is the empty melody the compiler writes for it.
        QString text = r.PrmCount() >= 1 ? r.Prm(1) : QString();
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
    default: ++p.mPlayPos; break;
    }
}


namespace {
// The language has whole numbers only: a number with a fraction is refused
// where the compiler reads it as a value, instead of running as its whole part.
void CheckWholeNumbers(const QStringList& words) {
    for (qsizetype k = 1; k < words.size(); ++k)
        if (HasFraction(words.at(k))) throw PlayerFault(NoWholeNumber(words.at(k)).toStdString());
}
}  // namespace

void PlayerExecutor::Check(rbSrcPlayerClass& p, const rbLinePlayerClass& r) {
    Evaluation e(p, r.mPrm, /*checkOnly=*/true);
    // Every statement's values are whole numbers, also of the statements the
    // player passes over; a PRINT shows its text, a melody is notes and the
    // body values of a directive are lengths and angles. An expression's
    // numbers are checked where they are read (RND's parentheses are not).
    const playerwords::Word word = r.mMarker ? playerwords::Other : playerwords::WordOf(r.mCmd);
    const bool expression = r.mOp == CALC || r.mOp == IF || r.mOp == FOR || r.mOp == ON;
    if (!r.mMarker && !expression && r.mOp != PRINT && r.mOp != MUSIC && word != playerwords::FOOTGROUNDING &&
        word != playerwords::BODYSTATE)
        CheckWholeNumbers(r.mPrm);
    switch (r.mOp) {
    case CALC:
        if (r.PrmCount() < 3 || r.Prm(2) != QLatin1String("="))
            throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kNoValue", "the assignment has no value").toStdString());
        e.Whole(3, r.PrmCount() + 1);
        break;
    case IF: e.Condition(1, ConditionEnd(r)); break;
    case FOR: {
        const int to = ToIndex(r);
        if (to < 4) throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kNoTo", "FOR has no TO").toStdString());
        // The compiled FOR holds one operand for each: an expression there
        // does not compile.
        if (!e.Single(3, to))
            throw PlayerFault(
                KV7_TEXT("rbSrcPlayerClass.kForStartExpression", "the start value of FOR is an expression")
                    .toStdString());
        if (!e.Single(to + 1, r.PrmCount() + 1))
            throw PlayerFault(
                KV7_TEXT("rbSrcPlayerClass.kForEndExpression", "the end value of FOR is an expression").toStdString());
        break;
    }
    case ON:
        // The compiled ON selects by one operand: an expression there does not compile.
        if (!Evaluation(p, r.mSelector, true).Single(1, int(r.mSelector.size())))
            throw PlayerFault(KV7_TEXT("rbSrcPlayerClass.kOnSelectorExpression", "the selector of ON is an expression")
                                  .toStdString());
        break;
    case PRINT: PrintText(p, r, /*checkOnly=*/true); break;
    default: break;
    }
}
