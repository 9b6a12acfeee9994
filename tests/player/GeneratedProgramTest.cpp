// Random programs that the compiler compiles (expressions with functions,
// IF forms, FOR and GOSUB nesting, labels) parse in the player and run a few
// thousand ticks without a fault in the middle of the run.
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "CompilerCheck.h"
#include "PlayerHarness.h"

namespace {

// The seed decides every draw. Make fills mLines with the declarations, the main block and then
// the subroutines. Block and Statement call each other for nested bodies, and the expression
// helpers only return text for Statement to place.
class ProgramMaker {
public:
    explicit ProgramMaker(quint32 seed) : mRandom(seed) {}

    QStringList Make() {
        mLines = {"DIM A AS BYTE", "DIM B AS BYTE", "DIM C AS BYTE", "DIM I AS INTEGER", "DIM J AS INTEGER",
                  "DIM W AS INTEGER", "CONST N = 3"};
        mLabels = 0;
        // Drawn before the main block is written, because GOSUB lines there name subroutines that
        // only follow after END.
        mSubs = Pick(0, 3);
        Block(0, {});
        mLines << "END";
        for (int s = 1; s <= mSubs; ++s) {
            mLines << QStringLiteral("S%1:").arg(s);
            // Tells Statement which subroutine is being written, so that it calls only later ones.
            mInSub = s;
            // Starting at depth 2 leaves room for one level of IF or FOR inside a subroutine.
            Block(2, {});
            mInSub = 0;
            mLines << "RETURN";
        }
        return mLines;
    }

private:
    // Both ends are included; bounded() leaves out its upper end, hence the + 1.
    int Pick(int low, int high) { return int(mRandom.bounded(low, high + 1)); }
    // The reference points into the caller's braced list, which lives only until the end of the
    // full expression. Use or copy the result there, never keep the reference.
    template <typename T>
    const T& OneOf(std::initializer_list<T> items) {
        return *(items.begin() + Pick(0, int(items.size()) - 1));
    }
    QString Var() { return OneOf({"A", "B", "C", "I", "J", "W"}); }

    QString Operand() {
        switch (Pick(0, 9)) {
        case 0: case 1: return QString::number(Pick(0, 300));
        case 2: case 3: return Var();
        case 4: return OneOf({"A.0", "B.7", "I.15", "W.3"});
        case 5: return "\"" + QString(QChar('A' + Pick(0, 25))) + "\"";
        case 6: return "N";
        case 7:
            return OneOf({QStringLiteral("AD(%1)"), QStringLiteral("IN(%1)"), QStringLiteral("SONAR(%1)"),
                          QStringLiteral("RCIN(%1)"), QStringLiteral("BYTEIN(%1)"), QStringLiteral("REMOCON(%1)")})
                .arg(Pick(0, 7));
        case 8:
            // The argument falls in 0 to 23 or, with 64 added, in 64 to 87.
            return OneOf({QStringLiteral("MOTORIN(%1)"), QStringLiteral("AIMOTORIN(%1)"), QStringLiteral("PEEK(%1)"),
                          QStringLiteral("ROMPEEK(%1)")})
                .arg(Pick(0, 23) + (Pick(0, 1) ? 0 : 64));
        default: return OneOf({"RND", "KEYIN(1, 2)", "STATE(1)", "AD(A)", "PEEK(I)"});
        }
    }
    // Counts the operators, not the operands: Expression(2) gives three operands joined by two
    // operators.
    QString Expression(int terms) {
        QString e = Operand();
        for (int k = 0; k < terms; ++k)
            e += " " + QString(OneOf({"+", "-", "*", "/", "%", "MOD", "AND", "OR", "XOR", "<<", ">>"})) + " " +
                 Operand();
        return e;
    }
    QString Comparison() {
        // One condition in six is a bare operand without a relational operator.
        if (Pick(0, 5) == 0) return Operand();
        return Expression(Pick(0, 1)) + " " + OneOf({"=", "<>", "<", ">", "<=", ">=", "=>", "=<"}) + " " +
               Expression(Pick(0, 1));
    }
    QString Condition() {
        QString c = Comparison();
        for (int k = Pick(0, 2); k > 0; --k) c += " " + QString(OneOf({"AND", "OR", "XOR"})) + " " + Comparison();
        return c;
    }

