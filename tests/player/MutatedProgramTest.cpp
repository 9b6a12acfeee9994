// Generated programs with one word typed in or left out of one line, as a
// user slips: each is refused by the compiler, or it runs in the player as
// written and as decompiled from its object code alike. A line the compiler
// takes with text it never encodes, or reads otherwise than the player, ends
// in a refused Play or in other RAM bytes or LCD text.
#include <QElapsedTimer>
#include <cstdio>
#include <gtest/gtest.h>

#include "GeneratedPrograms.h"
#include "decompiler/rbDecompile.h"
#include "support/CheckBuild.h"
#include "support/StatementPieces.h"

namespace {

using namespace generated;

// What a slip may add: numbers, names, operators, parentheses, commas,
// colons, function calls, keywords and a label name.
const QStringList kInserted = {
    "5", "0", "300", "2.7", "A", "B", "C", "I", "S1", "+", "-", "*", "/", "%", "AND", "OR", "MOD", "<<", "=", "<>",
    ">=", "<", "(", ")", ",", ":", "AD(0)", "IN(1)", "RND", "PEEK(65)", "KEYIN(1,2)", "AD", "\"A\"", "THEN", "TO",
    "GOTO", "STEP", "ELSE", "END", "L1",
};

class Mutator {
public:
    explicit Mutator(quint32 seed) : mRandom(seed) {}

    // The program with one piece of one of its lines (not a declaration)
    // left out or one piece put in; the lines unchanged when none can be.
    QStringList Mutate(QStringList lines) {
        QList<int> candidates;
        for (int k = 0; k < lines.size(); ++k)
            if (!lines.at(k).startsWith(QLatin1String("DIM "))) candidates << k;
        const int line = candidates.at(Pick(0, int(candidates.size()) - 1));
        QStringList pieces = StatementPieces(lines.at(line));
        if (Pick(0, 1) == 0 && pieces.size() > 1) {
            pieces.removeAt(Pick(0, int(pieces.size()) - 1));
        } else {
            const QString& word = kInserted.at(Pick(0, int(kInserted.size()) - 1));
            // With a blank on either side or none, as a user may type it.
            const QString typed = (Pick(0, 2) ? QStringLiteral(" ") : QString()) + word +
                                  (Pick(0, 2) ? QStringLiteral(" ") : QString());
            pieces.insert(Pick(0, int(pieces.size())), typed);
        }
        lines[line] = pieces.join(QString());
        return lines;
    }

private:
    int Pick(int low, int high) { return int(mRandom.bounded(low, high + 1)); }
    QRandomGenerator mRandom;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kPrograms = 600;
#else
constexpr int kPrograms = 6000;
#endif
// The mutated loops are short: a run that has not ended by then is a fault.
constexpr int kTicks = 40000;

TEST(MutatedPrograms, RefusedByTheCompilerOrRunAlikeAsWrittenAndAsDecompiled) {
    QElapsedTimer clock;
    clock.start();
    Mutator mutator(92);
    int tried = 0;
    int refused = 0;
    int alike = 0;
    QStringList differences;
    // Each program that compiles as made gives several slips.
    constexpr int kSlipsPerProgram = 8;
    for (quint32 seed = 9200; tried < kPrograms; ++seed) {
        const QStringList made = ProgramMaker(seed).Make();
        if (!CheckCompile(PlayerHarness::Source(made)).errors.isEmpty()) continue;
        for (int slip = 0; slip < kSlipsPerProgram; ++slip, ++tried) {
            const QString source = PlayerHarness::Source(mutator.Mutate(made));
            const CheckBuild build = CheckCompile(source);
            if (!build.errors.isEmpty()) {
                ++refused;
                continue;
            }
            const QString decompiled = rbDecompile(build.block).SourceText();
            const Outcome asWritten = RunInPlayer(source, kRamBytes, kTicks);
            const Outcome asDecompiled = RunInPlayer(decompiled, kRamBytes, kTicks);
            // A loop the slip made long is cut off alike in both.
            const bool cutAlike = asWritten.started && asDecompiled.started && !asWritten.ended &&
                                  !asDecompiled.ended && asWritten.fault.isEmpty() && asDecompiled.fault.isEmpty() &&
                                  asWritten.lcd == asDecompiled.lcd && asWritten.ram == asDecompiled.ram;
            if (EndedAlike(asWritten, asDecompiled) || cutAlike) {
                ++alike;
            } else {
                differences << Difference(asWritten, asDecompiled, source, decompiled);
            }
        }
    }
    std::printf("mutated programs: %d tried, %d refused, %d run alike, %d differ, %lld ms\n", tried, refused, alike,
                int(differences.size()), qint64(clock.elapsed()));
    EXPECT_GT(refused, kPrograms / 10);
    EXPECT_GT(alike, kPrograms / 40);
    EXPECT_EQ(differences.size(), 0) << differences.join("\n=====\n").left(20000).toStdString();
}

}  // namespace
