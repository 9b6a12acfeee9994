// Source -> compiler -> decompiler -> compiler: the same code; and the
// golden source of three sample programs, byte for byte.
#include "DecompileTestUtil.h"

#include "app/core/dazaRorirUtil.h"
#include "compiler/frontend/rbDataClass.h"
#include "support/CheckBuild.h"
#include "platform/Clock.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

namespace {

CheckBuild Compile(const QString& source) {
    platform::Clock::setFixed(QDateTime(QDate(2009, 3, 14), QTime(15, 9, 26)));
    return CheckCompile(source);
}

QString Src(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('\n'), QLatin1Char('\r')); }

QByteArray ReadData(const QString& name) {
    QFile f(QString(KV7_TEST_DATA) + "/decompiler/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Programs written the way a user writes them: every one comes back as the
// same code. There is no known exception: variables keep their RAM (the
// decoded DIM lines follow the addresses and declare unused RAM), and labels
// at the end of an IF block stand once.
const char* const kPrograms[] = {
    // 1 motion with groups and speed
    "SPEED 5\nMOVE G6A,100,76,145,93,100,100\nMOVE G6D,100,76,145,93,100,100\nMOVE G6B,100,30,80\nWAIT\n"
    "MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,100,76,145,93,100,100\nWAIT\nEND\n",
    // 2 IF / ELSEIF / ELSE
    "DIM A AS BYTE\nA = AD(0)\nIF A > 100 THEN\nOUT 1,1\nELSEIF A > 50 THEN\nOUT 2,1\nELSE\nOUT 1,0\nOUT 2,0\nENDIF\nEND\n",
    // 3 nested FOR
    "DIM I AS BYTE\nDIM J AS BYTE\nFOR I = 1 TO 3\nFOR J = 1 TO 4\nDELAY 10\nNEXT J\nNEXT I\nEND\n",
    // 4 GOSUB / RETURN
    "MAIN:\nGOSUB STEP\nGOTO MAIN\nSTEP:\nMOVE G6A,110,76,145,93,100\nWAIT\nRETURN\n",
    // 5 ON GOTO
    "DIM K AS BYTE\nK = REMOCON(1)\nON K GOTO L0,L1,L2\nL0:\nBEEP\nGOTO L3\nL1:\nOUT 3,1\nGOTO L3\nL2:\nOUT 3,0\nL3:\nEND\n",
    // 6 motor power and modes
    "MOTOR G24\nPTP SETON\nPTP ALLON\nHIGHSPEED SETOFF\nAIMOTOR SETON\nDIR G6A,1,0,0,1,0,0\nGETMOTORSET G6B,1,1,1,0,0,0\n"
    "MOTOROFF G24\nEND\n",
    // 7 MUSIC and TEMPO
    "TEMPO 120\nMUSIC \"CDEFGAB\"\nMUSIC \"O4C8.D8E4P4G2\"\nMUSIC \"O5C0D0.E1F1.\"\nEND\n",
    // 8 LCD and PRINT
    "LCDINIT\nCLS\nLOCATE 0,1\nPRINT \"HELLO\"\nPRINT FORMAT(255,HEX,2)\nCSON\nCSOFF\nEND\n",
    // 9 expressions, INTEGER, bits
    "DIM A AS BYTE\nDIM B AS BYTE\nDIM N AS INTEGER\nA = 3\nB = A * 2 + 1\nN = 1000\nIF A.0 = 1 THEN\nN = N + B\n"
    "ENDIF\nPOKE 100,A\nA = PEEK(100)\nEND\n",
    // 10 nested IF inside THEN and ELSE
    "DIM A AS BYTE\nDIM B AS BYTE\nA = IN(1)\nB = IN(2)\nIF A = 1 THEN\nIF B = 1 THEN\nOUT 1,1\nENDIF\nOUT 2,1\nELSE\n"
    "IF B = 0 THEN\nOUT 3,1\nENDIF\nOUT 4,1\nENDIF\nEND\n",
    // 11 one-line IF and GOTO
    "DIM A AS BYTE\nLOOP:\nA = KEYIN(1,2)\nIF A = 0 THEN GOTO LOOP\nIF A = 1 THEN OUT 1,1\nGOTO LOOP\n",
    // 12 serial
    "DIM R AS BYTE\nETX 9600,65\nERX 9600,R,NONE\nETX 115200,R\nNONE:\nEND\n",
    // 13 POS and MOVEPOS
    "P1: POS G6A,100,76,145,93,100,100\nMOVEPOS G6A,P1\nWAIT\nEND\n",
    // 14 timing and ports
    "DELAY 1000\nPULSE 3\nTOGGLE 4\nBYTEOUT 1,255\nPWM 2,100\nSERVO 5,120\nACCEL 8\nSTOP\nRUN\nEND\n",
    // 15 GOTO AUTO and ACTION
    "ACTION 3\nGOTO AUTO\n",
    // 16 gyro, zero, init
    "GYROSET G6A,1,1,0,0,0,0\nGYRODIR G6A,1,0,1,0,1,0\nGYROSENSE G6A,10,20,30,40,50,60\nZERO G6A,100,100,100,100,100,100\n"
    "INIT G6A,100,76,145,93,100,100\nEND\n",
    // 17 ELSE followed by an IF block that is not the whole ELSE branch
    "DIM A AS BYTE\nA = STATE(1)\nIF A = 1 THEN\nOUT 1,1\nELSE\nIF A = 2 THEN\nOUT 2,1\nENDIF\nOUT 3,1\nENDIF\nEND\n",
    // 18 loop with a GOTO back from inside an IF
    "DIM A AS BYTE\nTOP:\nA = SONAR(0)\nIF A < 10 THEN\nOUT 1,1\nGOTO TOP\nENDIF\nOUT 1,0\nEND\n",
    // 19 texts with a quote and a colon, BREAK, single-motor groups, the rest of the statements
    "DIM A AS BYTE\nPRINT \"A\"B\"\nPRINT \"x,y: z\"\nCONT 5\nROMPOKE 256,5\nFPWM 1,2,3\nA = RCIN(3)\nA = RND\n"
    "FOR A = 1 TO 3\nBREAK\nNEXT A\nAIMOTOR G6A\nAIMOTOROFF G6A\nMOTOR ALLON\nEND\n",
    // 20 an INTEGER declared before a BYTE variable
    "DIM N AS INTEGER\nDIM A AS BYTE\nN = 1\nA = 2\nEND\n",
    // 21 a variable that no statement uses, before one that is used
    "DIM X AS BYTE\nDIM Y AS BYTE\nY = 1\nEND\n",
    // 22 variables first used in another order than declared, kinds mixed
    "DIM A AS BYTE\nDIM N AS INTEGER\nDIM C AS BYTE\nC = 2\nA = 1\nN = 300\nPOKE 64,C\nEND\n",
    // 23 a bit of an INTEGER read before the INTEGER itself
    "DIM N AS INTEGER\nDIM A AS BYTE\nIF N.9 = 1 THEN\nA = 1\nENDIF\nN = 5\nIF N.1 = 0 THEN A = 2\nEND\n",
    // 24 labels right after an ENDIF and after an IF..GOTO that reads as ELSE
    "DIM A AS BYTE\nA = 1\nIF A = 1 THEN\nOUT 1,1\nENDIF\nL:\nOUT 2,2\nIF A = 2 THEN\nOUT 1,1\nGOTO M\nENDIF\n"
    "OUT 1,0\nM:\nA = A + 1\nIF A < 9 THEN GOTO L\nIF A < 19 THEN GOTO M\nEND\n",
    // 25 IF chains inside a FOR loop, nested ELSE
    "DIM I AS BYTE\nDIM J AS BYTE\nDIM K AS INTEGER\nFOR I = 1 TO 5\nIF I = 2 THEN\nK = K + 1\nELSEIF I = 3 THEN\n"
    "IF J = 1 THEN\nK = 0\nELSE\nK = 1\nENDIF\nELSE\nJ = I\nENDIF\nNEXT I\nEND\n",
    // 26 texts whose quotes leave a colon, a comment or signs outside a pair
    "PRINT X\" :\nPRINT X\": 'c\nPRINT X\"A:B\"C\nPRINT \"A\"B\"\nEND\n",
};

// A program of random blocks: IF chains with ELSEIF and ELSE nested in each
// other and in FOR loops, one-line IFs, labels anywhere (also at the start and
// the end of a branch), GOTOs in every direction and subroutines.
class ProgramMaker {
public:
    explicit ProgramMaker(quint32 seed) : mRng(seed) {}

    QString Make() {
        QStringList body = Block(0);
        if (mLabels == 0) body.prepend(QStringLiteral("L0:")), mLabels = 1;
        for (QString& line : body)
            while (line.contains(QLatin1String("@L")))
                line.replace(line.indexOf(QLatin1String("@L")), 2, QStringLiteral("L") + QString::number(Pick(mLabels)));
        return QStringLiteral("DIM A AS BYTE\rDIM N AS INTEGER\rDIM B AS BYTE\rDIM M AS INTEGER\rDIM C AS BYTE\r") +
               body.join(QLatin1Char('\r')) +
               QStringLiteral("\rEND\rSUB1:\rA = A + 1\rRETURN\rSUB2:\rIF A > 3 THEN RETURN\rB = 2\rRETURN\r");
    }

private:
    int Pick(int n) { return int(mRng.bounded(quint32(n))); }
    QString Var() { return QStringList{"A", "B", "C", "N", "M"}[Pick(5)]; }
    QString Condition() {
        static const char* const ops[] = {"=", "<", ">", "<>", ">=", "<="};
        QString c = Var() + QLatin1Char(' ') + QLatin1String(ops[Pick(6)]) + QLatin1Char(' ') + QString::number(Pick(200));
        if (Pick(5) == 0) c += QStringLiteral(" AND B = ") + QString::number(Pick(5));
        return c;
    }
    QStringList Simple() {
        switch (Pick(10)) {
        case 0: case 1: case 2: return {Var() + QStringLiteral(" = ") + Var() + QStringLiteral(" + ") + QString::number(Pick(9))};
        case 3: return {QStringLiteral("OUT %1,%2").arg(Pick(9)).arg(Pick(2))};
        case 4: return {QStringLiteral("MOVE G6A,100,76,145,93,100,100"), QStringLiteral("WAIT")};
        case 5: return {QStringLiteral("DELAY ") + QString::number(1 + Pick(500))};
        case 6: return {QStringLiteral("GOSUB SUB") + QString::number(1 + Pick(2))};
        case 7: return {QStringLiteral("GOTO @L")};
        case 8: {
            switch (Pick(4)) {
            case 0: return {QStringLiteral("PRINT \"X%1\"").arg(Pick(9))};
            case 1: return {QStringLiteral("PRINT \"ｱｲｳ%1ﾞ\"").arg(Pick(9))};
            case 2: return {QStringLiteral("FILL %1,%2").arg(Pick(256)).arg(1 + Pick(40))};
            default: return {QStringLiteral("FILL %1,%2").arg(Pick(2) ? 0 : 255).arg(500 + Pick(3000))};  // large programs
            }
        }
        default: return {QStringLiteral("L") + QString::number(mLabels++) + QLatin1Char(':')};
        }
    }
    QStringList Block(int depth) {
        QStringList out;
        for (int n = 1 + Pick(4); n > 0; --n) {
            const int r = Pick(100);
            if (depth < 5 && r < 30) {
                out << QStringLiteral("IF ") + Condition() + QStringLiteral(" THEN") << Block(depth + 1);
                const int k = Pick(10);
                if (k < 3) out << QStringLiteral("ELSE") << Block(depth + 1);
                if (k >= 3 && k < 5) {
                    for (int e = 1 + Pick(2); e > 0; --e)
                        out << QStringLiteral("ELSEIF ") + Condition() + QStringLiteral(" THEN") << Block(depth + 1);
                    if (Pick(2)) out << QStringLiteral("ELSE") << Block(depth + 1);
                }
                out << QStringLiteral("ENDIF");
            } else if (depth < 5 && r < 38) {
                const QString v = QStringList{"A", "B", "C"}[Pick(3)];
                out << QStringLiteral("FOR %1 = 1 TO %2").arg(v).arg(2 + Pick(4)) << Block(depth + 1)
                    << QStringLiteral("NEXT ") + v;
            } else if (r < 45) {
                static const char* const then[] = {"OUT 1,1", "GOTO @L", "GOSUB SUB1", "A = 1"};
                out << QStringLiteral("IF ") + Condition() + QStringLiteral(" THEN ") + QLatin1String(then[Pick(4)]);
            } else {
                out << Simple();
            }
        }
        return out;
    }

    QRandomGenerator mRng;
    int mLabels = 0;
};

}  // namespace

// Compiles, decodes and compiles again; the two blocks must be equal.
void ExpectSameCode(const QString& program, const std::string& what) {
    const CheckBuild first = Compile(program);
    ASSERT_TRUE(first.errors.isEmpty()) << what << "\n" << first.errors.join("\n").toStdString();
    const QString text = rbDecompile(first.block).SourceText();
    const CheckBuild second = Compile(text);
    EXPECT_TRUE(second.errors.isEmpty()) << what << "\n" << second.errors.join("\n").toStdString();
    EXPECT_EQ(second.block.toHex(' ').toStdString(), first.block.toHex(' ').toStdString())
        << what << "\n--- decoded:\n" << QString(text).left(3000).replace('\r', '\n').toStdString();
}

TEST(RoundTrip, FillDataComesBackAtItsPlace) {
    const char* const programs[] = {
        "FILL 255,20\nWAIT\nEND\n",                                         // at the start
        "WAIT\nFILL 0,8\nMOVE G6A,100,76,145,93,100,100\nEND\n",            // between code
        "DIM A AS BYTE\nA = ROMPEEK(30)\nPRINT \"X\"\nFILL 7,3\nFILL 7,2\nFILL 9,1\n",  // at the end
        "L:\nFILL 0,2\nFILL 255,2\nGOTO L\n",
        "DIM A AS BYTE\nIF A = 1 THEN\nFILL 196,3\nENDIF\nM:\nFILL 176,5\nIF A = 2 THEN GOTO M\nEND\n",
    };
    for (const char* program : programs) ExpectSameCode(Src(program), program);
}

TEST(RoundTrip, EveryByteValueAsFillDataComesBack) {
    // Data that looks like an instruction (a jump, a motor list, a PRINT)
    // must not swallow the code after it.
    for (int value = 0; value < 256; ++value) {
        for (int count : {1, 2, 5}) {
            const QString fill = QStringLiteral("FILL %1,%2\r").arg(value).arg(count);
            const QString program = QStringLiteral("DIM A AS BYTE\r") + fill +
                                    QStringLiteral("A = 1\rIF A = 1 THEN\rOUT 1,1\rENDIF\r") + fill +
                                    QStringLiteral("L:\rWAIT\rGOTO L\r") + fill;
            ExpectSameCode(program, fill.toStdString());
        }
    }
}

TEST(RoundTrip, GotoToTheFirmwareAddressInsideALargeProgramIsALabel) {
    // GOTO L takes 16..18; the filler puts L at 10024, the firmware's entry.
    const QString program = QStringLiteral("GOTO L\rFILL 0,10005\rL:\rWAIT\rGOTO L\rGOTO AUTO\r");
    const CheckBuild first = Compile(program);
    ASSERT_TRUE(first.errors.isEmpty()) << first.errors.join("\n").toStdString();
    ASSERT_EQ(quint8(first.block[10024]), 0xE9);  // WAIT
    const QString text = rbDecompile(first.block).SourceText();
    EXPECT_EQ(text.count(QStringLiteral("GOTO AUTO")), 1) << text.right(300).toStdString();
    ExpectSameCode(program, "label at 10024");
    // Without an instruction there, a jump to 10024 stays GOTO AUTO.
    ExpectSameCode(QStringLiteral("FILL 0,10100\rGOTO AUTO\rWAIT\r"), "GOTO AUTO in 10 KB");
}

TEST(RoundTrip, RandomlyNestedBlocksComeBackAsTheSameCode) {
    for (quint32 seed = 1; seed <= 150; ++seed) {
        const QString program = ProgramMaker(seed).Make();
        const CheckBuild first = Compile(program);
        ASSERT_TRUE(first.errors.isEmpty()) << seed << "\n" << QString(program).replace('\r', '\n').toStdString()
                                            << first.errors.join("\n").toStdString();
        const QString text = rbDecompile(first.block).SourceText();
        const CheckBuild second = Compile(text);
        EXPECT_TRUE(second.errors.isEmpty()) << seed << "\n" << second.errors.join("\n").toStdString();
        EXPECT_EQ(second.block.toHex(' ').toStdString(), first.block.toHex(' ').toStdString())
            << "seed " << seed << "\n--- source:\n" << QString(program).replace('\r', '\n').toStdString()
            << "\n--- decoded:\n" << QString(text).replace('\r', '\n').toStdString();
    }
}

TEST(RoundTrip, CompiledDecompiledAndCompiledAgainGivesTheSameCode) {
    int checked = 0;
    for (const char* program : kPrograms) {
        const CheckBuild first = Compile(Src(program));
        ASSERT_TRUE(first.errors.isEmpty()) << program << "\n" << first.errors.join("\n").toStdString();
        ASSERT_FALSE(first.block.isEmpty()) << program;
        const rbDecompile decoded(first.block);
        const QString text = decoded.SourceText();
        const CheckBuild second = Compile(text);
        EXPECT_TRUE(second.errors.isEmpty()) << program << "\n--- decoded:\n"
                                             << QString(text).replace('\r', '\n').toStdString() << "\n"
                                             << second.errors.join("\n").toStdString();
        // Bytes 0-7 hold the name (none for an untitled build), 8-13 the fixed date.
        EXPECT_EQ(second.block.toHex(' ').toStdString(), first.block.toHex(' ').toStdString())
            << program << "\n--- decoded:\n" << QString(text).replace('\r', '\n').toStdString();

        ++checked;
    }
    EXPECT_GE(checked, 15);
}

TEST(GoldenSource, SampleProgramsDecodeByteForByte) {
    for (const char* name : {"sample1", "sample2", "sample3"}) {
        const QByteArray block = ReadData(QString::fromLatin1(name) + ".bin");
        const QByteArray golden = ReadData(QString::fromLatin1(name) + ".golden.txt");
        ASSERT_FALSE(block.isEmpty()) << name;
        ASSERT_FALSE(golden.isEmpty()) << name;
        const rbDecompile decoded(block);
        EXPECT_EQ(decoded.SourceText().toUtf8(), golden) << name;
        EXPECT_EQ(decoded.mFileName, QString::fromLatin1(name) + ".");
        // The same program as an object file.
        EXPECT_EQ(rbDecompile(decompile_test::ObjectFile(block, 3)).SourceText().toUtf8(), golden) << name;
        // The fixtures are what the compiler makes of their source, and of the decoded text.
        const CheckBuild fromSource = Compile(rbDataClass::LoadBytes(ReadData(QString::fromLatin1(name) + ".bas")));
        EXPECT_EQ(fromSource.block.mid(8).toHex(' '), block.mid(8).toHex(' ')) << name;
        const CheckBuild fromText = Compile(decoded.SourceText());
        EXPECT_EQ(fromText.block.mid(8).toHex(' '), block.mid(8).toHex(' ')) << name;
    }
}
