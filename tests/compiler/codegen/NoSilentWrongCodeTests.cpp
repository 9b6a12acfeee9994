// Programs that follow the letter of the language but once compiled to code
// doing something else, without a word: each now gives the code its source
// says, or an entry at its line.
#include <gtest/gtest.h>

#include "compiler/codegen/CodegenTestSupport.h"

using namespace codegen_test;

namespace {

struct Case {
    const char* name;
    const char* source;   // lines separated by '|'
    const char* code;     // transmit-block code, "-" when the build fails
    const char* entries;  // "line:message | ..."
};

QString Source(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('|'), QLatin1Char('\r')); }

const Case kCases[] = {
    // A quoted character is one operand, whatever sign it is.
    {"quotedMinusIsACharacter", "DIM A AS BYTE|A = \"-\"", "D0 15 40 12 2D 00 C4 16 00", ""},
    {"quotedPlusIsACharacter", "DIM A AS BYTE|A = \"+\"", "D0 15 40 12 2B 00 C4 16 00", ""},
    {"quotedStarIsACharacter", "DIM A AS BYTE|A = \"*\"", "D0 15 40 12 2A 00 C4 16 00", ""},
    {"quotedSlashIsACharacter", "DIM A AS BYTE|A = \"/\"", "D0 15 40 12 2F 00 C4 16 00", ""},
    {"quotedPercentIsACharacter", "DIM A AS BYTE|A = \"%\"", "D0 15 40 12 25 00 C4 16 00", ""},
    {"quotedLessIsACharacter", "DIM A AS BYTE|A = \"<\"", "D0 15 40 12 3C 00 C4 16 00", ""},
    {"quotedGreaterIsACharacter", "DIM A AS BYTE|A = \">\"", "D0 15 40 12 3E 00 C4 16 00", ""},
    {"quotedEqualsIsACharacter", "DIM A AS BYTE|A = \"=\"", "D0 15 40 12 3D 00 C4 16 00", ""},
    // A quoted text is its first character: the others are not in the code.
    {"quotedTextInAnAssignment", "DIM A AS BYTE|A = \"AB\"", "D0 15 40 12 41 00 C4 16 00",
     "2:Only the first character of \"AB\" is used...(Caution)"},
    {"quotedTextAsAParameter", "OUT 1, \"xy\"", "D1 11 12 78 C4 14 00",
     "1:Only the first character of \"xy\" is used...(Caution)"},
    {"quotedSignInAnExpression", "DIM A AS BYTE|A = A + \"-\"", "D0 15 40 15 40 21 12 2D 00 C4 19 00", ""},
    {"quotedEqualsInACondition", "DIM A AS BYTE|IF A = \"=\" THEN|OUT 1, 1|ENDIF",
     "C0 1C 00 15 40 35 12 3D 00 D1 11 11 C4 1C 00", ""},
    {"quotedThenInACondition", "DIM A AS BYTE|IF A = \" THEN\" THEN|OUT 1, 1|ENDIF",
     "C0 1C 00 15 40 35 12 20 00 D1 11 11 C4 1C 00", "2:Only the first character of \" THEN\" is used...(Caution)"},
    // Only the first THEN outside quotes ends the condition of a one-line IF.
    {"secondThenInAPrintedText", "DIM A AS BYTE|IF A = 1 THEN PRINT \"GO THEN STOP\"",
     "C0 27 00 15 40 35 11 00 E3 18 47 4F 20 54 48 45 4E 20 53 54 4F 50 00 C4 27 00", ""},
    {"labelBeginningWithThen", "DIM A AS BYTE|IF A = 1 THEN GOTO THENCE|THENCE:|END",
     "C0 1B 00 15 40 35 11 00 C4 1B 00 C4 1B 00 C4 1E 00", ""},
    // ELSE and ENDIF take no statement behind them.
    {"statementBehindElse", "DIM A AS BYTE|IF A = 1 THEN|OUT 1, 1|ELSE OUT 1, 0|ENDIF", "-", "4:Only one statement can be written on a line..."},
    {"statementBehindEndif", "DIM A AS BYTE|IF A = 1 THEN|OUT 1, 1|ENDIF OUT 1, 0", "-", "4:Only one statement can be written on a line..."},
    {"statementBehindEndIf", "DIM A AS BYTE|IF A = 1 THEN|OUT 1, 1|END IF OUT 1, 0", "-", "4:Only one statement can be written on a line..."},
    // A line of a branch that is not compiled is never code.
    {"deselectedLineWithHashComment", "CONST DBG = 0|'#IF DBG|OUT 1, 1 '#note|'#ENDIF", "C4 10 00", ""},
    {"deselectedLineWithHashText", "CONST DBG = 0|'#IF DBG|OUT 1, 1 '#|'#ELSE|OUT 2, 1|'#ENDIF",
     "D1 12 02 11 C4 14 00", ""},
    // Only the word RND itself is the function.
    {"nameBeginningWithRnd", "DIM A AS BYTE|A = RNDX", "-", "2:\"RNDX\"... is not defined...."},
    {"rndStaysAFunction", "DIM A AS BYTE|A = RND", "D0 15 40 F8 00 C4 15 00", ""},
    // ACTION and GOTO AUTO change the variable at RAM 0x40.
    {"actionChangesTheFirstVariable", "DIM A AS BYTE|A = 5|ACTION 1|OUT 1, A",
     "D0 15 40 12 05 00 D0 15 40 12 33 00 C5 28 27 D1 11 15 40 C4 23 00",
     "3:ACTION...The variable \"A\" shares its memory with the motion program and is changed...(Caution)"},
    {"gotoAutoChangesTheFirstVariable", "DIM SPEEDS AS INTEGER|GOTO AUTO",
     "D0 15 40 10 00 C4 28 27 C4 18 00",
     "2:GOTO AUTO...The variable \"SPEEDS\" shares its memory with the motion program and is changed...(Caution)"},
    {"actionWithoutVariables", "ACTION 1", "D0 15 40 12 33 00 C5 28 27 C4 19 00", ""},
    // A label may hold a blank; a statement before a colon is still refused.
    {"labelWithABlank", "MY LABEL:|OUT 1, 1|GOTO my label", "D1 11 11 C4 10 00 C4 16 00", ""},
    {"statementBeforeAColon", "DIM A AS BYTE|A = 1 : A = 2", "-", "2:Only one statement can be written on a line..."},
    {"keywordBeforeAColon", "GOSUB SUB1 : OUT 1, 1|SUB1:|RETURN", "-", "1:Only one statement can be written on a line..."},
    // A statement with a colon behind it is that statement.
    // A label named as a statement stays a label, and the build says so:
    // the statement written with a colon behind it is not in the code.
    {"labelNamedElse", "DIM A AS BYTE|IF A = 1 THEN|OUT 1, 1|else:|OUT 1, 0|ENDIF",
     "C0 1E 00 15 40 35 11 00 D1 11 11 D1 11 10 C4 1E 00",
     "4:\"else\" is a label, not the statement else...(Caution)"},
    {"labelNamedReturn", "GOSUB S1|END|S1:|RETURN :", "C5 16 00 C4 13 00 C4 16 00",
     "4:\"RETURN\" is a label, not the statement RETURN...(Caution)"},
    {"statementWithATrailingColon", "DIM A AS BYTE|A = A + 1:", "D0 15 40 15 40 21 11 00 C4 18 00", ""},
    {"declarationWithATrailingColon", "DIM Q AS BYTE:|CONST N = 300:|Q = N", "D0 15 40 13 2C 01 00 C4 17 00", ""},
    {"oneLineIfWithATrailingColon", "DIM A AS BYTE|IF A = 4 THEN A = 1:",
     "C0 1E 00 15 40 35 12 04 00 D0 15 40 11 00 C4 1E 00", ""},
    // Each name of a DIM list keeps the type written after it.
    {"dimListWithATypeAfterEachName", "DIM C AS BYTE, D AS BYTE|C = 300|D = 1",
     "D0 15 40 13 2C 01 00 D0 15 41 11 00 C4 1C 00", ""},
    {"dimListTypedAtItsEnd", "DIM E, F AS BYTE|E = 1|F = 1", "D0 15 40 11 00 D0 15 41 11 00 C4 1A 00", ""},
    // A type word that is neither BYTE nor INTEGER made an INTEGER without a word.
    {"dimWithAMisspeltType", "DIM Q AS BYT|Q = 1", "-", "1:\"BYT\" is no type: a variable is BYTE or INTEGER..."},
    {"dimListWithAnUnknownType", "DIM P, Q AS FLOAT|Q = 1", "-",
     "1:\"FLOAT\" is no type: a variable is BYTE or INTEGER..."},
    // A name no statement could use (a parenthesis would make a call of it) is no variable.
    {"dimNameWithAParenthesis", "DIM J( AS INTEGER", "-", "1:Trouble is found in the variable definition..."},
    {"dimNameWithAQuote", "DIM J\" AS INTEGER", "-", "1:Trouble is found in the variable definition..."},
    {"dimTypeInAnyCase", "DIM P as Byte, Q As integer|Q = 1", "D0 16 41 11 00 C4 15 00", ""},
    {"dimListTypedInTheMiddle", "DIM A, B AS BYTE, C|A = 1|C = 1", "D0 15 40 11 00 D0 16 42 11 00 C4 1A 00", ""},
    // A FOR end value and an ON selector are one operand: the instruction holds no expression.
    {"forEndIsASum", "DIM C AS BYTE|DIM I AS BYTE|FOR I = 1 TO C + 1|NEXT I", "-",
     "3:There is a problem in the FOR...NEXT sentence..."},
    {"forEndIsAProduct", "DIM C AS BYTE|DIM I AS BYTE|FOR I = 1 TO C * 2|NEXT I", "-",
     "3:There is a problem in the FOR...NEXT sentence..."},
    {"forEndIsASumOfNumbers", "DIM I AS BYTE|FOR I = 1 TO 2 + 3|NEXT I", "-",
     "2:There is a problem in the FOR...NEXT sentence..."},
    {"forEndIsAFunctionPlusOne", "DIM I AS BYTE|FOR I = 1 TO AD(3) + 1|NEXT I", "-",
     "2:There is a problem in the FOR...NEXT sentence..."},
    {"onSelectorIsASum", "DIM C AS BYTE|ON C + 1 GOTO L1|L1:", "-",
     "2:There is a problem in the ON...GOTO sentence..."},
    // RND takes no argument: a text behind it is ignored, with a caution.
    {"rndWithAnArgument", "DIM A AS BYTE|A = RND(3)", "D0 15 40 F8 00 C4 15 00",
     "2:The text \"(3)\" after RND is ignored...(Caution)"},
    {"rndWithEmptyParentheses", "DIM A AS BYTE|A = RND()", "D0 15 40 F8 00 C4 15 00",
     "2:The text \"()\" after RND is ignored...(Caution)"},
    {"rndWithBlanks", "DIM A AS BYTE|A = RND ( 3 )", "D0 15 40 F8 00 C4 15 00",
     "2:The text \"( 3 )\" after RND is ignored...(Caution)"},
    // Every word of a line is read, or the line is refused naming the first text left over.
    {"textAfterAFunctionCall", "DIM A, B, C, I, J AS BYTE|A = AD(0) 5", "-", "2:\"5\" is left over: nothing in the statement reads it..."},
    {"numberAfterPeek", "DIM A, B, C, I, J AS BYTE|A = PEEK(65) 2", "-", "2:\"2\" is left over: nothing in the statement reads it..."},
    {"callAfterACall", "DIM A, B, C, I, J AS BYTE|A = AD(0)AD(1)", "-", "2:\"AD(1)\" is left over: nothing in the statement reads it..."},
    {"numberAfterKeyin", "DIM A, B, C, I, J AS BYTE|A = KEYIN(1,2) 3", "-", "2:\"3\" is left over: nothing in the statement reads it..."},
    {"numberAfterInInASum", "DIM A, B, C, I, J AS BYTE|J = IN(4) 237 + 162", "-", "2:\"237\" is left over: nothing in the statement reads it..."},
    {"numberAfterACallInACondition", "DIM A, B, C, I, J AS BYTE|IF AD(0) 9 = 0 THEN C = 1", "-", "2:\"9\" is left over: nothing in the statement reads it..."},
    {"nameAfterACallInACondition", "DIM A, B, C, I, J AS BYTE|IF AD(4) S1 >= C THEN|ENDIF", "-", "2:\"S1\" is left over: nothing in the statement reads it..."},
    {"thenAfterAnAssignment", "DIM A, B, C, I, J AS BYTE|B = 30 THEN", "-", "2:\"THEN\" is left over: nothing in the statement reads it..."},
    {"thenInsideAnAssignment", "DIM A, B, C, I, J AS BYTE|I = A << 256 THEN OR J", "-", "2:\"THEN OR J\" is left over: nothing in the statement reads it..."},
    {"thenAfterASum", "DIM A, B, C, I, J AS BYTE|J = A * B + 93 THEN", "-", "2:\"THEN\" is left over: nothing in the statement reads it..."},
    {"secondTypeInADeclaration", "DIM A AS BYTE AS INTEGER|A = 1", "-", "1:\"BYTE AS INTEGER\" is no type: a variable is BYTE or INTEGER..."},
    {"textAfterAPrintedText", "PRINT \"A\" 5", "-", "1:\"5\" is left over: nothing in the statement reads it..."},
    {"textAfterFormat", "DIM A AS BYTE|PRINT FORMAT(A, DEC, 3) 5", "-", "2:\"5\" is left over: nothing in the statement reads it..."},
    {"fieldAfterTheLastParameter", "OUT 1, 1, 1", "-", "1:\"1\" is left over: nothing in the statement reads it..."},
    // Every statement reads its whole text, or the line is refused naming what it left.
    {"accelWithACommaBehindItsValue", "ACCEL 5,", "-", "1:\",\" is left over: nothing in the statement reads it..."},
    {"accelWithASignReadsItsValue", "ACCEL +5", "E8 55 C4 12 00", ""},
    {"keyinWithAThirdArgument", "DIM A AS BYTE|A = KEYIN(1, 2, 3)", "-", "2:\"3\" is left over: nothing in the statement reads it..."},
    {"moveposWithASecondLabel", "MOVEPOS G24, L1, L2|L1:|L2:", "-", "1:\"L2\" is left over: nothing in the statement reads it..."},
    {"moveposWithANumberBeforeItsGroup", "MOVEPOS 5 G24, L1|L1:", "-", "1:5 G24 is unknown keyword..."},
    {"moveposWithANameBeforeItsGroup", "DIM A AS BYTE|MOVEPOS A G24, L1|L1:", "-", "2:A G24 is unknown keyword..."},
    {"moveposWithoutItsGroup", "MOVEPOS , L1|L1:", "-", "1:parameter#1 of MOVEPOS is missing..."},
    {"musicWithANumberBehindItsMelody", "MUSIC \"O4CDE\" 5", "-", "1:\"5\" is left over: nothing in the statement reads it..."},
    {"musicWithAWordBehindItsMelody", "MUSIC \"O4CDE\" TO", "-", "1:\"TO\" is left over: nothing in the statement reads it..."},
    {"musicWithASecondMelody", "MUSIC \"O4CDE\" \"X\"", "-", "1:\"\"X\"\" is left over: nothing in the statement reads it..."},
    {"musicWithANameBeforeItsMelody", "DIM I AS BYTE|MUSIC I \"O4CDE\"", "-", "2:\"I\" is left over: nothing in the statement reads it..."},
    {"musicCharacterThatIsNoNoteKeepsItsBytes", "MUSIC \"O4CXDE\"", "BA 1A 00 18 30 18 32 18 34 00 C4 1A 00",
     "1:MUSIC...\"X\" is no part of a melody and is skipped...(Caution)"},
    // A quoted character is one operand: a second text behind it is left over, everywhere.
    {"secondQuotedTextInAnAssignment", "DIM A AS BYTE|A = \"A\" \"B\"", "-", "2:\"\"B\"\" is left over: nothing in the statement reads it..."},
    {"secondQuotedTextWithoutABlank", "DIM A AS BYTE|A = \"A\"\"B\"", "-", "2:\"\"B\"\" is left over: nothing in the statement reads it..."},
    {"secondQuotedTextInACondition", "DIM A AS BYTE|IF A = \"A\" \"B\" THEN|ENDIF", "-", "2:\"\"B\"\" is left over: nothing in the statement reads it..."},
    {"secondQuotedTextInAFunction", "DIM A AS BYTE|A = AD(\"A\" \"B\")", "-", "2:parameter#1 of AD takes a single value: \"\"B\"\" is left over..."},
    {"secondQuotedTextInAForEnd", "DIM I AS BYTE|FOR I = 1 TO \"A\" \"B\"|NEXT I", "-", "2:\"\"B\"\" is left over: nothing in the statement reads it..."},
    {"secondQuotedTextInAnOnSelector", "ON \"A\" \"B\" GOTO L1|L1:", "-", "1:There is a problem in the ON...GOTO sentence..."},
    // One fault, one message, which names it where it is.
    {"dimListWithATypeAndANumber", "DIM D, E AS BYTE 5|D = 1", "-", "1:\"BYTE 5\" is no type: a variable is BYTE or INTEGER..."},
    {"accelWithASum", "DIM C AS BYTE|ACCEL C+1", "-", "2:parameter#1 of ACCEL takes a single value: \"+ 1\" is left over..."},
    {"actionWithASum", "DIM C AS BYTE|ACTION C+1", "-",
     "2:parameter#1 of ACTION takes a single value: \"+ 1\" is left over... | 2:ACTION...The variable \"C\" shares its memory with the motion program and is changed...(Caution)"},
    {"negativeFunctionArgument", "DIM A AS BYTE|A = AD(-1)", "-", "2:AD...The value is out of range... (0 - 255)"},
    {"formatWithoutTheCommaBeforeItsKind", "DIM A AS BYTE|PRINT FORMAT(A DEC, 3)", "-", "2:a comma is missing between A and DEC..."},
    {"outWithoutTheCommaBetweenItsValues", "OUT 1 1", "-", "1:a comma is missing between 1 and 1..."},
    {"wordOperatorTwice", "DIM A, B, C AS BYTE|A = B AND AND C", "-", "2:\"AND AND\": two operators stand together..."},
    {"undefinedNameBeforeAnAssignment", "DIM B AS BYTE|X B = 1", "-", "2:\"X\"... is not defined...."},
    {"forWithAnotherWordForItsEquals", "DIM I AS BYTE|FOR I <= 1 TO 3|NEXT I", "-", "2:= is missing in the FOR sentence..."},
    {"wordAfterNext", "DIM I AS BYTE|FOR I = 1 TO 3|NEXT I + 1", "-", "3:There is a problem in the FOR...NEXT sentence......(NEXT I + 1) | 3:\"+ 1\" is left over: nothing in the statement reads it..."},
    // Two operators stand together only where a sign begins a value or a minus makes a number negative.
    {"signBeforeAVariableBehindOr", "DIM A, B, C, I, J AS BYTE|B = B OR - A", "-", "2:\"OR -\": two operators stand together..."},
    {"plusBehindPlus", "DIM A, B, C, I, J AS BYTE|I = I + + 116 % C", "-", "2:\"+ +\": two operators stand together..."},
    {"negativeNumberBehindAnOperator", "DIM A AS INTEGER|A = 5 * - 2", "D0 16 40 12 05 23 22 12 02 00 C4 1A 00", ""},
    {"signBeginningAValue", "DIM A AS INTEGER|A = - A", "D0 16 40 22 16 40 00 C4 17 00", ""},
    {"twoComparisonsWithoutAJoin", "DIM A, B, C, I, J AS BYTE|IF A <> B = C THEN|ENDIF", "-", "2:\"=\" compares a comparison: join comparisons by AND, OR or XOR..."},
    // RND takes no argument: a text behind it is left over.
    {"numberAfterRnd", "DIM A, B, C, I, J AS BYTE|A = RND 42", "-", "2:\"42\" is left over: nothing in the statement reads it..."},
    {"callAfterRnd", "DIM A, B, C, I, J AS BYTE|C = RND IN(1)", "-", "2:\"IN(1)\" is left over: nothing in the statement reads it..."},
    {"numberAfterRndInAForEnd", "DIM A, B, C, I, J AS BYTE|FOR I = 1 TO RND 3|NEXT I", "-", "2:\"3\" is left over: nothing in the statement reads it..."},
    // The language has whole numbers only.
    {"fractionInACondition", "DIM A, B, C, I, J AS BYTE|IF B = 1.5 THEN|ENDIF", "-", "2:\"1.5\" is no whole number: a value has no fraction..."},
    {"fractionInDelay", "DELAY 1.9", "-", "1:\"1.9\" is no whole number: a value has no fraction..."},
    {"fractionInServo", "SERVO 1, 100.5", "-", "1:\"100.5\" is no whole number: a value has no fraction..."},
    {"fractionInASum", "DIM A, B, C, I, J AS BYTE|A = 2.7 + 1", "-", "2:\"2.7\" is no whole number: a value has no fraction..."},
    // A message names the statement and the text as written.
    {"waitBeyondItsRange", "WAIT 70000", "-", "1:WAIT... (0 - 65535)"},
    {"waitWithASum", "DIM C AS BYTE|WAIT C+1", "-", "2:parameter#1 of WAIT takes a single value: \"+ 1\" is left over..."},
    {"delayWithASum", "DIM C AS BYTE|DELAY C+1", "-", "2:parameter#1 of DELAY takes a single value: \"+ 1\" is left over..."},
    {"speedWithASum", "DIM C AS BYTE|SPEED C+1", "-", "2:parameter#1 of SPEED takes a single value: \"+ 1\" is left over..."},
    {"servoWithASum", "DIM C AS BYTE|SERVO 1, C+1", "-", "2:parameter#2 of SERVO takes a single value: \"+ 1\" is left over..."},
    {"outWithASum", "DIM C AS BYTE|OUT C+1, 1", "-", "2:parameter#1 of OUT takes a single value: \"+ 1\" is left over..."},
    {"locateWithASum", "DIM C AS BYTE|LOCATE 1, C*2", "-", "2:parameter#2 of LOCATE takes a single value: \"* 2\" is left over..."},
    {"pokeWithASum", "DIM C AS BYTE|POKE C+1, 5", "-", "2:parameter#1 of POKE takes a single value: \"+ 1\" is left over..."},
    {"etxWithASum", "DIM C AS BYTE|ETX 9600, C+1", "-", "2:parameter#2 of ETX takes a single value: \"+ 1\" is left over..."},
    {"pwmWithASum", "DIM C AS BYTE|PWM 1, C-1", "-", "2:parameter#2 of PWM takes a single value: \"- 1\" is left over..."},
    {"stepAfterAForEnd", "DIM C, I AS BYTE|FOR I = 1 TO C STEP 2|NEXT I", "-", "2:\"STEP 2\" is left over: nothing in the statement reads it..."},
    {"misspeltTypeInAList", "DIM A AS BYTE, B AS BYT|A = 1", "-", "1:\"BYT\" is no type: a variable is BYTE or INTEGER..."},
    // A function and its parenthesis are one call wherever it stands.
    {"onSelectorCallWithBlanks", "ON AD ( 0 ) GOTO L1, L2|L1:|L2:", "C7 F3 10 02 18 00 18 00 C4 18 00", ""},
    {"forEndCallWithBlanks", "DIM I AS BYTE|FOR I = 1 TO AD ( 3 )|NEXT I", "C1 15 40 11 C3 15 40 F3 12 03 21 00 C2 15 40 14 00 C4 21 00", ""},
    // A message names what the source holds.
    {"cautionNamesItsOwnRange", "SPEED 70", "DD 12 46 C4 13 00",
     "1:SPEED ... The value is out of range... (1 - 63)(Caution)"},
    {"groupWithoutItsCommaAsWritten", "MOVE G6A 100, 100", "-", "1:G6A 100 is unknown keyword..."},
    // Whole numbers in every base, in constants and as operands.
    {"hexadecimalConstant", "CONST LIMIT = &H1F|SPEED LIMIT", "DD 12 1F C4 13 00", ""},
    {"binaryConstant", "CONST LIMIT = &b101|SPEED LIMIT", "DD 12 05 C4 13 00", ""},
    {"octalConstant", "CONST LIMIT = &O17|SPEED LIMIT", "DD 12 0F C4 13 00", ""},
    {"negativeHexadecimalConstant", "DIM A AS INTEGER|CONST N = -&H10|A = 0 - N", "D0 16 40 10 22 22 12 10 00 C4 19 00", ""},
    {"hexadecimalConstantSelectsABranch", "CONST DBG = &H1|'#IF DBG|'OUT 1, 1|'#ENDIF", "D1 11 11 C4 13 00", ""},
    {"hexadecimalOperand", "DIM A AS BYTE|A = &H66", "D0 15 40 12 66 00 C4 16 00", ""},
    {"hexadecimalParameters", "OUT &H2, &B1", "D1 12 02 11 C4 14 00", ""},
    {"hexadecimalInQuotesStaysText", "PRINT \"&H41\"", "E3 18 26 48 34 31 00 C4 17 00", ""},
    {"hexadecimalTooLargeForAConstant", "CONST BIG = &H10000", "-", "1:The value is out of range..."},
    // PRINT shows its text as written: a number in any base stays as it stands.
    {"printedHexadecimalNumberStaysText", "PRINT &H41", "E3 18 26 48 34 31 00 C4 17 00", ""},
    {"printedBinaryNumberStaysText", "PRINT &B101", "E3 18 26 42 31 30 31 00 C4 18 00", ""},
    {"formatWidthInHexadecimal", "DIM A AS BYTE|PRINT FORMAT(A, DEC, &H3)", "E3 1A 15 40 03 C4 15 00", ""},
    {"formatWidthWithASign", "DIM A AS BYTE|PRINT FORMAT(A, DEC, + 3)", "E3 1A 15 40 03 C4 15 00", ""},
    {"halfWidthKanaIsItsSingleByte", "DIM A AS BYTE|A = \"ｱ\"", "D0 15 40 12 B1 00 C4 16 00", ""},
    {"hexadecimalWordNamedAsWritten", "&H10 MOVE G6A, 100", "-", "1:&H10 is unknown keyword..."},
    // A constant is the whole part of its number, and the build says so.
    {"constantWithAFractionIsItsWholePart", "CONST HALF = 2.9|SPEED HALF", "DD 12 02 C4 13 00",
     "1:\"2.9\" is no whole number: the constant is 2...(Caution)"},
    {"constantWithASecondValue", "CONST N = 2 = 5", "-", "1:Trouble is found in the constant definition..."},
    // A negative constant right behind an operand would read as a subtraction.
    {"negativeConstantBehindAnOperand", "DIM A AS BYTE|CONST N = -1|A = 41 N", "-",
     "3:an operator is missing between 41 and N..."},
    {"negativeConstantBehindAConstant", "DIM A AS BYTE|CONST N = -1|CONST T = 90|A = T N", "-",
     "4:an operator is missing between T and N..."},
    {"negativeConstantBehindRnd", "DIM A AS BYTE|CONST N = -1|A = RND N", "-",
     "3:an operator is missing between RND and N..."},
    {"negativeConstantBehindAnOperator", "DIM A AS BYTE|CONST N = -1|A = 41 - N", "D0 15 40 12 29 22 22 11 00 C4 19 00", ""},
    // A line that cannot be read is named in its message.
    {"strayCommentLine", "OUT 1, 1|, Extend arms forward", "-", "2:, Extend arms forward is unknown keyword..."},
    {"strayLongCommentLine", ", Extend both arms forward and hold them there", "-",
     "1:, Extend both arms forward and h... is unknown keyword..."},
};

