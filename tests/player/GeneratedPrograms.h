#pragma once
// The differential generator: programs of the compiler's language with
// loops, blocks, jumps, functions and expressions, run in the player as
// written or as decompiled from their object code. The decompiled text states
// what the compiled bytes mean, so a line that the compiler reads otherwise
// than the player ends with other RAM bytes or LCD text.
#include <QRandomGenerator>
#include <QStringList>

#include "PlayerHarness.h"

namespace generated {

class ProgramMaker {
public:
    explicit ProgramMaker(quint32 seed) : mRandom(seed) {}

    QStringList Make() {
        mLines.clear();
        mLabels = 0;
        Declarations();
        Block(0, false);
        mLines << "END";
        return mLines;
    }

private:
    int Pick(int low, int high) { return int(mRandom.bounded(low, high + 1)); }
    template <typename T>
    T OneOf(std::initializer_list<T> items) {
        return *(items.begin() + Pick(0, int(items.size()) - 1));
    }

    // C and D hold the ends of loops and the selectors of ON; the loop
    // bodies leave them alone, so that every program comes to its END. I
    // and J count the loops and are given no other value.
    void Declarations() {
        mLines << OneOf<QString>({"DIM C AS BYTE, D AS BYTE", "DIM C, D AS BYTE", "DIM C AS BYTE", "DIM C AS INTEGER, D AS BYTE"});
        if (!mLines.last().contains("D ")) mLines << OneOf<QString>({"DIM D AS BYTE", "DIM D AS INTEGER"});
        mLines << OneOf<QString>({"DIM A, B AS INTEGER", "DIM A AS BYTE, B AS INTEGER", "DIM A AS INTEGER, B AS BYTE",
                                  "DIM A AS BYTE, B", "DIM A, B"});
        mLines << OneOf<QString>({"DIM I, J AS INTEGER", "DIM I AS INTEGER, J AS INTEGER"});
    }

    QString Function() {
        switch (Pick(0, 5)) {
        case 0: return QStringLiteral("AD(%1)").arg(Pick(0, 7));
        case 1: return QStringLiteral("IN(%1)").arg(Pick(0, 7));
        case 2: return QStringLiteral("SONAR(%1)").arg(Pick(0, 3));
        case 3: return QStringLiteral("PEEK(%1)").arg(Pick(64, 72));
        case 4: return QStringLiteral("RCIN(%1)").arg(Pick(0, 7));
        default: return OneOf<QString>({"RND", "RND(3)", "RND()", "RND ( 3 )"});
        }
    }
    QString Operand(bool boundOnly = false) {
        if (boundOnly) return OneOf<QString>({"C", "D"});
        switch (Pick(0, 5)) {
        case 0: case 1: return QString::number(Pick(0, 300));
        case 2: case 3: return OneOf<QString>({"A", "B", "C", "D"});
        case 4: return Function();
        default: return OneOf<QString>({"A.0", "B.1", "C.7"});
        }
    }
    QString Expression(int terms) {
        QString e = Operand();
        for (int k = 0; k < terms; ++k)
            e += " " + OneOf<QString>({"+", "-", "*", "/", "%", "AND", "OR", "XOR", "<<", ">>"}) + " " + Operand();
        return e;
    }
    // A statement's end as a user may write it.
    QString Tail() { return OneOf<QString>({"", "", "", ":", " :", " : 'c"}); }

    // An end value or selector: mostly one operand, sometimes an expression
    // (which the compiled instruction cannot hold).
    QString BoundValue() {
        switch (Pick(0, 15)) {
        case 0: return Operand(true) + " + 1";
        case 1: return Operand(true) + " * 2";
        case 2: return "2 + 3";
        case 3: return "AD(3) + 1";
        case 4: case 5: case 6: return QString::number(Pick(0, 5));
        case 7: case 8: return "AD(0)";
        default: return Operand(true);
        }
    }
    QString Label() { return QStringLiteral("L%1").arg(++mLabels); }

