#pragma once
// The differential generator: programs of the compiler's language with
// loops, blocks, jumps, functions and expressions (and, asked for, a line of
// every statement), run in the player as written or as decompiled from their
// object code. The decompiled text states what the compiled bytes mean, so a
// line that the compiler reads otherwise than the player ends with other RAM
// bytes, LCD text, servo positions, port writes or melodies.
#include <QRandomGenerator>
#include <QStringList>

#include "PlayerHarness.h"
#include "player/PlayerWords.h"
#include "music/syntax/MusicSyntax.h"

namespace generated {

// The words a program is made of: the expressions and control statements
// alone, or besides them a line of every statement of the language.
enum class Vocabulary { Expressions, EveryStatement };

class ProgramMaker {
public:
    explicit ProgramMaker(quint32 seed, Vocabulary words = Vocabulary::Expressions)
        : mRandom(seed), mEvery(words == Vocabulary::EveryStatement) {}

    QStringList Make() {
        mLines.clear();
        mLabels = 0;
        Declarations();
        Block(0, false);
        mLines << "END";
        if (mEvery) Subroutines();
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
        if (!mEvery) return;
        // A constant in every base; one with a fraction stands for its whole part.
        mLines << "CONST N = " + OneOf<QString>({"3", "&H4", "&B10", "2", "-1", "2.5"});
        mLines << "CONST T = " + OneOf<QString>({"120", "&H50", "90"});
    }

