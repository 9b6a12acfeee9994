// Generated programs of every statement with one word typed in or left out
// of one line, as a user slips: each is refused by the compiler, or its
// decompiled text says word for word what the slipped source says, and it
// runs in the player as written and as decompiled alike. A line the
// compiler takes with text it never encodes, or reads otherwise than the
// player, shows as a word the decompiled line lacks, a refused Play, or
// other RAM bytes, LCD text, servo positions, port writes or music.
#include <QElapsedTimer>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

#include "GeneratedPrograms.h"
#include "SpellingCompare.h"
#include "compiler/codegen/InstructionSet.h"
#include "decompiler/rbDecompile.h"
#include "support/CheckBuild.h"
#include "support/StatementPieces.h"

namespace {

using namespace generated;

// What a slip may add: numbers, names, operators, parentheses, commas,
// colons, function calls, keywords, statement words and a label name.
const QStringList kInserted = {
    "5", "0", "300", "2.7", "A", "B", "C", "I", "S1", "+", "-", "*", "/", "%", "AND", "OR", "MOD", "<<", "=", "<>",
    ">=", "<", "(", ")", ",", ":", "AD(0)", "IN(1)", "RND", "PEEK(65)", "KEYIN(1,2)", "AD", "\"A\"", "THEN", "TO",
    "GOTO", "STEP", "ELSE", "END", "L1", "G6A", "G24", "ALLON", "SETON", "INIT", "DEC", "HEX", "FORMAT", "&H10",
    "9600", "\"O4C\"", "100.5", "N", "P1", "X", "WAIT", "MOVE",
};

class Mutator {
public:
    explicit Mutator(quint32 seed) : mRandom(seed) {}

