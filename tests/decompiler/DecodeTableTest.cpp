// Byte tables: code bytes -> decoded lines, one readable row per case.
#include "DecompileTestUtil.h"

#include "compiler/frontend/BuildProgress.h"
#include "music/syntax/MusicSyntax.h"

#include <QRandomGenerator>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using decompile_test::Block;
using decompile_test::Lines;
using decompile_test::ObjectFile;

namespace {

struct Row {
    const char* hex;
    const char* lines;  // expected lines joined by '|'
};

void Check(const Row& r) {
    EXPECT_EQ(Lines(r.hex).join('|').toStdString(), std::string(r.lines)) << r.hex;
}

}  // namespace

TEST(DecodeTable, MotorStatements) {
    const Row rows[] = {
        {"B0 00 06 64 4C 91 5D 64 64", "MOVE G6A,100,76,145,93,100,100"},
        {"B0 00 03 64 64 64", "MOVE 100,100,100"},
        {"B0 12 06 01 02 03 04 05 06", "MOVE G6D,1,2,3,4,5,6"},
        {"B0 00 0D 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", "MOVE 1,2,3,4,5,6,7,8,9,10,11,12,13"},
        {"B0 03 06 01 02 03 04 05 06",
         "MOVE 1,2,3,4,5,6|'The motors of the next line start at motor 3, which no group name gives"},
        {"B3 00 00 E9", "ZERO |WAIT"},
        {"B4 00 06 05", "DIR G6A,1,0,1,0,0,0"},
        {"B4 00 08 81", "DIR G8A,1,0,0,0,0,0,0,1"},
        {"B4 00 0C 01 08", "DIR G12,1,0,0,0,0,0,0,0,0,0,0,1"},
        {"B4 00 18 01 00 80", "DIR G24,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"},
        {"B5 06 06 64 64 64 64 64 64", "INIT G6B,100,100,100,100,100,100"},
        {"B9 00 06 01 01 01 01 01 00", "GETMOTORSET G6A,1,1,1,1,1,0"},
        {"A0 00 03 01 00 01", "GYROSET 1,0,1"},
        {"A1 00 02 01 00", "GYRODIR 1,0"},
        {"A2 00 02 05 06", "GYROSENSE 5,6"},
        {"B6 00 B6 01 B6 02 B6 03 B6 04 B6 05 B6 06 ED 00 ED 01",
         "HIGHSPEED SETOFF|HIGHSPEED SETON|AIMOTOR SETOFF|AIMOTOR SETON|AIMOTOR INIT|PTP ALLOFF|PTP ALLON|"
         "PTP SETOFF|PTP SETON"},
        {"B7 10 B8 11", "AIMOTOR 0|AIMOTOROFF 1"},
        {"DD 12 0A DE 12 03 12 80 DF 11 12 64", "SPEED 10|PWM 3,128|SERVO 1,100"},
        {"EE 11 12 02 12 03", "FPWM 1,2,3"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, PortMemoryLcdAndSerial) {
    const Row rows[] = {
        {"CC 12 64 12 05", "POKE 100,5"},
        {"CD 13 00 01 12 05", "ROMPOKE 256,5"},
        {"D1 11 10 D2 12 05 D3 12 06", "OUT 1,0|PULSE 5|TOGGLE 6"},
        {"D4 12 0A E9", "DELAY 10"},
        {"D4 12 0A EA", "DELAY 10|STOP"},
        {"D6 04 12 41", "ETX 19200,65"},
        {"D6 0B 12 41", "FILL 214,1|FILL 11,1|FILL 18,1|FILL 65,1"},
        {"E0 E1 E2 11 12 05 E4 E5", "LCDINIT|CLS|LOCATE 1,5|CSON|CSOFF"},
        {"E3 18 48 49 00", "PRINT \"HI\""},
        {"E3 18 00", "PRINT \"\""},
        {"E3 18 B1 B2 00", "PRINT \"\xEF\xBD\xB1\xEF\xBD\xB2\""},  // half-width katakana
        {"E3 18 41 0D 42 00", "PRINT \"A?B\"|'PRINT byte 0xD has no character; written as ?"},
        {"E3 19 12 FF 02", "PRINT FORMAT(255,HEX,2)"},
        {"E3 1A 15 40 03", "PRINT FORMAT(A0,DEC,3)"},
        {"E3 1B 12 05 08", "PRINT FORMAT(5,BIN,8)"},
        {"E3 1C 12 05 08", "FILL 227,1|FILL 28,1|FILL 18,1|FILL 5,1|FILL 8,1"},
        {"E6 12 05 E7 11 12 07", "CONT 5|BYTEOUT 1,7"},
        {"E8 FF E8 20 E8 00", "ACCEL 15|FILL 232,1|FILL 32,1|ACCEL 0"},
        {"E9 EA EB", "WAIT|STOP|RUN"},
        {"CF 14 02 00", "'2000 Command...0xCF|BEEP"},
        {"CF 00 00 00 E9", "'2000 Command...0xCF|FILL 207,1|FILL 0,3|WAIT"},
        {"CE 12 05", "'2000 Command...0xCE|FILL 206,1|FILL 18,1|FILL 5,1"},
        {"D7", "'2000 Command...0xD7|FILL 215,1"},
        {"BF 12 82", "TEMPO 130"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, ExpressionsAndAssignments) {
    const Row rows[] = {
        {"D0 15 40 15 40 21 12 05 23 15 41 00", "A0=A0+5*A1"},
        {"D0 15 40 12 05 25 12 03 00", "FILL 208,1|FILL 21,1|FILL 64,1|FILL 18,1|FILL 5,1|FILL 37,1|FILL 18,1|FILL 3,1|FILL 0,1"},
        {"D0 16 41 13 34 12 00", "B0=4660"},
        {"D0 16 41 14 00 00 01 00", "B0=65536"},
        {"D0 15 40 15 41 27 12 0F 28 11 2A 10 00", "A0=A1 AND 15 OR 1 XOR 0"},
        {"D0 15 40 15 41 2C 11 2D 11 26 12 03 00", "A0=A1<<1>>1%3"},
        {"D0 15 40 FF 11 00", "FILL 208,1|FILL 21,1|FILL 64,1|FILL 255,1|FILL 17,1|FILL 0,1"},
        // A bit of a variable: "name.n", the high byte of an INTEGER gives bits 8 to 15.
        {"D0 15 42 1B 40 04 00", "A0=A1.2"},
        {"D0 16 40 10 00 D0 15 42 1B 41 02 00", "B0=0|A0=B0.9"},
        {"D0 16 40 10 00 D0 15 42 1B 40 80 00", "B0=0|A0=B0.7"},
        {"D0 15 40 F9 13 00 01 00", "A0=PEEK(256)"},
        {"D0 15 40 F1 12 02 11 00", "A0=KEYIN(2,1)"},
        {"D0 15 40 F0 F3 12 01 00", "A0=IN(AD(1))"},
        {"D0 15 40 F3 12 64 00", "A0=RCIN(0)"},
        {"D0 15 40 F3 12 6C 00", "A0=AD(108)"},
        {"D0 15 40 F8 00", "A0=RND"},
        {"D0 15 40 F2 11 21 F6 12 02 21 FA 11 21 FB 11 21 FC 11 21 FD 11 21 FE 11 00",
         "A0=BYTEIN(1)+STATE(2)+ROMPEEK(1)+REMOCON(1)+AIMOTORIN(1)+SONAR(1)+MOTORIN(1)"},
        {"D0 15 40 F5 11 00", "FILL 208,1|FILL 21,1|FILL 64,1|FILL 245,1|FILL 17,1|FILL 0,1"},
        {"D0 15 40 F4 00", "FILL 208,1|FILL 21,1|FILL 64,1|FILL 244,1|FILL 0,1"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, FunctionAtStatementLevelHasNoPendingPrefix) {
    const Row rows[] = {
        {"F0 12 05 00", "IN(5)"},
        {"F8 00 E9", "FILL 248,1|FILL 0,1|WAIT"},
        {"F4 12 01", "'2000 Command...0xF4|FILL 244,1|FILL 18,1|FILL 1,1"},
        // FOR A0=1 TO 3 / NEXT A0, then REMOCON(1) alone, not "NEXT A0REMOCON(1)".
        {"C1 15 40 11 C3 15 40 12 03 20 00 C2 15 40 14 00 FB 12 01 00", "FOR A0=1 TO 3|NEXT A0|REMOCON(1)"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, ControlFlowStatements) {
    const Row rows[] = {
        {"C6", "RETURN"},
        {"CB", "BREAK"},
        {"BB BE", "'Uncorrespondence command...0xBB|FILL 187,1|FILL 190,1"},
        {"0D E9", "'Unknown...0xD|FILL 13,1|WAIT"},
        {"EC 00 FF E9", "'Unknown...0xEC|FILL 236,1|FILL 0,1|FILL 255,1|WAIT"},
        {"C4 28 27", "GOTO AUTO"},
        {"D0 15 40 10 00 C4 28 27", "GOTO AUTO"},
        {"D0 15 40 12 51 00 C5 28 27", "ACTION 31"},
        {"D0 15 40 12 32 00 C5 28 27", "ACTION 0"},
        // No ACTION holds 99: an assignment and a call of the firmware address.
        {"D0 15 40 12 99 00 C5 28 27", "A0=153|FILL 197,1|FILL 40,1|FILL 39,1"},
        {"C4 10 00", "END"},
        {"C7 15 40 00", "ON A0 GOTO "},
        {"C7 15 40 03 1A 00 1B 00 1C 00 E9 EA E4",
         "ON A0 GOTO LABEL02,LABEL03,LABEL04|LABEL02:|\tWAIT|LABEL03:|\tSTOP|LABEL04:|\tCSON"},
        {"D5 02 12 05 10 00", "LABEL02:|\tERX 9600,5,LABEL02"},
        {"B1 00 06 64 64 64 64 64 64 B2 10 00",
         "LABEL02:|\tPOS G6A,100,100,100,100,100,100|\tMOVEPOS LABEL02"},
        {"B2 23 01", "FILL 178,1|FILL 35,1|FILL 1,1"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, MusicStrings) {
    const Row rows[] = {
        {"BA 1C 00 18 24 18 26 0C 34 0C 7F 00", "MUSIC \"CDO48EP\""},
        {"BA 14 00 00", "MUSIC \"\""},
        {"BA 1A 00 18 24 18 26 18 28 00", "MUSIC \"CDE\""},
        // The compiler's "0" (6) and "0." (9) come back as such; 96 and 144 as "1" and "1.".
        {"BA 1C 00 06 24 09 24 60 24 90 24 00", "MUSIC \"0C0.C1C1.C\""},
        {"BA 1C 00 30 24 24 24 1C 24 13 24 00", "MUSIC \"2C4.C5.C5C\""},
        // The top note is B# of octave 9; above it there is none.
        {"BA 16 00 18 78 00", "MUSIC \"O9B#\""},
        {"BA 16 00 18 7B 00", "MUSIC \"O9B#\"|'MUSIC pitch 123 lies above O9B#; written as O9B#"},
        {"BA 1A 00 18 00 0C 7F 18 0C 00", "MUSIC \"O0C8PO14C\""},
        // An end address behind the instruction: noted, and decoding goes on forward.
        {"BA 05 00 E9", "FILL 186,1|FILL 5,1|FILL 0,1|WAIT"},
        {"BA 10 00 E9", "FILL 186,1|FILL 16,1|FILL 0,1|WAIT"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeTable, MotorLinesMergeIntoG24) {
    QByteArray code;
    for (int m = 0; m < 24; ++m) code += QByteArray::fromHex("DA") + (m < 2 ? QByteArray(1, char(0x10 + m)) : QByteArray::fromHex("12") + char(m));
    rbDecompile d(Block(code));
    EXPECT_EQ(d.mLine, QStringList({"MOTOR G24", "END"}));

    QByteArray all;
    for (int m = 0; m < 32; ++m) all += QByteArray::fromHex("DB") + (m < 2 ? QByteArray(1, char(0x10 + m)) : QByteArray::fromHex("12") + char(m));
    rbDecompile d32(Block(all));
    ASSERT_EQ(d32.mLine.size(), 10);
    EXPECT_EQ(d32.mLine[0], "MOTOROFF G24");
    EXPECT_EQ(d32.mLine[1], "MOTOROFF 24");
    EXPECT_EQ(d32.mLine[8], "MOTOROFF 31");

    // MOTOR 0 followed by AIMOTOR 1..23 is not one statement.
    QByteArray mixed = QByteArray::fromHex("DA10");
    for (int m = 1; m < 24; ++m) mixed += QByteArray::fromHex("B7") + (m < 2 ? QByteArray(1, char(0x10 + m)) : QByteArray::fromHex("12") + char(m));
    rbDecompile dm(Block(mixed));
    EXPECT_EQ(dm.mLine.size(), 25);
    EXPECT_EQ(dm.mLine[1], "AIMOTOR 1");
}

TEST(DecodeTable, UnknownSubCodeIsDataAndDecodingGoesOn) {
    EXPECT_EQ(Lines("E9 B6 07 E9 EA").join('|'), "WAIT|FILL 182,1|FILL 7,1|WAIT|STOP");
    EXPECT_EQ(Lines("ED 02").join('|'), "FILL 237,1|FILL 2,1");
}

TEST(DecodeTable, DataBytesComeBackAsFillLinesAtTheirPlace) {
    const Row rows[] = {
        // Runs of one value are one line; a jump target or a block's end starts a new one.
        {"FF FF FF 00 00 E9", "FILL 255,3|FILL 0,2|WAIT"},
        {"C4 15 00 00 00 00 00 00 E9", "GOTO LABEL02|FILL 0,2|LABEL02:|\tFILL 0,3|\tWAIT"},
        {"C0 19 00 15 40 00 05 05 05 05 E9", "IF A0 THEN|'Unknown...0x5|FILL 5,3|ENDIF|FILL 5,1|WAIT"},
        // Bytes that start like an instruction but are none: a jump out of
        // the program, a motor list past channel 31, a MUSIC that ends outside.
        {"C4 C4 C4 E9", "FILL 196,3|WAIT"},
        {"B0 B0 B0 E9", "FILL 176,3|WAIT"},
        {"BA BA BA E9", "FILL 186,3|WAIT"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeHeader, NameAndDate) {
    rbDecompile d(Block(QByteArray::fromHex("E9"), "WALK"));
    EXPECT_EQ(d.mFileName, "WALK");  // no 0x14 padding in the title
    EXPECT_EQ(d.mModDate.year, 2009);
    EXPECT_EQ(d.mModDate.month, 3);
    EXPECT_EQ(d.mModDate.day, 14);
    EXPECT_EQ(d.mModDate.hour, 15);
    EXPECT_EQ(d.mModDate.minute, 9);
    EXPECT_EQ(d.mModDate.second, 26);

    rbDecompile spaced;
    spaced.SetHeaderData(QByteArray("A B     ") + QByteArray::fromHex("0903 0E0F 091A 1300 C41000"));
    EXPECT_EQ(spaced.mFileName, "AB");
    EXPECT_TRUE(spaced.mLine.isEmpty());  // the header alone is read

    // Fourteen bytes: name and date, no instruction.
    rbDecompile header(QByteArray("AB      ") + QByteArray::fromHex("090300000000"));
    EXPECT_EQ(header.mFileName, "AB");
    EXPECT_FALSE(header.Truncated());
    EXPECT_EQ(header.SourceText(), "\r'====================\r");
}

TEST(DecodeHeader, ObjectFileAndItsBlockDecodeTheSame) {
    const QByteArray block = Block(QByteArray::fromHex("D0 15 40 12 05 00 C0 1C 00 15 40 00 D1 11 11 C4 10 00 E9"), "GO.bas");
    const QByteArray object = ObjectFile(block, 2);
    ASSERT_TRUE(rbDecompile::IsObjectFile(object));
    EXPECT_EQ(rbDecompile::TrimmingObject(object), block);
    rbDecompile a(block), b(object);
    EXPECT_EQ(a.SourceText(), b.SourceText());
    EXPECT_EQ(a.mFileName, b.mFileName);
    EXPECT_EQ(a.mFileName, "GO.bas");
    EXPECT_EQ(a.mModDate.second, b.mModDate.second);
    EXPECT_TRUE(rbDecompile::NotAProgramReason(block).isEmpty());
    EXPECT_TRUE(rbDecompile::NotAProgramReason(object).isEmpty());

    // The length field comes from the file: a larger one takes what is there.
    QByteArray lying = object;
    lying[127] = char(0xFF);
    lying[128] = char(0xFF);
    EXPECT_FALSE(rbDecompile::NotAProgramReason(lying).isEmpty());
    rbDecompile c(lying);  // decodes without reading outside the file
    EXPECT_FALSE(rbDecompile::NotAProgramReason(QByteArray("hello")).isEmpty());
    QByteArray wrongLength = block;
    wrongLength[14] = 3;
    EXPECT_FALSE(rbDecompile::NotAProgramReason(wrongLength).isEmpty());
}

TEST(DecodeText, SourceTextLayout) {
    // DIM lines, separator, a blank line after WAIT and NEXT, a separator before labels.
    rbDecompile d(Block(QByteArray::fromHex(
        "D0 16 42 10 00 C1 15 40 11 C3 15 40 12 03 25 00 C2 15 40 13 00 E9 D0 15 41 11 00 C4 10 00")));
    EXPECT_EQ(d.SourceText(),
              "DIM A0 AS BYTE\rDIM A1 AS BYTE\rDIM B0 AS INTEGER\r\r'====================\r"
              "\r'====================\rLABEL02:\r"
              "\tB0=0\r\tFOR A0=1 TO 3\r\tNEXT A0\r\r\tWAIT\r\r\tA1=1\r\tGOTO LABEL02\r");
    // No instruction at all: one empty line and the separator.
    rbDecompile empty(Block(QByteArray()));
    EXPECT_EQ(empty.SourceText(), "\r'====================\r");
}

TEST(DecodeText, DimLinesKeepEveryVariableAtItsRamAddress) {
    struct DimRow {
        const char* hex;
        const char* dims;  // the text before the first separator, lines joined by '|'
    };
    const QString unused = "'C0 to C%1 hold RAM that the code does not use: they keep the addresses of the "
                           "variables after them";
    const DimRow rows[] = {
        // First met: A0 at 0x41, A1 at 0x40; the lines follow the addresses.
        {"D0 15 41 11 00 D0 15 40 11 00", "DIM A1 AS BYTE|DIM A0 AS BYTE"},
        // BYTE, INTEGER, BYTE as declared.
        {"D0 15 40 11 00 D0 16 41 11 00 D0 15 43 11 00", "DIM A0 AS BYTE|DIM B0 AS INTEGER|DIM A1 AS BYTE"},
        // RAM below the first variable that the code never names.
        {"D0 15 43 11 00 D0 16 44 11 00", "DIM C0 AS BYTE|DIM C1 AS BYTE|DIM C2 AS BYTE|DIM A0 AS BYTE|"
                                          "DIM B0 AS INTEGER|@2"},
        {"D0 15 41 11 00", "DIM C0 AS BYTE|DIM A0 AS BYTE|'C0 holds RAM that the code does not use: it keeps the "
                           "addresses of the variables after it"},
        // Made-up code: below the variable area and inside an INTEGER.
        {"D0 15 20 11 00 D0 16 40 11 00 D0 15 41 11 00", "DIM B0 AS INTEGER|DIM A0 AS BYTE|DIM A1 AS BYTE"},
        // A bit of the INTEGER's high byte before the INTEGER: one variable, not two.
        {"D0 15 42 1B 41 02 00 D0 16 40 10 00", "DIM B0 AS INTEGER|DIM A0 AS BYTE"},
    };
    for (const DimRow& r : rows) {
        rbDecompile d(Block(QByteArray::fromHex(r.hex)));
        const QString text = d.SourceText();
        QString dims = text.left(text.indexOf("\r\r'====")).replace('\r', '|');
        QString expected = QString::fromLatin1(r.dims);
        const qsizetype at = expected.indexOf('@');
        if (at >= 0) expected = expected.left(at) + unused.arg(expected.mid(at + 1).toInt());
        EXPECT_EQ(dims, expected) << r.hex;
    }
    rbDecompile high(Block(QByteArray::fromHex("D0 15 42 1B 41 02 00 D0 16 40 10 00")));
    EXPECT_EQ(high.mLine.first(), "A0=B0.9");
}

TEST(DecodeText, CutInputEndsWithANoteAndNeverReadsPastTheEnd) {
    const QByteArray block =
        Block(QByteArray::fromHex("C0 1C 00 15 40 00 D1 11 11 C4 2F 00 C0 2A 00 15 41 00 D1 12 02 12 02 C4 2F 00 "
                                  "D1 12 03 12 03 BA 37 00 18 24 18 26 00 E3 18 41 42 00 D0 15 40 12 05 00"));
    for (int size = 0; size <= block.size(); ++size) {
        rbDecompile d(block.left(size));
        const QString text = d.SourceText();
        if (d.Truncated()) {
            EXPECT_TRUE(d.mLine.last().startsWith("'Truncated...")) << size;
            EXPECT_TRUE(text.endsWith(d.mLine.last() + "\r")) << size;
        }
        if (size < 14) {
            EXPECT_TRUE(d.Truncated()) << size;
        }
    }
    // Cut inside the PRINT text: the lines before it are kept.
    rbDecompile cut(block.left(58));
    ASSERT_TRUE(cut.Truncated());
    EXPECT_TRUE(cut.SourceText().contains("MUSIC \"CD\""));
    EXPECT_TRUE(cut.mLine.last().contains(" 55")) << cut.mLine.last().toStdString();
}

TEST(DecodeText, RandomAndMutatedBlocksDecodeQuickly) {
    QRandomGenerator rng(20261218);
    const QByteArray seed = Block(QByteArray::fromHex(
        "C0 1C 00 15 40 00 D1 11 11 C4 2F 00 C0 2A 00 15 41 00 D1 12 02 12 02 C4 2F 00 D1 12 03 12 03 "
        "BA 3B 00 18 24 18 26 00 E3 18 41 42 00 C7 15 40 02 10 00 12 00 B4 00 20 D5 0C 16 40 10 00"));
    QElapsedTimer timer;
    timer.start();
    qint64 slowest = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray input;
        if (round % 2) {
            input = seed;
            for (int m = 0, n = 1 + int(rng.bounded(8)); m < n; ++m)
                input[int(rng.bounded(quint32(input.size())))] = char(rng.bounded(256));
        } else {
            input.resize(int(rng.bounded(600)));
            for (char& c : input) c = char(rng.bounded(256));
            if (round % 4 == 0) input.replace(0, std::min<qsizetype>(3, input.size()), QByteArray(3, '\0'));
        }
        QElapsedTimer one;
        one.start();
        rbDecompile d(input);
        (void)d.SourceText();
        slowest = std::max(slowest, one.elapsed());
    }
    EXPECT_LT(slowest, 1000);
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(DecodeBlocks, IfElseElseIfAndNesting) {
    const Row rows[] = {
        // IF A0=1 THEN OUT 1,1 ELSE OUT 1,0 ENDIF END
        {"C0 1E 00 15 40 35 11 00 D1 11 11 C4 21 00 D1 11 10 C4 21 00", "IF A0=1 THEN|OUT 1,1|ELSE|OUT 1,0|ENDIF|END"},
        // IF A0 / IF A1 / OUT 1,1 / ENDIF / OUT 2,2 / ENDIF
        {"C0 24 00 15 40 00 C0 1F 00 15 41 00 D1 11 11 D1 12 02 12 02",
         "IF A0 THEN|IF A1 THEN OUT 1,1|OUT 2,2|ENDIF"},
        // Two IF blocks that end at the same address keep both ENDIFs.
        {"C0 1F 00 15 40 00 C0 1F 00 15 41 00 D1 11 11", "IF A0 THEN|IF A1 THEN OUT 1,1|ENDIF"},
        // IF .. ELSEIF .. ELSE .. ENDIF
        {"C0 1C 00 15 40 00 D1 11 11 C4 2F 00 C0 2A 00 15 41 00 D1 12 02 12 02 C4 2F 00 D1 12 03 12 03",
         "IF A0 THEN|OUT 1,1|ELSEIF A1 THEN|OUT 2,2|ELSE|OUT 3,3|ENDIF"},
        // IF .. ELSEIF .. ENDIF
        {"C0 1C 00 15 40 00 D1 11 11 C4 27 00 C0 27 00 15 41 00 D1 12 02 12 02",
         "IF A0 THEN|OUT 1,1|ELSEIF A1 THEN|OUT 2,2|ENDIF"},
        // Two statements in one THEN branch stay a block.
        {"C0 1A 00 15 40 00 D1 11 11 E9", "IF A0 THEN|OUT 1,1|WAIT|ENDIF"},
        // IF c THEN GOTO forward is one line, not an ELSE.
        {"C0 19 00 15 40 00 C4 1A 00 E9 EA", "IF A0 THEN GOTO LABEL02|WAIT|LABEL02:|\tSTOP"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeBlocks, ElseFollowedByIfBecomesElseIfOnlyWhereTheSame) {
    const Row rows[] = {
        // IF A0 / OUT 1,1 / ELSE / IF A1 / OUT 2,2 / ENDIF / OUT 3,3 / ENDIF: OUT 3,3 belongs to the ELSE.
        {"C0 1C 00 15 40 00 D1 11 11 C4 2C 00 C0 27 00 15 41 00 D1 12 02 12 02 D1 12 03 12 03",
         "IF A0 THEN|OUT 1,1|ELSE|IF A1 THEN OUT 2,2|OUT 3,3|ENDIF"},
        // The inner block ends where the ELSE ends: the same code as ELSEIF.
        {"C0 1C 00 15 40 00 D1 11 11 C4 27 00 C0 27 00 15 41 00 D1 12 02 12 02",
         "IF A0 THEN|OUT 1,1|ELSEIF A1 THEN|OUT 2,2|ENDIF"},
    };
    for (const Row& r : rows) Check(r);
}

TEST(DecodeBlocks, GotoBackFromInsideAnIfIsNoElse) {
    // LOOP: IF A0 THEN OUT 1,1 : GOTO LOOP ENDIF : STOP
    Check({"C0 1C 00 15 40 00 D1 11 11 C4 10 00 EA",
           "LABEL02:|\tIF A0 THEN|\t\tOUT 1,1|\t\tGOTO LABEL02|\tENDIF|\tSTOP"});
    // An inner THEN ending in a GOTO past the outer block's end is no ELSE either.
    Check({"C0 23 00 15 40 00 C0 22 00 15 41 00 D1 11 11 C4 24 00 E9 EA E4",
           "IF A0 THEN|IF A1 THEN|OUT 1,1|GOTO LABEL02|ENDIF|WAIT|ENDIF|STOP|LABEL02:|\tCSON"});
}

TEST(DecodeBlocks, LabelAtAnEndifIsWrittenOnceNotTwice) {
    // IF A0 THEN OUT 1,1 ENDIF / L: STOP / GOTO L: the label stands once, after the ENDIF.
    Check({"C0 1A 00 15 40 00 D1 11 11 E9 EA C4 1A 00",
           "IF A0 THEN|OUT 1,1|WAIT|ENDIF|LABEL02:|\tSTOP|\tGOTO LABEL02"});
    // The end of an ELSE chain that is also a jump target.
    Check({"C0 1C 00 15 40 00 D1 11 11 C4 1F 00 D1 11 10 EA C4 1F 00",
           "IF A0 THEN|OUT 1,1|ELSE|OUT 1,0|ENDIF|LABEL02:|\tSTOP|\tGOTO LABEL02"});
}

TEST(DecodeBlocks, ReferencedLabelInsideElseStaysWhereItsCodeIs) {
    // IF A0 THEN OUT 1,1 ELSE L: OUT 1,0 ENDIF, and a GOTO L after it.
    Check({"C0 1C 00 15 40 00 D1 11 11 C4 1F 00 D1 11 10 C4 1C 00",
           "IF A0 THEN|OUT 1,1|ELSE|LABEL02:|\tOUT 1,0|\tENDIF|\tGOTO LABEL02"});
}

TEST(DecodeText, MusicStringsReadBackAsTheSameNotes) {
    // Every length the compiler writes and every pitch up to B# of octave 9.
    const int lengths[] = {96, 48, 32, 24, 19, 16, 13, 12, 10, 6, 144, 72, 36, 28, 18, 15, 9};
    QByteArray pairs;
    QList<std::pair<int, int>> notes;
    for (int pitch = 0; pitch <= 120; ++pitch) {
        const int length = lengths[pitch % std::size(lengths)];
        pairs += char(length);
        pairs += char(pitch);
        notes << std::pair{length, pitch};
        if (pitch % 7 == 0) {
            pairs += char(lengths[(pitch + 3) % std::size(lengths)]);
            pairs += char(music::kRestPitch);
            notes << std::pair{lengths[(pitch + 3) % std::size(lengths)], music::kRestPitch};
        }
    }
    const int end = 16 + 3 + int(pairs.size()) + 1;
    QByteArray code = QByteArray(1, char(0xBA)) + char(end & 0xFF) + char(end >> 8) + pairs + '\0';
    rbDecompile d(Block(code));
    ASSERT_TRUE(d.mLine[0].startsWith("MUSIC \"")) << d.mLine[0].toStdString();
    const QString text = d.mLine[0].mid(7).chopped(1);
    const QList<music::MusicEvent> events = music::ReadMusic(text);
    ASSERT_EQ(events.size(), notes.size()) << text.toStdString();
    for (qsizetype i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].length, notes[i].first) << i << " " << text.toStdString();
        EXPECT_EQ(events[i].rest ? music::kRestPitch : events[i].pitch, notes[i].second) << i;
    }
}

TEST(DecodeText, ProgressIsClosedAlsoWhenTheInputIsCut) {
    RecordingProgress progress;
    rbDecompile d(Block(QByteArray::fromHex("E9 D4 12 0A E9")).left(19), &progress);
    ASSERT_TRUE(d.Truncated());
    EXPECT_EQ(d.mLine.first(), "WAIT");
    EXPECT_EQ(d.mLine.last(), "'Truncated... the code ends inside the instruction at 17; its 2 bytes are not rebuilt");
    EXPECT_TRUE(progress.mClosed);
    EXPECT_EQ(progress.mSteps.first(), "Decompile...");
    EXPECT_EQ(progress.mSteps.last(), "Complite...");
    RecordingProgress cut;
    rbDecompile c(QByteArray("AB"), &cut);
    EXPECT_TRUE(c.Truncated());
    EXPECT_TRUE(cut.mClosed);
}

TEST(DecodeText, GotoAutoAndActionDeclareNoVariable) {
    rbDecompile d(Block(QByteArray::fromHex("D0 15 40 12 33 00 C5 28 27 D0 15 40 10 00 C4 28 27")));
    EXPECT_EQ(d.SourceText(), "\r'====================\rACTION 1\rGOTO AUTO\r");
}

TEST(DecodeBlocks, GotoEndingAnInnerElseBranchIsNoOuterElse) {
    // IF A0 / IF A1 / OUT 1,1 / ELSE / OUT 1,0 / GOTO L / ENDIF / ENDIF / OUT 2,2 / L: STOP
    Check({"C0 28 00 15 40 00 C0 22 00 15 41 00 D1 11 11 C4 28 00 D1 11 10 C4 2D 00 D1 12 02 12 02 EA",
           "IF A0 THEN|IF A1 THEN|OUT 1,1|ELSE|OUT 1,0|GOTO LABEL02|ENDIF|ENDIF|OUT 2,2|LABEL02:|\tSTOP"});
}

TEST(DecodeText, IfsThatNeverCloseDoNotIndentWithoutEnd) {
    // 2000 IF instructions whose targets lie inside an instruction.
    QByteArray code = QByteArray::fromHex("C4 13 00");  // a jump, so that indentation starts
    for (int i = 0; i < 2000; ++i) code += QByteArray::fromHex("C0 01 00 11 00");
    rbDecompile d(Block(code));
    qsizetype longest = 0;
    for (const QString& line : std::as_const(d.mLine)) longest = std::max(longest, line.size());
    EXPECT_LT(longest, 100);
}

TEST(DecodeText, DeeplyNestedCallsEndWithANoteInsteadOfTheStack) {
    QByteArray code = QByteArray::fromHex("D0 15 40");
    code += QByteArray(60000, char(0xF0));  // IN(IN(IN(...
    code += QByteArray::fromHex("11 00");
    rbDecompile d(Block(code));
    EXPECT_TRUE(d.SourceText().contains("nested deeper than 32"));
    EXPECT_TRUE(d.SourceText().contains("A0=IN(IN(IN("));
}
