#pragma once
// The statement executor of the source player: one statement per tick,
// dispatched on a code that linking stores in each record. Internal to the
// player.
#include "player/rbSrcPlayerClass.h"

class PlayerExecutor {
public:
    enum Op {
        None = 0,
        ON, GOTO, GOSUB, RETURN, FOR, NEXT, IF, END, STOP,
        SPEED, HIGHSPEED, BEEP, TEMPO, MUSIC, DELAY, SERVO,
        AD, SONAR, REMOCON, RCIN,
        ROMPEEK, IN, BYTEIN, ROMPOKE, OUT, BYTEOUT, MOTORIN, ETX, ERX, DIR, MOVE, FOOTGROUNDING,
        LCDINIT, CLS, LOCATE, PRINT, CALC,
    };

    // Sets the record's dispatch code from its command word (labels do nothing).
    static void Prepare(rbLinePlayerClass& r);
    // Runs record r (at p.mPlayPos) and moves the play position on.
    static void Run(rbSrcPlayerClass& p, rbLinePlayerClass& r);

    // The PRINT text of an operand (a FORMAT call, a quoted text or a character code).
    static QString PrintText(const rbSrcPlayerClass& p, const QString& operand);
    // One CALC step on 32-bit two's-complement values; false for a word that is no operator.
    static bool Calculate(const QString& op, qint32& acc, qint32 x);

private:
    static void RunControl(rbSrcPlayerClass& p, rbLinePlayerClass& r);
    static void RunIO(rbSrcPlayerClass& p, const rbLinePlayerClass& r);
    // An input statement: the event's answer (0 without a handler) into the target variable.
    static void Input(rbSrcPlayerClass& p, const rbLinePlayerClass& r,
                      const std::function<int(rbSrcPlayerClass&, int)>& event, int targetOperand,
                      int argumentOperand);
};