    QString Function() {
        if (mEvery && Pick(0, 5) == 0) return OneOf<QString>({"KEYIN(1, 2)", "STATE(1)", "REMOCON(1)", "BYTEIN(1)", "MOTORIN(3)"});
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
        case 2: case 3: return mEvery && Pick(0, 4) == 0 ? OneOf<QString>({"N", "\"A\"", "&H1F"}) : OneOf<QString>({"A", "B", "C", "D"});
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
        // Every statement besides the expressions: one line in three.
        if (mEvery && Pick(0, 2) == 0) {
            StatementLine(inLoop);
            return;
        }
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

    // ---- every statement --------------------------------------------------
    QString Number(int low, int high) { return QString::number(Pick(low, high)); }
    QString Values(int count, int low, int high) {
        QStringList v;
        for (int k = 0; k < count; ++k) v << Number(low, high);
        return v.join(", ");
    }
    QString Group() { return OneOf<QString>({"G6A", "G6B", "G6C", "G6D"}); }
    // A motor list: a six-motor group and up to six values, or values alone.
    QString MotorList(int low, int high) {
        if (Pick(0, 4) == 0) return Values(Pick(1, 4), low, high);
        return Group() + ", " + Values(Pick(1, 6), low, high);
    }
    QString Value() { return Pick(0, 2) ? Number(0, 60) : OneOf<QString>({"A", "B", "N", "\"A\""}); }
    QString Melody() {
        QString m = Pick(0, 1) ? QStringLiteral("O") + Number(3, 5) : QString();
        for (int k = Pick(1, 5); k > 0; --k) {
            m += OneOf<QString>({"C", "D", "E", "F", "G", "A", "B", "P", "C#", "8", "4.", "2"});
        }
        return "\"" + m + "\"";
    }

    // One line of a statement that the program does not jump with; GOSUB
    // only outside the subroutines.
    void StatementLine(bool inLoop) {
        const auto label = [this] { return Label(); };
        switch (Pick(0, 56)) {
        case 0: mLines << "BREAK"; break;
        case 1: mLines << "DELAY " + OneOf<QString>({Number(0, 30), "A", "N"}); break;
        case 2: mLines << OneOf<QString>({"WAIT", "WAIT " + Number(0, 30)}); break;
        case 3: mLines << "ACTION " + Number(0, 31); break;
        case 4: mLines << (mInSub ? QStringLiteral("BEEP") : "GOSUB S" + Number(1, 2)); break;
        case 5: mLines << OneOf<QString>({"GOTOAUTO", "GOTO AUTO"}); break;
        case 6: mLines << (Pick(0, 5) ? QStringLiteral("RUN") : QStringLiteral("STOP")); break;
        case 7: mLines << "ACCEL " + Number(0, 15); break;
        case 8: mLines << "AIMOTOR " + OneOf<QString>({"INIT", "SETON", "SETOFF", Group(), Number(0, 23)}); break;
        case 9: mLines << "AIMOTOROFF " + OneOf<QString>({Group(), Number(0, 23)}); break;
        case 10: mLines << "DIR " + Group() + ", " + Values(Pick(1, 6), 0, 1); break;
        case 11: mLines << "FPWM " + Number(0, 63) + ", " + Number(0, 255) + ", " + Value(); break;
        case 12: mLines << "GETMOTORSET " + Group() + ", " + Values(Pick(1, 6), 0, 1); break;
        case 13: mLines << "HIGHSPEED " + OneOf<QString>({"SETON", "SETOFF"}); break;
        case 14: mLines << "INIT " + MotorList(60, 140); break;
        case 15: mLines << "MOTOR " + OneOf<QString>({Group(), Number(0, 23), "ALLON"}); break;
        case 16: mLines << "MOTOROFF " + OneOf<QString>({Group(), Number(0, 23)}); break;
        case 17: case 18: mLines << "MOVE " + MotorList(60, 140); break;
        case 19: mLines << "MOVE24 " + Values(Pick(1, 24), 60, 140); break;
        case 20: mLines << "MOVEPOS " + OneOf<QString>({"G24, P1", "P1", "G6A, P1"}); break;
        case 21: mLines << "POS " + MotorList(60, 140); break;
        case 22: mLines << "PTP " + OneOf<QString>({"SETON", "SETOFF", "ALLON", "ALLOFF"}); break;
        case 23: mLines << "PWM " + Number(0, 63) + ", " + Value(); break;
        case 24: case 25: mLines << "SERVO " + Number(0, 23) + ", " + OneOf<QString>({Number(10, 190), "A", "B"}); break;
        case 26: mLines << "SPEED " + OneOf<QString>({Number(1, 30), "N", "A"}); break;
        case 27: mLines << "ZERO " + MotorList(90, 110); break;
        case 28: mLines << "GYROSET " + MotorList(0, 3); break;
        case 29: mLines << "GYRODIR " + Group() + ", " + Values(Pick(1, 6), 0, 1); break;
        case 30: mLines << "GYROSENSE " + MotorList(0, 255); break;
        case 31: mLines << "POKE " + Number(150, 159) + ", " + Value(); break;
        case 32: mLines << "ROMPOKE " + Number(256, 300) + ", " + Value(); break;
        case 33: mLines << "BYTEOUT " + Number(0, 7) + ", " + Value(); break;
        case 34: case 35: mLines << "OUT " + Number(0, 63) + ", " + OneOf<QString>({"0", "1", "A"}); break;
        case 36: mLines << "PULSE " + Number(0, 63); break;
        case 37: mLines << "TOGGLE " + OneOf<QString>({Number(0, 63), "A"}); break;
        case 38: mLines << OneOf<QString>({"CLS", "CSOFF", "CSON", "LCDINIT"}); break;
        case 39: mLines << "CONT " + OneOf<QString>({Number(0, 65535), "A"}); break;
        case 40: mLines << "LOCATE " + Number(0, 15) + ", " + OneOf<QString>({"0", "1", "A"}); break;
        case 41: case 42:
            mLines << "PRINT " + OneOf<QString>({"\"X\"", "\"HI 2\"", "A", "65", "&H41", "FORMAT(A, DEC, 3)",
                                                 "FORMAT(B, HEX, &H2)", "FORMAT(C, BIN, 4)", "FORMAT(N, DEC, 2)"});
            break;
        case 43: {
            // Nothing received jumps over the line behind it.
            const QString over = label();
            mLines << "ERX " + OneOf<QString>({"9600", "4800", "115200"}) + ", " + OneOf<QString>({"A", "B"}) + ", " + over;
            mLines << OneOf<QString>({"A", "B"}) + " = 4";
            mLines << over + ":";
            break;
        }
        case 44: mLines << "ETX " + OneOf<QString>({"9600", "2400", "38400"}) + ", " + Value(); break;
        case 45: case 46: mLines << "MUSIC " + Melody(); break;
        case 47: mLines << "TEMPO " + OneOf<QString>({Number(60, 200), "T"}); break;
        case 48: mLines << "BEEP"; break;
        case 49: mLines << "MOVE G24, " + Values(Pick(1, 24), 60, 140); break;
        case 50: mLines << "A = KEYIN(1, " + Number(0, 3) + ")"; break;
        case 51: mLines << OneOf<QString>({"A", "B"}) + " = " + OneOf<QString>({"N", "T", "N + 1", "\"B\""}); break;
        case 52:
            // A loop to a constant; inside a loop the counters are taken.
            if (inLoop) {
                mLines << "B = N";
            } else {
                mLines << "FOR I = 0 TO N";
                mLines << "NEXT I";
            }
            break;
        case 53: {
            const QString a = label();
            mLines << "ON " + OneOf<QString>({"C", "D", "N"}) + " GOTO " + a;
            mLines << a + ":";
            break;
        }
        case 54: mLines << "AIMOTOR " + Group(); break;
        case 55: mLines << "MOTOROFF ALLON"; break;
        default: mLines << "PRINT \"" + Number(0, 9) + "\""; break;
        }
    }

    // The subroutines behind the END, and the pose data MOVEPOS names.
    void Subroutines() {
        for (int s = 1; s <= 2; ++s) {
            mLines << QStringLiteral("S%1:").arg(s);
            mInSub = true;
            for (int k = Pick(1, 3); k > 0; --k) {
                if (Pick(0, 1)) StatementLine(true);
                else mLines << OneOf<QString>({"A", "B"}) + " = " + Expression(Pick(0, 1));
            }
            mInSub = false;
            mLines << "RETURN";
        }
        mLines << "P1:";
        mLines << "FILL 100, 24";
        if (Pick(0, 1)) mLines << "FILL 255, " + Number(1, 3);
    }

    QRandomGenerator mRandom;
    bool mEvery = false;
    bool mInSub = false;
    QStringList mLines;
    int mLabels = 0;
};

struct Outcome {
    bool started = false;
    bool ended = false;
    QString fault;
    QString lcd;            // every text shown, in order
    QList<int> ram;         // the variable area, byte by byte
    // What the robot does, in order: servo targets, directions, port and
    // memory writes, serial bytes, LCD places and melodies.
    QStringList events;
};

// The melodies a run plays, as notes (length and pitch) and the tempo.
class NoteRecorder final : public NotePlayer {
public:
    explicit NoteRecorder(QStringList& events) : mEvents(events) {}
    void SetInstrument(int) override {}
    void ParseLine(const QString& text) override {
        QStringList notes;
        for (const music::MusicEvent& e : music::ReadMusic(text)) notes << QStringLiteral("%1/%2").arg(e.length).arg(e.pitch);
        mNotes = notes.join(' ');
    }
    double CalcTEMPO2NoteSpeed(double tempo) override { return tempo; }
    void SetSpeed(float speed) override { mSpeed = speed; }
    void Play() override { mEvents << QStringLiteral("MUSIC %1 at %2").arg(mNotes).arg(double(mSpeed)); }

private:
    QStringList& mEvents;
    QString mNotes;
    float mSpeed = 0;
};

// A GOTO to the labels right before it holds the run where it is for good:
// the robot's END is that jump (to its own address), so the run has ended.
inline bool HeldInJumpToItself(const rbSrcPlayerClass& p) {
    const std::shared_ptr<rbLinePlayerClass> r = p.mCmd.value(p.mPlayPos);
    if (!r || r->mMarker || playerwords::WordOf(r->mCmd) != playerwords::GOTO || r->mJump < 1 ||
        r->mJump >= p.mPlayPos)
        return false;
    for (int k = r->mJump; k < p.mPlayPos; ++k)
        if (!p.mCmd.value(k) || !p.mCmd.value(k)->mMarker) return false;
    return true;
}

inline Outcome RunInPlayer(const QString& source, int ramBytes, int ticks = 200000) {
    Outcome run;
    PlayerHarness h;
    rbSrcPlayerClass& p = h.player;
    QStringList& events = run.events;
    const auto record = [&events](const QString& what) { events << what; };
    p.AD = [](rbSrcPlayerClass&, int port) { return port * 10 + 3; };
    p.SONAR = [](rbSrcPlayerClass&, int port) { return port + 1; };
    p.DIGITAL_IO_IN = [](rbSrcPlayerClass&, int port) { return port % 2; };
    p.DIGITAL_IO_BYTEIN = [](rbSrcPlayerClass&, int port) { return 0x50 + port; };
    p.RCIN = [](rbSrcPlayerClass&, int n) { return n + 20; };
    p.REMOCON = [](rbSrcPlayerClass&, int n) { return n + 9; };
    p.MOTORIN = [](rbSrcPlayerClass&, int channel) { return 100 + channel; };
    p.ROMPEEK = [](rbSrcPlayerClass&, int address) { return address & 0xFF; };
    // Every other byte received is none.
    int received = 0;
    p.ERX = [&received](rbSrcPlayerClass&) { return ++received % 2 ? 65 + received : -1; };
    p.SERVO = [record](rbSrcPlayerClass&, int channel, int value) { record(QStringLiteral("SERVO %1 %2").arg(channel).arg(value)); };
    p.DIGITAL_IO_OUT = [record](rbSrcPlayerClass&, int port, int value) { record(QStringLiteral("OUT %1 %2").arg(port).arg(value)); };
    p.DIGITAL_IO_BYTEOUT = [record](rbSrcPlayerClass&, int port, int value) {
        record(QStringLiteral("BYTEOUT %1 %2").arg(port).arg(value));
    };
    p.ROMPOKE = [record](rbSrcPlayerClass&, int address, int value) {
        record(QStringLiteral("ROMPOKE %1 %2").arg(address).arg(value));
    };
    p.ETX = [record](rbSrcPlayerClass&, const QString& text) { record(QStringLiteral("ETX ") + text); };
    p.LCD_LOCATE = [record](rbSrcPlayerClass&, int x, int y) { record(QStringLiteral("LOCATE %1 %2").arg(x).arg(y)); };
    p.LCD_CLS = [record](rbSrcPlayerClass&) { record(QStringLiteral("CLS")); };
    p.LCD_LCDINIT = [record](rbSrcPlayerClass&) { record(QStringLiteral("LCDINIT")); };
    p.DIR = [record](rbSrcPlayerClass&, const QList<double>& directions, const QList<bool>& named) {
        QStringList d;
        for (qsizetype c = 0; c < directions.size(); ++c) d << (named.value(c) ? QString::number(directions.at(c)) : "-");
        record(QStringLiteral("DIR ") + d.join(','));
    };
    // A motion's targets, once per motion: they hold while it runs.
    QString lastTargets;
    p.MOVE = [&events, &lastTargets](rbSrcPlayerClass& pl, rbSrcPlayerClass::Angles&, rbSrcPlayerClass::Body&) {
        QStringList t;
        for (double a : pl.mAngleAttein) t << QString::number(a);
        const QString targets = QStringLiteral("MOVE ") + t.join(',');
        if (targets != lastTargets) events << targets;
        lastTargets = targets;
    };
    p.SetNotePlayerFactory([&events] { return std::make_unique<NoteRecorder>(events); });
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
    run.ended = p.Mode == rbSrcPlayerClass::TimerMode::Off || HeldInJumpToItself(p);
    for (int a = 0; a < ramBytes; ++a) run.ram << p.PeekRam(0x40 + a);
    QStringList angles;
    for (double a : p.mAngleCurrent) angles << QString::number(a);
    events << QStringLiteral("servos ") + angles.join(',');
    return run;
}

// The variables (six of two bytes at most), RAM after them and the bytes POKE writes.
constexpr int kRamBytes = 0xA0 - 0x40;

// Both runs came to their END without a fault and left the same LCD text and RAM.
inline bool EndedAlike(const Outcome& a, const Outcome& b) {
    return a.started && b.started && a.ended && b.ended && a.fault.isEmpty() && b.fault.isEmpty() && a.lcd == b.lcd &&
           a.ram == b.ram && a.events == b.events;
}

inline QString Describe(const Outcome& r) {
    QStringList bytes;
    for (int b : r.ram) bytes << QString::number(b);
    return QStringLiteral("started %1 ended %2 fault \"%3\" lcd \"%4\" ram %5\n  events %6")
        .arg(r.started)
        .arg(r.ended)
        .arg(r.fault, r.lcd, bytes.join(' '), r.events.join(" | ").left(3000));
}

// A report of two runs that differ, with both texts.
inline QString Difference(const Outcome& written, const Outcome& decoded, const QString& source,
                          const QString& decompiled) {
    return QStringLiteral("as written: %1\nas decompiled: %2\n--- source\n%3\n--- decompiled\n%4")
        .arg(Describe(written), Describe(decoded), QString(source).replace('\r', '\n'),
             QString(decompiled).replace('\r', '\n'));
}

}  // namespace generated
