// One program, one meaning: for every statement and expression family the
// compiler encodes, a program run in the player ends with the value the
// compiled code gives on the robot. Each row says why that is the value.
//
// The programs share these variables, at the RAM addresses the compiler
// gives them: A (BYTE, 0x40), B (BYTE, 0x41), I (INTEGER, 0x42-0x43),
// W (INTEGER, 0x44-0x45). The simulated inputs answer as set up in Run.
#include <gtest/gtest.h>

#include "CompilerCheck.h"
#include "PlayerHarness.h"

namespace {

// One program and the value it has to end with. The program follows the four DIM lines of kDims
// and runs in a player of its own, so a variable it does not set starts at 0; rows such as "IF
// bare false" and "FOR not entered" rest on that.
struct Row {
    // Names the row in the trace of a failure; no behaviour is chosen by it.
    const char* family;
    QStringList program;
    const char* probe;  // a variable, "LCD" / "ETX": the last text shown or sent, or "ANGLE1": servo 1
    // Compared as text, so a number stands in decimal and blanks count: FORMAT of 5 in three
    // places ends with two blanks.
    QString expected;
    const char* why;
};

const QStringList kDims{"DIM A AS BYTE", "DIM B AS BYTE", "DIM I AS INTEGER", "DIM W AS INTEGER"};

// Operators work from left to right, and the result is cut to the width of the target when it is
// stored: 5 * -2 gives -10, which an INTEGER keeps as 65536 - 10 = 65526, and 300 leaves 300 - 256
// = 44 in a BYTE. A later statement sees the stored value, not the computed one. Some rows first
// give the target another value, such as A = 5 before KEYIN, so that an expected 0 shows an
// assignment and not an untouched variable.
const Row kRows[] = {
    // --- number width ---
    {"byte width", {"A = 200 + 100"}, "A", "44", "a BYTE keeps the low 8 bits of 300"},
    {"trailing comma", {"OUT 1, 1,", "SERVO 1, 100,", "A = 7"}, "A", "7", "an empty field behind the last parameter holds nothing"},
    {"integer width", {"I = 3 - 5"}, "I", "65534", "an INTEGER keeps 16 bits: -2 is 65534"},
    {"byte wrap then compare", {"A = 255 + 1", "IF A = 0 THEN B = 1"}, "B", "1", "the comparison reads the stored 0"},
    {"negative constant", {"A = -5"}, "A", "251", "0 - 5 kept in 8 bits"},
    {"integer wrap up", {"I = 65535", "I = I + 2"}, "I", "1", "65537 kept in 16 bits"},
    // --- arithmetic, left to right without precedence ---
    {"no precedence", {"I = 2 + 3 * 4"}, "I", "20", "(2 + 3) * 4: the code is evaluated in source order"},
    {"left to right", {"I = 10 - 2 - 3"}, "I", "5", "(10 - 2) - 3"},
    {"division", {"I = 7 / 2"}, "I", "3", "whole quotient"},
    {"remainder", {"I = 7 MOD 3"}, "I", "1", "MOD is the % operator"},
    {"remainder sign", {"I = 7 % 4"}, "I", "3", "%"},
    {"shift left", {"I = 1 << 4"}, "I", "16", "<<"},
    {"shift right", {"I = 256 >> 4"}, "I", "16", ">>"},
    {"bit and", {"A = 12 AND 10"}, "A", "8", "AND in an assignment works on bits"},
    {"bit or", {"A = 12 OR 3"}, "A", "15", "OR on bits"},
    {"bit xor", {"A = 12 XOR 10"}, "A", "6", "XOR on bits"},
    {"quoted character", {"A = \"A\" + 1"}, "A", "66", "a quoted character is its code"},
    {"quoted character with a blank behind", {"A = 268 % \"A \""}, "A", "8",
     "the quotes hold one operand, blanks too: 268 % 65"},
    {"quoted blank before a character", {"IF \" A\" = 32 THEN A = 1"}, "A", "1", "the first character is the blank"},
    {"empty quotes", {"A = \"\""}, "A", "34", "the compiler takes the code of the closing quote"},
    {"lone quote", {"A = 5", "A = \""}, "A", "0", "a double quote alone is encoded as the value 0"},
    {"bit operand", {"A = 6", "B = A.1 + A.0"}, "B", "1", "A.1 is 1, A.0 is 0"},
    {"comparison as value", {"A = 3", "B = A > 2"}, "B", "1", "a comparison in an assignment gives 1 or 0"},
    // --- functions as operands ---
    {"AD then operators", {"A = AD(3) * 2 + 1"}, "A", "67", "AD(3) answers 33; nothing after it is dropped"},
    {"AD after an operator", {"A = 5 + AD(3)"}, "A", "38", "5 + 33"},
    {"AD with a blank", {"A = AD (3)"}, "A", "33", "the compiler joins a name to its parenthesis"},
    {"SONAR", {"A = SONAR(2) + 1"}, "A", "4", "SONAR(2) answers 3"},
    {"IN", {"A = IN(3) + 1"}, "A", "2", "IN(3) answers 1"},
    {"BYTEIN", {"A = BYTEIN(1)"}, "A", "85", "BYTEIN answers 0x55"},
    {"RCIN", {"A = RCIN(2) + 1"}, "A", "23", "RCIN(2) answers 22"},
    {"REMOCON", {"A = REMOCON(1) * 2"}, "A", "18", "REMOCON(1) answers 9"},
    {"ROMPEEK", {"A = ROMPEEK(300)"}, "A", "44", "the program memory answers the address's low byte"},
    {"MOTORIN", {"A = MOTORIN(5) + 0"}, "A", "105", "MOTORIN(5) answers 105"},
    {"AIMOTORIN", {"A = AIMOTORIN(0)"}, "A", "100", "AIMOTORIN reads the servo as MOTORIN does"},
    {"RND", {"I = RND", "IF I < 256 THEN B = 1"}, "B", "1", "RND gives a byte"},
    {"RND with an argument", {"I = RND(3) + 256", "IF I > 255 THEN B = 1"}, "B", "1",
     "RND(3) is RND: the compiler ignores the (3)"},
    {"RND with empty parentheses", {"I = RND() + 256", "IF I > 255 THEN B = 1"}, "B", "1", "RND() is RND"},
    {"RND with blanks", {"I = RND ( 3 ) + 256", "IF I > 255 THEN B = 1"}, "B", "1", "RND ( 3 ) is RND"},
    {"RND with two parentheses", {"I = RND(( ) + 256", "IF I > 255 THEN B = 1"}, "B", "1",
     "the compiler ignores RND's text up to the first )"},
    {"RND with a fraction", {"I = RND(2.5) + 256", "IF I > 255 THEN B = 1"}, "B", "1",
     "what RND's parentheses hold is not read, a number with a fraction neither"},
    {"KEYIN", {"A = 5", "A = KEYIN(1, 2)"}, "A", "0", "KEYIN is assigned; the simulator has no key input: 0"},
    {"KEYIN with a comma behind", {"A = 5", "A = KEYIN(1, 2,)"}, "A", "0",
     "a comma behind the last argument holds nothing, as behind a statement's last parameter"},
    {"STATE", {"A = 5", "A = STATE(1)"}, "A", "0", "STATE is assigned; nothing simulates it: 0"},
    {"PEEK a byte variable", {"A = 9", "B = PEEK(64)"}, "B", "9", "RAM 0x40 holds A"},
    {"PEEK an integer's high byte", {"I = 513", "A = PEEK(67)"}, "A", "2", "RAM 0x43 holds I's high byte"},
    {"POKE a variable", {"POKE 65, 7"}, "B", "7", "RAM 0x41 is B"},
    {"POKE an integer", {"POKE 66, 1", "POKE 67, 1"}, "I", "257", "low byte at 0x42, high byte at 0x43"},
    {"POKE elsewhere", {"POKE 200, 77", "A = PEEK(200)"}, "A", "77", "RAM outside the variables keeps what POKE wrote"},
    // --- IF forms ---
    {"IF function left", {"IF AD(5) > 50 THEN B = 1"}, "B", "1", "AD(5) answers 53"},
    {"IF IN", {"IF IN(3) = 1 THEN B = 1"}, "B", "1", "IN(3) answers 1"},
    {"IF RND", {"IF RND >= 0 THEN B = 1"}, "B", "1", "a byte is never below 0"},
    {"IF arithmetic left", {"I = 4", "A = 5", "IF I+1 = A THEN B = 1"}, "B", "1", "4 + 1 = 5"},
    {"IF arithmetic right", {"A = 5", "I = 4", "IF A = I + 1 THEN B = 1"}, "B", "1", "5 = 4 + 1"},
    {"IF arithmetic both sides", {"A = 5", "I = 4", "IF A - 1 = I * 1 THEN B = 1"}, "B", "1", "4 = 4"},
    {"IF bare true", {"A = 3", "IF A THEN B = 1"}, "B", "1", "a bare operand other than 0 is true"},
    {"IF bare false", {"B = 2", "IF A THEN B = 1"}, "B", "2", "0 is false"},
    {"IF =>", {"A = 2", "IF A => 2 THEN B = 1"}, "B", "1", "the compiler reads => as >="},
    {"IF =<", {"A = 2", "IF A =< 2 THEN B = 1"}, "B", "1", "the compiler reads =< as <="},
    {"IF AND", {"A = 1", "B = 2", "IF A = 1 AND B = 2 THEN W = 1"}, "W", "1", "both hold"},
    {"IF AND false", {"A = 1", "B = 3", "IF A = 1 AND B = 2 THEN W = 1"}, "W", "0", "the second fails"},
    {"IF OR", {"A = 1", "B = 3", "IF A = 5 OR B = 3 THEN W = 1"}, "W", "1", "the second holds"},
    {"IF XOR", {"A = 1", "B = 2", "IF A = 1 XOR B = 2 THEN W = 1"}, "W", "0", "both hold, so XOR is false"},
    {"IF three ANDs", {"A = 1", "B = 2", "I = 3", "IF A = 1 AND B = 2 AND I = 4 THEN W = 1"}, "W", "0",
     "the third comparison counts too"},
    {"IF on stored width", {"I = 0 - 1", "IF I > 60000 THEN B = 1"}, "B", "1", "the INTEGER holds 65535"},
    {"label and IF on one line", {"L1: IF A < 3 THEN A = A + 1", "IF A < 3 THEN GOTO L1"}, "A", "3",
     "the label and the one-line IF are both read"},
    // --- two-word block words ---
    {"ELSE IF and END IF",
     {"A = 3", "IF A = 1 THEN", "B = 1", "ELSE IF A = 3 THEN", "B = 2", "ELSE", "B = 4", "END IF"}, "B", "2",
     "ELSE IF is ELSEIF, END IF is ENDIF"},
    {"ELSE IF false", {"A = 4", "IF A = 1 THEN", "B = 1", "ELSE IF A = 3 THEN", "B = 2", "END IF"}, "B", "0",
     "ELSE IF tests its condition: it is no bare ELSE"},
    {"END IF closes", {"IF A = 1 THEN", "B = 1", "END IF", "W = 7"}, "W", "7", "END IF is no END"},
    // --- FOR ---
    {"FOR counts", {"FOR I = 1 TO 3", "A = A + 1", "NEXT I"}, "A", "3", "three passes"},
    {"FOR end read again", {"B = 3", "FOR I = 1 TO B", "B = 5", "A = A + 1", "NEXT I"}, "A", "5",
     "NEXT compares with the end value as it is then"},
    {"FOR to a function", {"FOR I = 1 TO AD(0)", "W = W + 1", "NEXT I"}, "W", "3", "AD(0) answers 3"},
    {"FOR leaves end + 1", {"FOR I = 2 TO 4", "NEXT I"}, "I", "5", "the variable passes the end by one"},
    {"FOR not entered", {"FOR I = 5 TO 1", "A = 9", "NEXT I"}, "A", "0", "5 > 1: the body is skipped"},
    {"nested FOR", {"FOR A = 1 TO 3", "FOR B = 1 TO 4", "W = W + 1", "NEXT B", "NEXT A"}, "W", "12", "3 x 4"},
    // --- labels, jumps, subroutines ---
    {"label with a blank", {"GOTO L2", "A = 1", "L2 :", "B = 1"}, "A", "0", "L2 : is the label L2"},
    {"GOSUB", {"GOSUB S1", "GOSUB S1", "GOTO E1", "S1:", "A = A + 2", "RETURN", "E1:"}, "A", "4", "called twice"},
    {"ON GOTO", {"A = 1", "ON A GOTO L0, L1", "L0:", "B = 1", "GOTO E1", "L1:", "B = 2", "E1:"}, "B", "2",
     "the selector counts from 0"},
    {"ON a function", {"ON IN(3) GOTO L0, L1", "L0:", "B = 1", "GOTO E1", "L1:", "B = 2", "E1:"}, "B", "2",
     "IN(3) answers 1"},
    {"ON a call written with blanks", {"ON IN ( 3 ) GOTO L0, L1", "L0:", "B = 1", "GOTO E1", "L1:", "B = 2", "E1:"}, "B",
     "2", "a name and its parenthesis are one call"},
    {"negative number behind an operator", {"W = 5 * - 2"}, "W", "65526", "5 * -2 in 16 bits"},
    {"minus before a negative constant", {"CONST N = -1", "W = - N - 142"}, "W", "65395",
     "0 - -1 - 142 in 16 bits: the first minus is an operator on 0"},
    // --- a colon behind a statement ---
    {"assignment with a colon", {"A = A + 1:"}, "A", "1", "a statement before the colon is no label"},
    {"one-line IF with a colon", {"A = 4", "IF A = 4 THEN B = 1:"}, "B", "1", "the IF runs"},
    {"PRINT with a colon", {"PRINT \"X\":"}, "LCD", "X", "the PRINT runs"},
    {"PRINT with a colon in a quote never closed", {"PRINT \"X :"}, "LCD", "X :",
     "the colon is the text's, as the robot shows it; the line is no label"},
    {"DIM and CONST with a colon", {"DIM C AS BYTE:", "CONST N = 300:", "C = N"}, "C", "44",
     "the declaration stays one, of a BYTE"},
    {"colon and a comment", {"A = A + 1 : 'c"}, "A", "1", "the comment goes, the statement stays"},
    // --- a label named as a statement is a label ---
    {"label named ELSE", {"A = 6", "IF A = 6 THEN", "B = 1", "ELSE:", "B = B + 2", "ENDIF"}, "B", "3",
     "ELSE: is a label, so the block has no ELSE and B = B + 2 runs"},
    {"label named ENDIF", {"IF A = 0 THEN", "B = 1", "ENDIF:", "B = B + 2", "END IF"}, "B", "3",
     "ENDIF: is a label: the block ends at END IF"},
    {"label named NEXT", {"FOR I = 1 TO 3", "NEXT:", "A = A + 1", "NEXT I"}, "A", "3", "NEXT: is a label in the loop"},
    // --- DIM lists ---
    {"DIM list of typed names", {"DIM C AS BYTE, D AS BYTE", "D = 7", "A = PEEK(71)"}, "A", "7",
     "C is a BYTE at 0x46, D the next byte"},
    {"DIM list typed at its end", {"DIM E, F AS BYTE", "E = 300"}, "E", "44", "E takes the type written after F"},
    // --- bit targets ---
    {"bit target set", {"A.0 = 1", "A.3 = 1"}, "A", "9", "bits 0 and 3"},
    {"bit target clear", {"B = 15", "B.0 = 0"}, "B", "14", "bit 0 cleared"},
    {"integer high bit", {"I.15 = 1"}, "I", "32768", "bit 15 of an INTEGER"},
    // --- conditional compilation ---
    {"#IF chosen", {"CONST FAST = 1", "'#IF FAST", "'A = 1", "'#ELSE", "'A = 2", "'#ENDIF"}, "A", "1",
     "the branch of a constant other than 0 is compiled, its lines uncommented"},
    {"#ELSE chosen", {"CONST FAST = 0", "'#IF FAST", "'A = 1", "'#ELSE", "'A = 2", "'#ENDIF"}, "A", "2",
     "no branch chosen: the #ELSE"},
    {"#IF skips code", {"CONST SLOW = 0", "'#IF SLOW", "A = 5", "'#ENDIF"}, "A", "0",
     "a line of a branch not compiled is a comment"},
    // --- PRINT ---
    {"PRINT a name", {"A = 7", "PRINT A"}, "LCD", "A", "PRINT shows its text: the letter A"},
    {"PRINT a number", {"PRINT 65"}, "LCD", "65", "the digits, not the character 65"},
    {"PRINT a text", {"PRINT \"HELLO\""}, "LCD", "HELLO", "the quotes enclose the text"},
    {"PRINT a list", {"PRINT \"A\", \"B\""}, "LCD", "A\" , \"B",
     "one text as the compiler spaces it: only the outer quotes go"},
    {"PRINT text then FORMAT", {"I = 5", "PRINT \"I=\", FORMAT(I,DEC,3)"}, "LCD", "I=\" , FORMAT(I , DEC , 3)",
     "a PRINT that does not begin with FORMAT is a text"},
    {"PRINT FORMAT DEC", {"I = 5", "PRINT FORMAT(I, DEC, 3)"}, "LCD", "5  ", "three places"},
    {"PRINT FORMAT HEX", {"I = 255", "PRINT FORMAT(I, HEX, 4)"}, "LCD", "00FF", "four hex digits"},
    {"PRINT FORMAT BIN", {"A = 5", "PRINT FORMAT(A, BIN, 8)"}, "LCD", "00000101", "eight binary digits"},
    {"PRINT FORMAT of a CONST", {"CONST N = 7", "PRINT FORMAT(N, DEC, 2)"}, "LCD", "7 ", "the constant's value"},
    // --- ETX names its byte as the ETX/ERX line does ---
    {"ETX printable", {"ETX 9600, 65"}, "ETX", "\"A\"", "a printable byte as itself"},
    {"ETX control byte", {"ETX 9600, 13"}, "ETX", "\"\\x0D\"", "any other byte as \\x and two hex digits"},
    {"ETX of a variable", {"A = 200", "ETX 9600, A"}, "ETX", "\"\\xC8\"", "200 is no printable character"},
    // --- timing words ---
    {"WAIT with a time", {"WAIT 100", "A = 1"}, "A", "1", "WAIT 100 is a DELAY (timed below)"},
    // --- a sign before a value, as the compiler takes it ---
    {"sign before a delay", {"DELAY +100", "A = 1"}, "A", "1", "+100 is the time 100"},
    {"sign before a wait", {"WAIT +10", "A = 1"}, "A", "1", "WAIT +10 is DELAY 10"},
    {"sign before a speed", {"SPEED +5", "A = 1"}, "A", "1", "+5 is the speed 5"},
    {"sign before a tempo", {"TEMPO +120", "A = 1"}, "A", "1", "+120 is the tempo 120"},
    {"sign before a place on the LCD", {"LOCATE +0, 1", "A = 1"}, "A", "1", "+0 is the column 0"},
    {"sign before a value to poke", {"POKE 65, +1"}, "B", "1", "RAM 0x41 is B"},
    {"MUSIC alone", {"MUSIC", "A = 1"}, "A", "1", "the compiler writes an empty melody"},
    // --- numbers and characters as the robot reads them ---
    {"constant with a fraction", {"CONST H = 1.5", "A = H"}, "A", "1", "a constant is the whole part of its number"},
    {"constant with a sign", {"CONST P = +5", "FOR I = 0 TO P", "A = A + 1", "NEXT I"}, "A", "6", "+5 is 5"},
    {"PRINT a hexadecimal number", {"PRINT &H41"}, "LCD", "&H41", "PRINT shows its text as written"},
    {"FORMAT width in hexadecimal", {"A = 5", "PRINT FORMAT(A, DEC, &H3)"}, "LCD", "5  ", "&H3 is 3"},
    {"FORMAT width with a sign", {"A = 5", "PRINT FORMAT(A, DEC, + 3)"}, "LCD", "5  ", "+ 3 is 3"},
    {"half-width kana", {"A = \"ｱ\""}, "A", "177", "the controller's single byte of the character"},
    {"MOVE24 with a comma behind it", {"MOVE24, 100"}, "ANGLE1", "100", "motor 0 is given 0 (no value), motor 1 100"},
};

// What one run leaves behind: the last LCD and ETX text, and the player with its RAM and servo
// angles. The handlers that Attach installs keep a reference to this object, so it must stay at
// its address for as long as the player can run. The harness is declared last and therefore
// destroyed first, while the two texts still exist.
struct Outcome {
    QString lcd, etx;
    PlayerHarness h;
};

// Installs the simulated inputs whose answers the rows count on. Where an answer depends on the
// argument, a wrongly evaluated argument shows in the result as well. Changing a formula here
// means recomputing each row that reads that input.
void Attach(Outcome& o) {
    rbSrcPlayerClass& p = o.h.player;
    // AD(0) is 3, AD(3) is 33 and AD(5) is 53. The row AD(3) * 2 + 1 therefore ends with 66 + 1 =
    // 67, and FOR I = 1 TO AD(0) makes three passes.
    p.AD = [](rbSrcPlayerClass&, int port) { return port * 10 + 3; };
    // SONAR(2) is 3, so the row that adds 1 expects 4.
    p.SONAR = [](rbSrcPlayerClass&, int port) { return port + 1; };
    // An odd port answers 1: IN(3) makes the IF rows true and picks the second label in the ON
    // rows.
    p.DIGITAL_IO_IN = [](rbSrcPlayerClass&, int port) { return port % 2; };
    // 0x55 is 85 in decimal, whatever the port.
    p.DIGITAL_IO_BYTEIN = [](rbSrcPlayerClass&, int) { return 0x55; };
    // RCIN(2) is 22, and the row adds 1 to get 23.
    p.RCIN = [](rbSrcPlayerClass&, int n) { return n + 20; };
    p.REMOCON = [](rbSrcPlayerClass&, int) { return 9; };
    // 300 is 0x12C, whose low byte 0x2C is 44. The handler does the cutting, so the row does not
    // depend on the BYTE target for it.
    p.ROMPEEK = [](rbSrcPlayerClass&, int address) { return address & 0xFF; };
    // Serves two functions: MOTORIN(5) gives 105, and the AIMOTORIN(0) row expects this handler's
    // answer for channel 0, which is 100.
    p.MOTORIN = [](rbSrcPlayerClass&, int channel) { return 100 + channel; };
    // Each call replaces the text, so the probe sees what was printed last. If nothing is printed
    // the text stays empty and a PRINT row fails.
    p.LCD_PRINT = [&o](rbSrcPlayerClass&, const QString& t) { o.lcd = t; };
    // The player hands over the text already quoted, which is why the expected ETX values contain
    // the quotes and the \x form.
    p.ETX = [&o](rbSrcPlayerClass&, const QString& t) { o.etx = t; };
    // No row expects an error during the run, so a report fails the row, with the message and the
    // line the player stands at. ADD_FAILURE does not leave the test, and the rows behind this one
    // still run.
    p.ERROR_MESSAGE = [](rbSrcPlayerClass& pl, const QString& t) {
        ADD_FAILURE() << t.toStdString() << " at line " << pl.GetPauseLine();
        // Leaves the player off after the report, the state that RunToOff waits for.
        pl.Stop();
    };
}

// Takes each row through the compiler and then through the player. The compiler is asked only
// whether it accepts the program; the value comes from the player alone and is held against the
// one written in the row.
TEST(PlayerCompiledMeaning, EveryFamilyEndsWithTheCompiledValue) {
    for (const Row& row : kRows) {
        // Adds the family to each failure reported in this pass of the loop, also to those raised
        // inside the handlers.
        SCOPED_TRACE(row.family);
        const QStringList lines = kDims + row.program;
        const QString source = PlayerHarness::Source(lines);
        // An EXPECT, so that a program the compiler refuses is still run and both findings appear
        // together. Comparing with an empty list prints the compiler's messages on failure.
        EXPECT_EQ(CompilerErrors(source), QStringList()) << "the compiler takes the program";
        // A new player for each row: neither RAM, servo angles nor texts carry over from the row
        // before.
        Outcome o;
        // Has to come before the run: an input without a handler is not evaluated and would give
        // other values than the rows expect.
        Attach(o);
        // Start reads the whole program before the first tick. If it refuses, there is no run to
        // probe, so the row ends here with the parse error as its failure.
        if (!o.h.player.Start(source)) {
            ADD_FAILURE() << o.h.player.mParseError.toStdString();
            continue;
        }
        o.h.RunToOff();
        const QString probe = QString::fromLatin1(row.probe);
        // The three fixed names are tested first and anything else is looked up as a variable, so
        // a row can probe one it declares itself, such as C or E. ANGLE1 serves the MOVE24 row:
        // the comma directly behind the word leaves the field of motor 0 empty, and 100 belongs to
        // motor 1.
        const QString got = probe == "LCD"      ? o.lcd
                            : probe == "ETX"    ? o.etx
                            : probe == "ANGLE1" ? QString::number(o.h.player.mAngleCurrent[1])
                                                : QString::number(o.h.Var(probe));
        EXPECT_EQ(got, row.expected) << row.why;
    }
}

// WAIT with a time waits as DELAY does; MOVE without a group moves the
// motors from 0 on.
TEST(PlayerCompiledMeaning, WaitWithATimeWaitsAndMoveWithoutAGroupMovesMotorsFromZero) {
    PlayerHarness h;
    // -1 means that the assignment has not been seen yet. If the run ends without it, the value
    // stays -1 and the check against 100 fails.
    int assignedAt = -1;
    ASSERT_TRUE(h.Start({"DIM A AS BYTE", "WAIT 100", "A = 1"}));
    // Ticks one by one instead of running to the end, because the moment of the assignment matters
    // and A alone would not show it. The test of Mode ends the loop when the program finishes
    // without assigning.
    while (h.player.Mode != rbSrcPlayerClass::TimerMode::Off && assignedAt < 0) {
        h.Tick();
        // Simulated time, which moves with the ticks, so the test does not really wait 100 ms.
        if (h.Var("A") == 1) assignedAt = int(h.NowMs());
    }
    // Only a lower bound: the statement runs on a tick, and the wait itself begins on the first
    // tick and not at 0. A WAIT that took no time would let A change long before 100.
    EXPECT_GE(assignedAt, 100);

    // A second harness, so that the angles come from this MOVE alone.
    PlayerHarness m;
    // No group name stands before the values, so they are dealt out from motor 0: 90 to motor 0
    // and 91 to motor 1.
    ASSERT_TRUE(m.Start({"MOVE 90, 91"}));
    m.RunToOff();
    EXPECT_EQ(m.player.mAngleCurrent[0], 90);
    EXPECT_EQ(m.player.mAngleCurrent[1], 91);
    EXPECT_EQ(CompilerErrors(PlayerHarness::Source({"MOVE 90, 91"})), QStringList());
}

// A form the player cannot evaluate is refused before the run, with its
// line and the reason, and the compiler refuses it too: no statement fails
// in the middle of a run for want of a reading.
TEST(PlayerCompiledMeaning, FormsThatCannotRunAreRefusedBeforeTheRunWithTheirLine) {
    // Several rows stand just beyond a form that kRows accepts. FOR may end at a lone call such as
    // AD(0), but not at AD(3) + 1. A minus may follow an operator before a number, as in 5 * - 2,
    // but not before a variable, as in B OR - A. A colon may close a statement, but no second
    // statement may follow it. A CONST may have a fraction, an operand may not. Moving one of
    // these borders means changing both tables.
    const struct {
        QStringList program;
        const char* reason;
    } rows[] = {
        {{"A = 1 +"}, "an operand is missing in line 5"},
        {{"A = 5 NOPE 3"}, "\"NOPE\" is no operator in line 5"},
        {{"A = FOO(3)"}, "FOO( is no function of the controller in line 5"},
        {{"A = MININ(1)"}, "MININ( is no function of the controller in line 5"},
        {{"A = AD(1"}, "AD( has no closing parenthesis in line 5"},
        {{"A = KEYIN(1)"}, "KEYIN( needs 2 arguments in line 5"},
        {{"IF A = THEN", "ENDIF"}, "an operand is missing in line 5"},
        {{"IF A = 1 B = 2 THEN", "ENDIF"}, "\"B\" is no operator in line 5"},
        {{"FOR I = 1", "NEXT I"}, "FOR has no TO in line 5"},
        {{"FOR I = 1 TO A + 1", "NEXT I"}, "the end value of FOR is an expression in line 5"},
        {{"FOR I = 1 TO AD(3) + 1", "NEXT I"}, "the end value of FOR is an expression in line 5"},
        {{"FOR I = 1 + 1 TO 3", "NEXT I"}, "the start value of FOR is an expression in line 5"},
        {{"ON A + 1 GOTO L1", "L1:"}, "the selector of ON is an expression in line 5"},
        {{"A = 1 : B = 2"}, "\"B = 2\" is a second statement on the line in line 5"},
        {{"L1: A = 1 : B = 2"}, "\"B = 2\" is a second statement on the line in line 5"},
        {{"B = B OR - A"}, "\"OR -\": two operators stand together in line 5"},
        {{"I = I + + 116 % A"}, "\"+ +\": two operators stand together in line 5"},
        {{"A = RND 42"}, "\"42\" is no operator in line 5"},
        {{"A = RND IN(1)"}, "\"IN(\" is no operator in line 5"},
        {{"IF B = 1.5 THEN", "ENDIF"}, "\"1.5\" is no whole number in line 5"},
        {{"DELAY 1.9"}, "\"1.9\" is no whole number in line 5"},
        {{"SERVO 1, 100.5"}, "\"100.5\" is no whole number in line 5"},
        {{"A = 2.7 + 1"}, "\"2.7\" is no whole number in line 5"},
        {{"MOVE G6A, 100.5"}, "\"100.5\" is no whole number in line 5"},
        {{"DIR G6B, 0.5"}, "\"0.5\" is no whole number in line 5"},
        {{"PRINT FORMAT(A, DEC, 2.5)"}, "\"2.5\" is no whole number in line 5"},
        {{"A = \"A\" \"B\""}, "\"\"B\"\" is no operator in line 5"},
        {{"A = \"A\"\"B\""}, "\"\"B\"\" is left over in line 5"},
    };
    for (const auto& row : rows) {
        const QString source = PlayerHarness::Source(kDims + row.program);
        // The rows have no name of their own, so the program itself, joined into one line,
        // identifies a failure.
        SCOPED_TRACE(row.program.join(" / ").toStdString());
        // Only the refusal is compared, not its wording: the compiler's messages need not match
        // the player's.
        EXPECT_FALSE(CompilerErrors(source).isEmpty()) << "the compiler refuses it too";
        PlayerHarness h;
        // The refusal has to come from Start itself. No tick is given and no error handler is set,
        // so an error found only during a run would not satisfy this.
        EXPECT_FALSE(h.player.Start(source));
        EXPECT_EQ(h.player.mParseError, QString::fromUtf8(row.reason));
        // A refused program must not leave the player running with part of it loaded.
        EXPECT_EQ(h.player.Mode, rbSrcPlayerClass::TimerMode::Off);
    }
}

}  // namespace
