/*
 * Pins down the conversion of servo motions between frame lines, which hold a time stamp and joint
 * values, and program text made of SPEED, MOVE, WAIT and DELAY. The first tests work on single
 * frames and the number helpers, the next on pairs, since a program step is made from the
 * difference to the frame before. Later ones run whole motions in both directions, then the file
 * import and the two writers. Tests that count recorded messages or chooser requests reset the
 * recorders first.
 */
#include "decompiler/VorplexMotion.h"

#include "platform/Choosers.h"
#include "platform/UiSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestFiles.h"

using test_files::ReadFile;
using test_files::WriteFile;

using namespace motion;

namespace {

// Sixteen joints for 24 servo channels. A joint value is the servo value less the joint's offset:
// RKnee=38.000 with offset 55 is servo 93, RArm=-20.000 with offset 100 is servo 80.
const char* const kExampleLine =
    "F0 [ Body px=.000, py=7.657, pz=.057, rx=-90.000, ry=-.055, rz=90.000 ] RThigh=.000,RKnee=38.000,"
    "RShin=.000,RAnkle1=21.000,RAnkle2=.000,LThigh=.000,LKnee=38.000,LShin=.000,LAnkle1=21.000,"
    "LAnkle2=.000,LShoulder=.000,LUpperArm=-70.000,LArm=-20.000,RShoulder=.000,RUpperArm=-70.000,"
    "RArm=-20.000;";

// The pose of kExampleLine by servo channel. Eight channels have no joint in the line, so their
// 100 comes from the frame's own start values.
const std::array<int, 24> kStandard = {100, 76, 145, 93, 100, 100, 100, 30, 80, 100, 100, 100,
                                       100, 30, 80,  100, 100, 100, 100, 76, 145, 93, 100, 100};

// The line already ends in CR LF, so results can be joined with + into a file. A change on a
// channel without a joint would be lost here.
QString FrameAt(double time, const std::array<int, 24>& motors) {
    VorplexFrameClass f;
    f.mFrame = time;
    f.mMotor = motors;
    return f.GetVorplexMotionData();
}


}  // namespace

TEST(MotionFrame, ExampleLineParsesToStandardPoseAndWritesBackByteIdentical) {
    VorplexFrameClass f;
    for (const JointMap& joint : kJointTable) f.mMotor[joint.channel] = 0;  // must all be read from the line
    // A new frame already holds this very pose. Without emptying it first, the checks below would
    // pass even if nothing were read.
    f.mBase.clear();
    f.SetVorplexMotionData(QString::fromLatin1(kExampleLine));
    EXPECT_EQ(f.mFrame, 0);
    EXPECT_EQ(f.mBase, "Body");
    EXPECT_DOUBLE_EQ(f.mPosition.y, 7.657);
    EXPECT_DOUBLE_EQ(f.mPosition.z, 0.057);
    EXPECT_DOUBLE_EQ(f.mRotation.x, -90);
    EXPECT_DOUBLE_EQ(f.mRotation.y, -0.055);
    EXPECT_DOUBLE_EQ(f.mRotation.z, 90);
    EXPECT_EQ(f.mMotor, kStandard);
    EXPECT_EQ(f.GetVorplexMotionData(), QString::fromLatin1(kExampleLine) + "\r\n");
    // A new frame writes the same line.
    EXPECT_EQ(VorplexFrameClass().GetVorplexMotionData(), QString::fromLatin1(kExampleLine) + "\r\n");
}

// The fraction is dropped, not rounded: 20.9 + 55 gives 75. Writing takes the offset off again, so
// servo 0 with offset 100 becomes -100.000, with no range check.
TEST(MotionFrame, JointValuesTakeOffsetAndWholePart) {
    VorplexFrameClass f;
    QString line = QString::fromLatin1(kExampleLine);
    line.replace(",LKnee=38.000", ",LKnee=20.9");
    f.SetVorplexMotionData(line);
    EXPECT_EQ(f.mMotor[3], 75);
    EXPECT_EQ(f.mMotor[7], 30);
    EXPECT_EQ(f.mMotor[14], 80);
    f.mMotor[0] = 0;
    EXPECT_TRUE(f.GetVorplexMotionData().contains(",LAnkle2=-100.000,"));
}

