// Generated programs of every statement with one word typed in or left out
// of one line, or one line mistyped as a hand slips (a key beside the one
// meant, a character dropped or doubled, a quote left out, ...): each is
// refused by the compiler, or its decompiled text says word for word what
// the slipped source says, and it runs in the player as written and as
// decompiled alike. A line the compiler takes with text it never encodes,
// or reads otherwise than the player, shows as a word the decompiled line
// lacks, a refused Play, or other RAM bytes, LCD text, servo positions,
// port writes or music.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "GeneratedPrograms.h"
#include "SlipCheck.h"
#include "compiler/codegen/InstructionSet.h"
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

    // The program with one line slipped as a typist slips beyond a word
    // too many or too few: half of the time one character typed wrong (see
    // Typo); else two pieces swapped or one doubled, two lines run
    // together, a comma for a period and back, a label misspelt, a line in
    // lower case, tabs, a full-width (zenkaku) character from a Japanese
    // keyboard, a comment behind the statement, a number in another base,
    // negated or at a range's ends.
    QStringList Slip(QStringList lines) {
        const int line = Pick(0, int(lines.size()) - 1);
        if (Pick(0, 1) == 0) {
            lines[line] = Typo(lines.at(line));
            return lines;
        }
        QStringList pieces = StatementPieces(lines.at(line));
        if (pieces.isEmpty()) return lines;
        const int at = Pick(0, int(pieces.size()) - 1);
        QString& piece = pieces[at];
        const QString word = piece.trimmed();
        const QString blanks = piece.left(piece.size() - word.size());
        switch (Pick(0, 10)) {
        case 0:
            if (at + 1 < pieces.size()) pieces.swapItemsAt(at, at + 1);
            break;
        case 1: pieces.insert(at, piece); break;
        case 2:
            // Two statements without the colon between them.
            if (line + 1 < lines.size()) {
                lines[line] += (Pick(0, 1) ? QStringLiteral(" ") : QString()) + lines.at(line + 1);
                lines.removeAt(line + 1);
                return lines;
            }
            break;
        case 3:
            if (word == QLatin1String(",")) piece = blanks + QStringLiteral(".");
            else if (word.contains(QLatin1Char('.'))) piece = blanks + QString(word).replace('.', ',');
            else pieces.insert(at + 1, OneOf({".", ",", ";"}));
            break;
        case 4: {
            // A label, a letter of it doubled, lost or another.
            static const QRegularExpression kLabel(QStringLiteral("^(L\\d+|S\\d|P1):?$"));
            if (!kLabel.match(word).hasMatch()) break;
            QString typo = word;
            const int k = Pick(0, int(typo.size()) - 1);
            switch (Pick(0, 2)) {
            case 0: typo.insert(k, typo.at(k)); break;
            case 1: typo.remove(k, 1); break;
            default: typo[k] = QLatin1Char(OneOf({'I', 'O', '1', '0', 'S'})); break;
            }
            piece = blanks + typo;
            break;
        }
        case 5: lines[line] = lines.at(line).toLower(); return lines;
        case 6: piece = QStringLiteral("\t") + word; break;
        case 7: {
            // A digit, letter or sign typed in full width (U+FF01 on).
            QString wide = word;
            const int k = Pick(0, int(wide.size()) - 1);
            if (wide.at(k) > QLatin1Char(' ') && wide.at(k).unicode() < 0x7F)
                wide[k] = QChar(wide.at(k).unicode() - 0x21 + 0xFF01);
            piece = blanks + wide;
            break;
        }
        case 8:
            lines[line] += OneOf({" 'c", "'c", " REMARK c", " :'c", " ' \u30b3\u30e1\u30f3\u30c8", "'$LIMIT 1, 10, 190"});
            return lines;
        case 9: {
            bool number = false;
            const int v = word.toInt(&number);
            if (!number) break;
            switch (Pick(0, 4)) {
            case 0: piece = blanks + QStringLiteral("&H") + QString::number(v, 16).toUpper(); break;
            case 1: piece = blanks + QStringLiteral("&B") + QString::number(v, 2); break;
            case 2: piece = blanks + QStringLiteral("&O") + QString::number(v, 8); break;
            case 3: piece = blanks + QStringLiteral("-") + word; break;
            default: piece = blanks + OneOf({"0", "1", "255", "256", "65535", "65536", "-1", "&HFFFF", "&H10000"}); break;
            }
            break;
        }
        default:
            // A second word of a quoted text: half-width katakana or kanji.
            if (word.startsWith(QLatin1Char('"')) && word.size() > 2)
                piece = blanks + word.left(word.size() - 1) + OneOf({"\uff71", "\u6b69", " "}) + QStringLiteral("\"");
            break;
        }
        lines[line] = pieces.join(QString());
        return lines;
    }

    // One character of the line as a hand mistypes it: the key beside it, the
    // character dropped or doubled, a digit in a word (O for 0 and back, or
    // one more), a quote left out, a blank typed in full width (the input
    // method left on).
    QString Typo(QString line) {
        if (line.trimmed().isEmpty()) return line;
        if (Pick(0, 5) == 0 && line.contains(QLatin1Char(' '))) {
            int blank = Pick(0, int(line.size()) - 1);
            while (line.at(blank) != QLatin1Char(' ')) blank = (blank + 1) % int(line.size());
            line[blank] = QChar(0x3000);
            return line;
        }
        int k = Pick(0, int(line.size()) - 1);
        while (line.at(k) == QLatin1Char(' ')) k = (k + 1) % int(line.size());
        switch (Pick(0, 4)) {
        case 0: {
            const QString keys = Neighbours(line.at(k).toUpper());
            if (!keys.isEmpty()) line[k] = keys.at(Pick(0, int(keys.size()) - 1));
            break;
        }
        case 1: line.remove(k, 1); break;
        case 2: line.insert(k, line.at(k)); break;
        case 3: {
            static const QString kLike = QStringLiteral("O0I1S5B8Z2");
            const qsizetype like = kLike.indexOf(line.at(k).toUpper());
            if (like >= 0) line[k] = kLike.at(like ^ 1);
            else line.insert(k, QChar(u'0' + Pick(0, 9)));
            break;
        }
        default: {
            const qsizetype quote = line.indexOf(QLatin1Char('"'), Pick(0, 1) ? 0 : line.lastIndexOf(QLatin1Char('"')));
            line.remove(quote < 0 ? k : quote, 1);
            break;
        }
        }
        return line;
    }