    // The list of loop variables in use comes by value, so a FOR adds its own for its body only
    // and the next statement may take it again.
    void Statement(int depth, QStringList loops) {
        const QString v = Var();
        // Cases 9 to 12 open blocks, so leaving them out from depth 3 on ends the recursion.
        switch (Pick(0, depth < 3 ? 13 : 8)) {
        case 0: case 1: case 2: mLines << v + " = " + Expression(Pick(0, 3)); break;
        case 3: mLines << "IF " + Condition() + " THEN " + Var() + " = " + Expression(Pick(0, 2)); break;
        case 4: mLines << OneOf({"PRINT FORMAT(I, DEC, 3)", "PRINT \"X=\"", "PRINT FORMAT(N, HEX, 2)", "PRINT A"}); break;
        case 5: mLines << QStringLiteral("POKE %1, %2").arg(Pick(64, 200)).arg(Pick(0, 255)); break;
        case 6: mLines << OneOf({"DELAY 5", "WAIT 5", "OUT 1, A", "SERVO 3, 100", "ETX 9600, A", "LOCATE 0, 1"}); break;
        // The jump only goes forward, over one assignment, so it cannot form a loop itself.
        case 7: {
            const QString label = QStringLiteral("L%1").arg(++mLabels);
            mLines << "GOTO " + label;
            mLines << Var() + " = 1";
            mLines << label + OneOf({":", " :"});
            break;
        }
        case 8:
            // Calls go only to higher numbers, so no subroutine reaches itself: with three, S2 may
            // call S3 only, and S3 writes no line here.
            if (mSubs > mInSub) mLines << QStringLiteral("GOSUB S%1").arg(Pick(mInSub + 1, mSubs));
            break;
        case 9: case 10: {
            // One draw settles both spellings, so ELSE IF goes with END IF and ELSEIF with ENDIF.
            const bool words = Pick(0, 1);
            mLines << "IF " + Condition() + " THEN";
            Block(depth + 1, loops);
            if (Pick(0, 1)) {
                mLines << QString(words ? "ELSE IF " : "ELSEIF ") + Condition() + " THEN";
                Block(depth + 1, loops);
            }
            if (Pick(0, 1)) {
                mLines << "ELSE";
                Block(depth + 1, loops);
            }
            mLines << (words ? "END IF" : "ENDIF");
            break;
        }
        case 11: case 12: {
            QString lv;
            for (const QString& c : {"I", "J", "W", "A"})
                if (!loops.contains(c)) {
                    lv = c;
                    break;
                }
            if (lv.isEmpty()) break;
            // The start may lie past the end, as in FOR I = 3 TO 0.
            mLines << "FOR " + lv + " = " + QString::number(Pick(0, 3)) + " TO " +
                          OneOf({QString::number(Pick(0, 4)), QStringLiteral("N"), QStringLiteral("AD(0)")});
            loops << lv;
            Block(depth + 1, loops);
            mLines << "NEXT " + lv;
            break;
        }
        default: {
            const QString label = QStringLiteral("L%1").arg(++mLabels);
            mLines << label + ": IF " + Condition() + " THEN " + Var() + " = 2";
            break;
        }
        }
    }
    void Block(int depth, const QStringList& loops) {
        for (int k = Pick(1, 4); k > 0; --k) Statement(depth, loops);
    }

    QRandomGenerator mRandom;
    QStringList mLines;
    int mLabels = 0;
    int mSubs = 0;
    // 0 while the main block is written, otherwise the number of the current subroutine.
    int mInSub = 0;
};

// Programs the compiler takes that the player cannot simulate, with the
// reason. Empty: every program the compiler takes runs.
const QStringList kRefusedByThePlayer{};

// The sanitizer build runs code many times slower: fewer programs keep its
// run to seconds as well.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPrograms = 300;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for __has_feature stands in its own nested #if, because a compiler without it could not
// parse the call in one combined condition.
constexpr int kPrograms = 300;
#else
constexpr int kPrograms = 2000;
#endif
#else
constexpr int kPrograms = 2000;
#endif

// Bodies may assign to their loop variables, so a program need not come to its END; the run is
// bounded by kTicks and only faults count.
TEST(PlayerGeneratedPrograms, WhatTheCompilerTakesRunsWithoutAFault) {
    constexpr int kTicks = 2000;
    int compiled = 0;
    QStringList refused, faults;
    for (int n = 0; n < kPrograms; ++n) {
        // Each program has its own fixed seed, so a failing one can be made again alone: n = 5
        // uses 1005.
        const QString source = PlayerHarness::Source(ProgramMaker(quint32(1000 + n)).Make());
        if (!CompilerErrors(source).isEmpty()) continue;
        ++compiled;
        PlayerHarness h;
        rbSrcPlayerClass& p = h.player;
        // Ports from 7 up give values beyond a byte, such as 7 * 37 = 259.
        p.AD = [](rbSrcPlayerClass&, int port) { return port * 37; };
        p.DIGITAL_IO_IN = [](rbSrcPlayerClass&, int port) { return port & 1; };
        p.ROMPEEK = [](rbSrcPlayerClass&, int a) { return a & 0xFF; };
        p.MOTORIN = [](rbSrcPlayerClass&, int c) { return 100 + c; };
        QString fault;
        // Keeps the message with its line and stops the run; the text stays empty when nothing
        // went wrong.
        p.ERROR_MESSAGE = [&fault](rbSrcPlayerClass& pl, const QString& t) {
            fault = t + QStringLiteral(" at line %1").arg(pl.GetPauseLine());
            pl.Stop();
        };
        // A program that ends starts again, as it would without the window's stop.
        p.STOP_EVENT = nullptr;
        if (!p.Start(source)) {
            refused << p.mParseError + "\n" + source;
            continue;
        }
        h.RunToOff(kTicks);
        if (!fault.isEmpty()) faults << fault + "\n" + source;
    }
    // Rejected programs are skipped silently, so this keeps the test from passing on next to
    // nothing: of 2000 programs more than 500 must compile.
    EXPECT_GT(compiled, kPrograms / 4) << "the maker writes programs the compiler takes";
    EXPECT_EQ(refused, kRefusedByThePlayer);
    EXPECT_EQ(faults, QStringList());
}

}  // namespace