// A field that is not found counts as 0, and a joint still gets its offset, hence 55, 145 and 100.
// The result looks like a real pose; a whole motion leaves such lines out, a single frame does
// not.
TEST(MotionFrame, IncompleteLineIsReadWithZeroAndOffsetValues) {
    VorplexFrameClass f;
    f.SetVorplexMotionData("F5");
    EXPECT_EQ(f.mFrame, 5);
    EXPECT_EQ(f.mBase, "");
    EXPECT_EQ(f.mPosition.y, 0);
    EXPECT_EQ(f.mRotation.x, 0);
    const std::array<int, 24> expected = {100, 55, 145, 55, 100, 100, 100, 100, 100, 100, 100, 100,
                                          100, 100, 100, 100, 100, 100, 100, 55, 145, 55, 100, 100};
    EXPECT_EQ(f.mMotor, expected);
}

TEST(MotionFrame, TimeField) {
    struct Row {
        const char* first;
        double time;
    } rows[] = {{"f12", 12}, {"12", 12}, {"X12", 0}, {"F2.5", 2.5}};
    // Only the F0 of the good line is swapped. The letter may be small or absent, but a different
    // letter makes the time 0.
    for (const Row& r : rows) {
        VorplexFrameClass f;
        QString line = QString::fromLatin1(kExampleLine);
        line.replace(0, 2, QString::fromLatin1(r.first));
        f.SetVorplexMotionData(line);
        EXPECT_EQ(f.mFrame, r.time) << r.first;
    }
    VorplexFrameClass f;
    f.mFrame = 2.5;
    EXPECT_TRUE(f.GetVorplexMotionData().startsWith("F2.5 [ "));
}

// RKnee is looked up together with the comma before it. Right after the bracket it has none, so it
// gives 0 + 55 = 55 instead of 10 + 55 = 65.
TEST(MotionFrame, JointSoughtWithCommaRightAfterBodyIsMissing) {
    VorplexFrameClass f;
    QString line = QString::fromLatin1(kExampleLine);
    line.replace("] RThigh=.000,RKnee=38.000,", "] RKnee=10.000,RThigh=.000,");
    f.SetVorplexMotionData(line);
    EXPECT_EQ(f.mMotor[21], 55);
    EXPECT_EQ(f.mMotor[22], 100);
}

TEST(MotionFrame, NumberPatterns) {
    struct Row {
        double v;
        const char* text;
    } rows[] = {{-90, "-90.000"}, {7.657, "7.657"}, {0.057, ".057"}, {-0.055, "-.055"},
                {0, ".000"},      {-0.0004, ".000"}, {130, "130.000"}, {1.23456, "1.235"}};
    // Rounded to three decimals, without the zero before the point. A value that rounds to zero
    // loses its sign too: -0.0004 gives .000.
    for (const Row& r : rows) EXPECT_EQ(FormatFixed3(r.v), r.text) << r.v;
    // Reads the plain decimal at the start, after blanks and tabs, and leaves an exponent alone.
    // No number gives 0, so the result alone cannot tell bad text from a real zero.
    EXPECT_EQ(LeadingNumber("-.055,"), -0.055);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    const struct {
        const char* text;
        double value;
    } numbers[] = {{"5.", 5}, {".5", 0.5}, {"+.5", 0.5}, {" \t7x", 7}, {"-", 0}, {".", 0}, {"1.5e3", 1.5}};
    for (const auto& n : numbers) EXPECT_EQ(LeadingNumber(n.text), n.value) << n.text;
    // Fields count from 1, a number past the last gives an empty string, and the separator is
    // matched without regard to case.
    EXPECT_EQ(Field("a,b,c", 2, ","), "b");
    EXPECT_EQ(Field("a,b,c", 4, ","), "");
    EXPECT_EQ(Field("xPX=1", 2, "px="), "1");
}

// The frame called is the target and the argument the one before it. A change of 30 takes SPEED 4
// over 10 time units and SPEED 9 over 5. A time of 0 or less gets 15, the highest speed in the
// table. The conversion also leaves the largest change in mMaxAngle.
TEST(MotionImport, SpeedLawTable) {
    struct Row {
        double t;
        int d;
        const char* speed;
    } rows[] = {{10, 30, "SPEED 4"}, {5, 30, "SPEED 9"}, {1, 10, "SPEED 14"}, {1, 30, "SPEED 15"},
                {30, 1, "SPEED 1"},  {0, 30, "SPEED 15"}, {-2, 30, "SPEED 15"}};
    for (const Row& r : rows) {
        VorplexFrameClass a, b;
        b.mFrame = r.t;
        b.mMotor[5] += r.d;
        const QString step = b.GetDazaRorirMotionData(a);
        EXPECT_TRUE(step.startsWith(QString::fromLatin1(r.speed) + "\r\n")) << r.t << " " << r.d << " " << step.toStdString();
        EXPECT_EQ(b.mMaxAngle, r.d);
        EXPECT_TRUE(step.endsWith("\r\nWAIT\r\n"));
    }
}