class NoSilentWrongCode : public ::testing::TestWithParam<Case> {};

TEST_P(NoSilentWrongCode, SourceGivesItsCodeOrAnEntry) {
    const Case& c = GetParam();
    rbDataClass doc;
    Build(doc, Source(c.source));
    EXPECT_EQ(Entries(doc).toStdString(), c.entries);
    EXPECT_EQ(Code(doc).toStdString(), c.code);
    EXPECT_EQ(doc.mErrBoo, std::string(c.code) == "-");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoSilentWrongCode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The language has whole numbers only: a value with a fraction is refused in
// every statement, naming the number, instead of being cut to its whole part.
TEST(NoSilentWrongCode, FractionIsRefusedNamingTheNumberInEveryStatement) {
    const char* const statements[] = {
        "MOVE G6A, 100.5",  "POS G6A, 100.5",     "MOVE24 100.5",      "INIT G6A, 100.5",   "ZERO G6A, 100.5",
        "GETMOTORSET G6A, 100.5", "GYROSET G6A, 100.5", "GYRODIR G6A, 100.5", "GYROSENSE G6A, 100.5",
        "DIR G6A, 100.5",   "MOTOR 100.5",        "MOTOROFF 100.5",    "AIMOTOR 100.5",     "AIMOTOROFF 100.5",
        "FILL 100.5, 2",    "FILL 1, 100.5",      "ETX 100.5, 65",     "ERX 100.5, A, L1",  "ETX 9600, 100.5",
        "SERVO 1, 100.5",   "OUT 100.5, 1",       "DELAY 100.5",       "SPEED 100.5",       "TEMPO 100.5",
        "ACCEL 100.5",      "ACTION 100.5",       "POKE 100.5, 1",     "LOCATE 1, 100.5",   "FPWM 1, 2, 100.5",
        "CONT 100.5",       "PULSE 100.5",        "A = AD(100.5)",     "A = 100.5",         "ON 100.5 GOTO L1",
        "FOR A = 1 TO 100.5", "PRINT FORMAT(A, DEC, 100.5)", "A = KEYIN(1, 100.5)",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        rbDataClass doc;
        QString source = QStringLiteral("DIM A AS BYTE|") + QLatin1String(statement) + QStringLiteral("|L1:");
        if (QLatin1String(statement).startsWith(QLatin1String("FOR"))) source += QStringLiteral("|NEXT A");
        Build(doc, Source(source.toUtf8().constData()));
        EXPECT_TRUE(doc.mErrBoo);
        EXPECT_TRUE(Entries(doc).contains(QStringLiteral("2:\"100.5\" is no whole number: a value has no fraction...")))
            << Entries(doc).toStdString();
    }
}

}  // namespace
