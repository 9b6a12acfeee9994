#pragma once
// The statement executor of the source player: one statement per tick,
// dispatched on a code that linking stores in each record. Internal to the
// player.
#include "player/rbSrcPlayerClass.h"

namespace mrc3024 {
struct FunctionInfo;
}

class PlayerExecutor {
public:
    enum Op {
        None = 0,
        ON, GOTO, GOSUB, RETURN, FOR, NEXT, IF, END, STOP,
        SPEED, HIGHSPEED, BEEP, TEMPO, MUSIC, DELAY, SERVO,
        ROMPOKE, OUT, BYTEOUT, ETX, ERX, DIR, MOVE, FOOTGROUNDING,
        LCDINIT, CLS, LOCATE, PRINT, CALC, POKE,
    };

    // Sets the record's dispatch code from its command word (labels do nothing).
    static void Prepare(rbLinePlayerClass& r);
    // Checks before the run that every operand of the record can be
    // evaluated (names declared, functions known, operators between
    // operands); throws PlayerFault with the reason.
    static void Check(rbSrcPlayerClass& p, const rbLinePlayerClass& r);
    // Runs record r (at p.mPlayPos) and moves the play position on.
    static void Run(rbSrcPlayerClass& p, rbLinePlayerClass& r);

    // The text a PRINT shows, as the compiled PRINT shows it: a FORMAT call's
    // digits, otherwise its text itself without its enclosing quotes.
    static QString PrintText(rbSrcPlayerClass& p, const rbLinePlayerClass& r, bool checkOnly = false);
    // One CALC step on 32-bit two's-complement values; false for a word that is no operator.
    static bool Calculate(const QString& op, qint32& acc, qint32 x);

    // Evaluation over the words (operands 1..) of one record. In check-only
    // mode nothing is read and no event is raised; faults are the same.
    class Evaluation {
    public:
        Evaluation(rbSrcPlayerClass& player, const QStringList& words, bool checkOnly = false);
        // The expression of words begin..end-1 (an assignment's right side).
        qint32 Whole(int begin, int end);
        // The condition of words begin..end-1 (IF, ELSEIF).
        bool Condition(int begin, int end);
        // Whether words begin..end-1 are one operand (faults as Whole).
        bool Single(int begin, int end);

    private:
        qint32 Operand(int& i, int end, bool skip = false);
        qint32 Call(const mrc3024::FunctionInfo& f, int& i, int end);
        qint32 Expression(int& i, int end, bool condition);
        const QString& Word(int i) const;
        rbSrcPlayerClass& p;
        const QStringList& w;
        bool checkOnly;
    };

private:
    static void RunControl(rbSrcPlayerClass& p, rbLinePlayerClass& r);
    static void RunIO(rbSrcPlayerClass& p, const rbLinePlayerClass& r);
};