// With no channel changed the step is a pause alone, without SPEED or WAIT. One time unit is 30 in
// DELAY, so 0.5 gives 15; a negative time is held at 0.
TEST(MotionImport, EqualFramesGiveDelay) {
    struct Row {
        double t;
        const char* text;
    } rows[] = {{2, "DELAY 60\r\n"}, {0.5, "DELAY 15\r\n"}, {0, "DELAY 0\r\n"}, {-1, "DELAY 0\r\n"}};
    for (const Row& r : rows) {
        VorplexFrameClass a, b;
        b.mFrame = r.t;
        EXPECT_EQ(b.GetDazaRorirMotionData(a), r.text) << r.t;
        EXPECT_EQ(b.mMaxAngle, 0);
    }
}

// The first frame is only the start pose and gives no text. From 0 to 10 channel 2 goes from 145
// to 175, which is SPEED 4; from 10 to 12 nothing moves, so 2 * 30 gives DELAY 60.
TEST(MotionImport, ThreeFrameExampleConvertsExactly) {
    std::array<int, 24> moved = kStandard;
    moved[2] += 30;
    VorplexMotionClass m;
    m.SetVorplexMotionData(FrameAt(0, kStandard) + FrameAt(10, moved) + FrameAt(12, moved));
    ASSERT_EQ(m.mMotion.size(), 3u);
    EXPECT_EQ(m.GetDazaRorirMotionData(),
              "SPEED 4\r\n"
              "MOVE G24,100,76,175,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,100,76,145,93,100,100\r\n"
              "WAIT\r\n"
              "DELAY 60\r\n");
}

