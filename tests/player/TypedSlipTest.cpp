// Lines as a hand slips typing them on a Japanese keyboard: each is refused
// by the compiler, or says word for word what its object code does and runs
// alike as written and as decompiled (the check the mutation test asks of
// every slip). Each row is a slip that once compiled to another meaning, ran
// otherwise in the player, or decompiled to a text that reads otherwise.
#include <gtest/gtest.h>

#include "SlipCheck.h"

namespace {

using namespace generated;

const QStringList kProgram = {"DIM A AS INTEGER", "DIM B AS BYTE", "DIM C AS BYTE",
                              "CONST N = 3", "CONST M = -1", "CONST T = 90"};
const QStringList kEnd = {"END", "P1:", "FILL 100, 24"};

struct Slip {
    const char* lines;  // program lines, "|" between them
    bool refused;
    const char* why;
};

const Slip kSlips[] = {
    // Quoted characters.
    {"A = 268 % \"A \"", false, "a blank in the quotes: one operand, 268 % 65"},
    {"IF \" A\" = 32 THEN A = 1", false, "the blank is the quoted character"},
    {"A = 272 + \"\"", false, "of \"\" the character after the opening quote is the closing one, 34"},
    {"A = \"A\" \"B\"", true, "a second text is left over"},
    // Numbers.
    {"A = .0", false, ".0 is the number 0"},
    {"A = .5", true, "a fraction where a whole number is read"},
    {"A = - M - 142", false, "the first minus is an operator on 0, before the constant's own sign"},
    {"A = T M", true, "a negative constant behind a constant written in after it: the operator is missing"},
    {"A = RND M", true, "a negative constant behind RND: the operator is missing"},
    // PRINT texts with a quote left out, a tab for a blank.
    {"PRINT \"X :", false, "the colon stands in the quote the line never closes: the text's, no label"},
    {"PRINT X\" :", false, "the same text, its opening quote left out"},
    {"PRINT X\" : 'c", false, "the comment is the text's too"},
    {"PRINT\t\"X\" : 'c", false, "a tab is a blank"},
    {"PRINT FORMAT\t(4,DEC,2)", false, "FORMAT and its parenthesis apart: a text"},
    // A full-width blank, the input method left on: the compiler trims it
    // from its words and tokens.
    {"A = B +\u3000AD(0)", false, "the call behind the full-width blank is AD(0)"},
    {"IF B = 1 THEN\u3000A = 1", false, "a one-line IF: the statement behind THEN and the blank"},
    {"FOR A\u3000= 1 TO 3|NEXT A", false, "the FOR variable is A"},
    {"GOTO\u3000P1", true, "GOTO and its label are one word: no statement"},
    // A TAB typed in quotes is the quoted character 9, outside them a blank.
    {"IF \"\t\" = 9 THEN\tA = 1", false, "the TAB in the quotes is the text's own"},
    // Declarations and blocks.
    {"DIM D; AS BYTE", false, "a name with a mark is a name"},
    {"IF C > 1 THEN|A = 1|ELSEIF C > 2 THEN|ELSE|A = 2|END IF", false, "an empty ELSEIF jumps to the end"},
    {"L9:|GOTO L9", false, "a jump to itself is how the code ends"},
};

TEST(TypedSlips, EachIsRefusedOrSaysAndDoesWhatItWasWrittenAs) {
    for (const Slip& slip : kSlips) {
        SCOPED_TRACE(slip.lines);
        const QString source =
            PlayerHarness::Source(kProgram + QString::fromUtf8(slip.lines).split(QLatin1Char('|')) + kEnd);
        const CheckBuild build = CheckCompile(source);
        EXPECT_EQ(!build.errors.isEmpty(), slip.refused) << slip.why << "\n" << build.errors.join('\n').toStdString();
        if (build.errors.isEmpty()) {
            EXPECT_EQ(SlipFault(source, build, 40000), QString()) << slip.why;
        }
    }
}

// The word-for-word compare the slips are judged by lets spelling pass and
// nothing else: were it to take any two texts as the same, a slip that
// compiles to another meaning would pass on its runs alone.
TEST(TypedSlips, TheWordCompareTellsSpellingFromMeaning) {
    struct Pair {
        const char* source;
        const char* decompiled;
        bool same;
    };
    const Pair pairs[] = {
        {"DIM A AS BYTE|A = &H10", "DIM B0 AS BYTE|B0 = 16", true},
        {"WAIT 100", "DELAY 100", true},
        {"DIM A AS BYTE|a = a + 1 'c", "DIM B0 AS BYTE|B0 = B0 + 1", true},
        {"DIM A AS BYTE|A = 1 + 2", "DIM B0 AS BYTE|B0 = 1 - 2", false},
        {"OUT 1, 1", "OUT 1", false},
        {"DELAY 100", "DELAY 101", false},
        {"DIM A AS BYTE|DIM B AS BYTE|A = B", "DIM B0 AS BYTE|DIM B1 AS BYTE|B0 = B0", false},
        {"DIM A AS BYTE|A = 1", "DIM B0 AS INTEGER|B0 = 1", false},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.source) + " / " + pair.decompiled);
        const QString source = QString::fromUtf8(pair.source).replace(QLatin1Char('|'), QLatin1Char('\r'));
        const QString decompiled = QString::fromUtf8(pair.decompiled).replace(QLatin1Char('|'), QLatin1Char('\r'));
        EXPECT_EQ(spelling::Difference(source, decompiled).isEmpty(), pair.same);
    }
}

}  // namespace