private:
    // The keys around a key of a JIS (or US) keyboard: beside it in its row
    // and above and below it.
    static QString Neighbours(QChar key) {
        static const char* const kRows[] = {"1234567890-", "QWERTYUIOP@", "ASDFGHJKL;:", "ZXCVBNM,./"};
        QString out;
        for (int r = 0; r < 4; ++r) {
            const char* at = std::strchr(kRows[r], key.toLatin1());
            if (key.unicode() > 0x7F || !at || !*at) continue;
            const int c = int(at - kRows[r]);
            const auto add = [&out](int row, int col) {
                if (row >= 0 && row < 4 && col >= 0 && col < int(std::strlen(kRows[row])))
                    out += QLatin1Char(kRows[row][col]);
            };
            add(r, c - 1);
            add(r, c + 1);
            add(r - 1, c);
            add(r - 1, c + 1);
            add(r + 1, c - 1);
            add(r + 1, c);
        }
        return out;
    }
    int Pick(int low, int high) { return int(mRandom.bounded(low, high + 1)); }
    template <typename T>
    T OneOf(std::initializer_list<T> items) {
        return *(items.begin() + Pick(0, int(items.size()) - 1));
    }
    QRandomGenerator mRandom;
};

// Slips in all of each mode (each program that compiles as made gives
// several); KV7_SLIPS asks for another count, KV7_SEED for other programs.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlips = 1200;
constexpr int kTypistsSlips = 600;
#else
constexpr int kSlips = 12000;
constexpr int kTypistsSlips = 4000;
#endif
int SlipCount(int fallback) {
    const int asked = qEnvironmentVariableIntValue("KV7_SLIPS");
    return asked > 0 ? asked : fallback;
}
// The mutated loops are short: a run that has not ended by then is a fault.
constexpr int kTicks = 40000;
// How much of the differences a failure shows.
const int kShown = qEnvironmentVariableIntValue("KV7_SHOW_ALL") ? 1 << 24 : 20000;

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

// Each slip, however made, is refused or says and does what it was written as.
void RefusedOrAlike(bool typist) {
    QElapsedTimer clock;
    clock.start();
    const quint32 other = quint32(qEnvironmentVariableIntValue("KV7_SEED")) * 100000;
    const quint32 firstSeed = 9200 + other;
    const int slips = SlipCount(typist ? kTypistsSlips : kSlips);
    Mutator mutator(other + (typist ? 93 : 92));
    int programs = 0;
    int tried = 0;
    int refused = 0;
    int alike = 0;
    QStringList differences;
    // Each program that compiles as made gives several slips.
    constexpr int kSlipsPerProgram = 8;
    for (quint32 seed = firstSeed; tried < slips; ++seed) {
        const QStringList made = ProgramMaker(seed, Vocabulary::EveryStatement).Make();
        const CheckBuild asMade = CheckCompile(PlayerHarness::Source(made));
        if (!asMade.errors.isEmpty()) continue;
        ++programs;
        // The program as made says what it is meant to.
        if (const QString f = SlipFault(PlayerHarness::Source(made), asMade, kTicks); !f.isEmpty()) {
            differences << QStringLiteral("as made: ") + f;
            continue;
        }
        for (int slip = 0; slip < kSlipsPerProgram; ++slip, ++tried) {
            const QString source = PlayerHarness::Source(typist ? mutator.Slip(made) : mutator.Mutate(made));
            const CheckBuild build = CheckCompile(source);
            if (!build.errors.isEmpty()) {
                ++refused;
                continue;
            }
            if (const QString f = SlipFault(source, build, kTicks); f.isEmpty()) {
                ++alike;
            } else {
                differences << f;
            }
        }
    }
    std::printf("%s: %d programs, %d slips, %d refused, %d alike, %d differ, %lld ms\n",
                typist ? "typist's slips" : "mutated programs", programs, tried, refused, alike,
                int(differences.size()), qint64(clock.elapsed()));
    EXPECT_GT(refused, slips / 10);
    EXPECT_GT(alike, slips / 40);
    EXPECT_EQ(differences.size(), 0) << differences.join("\n=====\n").left(kShown).toStdString();
}

TEST(MutatedPrograms, RefusedByTheCompilerOrRunAlikeAsWrittenAndAsDecompiled) { RefusedOrAlike(false); }

TEST(MutatedPrograms, TypistsSlipsAreRefusedOrRunAlike) { RefusedOrAlike(true); }

}  // namespace