// A frame line cut short, a joint missing, "abc" or a runaway number as a
// value were read as 0 plus the joint's offset (knees and ankles at 55/145)
// or as -2147483648, and the model posed with the MOVE line they made.
TEST(MotionImport, DamagedFrameLinesAreReportedWithTheirLinesAndNotConverted) {
    const QString good = QString::fromLatin1(kExampleLine);
    const struct {
        const char* what;
        QString line;
        const char* problem;
    } rows[] = {
        {"a line cut short", good.left(good.indexOf(",LShin=")), "the line is cut short"},
        {"no time stamp", QString(good).replace(0, 2, "X0"), "it has no time stamp"},
        {"a joint missing", QString(good).replace(",RKnee=38.000", ""), "RKnee is missing"},
        {"a value that is no number", QString(good).replace("LArm=-20.000", "LArm=abc"), "LArm=abc is no number"},
        {"a runaway number", QString(good).replace("LKnee=38.000", "LKnee=-99999999999"),
         "LKnee=-99999999999 drives servo channel 3 to -99999999944, outside 10 - 190"},
        {"a servo driven out of range", QString(good).replace("RArm=-20.000", "RArm=-500"),
         "RArm=-500 drives servo channel 14 to -400, outside 10 - 190"},
        // Checked as 150, read as 105: the check and the reader take one
        // number, and the reader's has no exponent.
        {"a number with an exponent", QString(good).replace("RArm=-20.000", "RArm=5e1"), "RArm=5e1 is no number"},
        {"a time stamp with an exponent", QString(good).replace(0, 2, "F1e3"), "it has no time stamp"},
        // A 300-digit number ran off the box.
        {"a number past any servo", QString(good).replace("RKnee=38.000", "RKnee=1e300"), "RKnee=1e300 is no number"},
        {"three hundred digits", QString(good).replace("RKnee=38.000", "RKnee=1" + QString(300, '0')),
         "RKnee=10000000000000\u2026 drives servo channel 21 far outside 10 - 190"},
    };
    // One problem is reported per line, and the order of the checks matters: the cut line lacks
    // joints too, yet the cut is named. The length limit keeps a runaway value from filling the
    // message.
    for (const auto& r : rows) {
        const QString problem = VorplexFrameClass::LineProblem(r.line);
        EXPECT_TRUE(problem.startsWith(QString::fromUtf8(r.problem))) << r.what << ": " << problem.toStdString();
        EXPECT_LT(problem.size(), 80) << r.what << ": " << problem.toStdString();
    }
    EXPECT_EQ(VorplexFrameClass::LineProblem(good), QString());

    std::array<int, 24> moved = kStandard;
    moved[0] = 130;
    VorplexMotionClass m;
    m.SetVorplexMotionData(FrameAt(0, kStandard) + "\r\n" + "F1 RThigh=10,LAnkle2=30.5;\r\n" + rows[0].line + "\r\n" +
                           rows[5].line + "\r\n" + FrameAt(3, moved));
    ASSERT_EQ(m.mMotion.size(), 2u) << "only the sound frames are converted";
    ASSERT_EQ(m.mBadLines.size(), 3u);
    EXPECT_EQ(m.mBadLines[0].line, 3);
    EXPECT_EQ(m.mBadLines[0].problem, "RKnee is missing");
    EXPECT_EQ(m.mBadLines[1].line, 4);
    EXPECT_EQ(m.mBadLines[2].line, 5);
    // The sound frames at 0 and 3 now follow each other and give one MOVE. A 55 would come from a
    // missing knee or ankle, -400 from RArm=-500.
    const QString text = m.GetDazaRorirMotionData();
    EXPECT_FALSE(text.contains(",55,")) << text.toStdString();
    EXPECT_FALSE(text.contains("-400")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("MOVE G24,130,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,100,76,145,93,"
                              "100,100\r\nWAIT\r\n"))
        << text.toStdString();

    // The import opens the motion of the sound lines and names the others.
    QTemporaryDir dir;
    platform::RecordingUiSink& sink = platform::recordingUiSink();
    sink.reset();
    WriteFile(dir.filePath("walk.srm"),
              (FrameAt(0, kStandard) + rows[5].line + "\r\n" + FrameAt(3, moved)).toLatin1());
    const VorplexImport imported = ImportVorplexFile(dir.filePath("walk.srm"));
    EXPECT_FALSE(imported.text.isEmpty());
    EXPECT_FALSE(imported.text.contains("-400"));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].message,
              "1 frame line of \"walk.srm\" could not be converted and was left out:\n"
              "line 2: RArm=-500 drives servo channel 14 to -400, outside 10 - 190");
    sink.reset();
}

// Two equal frames would convert to a DELAY alone, which counts as nothing to show. The reason
// goes back to the caller and, word for word, to the message sink.
TEST(MotionImport, FileWithoutAMoveOpensNoWindowAndSaysWhy) {
    QTemporaryDir dir;
    platform::RecordingUiSink& sink = platform::recordingUiSink();
    struct Row {
        const char* name;
        QString text;
        const char* reason;
    } rows[] = {
        {"one.srm", FrameAt(0, kStandard), "holds 1 frame line to convert; a motion needs at least two."},
        {"empty.srm", "", "holds 0 frame lines to convert"},
        {"still.srm", FrameAt(0, kStandard) + FrameAt(4, kStandard), "No servo moves between the 2 frames"},
    };
    for (const Row& r : rows) {
        sink.reset();
        WriteFile(dir.filePath(r.name), r.text.toLatin1());
        const VorplexImport imported = ImportVorplexFile(dir.filePath(r.name));
        EXPECT_TRUE(imported.text.isEmpty()) << r.name;
        EXPECT_TRUE(imported.reason.contains(r.reason)) << imported.reason.toStdString();
        ASSERT_EQ(sink.messages.size(), 1) << r.name;
        EXPECT_EQ(sink.messages[0].message, imported.reason);
        EXPECT_TRUE(imported.reason.contains(r.name));
    }
    sink.reset();
}