    void Statement(int depth, bool inLoop) {
        // Outside loops the bound variables take values too, also ones
        // beyond a byte.
        const QString target = inLoop ? OneOf<QString>({"A", "B"}) : OneOf<QString>({"A", "B", "C", "D"});
        switch (Pick(0, depth < 2 ? 9 : 5)) {
        case 0: case 1:
            mLines << target + " = " + (Pick(0, 3) == 0 ? QString::number(Pick(250, 320)) : Expression(Pick(0, 2))) + Tail();
            break;
        case 2:
            mLines << "IF " + Expression(Pick(0, 1)) + " " + OneOf<QString>({"=", "<>", "<", ">", "<=", ">="}) + " " +
                          Operand() + " THEN " + OneOf<QString>({"A", "B"}) + " = " + Expression(Pick(0, 1)) + Tail();
            break;
        case 3:
            mLines << OneOf<QString>({"PRINT \"X\"", "PRINT FORMAT(A, DEC, 3)", "PRINT FORMAT(C, HEX, 2)"}) + Tail();
            break;
        case 4: {
            // ON counts from 0; a selector past the list goes on below it.
            const QString a = Label(), b = Label();
            mLines << "ON " + BoundValue() + " GOTO " + a + ", " + b;
            mLines << OneOf<QString>({"A", "B"}) + " = 1";
            mLines << a + OneOf<QString>({":", " :"});
            mLines << OneOf<QString>({"A", "B"}) + " = 2";
            mLines << b + ":";
            break;
        }
        case 5: {
            const QString a = Label();
            mLines << "GOTO " + a;
            mLines << OneOf<QString>({"A", "B"}) + " = 3";
            mLines << a + ":";
            break;
        }
        case 6: case 7: {
            mLines << "IF " + Operand() + " " + OneOf<QString>({"=", "<", ">"}) + " " + Operand() + " THEN";
            Block(depth + 1, inLoop);
            if (Pick(0, 1)) {
                mLines << OneOf<QString>({"ELSE IF ", "ELSEIF "}) + Operand() + " > " + Operand() + " THEN";
                Block(depth + 1, inLoop);
            }
            if (Pick(0, 1)) {
                mLines << "ELSE";
                Block(depth + 1, inLoop);
            }
            mLines << OneOf<QString>({"ENDIF", "END IF"});
            break;
        }
        default: {
            const QString v = depth == 0 ? "I" : "J";
            if (inLoop && v == "I") break;
            mLines << "FOR " + v + " = " + QString::number(Pick(0, 2)) + " TO " + BoundValue();
            Block(depth + 1, true);
            mLines << "NEXT " + v;
            break;
        }
        }
    }
    void Block(int depth, bool inLoop) {
        for (int k = Pick(1, 4); k > 0; --k) Statement(depth, inLoop);
    }

    QRandomGenerator mRandom;
    QStringList mLines;
    int mLabels = 0;
};

struct Outcome {
    bool started = false;
    bool ended = false;
    QString fault;
    QString lcd;            // every text shown, in order
    QList<int> ram;         // the variable area, byte by byte
};

inline Outcome RunInPlayer(const QString& source, int ramBytes, int ticks = 200000) {
    Outcome run;
    PlayerHarness h;
    rbSrcPlayerClass& p = h.player;
    p.AD = [](rbSrcPlayerClass&, int port) { return port * 10 + 3; };
    p.SONAR = [](rbSrcPlayerClass&, int port) { return port + 1; };
    p.DIGITAL_IO_IN = [](rbSrcPlayerClass&, int port) { return port % 2; };
    p.RCIN = [](rbSrcPlayerClass&, int n) { return n + 20; };
    p.LCD_PRINT = [&run](rbSrcPlayerClass&, const QString& t) { run.lcd += t + QLatin1Char('|'); };
    p.ERROR_MESSAGE = [&run](rbSrcPlayerClass& pl, const QString& t) {
        run.fault = t + QStringLiteral(" at line %1").arg(pl.GetPauseLine());
        pl.Stop();
    };
    run.started = p.Start(source);
    if (!run.started) {
        run.fault = p.mParseError;
        return run;
    }
    h.RunToOff(ticks);
    run.ended = p.Mode == rbSrcPlayerClass::TimerMode::Off;
    for (int a = 0; a < ramBytes; ++a) run.ram << p.PeekRam(0x40 + a);
    return run;
}

// Six variables of two bytes at most, and RAM after them.
constexpr int kRamBytes = 20;

// Both runs came to their END without a fault and left the same LCD text and RAM.
inline bool EndedAlike(const Outcome& a, const Outcome& b) {
    return a.started && b.started && a.ended && b.ended && a.fault.isEmpty() && b.fault.isEmpty() && a.lcd == b.lcd &&
           a.ram == b.ram;
}

inline QString Describe(const Outcome& r) {
    QStringList bytes;
    for (int b : r.ram) bytes << QString::number(b);
    return QStringLiteral("started %1 ended %2 fault \"%3\" lcd \"%4\" ram %5")
        .arg(r.started)
        .arg(r.ended)
        .arg(r.fault, r.lcd, bytes.join(' '));
}

// A report of two runs that differ, with both texts.
inline QString Difference(const Outcome& written, const Outcome& decoded, const QString& source,
                          const QString& decompiled) {
    return QStringLiteral("as written: %1\nas decompiled: %2\n--- source\n%3\n--- decompiled\n%4")
        .arg(Describe(written), Describe(decoded), QString(source).replace('\r', '\n'),
             QString(decompiled).replace('\r', '\n'));
}

}  // namespace generated