    // The program with one piece of one of its lines left out or one piece
    // put in.
    QStringList Mutate(QStringList lines) {
        const int line = Pick(0, int(lines.size()) - 1);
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

// Slips in all (each program that compiles as made gives several).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlips = 1200;
#else
constexpr int kSlips = 12000;
#endif
// The mutated loops are short: a run that has not ended by then is a fault.
constexpr int kTicks = 40000;

// The first word of every statement line, as the programs write it.
QSet<QString> StatementWords(const QStringList& lines) {
    QSet<QString> words;
    for (const QString& line : lines) {
        QString statement = line;
        if (statement.endsWith(QLatin1Char(':'))) continue;
        statement = statement.section(QLatin1Char(' '), 0, 0).toUpper();
        if (statement == QLatin1String("ELSE") && line.contains(QLatin1String("ELSE IF"))) statement = "ELSEIF";
        if (statement == QLatin1String("END") && line.contains(QLatin1String("END IF"))) statement = "ENDIF";
        if (line.startsWith(QLatin1String("IF ")) && !line.endsWith(QLatin1String("THEN")))
            words << line.section(QLatin1String(" THEN "), 1).section(QLatin1Char(' '), 0, 0).toUpper();
        words << statement;
    }
    return words;
}

TEST(MutatedPrograms, TheGeneratorWritesEveryStatement) {
    QSet<QString> written;
    for (quint32 seed = 9200; seed < 9300; ++seed) written += StatementWords(ProgramMaker(seed, Vocabulary::EveryStatement).Make());
    QStringList missing;
    for (const mrc3024::StatementInfo& s : mrc3024::kStatements) {
        const QString keyword = QString::fromLatin1(s.keyword.data(), qsizetype(s.keyword.size()));
        if (!written.contains(keyword)) missing << keyword;
    }
    for (const char* declaration : {"DIM", "CONST"})
        if (!written.contains(QLatin1String(declaration))) missing << QLatin1String(declaration);
    EXPECT_EQ(missing, QStringList());
}

// What the slip may differ in as the compiler takes it: the decompiled text
// word for word, and the runs.
QString Fault(const QString& source, const CheckBuild& build, int ticks) {
    const QString decompiled = rbDecompile(build.block).SourceText();
    const QString words = spelling::Difference(source, decompiled);
    if (!words.isEmpty())
        return QStringLiteral("the decompiled text says otherwise\n%1\n--- source\n%2\n--- decompiled\n%3")
            .arg(words, QString(source).replace('\r', '\n'), QString(decompiled).replace('\r', '\n'));
    const Outcome asWritten = RunInPlayer(source, kRamBytes, ticks);
    const Outcome asDecompiled = RunInPlayer(decompiled, kRamBytes, ticks);
    // A run that fails (a RETURN the slip made reachable) fails alike, on its
    // own line. A loop the slip made long is cut off in both, where each has
    // come by then (a label costs the player a tick): what one has done, the
    // other has done first.
    const auto fault = [](const Outcome& o) { return o.fault.section(QStringLiteral(" at line "), 0, 0); };
    const bool sameEnd = asWritten.started && asDecompiled.started && asWritten.ended && asDecompiled.ended &&
                         fault(asWritten) == fault(asDecompiled) && asWritten.lcd == asDecompiled.lcd &&
                         asWritten.ram == asDecompiled.ram && asWritten.events == asDecompiled.events;
    const auto prefix = [](const QStringList& a, const QStringList& b) {
        const QStringList& shorter = a.size() <= b.size() ? a : b;
        const QStringList& longer = a.size() <= b.size() ? b : a;
        return longer.mid(0, shorter.size()) == shorter;
    };
    // What a run did by the cut: its outputs (the servo positions, last, are
    // where the cut found them) and the texts it showed.
    const auto outputs = [](const Outcome& o) { return o.events.mid(0, o.events.size() - 1); };
    const auto shown = [](const Outcome& o) { return o.lcd.split(QLatin1Char('|')).mid(0, o.lcd.count(QLatin1Char('|'))); };
    const bool cutAlike = asWritten.started && asDecompiled.started && !asWritten.ended && !asDecompiled.ended &&
                          asWritten.fault.isEmpty() && asDecompiled.fault.isEmpty() &&
                          prefix(outputs(asWritten), outputs(asDecompiled)) && prefix(shown(asWritten), shown(asDecompiled));
    if (EndedAlike(asWritten, asDecompiled) || sameEnd || cutAlike) return {};
    return Difference(asWritten, asDecompiled, source, decompiled);
}

TEST(MutatedPrograms, RefusedByTheCompilerOrRunAlikeAsWrittenAndAsDecompiled) {
    QElapsedTimer clock;
    clock.start();
    Mutator mutator(92);
    int programs = 0;
    int tried = 0;
    int refused = 0;
    int alike = 0;
    QStringList differences;
    // Each program that compiles as made gives several slips.
    constexpr int kSlipsPerProgram = 8;
    for (quint32 seed = 9200; tried < kSlips; ++seed) {
        const QStringList made = ProgramMaker(seed, Vocabulary::EveryStatement).Make();
        const CheckBuild asMade = CheckCompile(PlayerHarness::Source(made));
        if (!asMade.errors.isEmpty()) continue;
        ++programs;
        // The program as made says what it is meant to.
        if (const QString f = Fault(PlayerHarness::Source(made), asMade, kTicks); !f.isEmpty()) {
            differences << QStringLiteral("as made: ") + f;
            continue;
        }
        for (int slip = 0; slip < kSlipsPerProgram; ++slip, ++tried) {
            const QString source = PlayerHarness::Source(mutator.Mutate(made));
            const CheckBuild build = CheckCompile(source);
            if (!build.errors.isEmpty()) {
                ++refused;
                continue;
            }
            if (const QString f = Fault(source, build, kTicks); f.isEmpty()) {
                ++alike;
            } else {
                differences << f;
            }
        }
    }
    std::printf("mutated programs: %d programs, %d slips, %d refused, %d alike, %d differ, %lld ms\n", programs, tried,
                refused, alike, int(differences.size()), qint64(clock.elapsed()));
    EXPECT_GT(refused, kSlips / 10);
    EXPECT_GT(alike, kSlips / 40);
    EXPECT_EQ(differences.size(), 0) << differences.join("\n=====\n").left(20000).toStdString();
}

}  // namespace