TEST(MotionImport, OpenFileAndImportForTheCodeWindow) {
    QTemporaryDir dir;
    std::array<int, 24> moved = kStandard;
    moved[20] = 150;
    // Written with bare LF line ends and a trailing empty line.
    QByteArray bytes = (FrameAt(0, kStandard) + FrameAt(2, moved)).toLatin1();
    bytes.replace("\r\n", "\n");
    const QString path = dir.filePath("Walk.SRM");
    WriteFile(path, bytes + "\n");
    // The suffix is matched without regard to case and becomes .bas in the title. Lines come back
    // with a bare CR, unlike the CR LF of GetDazaRorirMotionData.
    const VorplexImport imported = ImportVorplexFile(path);
    EXPECT_EQ(imported.title, "Walk.bas");
    EXPECT_TRUE(imported.reason.isEmpty());
    EXPECT_TRUE(imported.text.startsWith("SPEED "));
    EXPECT_FALSE(imported.text.contains('\n'));
    EXPECT_TRUE(imported.text.endsWith("\rWAIT\r"));

    // One frame, a name without .srm, a missing file: nothing to show.
    WriteFile(dir.filePath("one.srm"), FrameAt(0, kStandard).toLatin1());
    EXPECT_TRUE(ImportVorplexFile(dir.filePath("one.srm")).text.isEmpty());
    WriteFile(dir.filePath("walk.txt"), bytes);
    EXPECT_TRUE(ImportVorplexFile(dir.filePath("walk.txt")).text.isEmpty());
    EXPECT_TRUE(ImportVorplexFile(dir.filePath("missing.srm")).text.isEmpty());
}

TEST(MotionWriters, ArrangeMoveData) {
    // Six values come out, each with a comma in front: missing ones and x count as 0, 2.7 loses
    // its fraction, and a seventh is dropped.
    EXPECT_EQ(VorplexMotionClass::ArrangeMoveData(""), ",0,0,0,0,0,0");
    EXPECT_EQ(VorplexMotionClass::ArrangeMoveData("1,2.7,x,4,5,6,7"), ",1,2,0,4,5,6");
}

TEST(MotionWriters, NormalisationTable) {
    // Groups G6A to G6D start at channels 0, 6, 12 and 18. Channels not given keep the pose so
    // far, at first the standard pose, or stay empty.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"MOVE G6A,100,76,145,93,100\rWAIT\r",
         "MOVE G24,100,76,145,93,100,,100,30,80,,,,100,30,80,,,,100,76,145,93,100,\r\n\r\n"},
        {"MOVE G6A,101,76,145,93,100\rMOVE G6A,102,76,145,93,100\rWAIT",
         "MOVE G24,101,76,145,93,100,,100,30,80,,,,100,30,80,,,,100,76,145,93,100,\r\n"
         "MOVE G24,102,76,145,93,100,,100,30,80,,,,100,30,80,,,,100,76,145,93,100,\r\n\r\n"},
        {"MOVE24 100,76,145\n",
         "MOVE G24,100,76,145,93,100,,100,30,80,,,,100,30,80,,,,100,76,145,93,100,\r\n\r\n"},
        {"move g6d, 90 , 70\r' only a comment\rMOVE G6B,110\rspeed 7\r",
         "MOVE G24,100,76,145,93,100,,110,30,80,,,,100,30,80,,,,90,70,145,93,100,\r\nspeed 7\r\n\r\n"},
        {"DELAY 100 ' wait\r\tSPEED  5\rGOSUB x\r", "DELAY 100\r\nSPEED 5\r\n\r\n"},
    };
    // A pose is held back until something ends it. G6D and G6B in a row merge into one line, with
    // 90,70 from channel 18 and 110 at channel 6, while a second G6A first writes out the pose
    // before it. Comments, WAIT and GOSUB fall away.
    for (const Row& r : rows)
        EXPECT_EQ(VorplexMotionClass::ArrangeDazaRorirData(QString::fromLatin1(r.in)), QString::fromLatin1(r.out))
            << r.in;
}

// No later command follows, so the end of the text itself has to write out the held pose.
TEST(MotionWriters, PendingPoseAtEndOfTextIsKept) {
    EXPECT_EQ(VorplexMotionClass::ArrangeDazaRorirData("MOVE G6C,120"),
              "MOVE G24,100,76,145,93,100,,100,30,80,,,,120,30,80,,,,100,76,145,93,100,\r\n\r\n");
}

TEST(MotionWriters, InverseLawAndDelay) {
    struct Row {
        int d;
        int speed;
        double step;
    } rows[] = {{30, 3, 16}, {30, 4, 12}, {30, 15, 2}, {100, 3, 54}, {0, 7, 1}, {30, 0, 52}};
    // Speed and change give the time here, in whole units and 1 even when nothing moves. This is
    // not an exact inverse of the speed table: a change of 30 over 10 units gave SPEED 4, but
    // SPEED 4 gives 12.
    for (const Row& r : rows) {
        VorplexFrameClass p, f;
        p.mMotor.fill(100);
        QString line = "MOVE G24";
        for (int ch = 0; ch < 24; ++ch) line += "," + QString::number(ch == 4 ? 100 + r.d : 100);
        f.SetDazaRorirMotionData(p, line, r.speed);
        EXPECT_EQ(f.mFrame, r.step) << r.d << "," << r.speed;
        EXPECT_EQ(f.mMotor[4], 100 + r.d);
    }
    VorplexFrameClass p, f;
    // Times run on from the frame before: 1000 / 30 is taken as 33, and 4 + 33 = 37. The odd 12 on
    // channel 3 shows that a delay carries the pose over.
    p.mFrame = 4;
    p.mMotor[3] = 12;
    f.SetDazaRorirMotionData(p, "DELAY 1000", 3);
    EXPECT_EQ(f.mFrame, 37);
    EXPECT_EQ(f.mMotor, p.mMotor);
}

TEST(MotionWriters, TextToFramesAndFileText) {
    VorplexMotionClass m;
    m.SetDazaRorirText("MOVE G24,100,76,145,93,100,100,100,30,80,100,100,100,100,30,80,100,100,100,100,76,145,93,100,100\r"
                       "SPEED 7\rDELAY 300\r");
    // The first frame is the start pose; MOVE and DELAY add one each, while SPEED only sets
    // mSpeed. The delay adds 300 / 30 = 10 to the move's time of 1, hence 11 below.
    ASSERT_EQ(m.mMotion.size(), 3u);
    EXPECT_EQ(m.mSpeed, 7);
    EXPECT_EQ(m.mMotion[1].mFrame, 1);  // no channel changed: one step
    EXPECT_EQ(m.mMotion[2].mFrame, 11);
    // The frame file reads back to the same frames.
    VorplexMotionClass back;
    back.SetVorplexMotionData(m.GetVorplexMotionData());
    ASSERT_EQ(back.mMotion.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.mMotion[i].mMotor, m.mMotion[i].mMotor);
        EXPECT_EQ(back.mMotion[i].mFrame, m.mMotion[i].mFrame);
    }
    VorplexMotionClass empty;
    empty.SetDazaRorirText("PRINT \"x\"");
    EXPECT_EQ(empty.GetVorplexMotionData().count("\r\n"), 1);
}

TEST(MotionWriters, LabelFromFileName) {
    struct Row {
        const char* base;
        const char* label;
    } rows[] = {{"walk", "walk"},          {"my walk-2", "my_walk_2"}, {"2step", "MOTION_2step"},
                {"MOVE", "MOVE_MOTION"},   {"", "MOTION_"},            {"standard_pose", "standard_pose_MOTION"}};
    // In these rows other characters become underscores, a name not starting with a letter gets
    // MOTION_ in front, and MOVE and standard_pose get _MOTION behind.
    for (const Row& r : rows) EXPECT_EQ(VorplexMotionClass::LabelFromName(QString::fromUtf8(r.base)), r.label) << r.base;
    EXPECT_EQ(VorplexMotionClass::LabelFromName(QString::fromUtf8("歩く")), "MOTION___");
}

TEST(MotionWriters, WholeProgramIsTheTemplateInShiftJisWithCrLf) {
    QTemporaryDir dir;
    const QString srm = dir.filePath("walk.srm");
    const QString motionText = QString::fromUtf8("SPEED 4\rMOVE G24,100\rWAIT\r'歩く\r");
    VorplexMotionClass m;
    WriteHost host;
    // walk.bas does not exist yet, so nothing should be asked; this refusal would make the write
    // fail if it were.
    host.confirmReplace = [](const QString&) { return false; };
    ASSERT_EQ(m.WriteAsDazaRorir(srm, motionText, host), "walk.bas");
    EXPECT_FALSE(QFile::exists(srm));  // the given file is not read or made

    QByteArray golden = ReadFile(QString(KV7_TEST_DATA) + "/decompiler/walk_program_template.txt");
    // ReadFile gives empty bytes when a file cannot be opened, so a missing template is caught
    // here.
    ASSERT_FALSE(golden.isEmpty());
    golden.replace("@PATH@", QFileInfo(srm).absoluteFilePath().toUtf8());
    // The motion text in Shift-JIS with CR LF, then the empty line that its own line end gives.
    golden.replace("@MOTION@", QByteArray("SPEED 4\r\nMOVE G24,100\r\nWAIT\r\n'\x95\xe0\x82\xad\r\n"));
    const QByteArray written = ReadFile(dir.filePath("walk.bas"));
    EXPECT_EQ(written, golden);
    // Equal counts of CR LF and LF mean that no line feed stands alone.
    EXPECT_EQ(written.count("\r\n"), 51);
    EXPECT_EQ(written.count('\n'), 51);
}

TEST(MotionWriters, ExistingProgramIsReplacedOnlyWhenTheCallerAgrees) {
    QTemporaryDir dir;
    const QString srm = dir.filePath("walk.srm");
    WriteFile(dir.filePath("walk.bas"), "keep me");
    VorplexMotionClass m;
    QStringList asked;
    WriteHost host;
    bool answer = false;
    host.confirmReplace = [&](const QString& path) {
        asked << path;
        return answer;
    };
    // A refusal returns an empty name, sets LastError and leaves the old bytes. The question is
    // put again at the next write.
    EXPECT_EQ(m.WriteAsDazaRorir(srm, "WAIT", host), "");
    EXPECT_FALSE(m.LastError().isEmpty());
    EXPECT_EQ(ReadFile(dir.filePath("walk.bas")), "keep me");
    answer = true;
    EXPECT_EQ(m.WriteAsDazaRorir(srm, "WAIT", host), "walk.bas");
    EXPECT_TRUE(ReadFile(dir.filePath("walk.bas")).startsWith("'Convert"));
    EXPECT_EQ(asked.size(), 2);

    // The default asks through the program's message sink.
    platform::RecordingUiSink& sink = platform::recordingUiSink();
    sink.reset();
    // walk.bas exists from the write above, so the default host has to ask; the answer 0 counts as
    // a no.
    sink.answers = {0};
    EXPECT_EQ(m.WriteAsDazaRorir(srm, "DELAY 5"), "");
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].message.contains("walk.bas"));
    sink.reset();
}

TEST(MotionWriters, FrameFileGoesWhereTheCallerChooses) {
    QTemporaryDir dir;
    VorplexMotionClass m;
    m.SetDazaRorirText("MOVE G6A,90\r");
    WriteHost host;
    host.chooseSaveFile = [&](const QString& suggested) {
        EXPECT_EQ(suggested, "Untitled.srm");
        return dir.filePath("out.srm");
    };
    host.confirmReplace = [](const QString&) { return false; };
    EXPECT_EQ(m.WriteAsVorplex(m.GetVorplexMotionData(), host), "out.srm");
    EXPECT_EQ(ReadFile(dir.filePath("out.srm")), m.GetVorplexMotionData().toLatin1());
    host.chooseSaveFile = [](const QString&) { return QString(); };
    EXPECT_EQ(m.WriteAsVorplex("x", host), "");
}

TEST(MotionWriters, DefaultSaveGoesThroughTheProgramsSaveChooser) {
    QTemporaryDir dir;
    platform::RecordingChoosers& choosers = platform::recordingChoosers();
    platform::RecordingUiSink& sink = platform::recordingUiSink();
    choosers.reset();
    sink.reset();
    const QString path = dir.filePath("walk.srm");
    WriteFile(path, "old");
    // Answers are used in order: the path for the first save, then a null string, which is a
    // cancel. The old bytes make the first save a real replacement.
    choosers.fileAnswers = {path, QString()};
    VorplexMotionClass m;
    m.SetDazaRorirText("MOVE G6A,90\r");
    EXPECT_EQ(m.WriteAsVorplex(m.GetVorplexMotionData()), "walk.srm");
    ASSERT_EQ(choosers.requests.size(), 1);
    const platform::ChooserRequest& asked = choosers.requests[0];
    EXPECT_EQ(asked.kind, platform::ChooserRequest::Save);
    EXPECT_EQ(asked.start, "Untitled.srm");
    ASSERT_EQ(asked.filters.size(), 1);
    EXPECT_EQ(asked.filters[0].caption, "Motion file");
    EXPECT_TRUE(asked.filters[0].patterns.contains("*.srm"));
    // The chooser asked about replacing: no second question.
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_EQ(ReadFile(path), m.GetVorplexMotionData().toLatin1());
    // Cancel writes nothing.
    EXPECT_EQ(m.WriteAsVorplex("x"), "");
    EXPECT_EQ(ReadFile(path), m.GetVorplexMotionData().toLatin1());
    choosers.reset();
}
