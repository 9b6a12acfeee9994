// The 3D-model settings file: layout, round trip, tolerant reading, floor
// rule, range checks, and that a user's file is never lost.
#include "model3d/Accelerometer.h"
#include "model3d/ModelResources.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


#include "QtPrint.h"
#include "support/FileSizeLimit.h"

using namespace robo3D;
using platform::SpecialFolders;

namespace {

// Gives each test an empty preferences folder, the floor models from the test data and the
// built-in configuration. The settings live in globals shared by all tests, so SetUp has to put
// back whatever an earlier test may have changed. The helpers write and read the settings file
// directly, without going through the code under test.
class Robo3DPreferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path());
        SpecialFolders::setOverride(SpecialFolders::Resources, QStringLiteral(KV7_TEST_DATA "/model3d/resources"));
        ClearPartModelTexts();
        // A session remembers whether the existing file has been read, and until then a save
        // refuses to replace it. Without this call the state left by one test would decide whether
        // the next may write.
        ForgetModel3DPreferSession();
        platform::Log::clear();
        // Values Init leaves alone start as a new run has them.
        gDefaultRoboType = 0;
        gHasBracketColor = false;
        gHeadMotorUse = {};
        gHeadMotorReverse = {};
        gHipYawUse = {};
        gLimitBeep = {};
        gLimitFixValue = {};
        // Comes after the assignments above and fills in the tables and units that have built-in
        // values.
        Init();
    }
    void TearDown() override {
        // The overrides outlive the fixture object, and the temporary folder they point to is
        // removed with mHome.
        SpecialFolders::clearOverrides();
        ClearPartModelTexts();
        ForgetModel3DPreferSession();
    }
    QString folder() const { return mHome.path() + "/Tavisk Utilities/KV7Robo3D"; }
    QString file() const { return folder() + "/KV7Robo3D.prf"; }
    // The name can be changed to place other files, such as the custom floor, beside the settings.
    void writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("KV7Robo3D.prf")) {
        // The temporary folder starts empty, and opening a file for writing does not create its
        // parent folders.
        QDir().mkpath(folder());
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives empty bytes, so tests that care about its existence check
    // that separately.
    QByteArray readFile() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the given lines as the whole file.
    void readLines(const QStringList& lines) {
        // Ends the last line too, which lets an empty string at the end of the list count as a
        // value line.
        writeFile((lines.join('\n') + '\n').toUtf8());
        ASSERT_TRUE(ReadModel3DPrefer());
    }
    static QString floorText(const char* file) {
        QFile f(QStringLiteral(KV7_TEST_DATA "/model3d/resources/models/") + file);
        // The marker keeps a lost test file from looking like an empty floor text, which would
        // match a floor that was never loaded.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
    }
    QTemporaryDir mHome;
};

TEST_F(Robo3DPreferTest, DefaultsGiveTheFullFileInKeyOrder) {
    const QStringList lines = Model3DPreferLines();
    // An ASSERT, because the lines are indexed by fixed positions below.
    ASSERT_EQ(lines.size(), kModel3DFileLineCount);
    // Key and value lines alternate up to RoboNnameX, which has four values. The record after it
    // starts with five lines for type 0, followed by the name and pose of its first servo.
    const QStringList head = {
        "gAngleUnit",      "20.",  "gHighSpeed",   "30.", "gPowerUnit",   "1.", "gTimeUnit", ".03",
        "gHasBracketColor", "FALSE", "gBracketColor", QString::number(0xE85366), "gFloorName",
        "Green Rect 20x20x1", "gFloorScaleX", "1.", "gFloorScaleY", "1.", "gFloorScaleZ", "1.",
        "UboundRoboTypeX", "3", "DefaultRoboTypeX", "0", "RoboNnameX", "Default Type", "Custom Type 1",
        "Custom Type 2", "Custom Type 3", "HasDefaultStandardDataX", "FALSE", "10", "100", "FALSE", "FALSE",
        "LeftAnkleAbd/Add", "100"};
    ASSERT_EQ(head.size(), 37);
    EXPECT_EQ(lines.mid(0, 37), head);
    // Key lines stand where the fixed record sizes put them.
    EXPECT_EQ(lines[29 + 1 + 212], "HasDefaultDirectDataX");
    // 392 more values put this key at index 635, and the 32 accelerometer values after it end the
    // file.
    EXPECT_EQ(lines[29 + 1 + 212 + 1 + 392], "AccelometerSimulatorX2");
    // The last roll reading of type 3 closes the file.
    EXPECT_EQ(lines.last(), "78");

    // The whole file as written on disk.
    ASSERT_TRUE(WriteModel3DPrefer());
    QFile golden(QStringLiteral(KV7_TEST_DATA "/model3d/KV7Robo3D_defaults.prf"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte for byte, so line ends and encoding count as well as the values.
    EXPECT_EQ(readFile(), golden.readAll());
    EXPECT_EQ(gPreferRobo3D, file());
}

TEST_F(Robo3DPreferTest, RealPattern) {
    // There is no zero before the point, the point stays even for whole numbers, and zero is a
    // lone point. At most ten decimals are written and trailing zeros are dropped, so
    // 2.00000000004 becomes "2.".
    const std::pair<double, const char*> rows[] = {
        {20, "20."}, {0.03, ".03"}, {1.25, "1.25"}, {0, "."}, {-0.5, "-.5"}, {-12, "-12."},
        {1.0 / 3, ".3333333333"}, {2.00000000004, "2."}, {123456.75, "123456.75"}};
    for (const auto& [value, text] : rows) EXPECT_EQ(FormatReal(value), text) << value;
}

TEST_F(Robo3DPreferTest, ReadAfterWriteRestoresEveryValue) {
    // A configuration unlike the defaults in every table.
    gAngleUnit = 12.5;
    gHighSpeed = 44.125;
    gPowerUnit = 1.5;
    // Ten decimals are as many as the file format keeps, so this value must survive unchanged.
    gTimeUnit = 0.0123456789;
    gHasBracketColor = true;
    gBracketColor = Color{1, 2, 250};
    gFloorName = "Green Rect 50x50x1";
    gFloorScale = FloorScale{2.5, 0.75, 3};
    // Higher than the last type, 3, to show that this number is stored as it is and does not
    // change how many type blocks are written.
    gUboundRoboType = 5;
    gDefaultRoboType = 2;
    // The empty name must still take up a line, and the Greek letter shows that text outside ASCII
    // survives the file.
    gRoboName = {"Alpha", "", "Gamma robot", "Δ"};
    for (int t = 0; t < kRoboTypeCount; ++t) {
        gHeadMotorUse[t] = t % 2 == 0;
        // Gives channels 9 to 12, all inside the range the reader accepts.
        gHeadMotorNum[t] = 9 + t;
        gHeadMotorAngle[t] = 80 + t;
        gHeadMotorReverse[t] = t == 3;
        gHipYawUse[t] = t != 1;
        gLimitBeep[t] = t == 0;
        gLimitFixValue[t] = t == 2;
        for (int s = 0; s < kServoCount; ++s) {
            gDefaultName[t][s] = s == 3 ? QString() : QString("servo %1-%2").arg(t).arg(s);
            // Neighbouring types and servos get different values, so lines stored in the wrong
            // order would not pass.
            gDefaultPose[t][s] = 20 + t * 30 + s;
            gDefaultDir[t][s] = (s + t) % 3 == 0;
            gDefaultReverse[t][s] = (s + t) % 2 ? -1 : 1;
            gDefaultLimitMin[t][s] = 11 + s;
            gDefaultLimitMax[t][s] = 150 + t + s;
        }
        for (int k = 0; k < kAccEntryCount; ++k) {
            gAccPitch[t][k] = 10 * t + k;
            // Negative readings have to survive as well.
            gAccRoll[t][k] = -(10 * t + k);
        }
    }
    ASSERT_TRUE(WriteModel3DPrefer());
    const QStringList written = Model3DPreferLines();
    // Puts the built-in tables back, so the values checked below must have come from the file.
    Init();
    ASSERT_TRUE(ReadModel3DPrefer());
    // Comparing the lines made from memory covers all stored fields at once; the checks after it
    // look at single values directly.
    EXPECT_EQ(Model3DPreferLines(), written);
    EXPECT_DOUBLE_EQ(gTimeUnit, 0.0123456789);
    EXPECT_EQ(gBracketColor, (Color{1, 2, 250}));
    EXPECT_EQ(gRoboName[3], "Δ");
    EXPECT_EQ(gRoboName[1], "");
    EXPECT_EQ(gDefaultName[2][3], "");
    EXPECT_EQ(gDefaultName[2][4], "servo 2-4");
    // Reading the settings also loads the model text that belongs to the floor name.
    EXPECT_EQ(gFloor3D, floorText("GreenRect50.3dmf"));
    EXPECT_EQ(gUboundRoboType, 5);
    // Still four type blocks, whatever the highest type says.
    EXPECT_EQ(written.size(), kModel3DFileLineCount);
    // The slopes follow the rows read.
    EXPECT_DOUBLE_EQ(gAccPitchSlop[1][0], (12 - 11) / 90.0);
}

TEST_F(Robo3DPreferTest, ClampsAfterReading) {
    // Each row states all five results, so a limit that touched a neighbouring setting would show.
    struct Row {
        QStringList lines;
        double angle, high, sx, sy, sz;
    };
    // An angle unit below 4 is raised to 4. Text that is no number ends at the lower limit of 10
    // for the high speed. A floor scale that is zero, negative or empty becomes 1.
    const Row rows[] = {
        {{"gAngleUnit", "3"}, 4, 30, 1, 1, 1},
        {{"gAngleUnit", "4.5"}, 4.5, 30, 1, 1, 1},
        {{"gHighSpeed", "abc"}, 20, 10, 1, 1, 1},
        {{"gHighSpeed", "12.5"}, 20, 12.5, 1, 1, 1},
        {{"gFloorScaleY", "0"}, 20, 30, 1, 1, 1},
        {{"gFloorScaleY", "-2"}, 20, 30, 1, 1, 1},
        {{"gFloorScaleY", ""}, 20, 30, 1, 1, 1},
        {{"gFloorScaleY", "2.5"}, 20, 30, 1, 2.5, 1},
    };
    for (const Row& r : rows) {
        // Undoes the previous row, since a file names one setting and the others keep what is in
        // memory.
        Init();
        gFloorScale = FloorScale{1, 1, 1};
        readLines(r.lines);
        EXPECT_DOUBLE_EQ(gAngleUnit, r.angle) << r.lines.join('|').toStdString();
        EXPECT_DOUBLE_EQ(gHighSpeed, r.high) << r.lines.join('|').toStdString();
        EXPECT_EQ(gFloorScale, (FloorScale{r.sx, r.sy, r.sz})) << r.lines.join('|').toStdString();
        EXPECT_EQ(gDefaultName[0][0], "LeftAnkleAbd/Add");  // everything else keeps its value
    }
    // The clamps also hold memory values when the file names none of them.
    gAngleUnit = 1;
    gFloorScale.z = -1;
    // An empty file still counts as present. With no file at all the values would be written out
    // unclamped, as MissingFileIsWrittenFromMemoryWithoutClamps shows.
    writeFile(QByteArray());
    ASSERT_TRUE(ReadModel3DPrefer());
    EXPECT_DOUBLE_EQ(gAngleUnit, 4);
    EXPECT_DOUBLE_EQ(gFloorScale.z, 1);
}

TEST_F(Robo3DPreferTest, FlagWords) {
    // TRUE, YES and 1 count as true in either case and anything else is false. The text is not
    // trimmed, so a leading blank makes it false.
    const std::pair<const char*, bool> rows[] = {{"TRUE", true}, {"true", true}, {"YES", true}, {"Yes", true},
                                                 {"1", true},    {"FALSE", false}, {"NO", false}, {"0", false},
                                                 {"T", false},   {"", false},     {" TRUE", false}};
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(StrToBool(text), value) << text;
        // Starts from the opposite value, so the check can pass only if the line was really read.
        gHasBracketColor = !value;
        readLines({"gHasBracketColor", text});
        EXPECT_EQ(gHasBracketColor, value) << text;
    }
    EXPECT_EQ(BoolToStr(true), "TRUE");
    EXPECT_EQ(BoolToStr(false), "FALSE");
}

TEST_F(Robo3DPreferTest, FloorRule) {
    struct Row {
        const char* name;
        // Whether the user's own floor file lies in the settings folder.
        bool customPresent;
        QString expectName;
        QString expectText;
    };
    const QString custom = "custom floor bytes\r\n(with line ends)";
    // Built-in names match in any case, keep their spelling and win even when a custom file
    // exists. Another name takes the custom file; without one, both the name and the text fall
    // back to the 20x20 floor.
    const Row rows[] = {
        {"Green Rect 100x100x1", false, "Green Rect 100x100x1", floorText("GreenRect100.3dmf")},
        {"green rect 100x100x1", false, "green rect 100x100x1", floorText("GreenRect100.3dmf")},
        {"Green Rect 200x200x1", true, "Green Rect 200x200x1", floorText("GreenRect200.3dmf")},
        {"My Floor", true, "My Floor", custom},
        {"My Floor", false, "Green Rect 20x20x1", floorText("GreenRect20.3dmf")},
    };
    for (const Row& r : rows) {
        // The previous row may have left the file behind.
        QFile::remove(folder() + "/KV7ActionFloor.3dmf");
        if (r.customPresent) writeFile(custom.toUtf8(), "KV7ActionFloor.3dmf");
        // Otherwise the text loaded by the previous row could satisfy the check.
        gFloor3D.clear();
        readLines({"gFloorName", r.name});
        EXPECT_EQ(gFloorName, r.expectName) << r.name;
        EXPECT_EQ(gFloor3D, r.expectText) << r.name;
    }
    // A custom floor that is there but cannot be read: the built-in floor for
    // now, the user's choice kept.
    QFile::remove(folder() + "/KV7ActionFloor.3dmf");
    // A folder under the file's name makes the path exist while opening it as a file fails, which
    // needs no change of permissions.
    ASSERT_TRUE(QDir().mkpath(folder() + "/KV7ActionFloor.3dmf"));  // there, but no file to read
    readLines({"gFloorName", "My Floor"});
    // The name has to stay, because the next save would otherwise replace the user's choice for
    // good.
    EXPECT_EQ(gFloorName, "My Floor");
    EXPECT_EQ(gFloor3D, floorText("GreenRect20.3dmf"));
    EXPECT_TRUE(platform::Log::lines().join('\n').contains(folder() + "/KV7ActionFloor.3dmf\" could not be read: it is a folder, not a file. The built-in floor is shown"));
    // QFile::remove does not delete folders, so this one is cleared differently. Reading again
    // then finds no custom floor and takes the fallback name.
    QDir(folder() + "/KV7ActionFloor.3dmf").removeRecursively();
    readLines({"gFloorName", "My Floor"});
    // The fallback name is what the next save writes.
    ASSERT_TRUE(WriteModel3DPrefer());
    EXPECT_TRUE(readFile().contains("gFloorName\nGreen Rect 20x20x1\n"));
    // Confirms that the text used for comparison is a real model and not the marker for a missing
    // file.
    EXPECT_EQ(floorText("GreenRect20.3dmf").left(10), "3DMetafile");
}

TEST_F(Robo3DPreferTest, TolerantReading) {
    // Stray lines, keys with blanks, keys in another order and twice, lower case.
    readLines({"stray", "55", " gAngleUnit", "7", "gTimeUnit", ".05", "GANGLEUNIT", "9", "gangleunit", "10.5",
               "RoboNnameX", "A", "B", "C", "D"});
    // Keys match in any case, and the last one in the file wins: 10.5 replaces the 9.
    EXPECT_DOUBLE_EQ(gAngleUnit, 10.5);
    // The key is found although it stands among stray lines and not in its usual place.
    EXPECT_DOUBLE_EQ(gTimeUnit, 0.05);
    EXPECT_EQ(gRoboName[2], "C");
    EXPECT_DOUBLE_EQ(gHighSpeed, 30);
}

TEST_F(Robo3DPreferTest, LineEndsCrLfAndCr) {
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        Init();
        // The two line ends after B form an empty third name. Dropping empty lines would move D up
        // into its place, and taking CR LF for two line ends would push the names apart.
        writeFile("gHighSpeed" + eol + "15" + eol + "RoboNnameX" + eol + "A" + eol + "B" + eol + eol + "D" + eol);
        ASSERT_TRUE(ReadModel3DPrefer());
        EXPECT_DOUBLE_EQ(gHighSpeed, 15) << eol.toHex().toStdString();
        EXPECT_EQ(gRoboName[1], "B");
        EXPECT_EQ(gRoboName[2], "");
        EXPECT_EQ(gRoboName[3], "D") << eol.toHex().toStdString();
    }
}

TEST_F(Robo3DPreferTest, RecordCutShortKeepsTheValuesAfterTheCut) {
    gRoboName[2] = "kept";
    gRoboName[3] = "kept too";
    // The record needs four names and gets two. The line end after "second" must not count as an
    // empty third name, or "kept" would be lost.
    writeFile("RoboNnameX\nfirst\nsecond\n");
    // A record cut short does not make the read fail; it leaves a log line with the number of
    // missing values.
    ASSERT_TRUE(ReadModel3DPrefer());
    EXPECT_EQ(gRoboName[0], "first");
    EXPECT_EQ(gRoboName[1], "second");
    EXPECT_EQ(gRoboName[2], "kept");
    EXPECT_EQ(gRoboName[3], "kept too");
    EXPECT_TRUE(platform::Log::lines().join('\n').contains("the setting \"RoboNnameX\" lacks 2 of its lines"));
}

TEST_F(Robo3DPreferTest, IndexesFromTheFileAreRangeChecked) {
    QStringList lines = Model3DPreferLines();
    const int typeAt = lines.indexOf("DefaultRoboTypeX") + 1;
    // The line after the key is the head motor flag of type 0, so the channel comes two lines
    // after the key.
    const int headAt = lines.indexOf("HasDefaultStandardDataX") + 2;  // head channel of type 0
    // Types run from 0 to 3 and channels from 0 to 23, so 4 and 24 are the first values too high.
    // The long number does not fit a 32-bit int and must not wrap round to a valid index.
    const std::pair<const char*, const char*> bad[] = {{"4", "24"}, {"-1", "-1"}, {"99999999999", "99999999999"}};
    for (const auto& [badType, badChannel] : bad) {
        lines[typeAt] = badType;
        lines[headAt] = badChannel;
        // Neither 1 nor 9 is a default, so finding them afterwards proves that the old values were
        // kept and not reset.
        gDefaultRoboType = 1;
        gHeadMotorNum[0] = 9;
        readLines(lines);
        EXPECT_EQ(gDefaultRoboType, 1) << badType;
        EXPECT_EQ(gHeadMotorNum[0], 9) << badChannel;
    }
    // The highest allowed values, 3 and 23, must still be accepted.
    lines[typeAt] = "3";
    lines[headAt] = "23";
    readLines(lines);
    EXPECT_EQ(gDefaultRoboType, 3);
    EXPECT_EQ(gHeadMotorNum[0], 23);
    EXPECT_TRUE(platform::Log::lines().join('\n').contains("out of range"));
}

TEST_F(Robo3DPreferTest, LineEndInANameCannotShiftTheFile) {
    // A name takes one line in the file, so a line end inside it would push all later values down
    // by one.
    gRoboName[1] = "two\nlines";
    gDefaultName[0][0] = "a\r\nb";
    const QStringList lines = Model3DPreferLines();
    EXPECT_EQ(lines.size(), kModel3DFileLineCount);
    ASSERT_TRUE(WriteModel3DPrefer());
    Init();
    ASSERT_TRUE(ReadModel3DPrefer());
    EXPECT_EQ(gRoboName[1], "two lines");
    // CR LF turns into a single blank, not two.
    EXPECT_EQ(gDefaultName[0][0], "a b");
    // The name after the changed one is still in its place.
    EXPECT_EQ(gRoboName[2], "Custom Type 2");
}

TEST_F(Robo3DPreferTest, MissingFileIsWrittenFromMemoryWithoutClamps) {
    // Below the limit of 4 that applies after reading a file. With no file there is nothing to
    // read, so the 2 must stay in memory.
    gAngleUnit = 2;
    gRoboName[0] = "From memory";
    ASSERT_FALSE(QFile::exists(file()));
    ASSERT_TRUE(ReadModel3DPrefer());
    EXPECT_EQ(readFile().count('\n'), kModel3DFileLineCount);
    EXPECT_DOUBLE_EQ(gAngleUnit, 2);
    EXPECT_TRUE(readFile().contains("RoboNnameX\nFrom memory\n"));
    // The slopes are computed on this path too: (64 - 48) / 90 from the built-in row.
    EXPECT_DOUBLE_EQ(gAccPitchSlop[0][0], 16.0 / 90);
}

// A start without the main settings file saves the settings at once; that
// save must not replace the user's robot types with the defaults.
TEST_F(Robo3DPreferTest, MissingMainSettingsNeverOverwritesTheModelFile) {
    gRoboName[0] = "User's robot";
    // Succeeds because there is no file yet that could be lost.
    ASSERT_TRUE(WriteModel3DPrefer());
    const QByteArray users = readFile();

    ForgetModel3DPreferSession();  // a new start
    Init();
    platform::Log::clear();
    // The file exists but has not been read in this session, so the save returns false and leaves
    // it alone.
    EXPECT_FALSE(WriteModel3DPrefer());
    EXPECT_EQ(readFile(), users);
    EXPECT_TRUE(platform::Log::lines().isEmpty()) << "keeping the user's file is right, not an error";
    // Loads the user's values and from here on allows saving.
    ASSERT_TRUE(ReadModel3DPrefer());
    EXPECT_EQ(gRoboName[0], "User's robot");
    // Once read, saves go through again.
    gRoboName[0] = "Renamed";
    EXPECT_TRUE(WriteModel3DPrefer());
    EXPECT_TRUE(readFile().contains("Renamed"));
}

TEST_F(Robo3DPreferTest, FailedWriteIsLoggedAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteModel3DPrefer());
    const QByteArray before = readFile();
    gRoboName[0] = "changed";
    // Changes the reading at -90 degrees, so that the slopes can be checked after the failed save.
    gAccPitch[0][1] = 30;
    {
        // A full disk, as the process sees it: the new file cannot be
        // written past a few bytes, whoever runs the test (root included).
        testsupport::FileSizeLimit full(16);
        // The limit applies inside these braces only, so it is gone before the file is compared.
        EXPECT_FALSE(WriteModel3DPrefer());
    }
    // The old bytes must be complete, so a save cannot start by emptying the existing file.
    EXPECT_EQ(readFile(), before);
    EXPECT_TRUE(platform::Log::lines().join('\n').contains("The settings file " + file() + " could not be saved ("));
    EXPECT_DOUBLE_EQ(gAccPitchSlop[0][0], (64 - 30) / 90.0);  // slopes still follow
}

TEST_F(Robo3DPreferTest, UncreatableFileIsLogged) {
    // Creates the settings folder and a normal file, which the next lines replace by a folder of
    // the same name.
    ASSERT_TRUE(WriteModel3DPrefer());
    QFile::remove(file());
    QDir().mkpath(file());  // a folder where the file should be
    EXPECT_FALSE(WriteModel3DPrefer());
    EXPECT_TRUE(platform::Log::lines().join('\n').contains("The settings file " + file() + " could not be saved (a folder stands in its place)"));
    // The failed save must not remove the folder to make room for its file.
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(Robo3DPreferTest, NoSettingsFolderIsAFailureNotACrash) {
    // This path becomes a regular file below, so no settings folder can be created under it.
    SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path() + "/file-not-folder");
    QFile f(mHome.path() + "/file-not-folder");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Documents gets the same path, so that neither of the two folders can take the settings.
    SpecialFolders::setOverride(SpecialFolders::Documents, mHome.path() + "/file-not-folder");
    EXPECT_FALSE(WriteModel3DPrefer());
    EXPECT_FALSE(ReadModel3DPrefer());
}

TEST_F(Robo3DPreferTest, XKeysFromTheMainSettingsFile) {
    // The count tells how many lines after the key belong to it. Key names match in any case, and
    // -1 marks a key that is not among these records.
    EXPECT_EQ(XKeyValueLineCount("UboundRoboTypeX"), 1);
    EXPECT_EQ(XKeyValueLineCount("defaultrobotypex"), 1);
    EXPECT_EQ(XKeyValueLineCount("RoboNnameX"), 4);
    EXPECT_EQ(XKeyValueLineCount("HasDefaultStandardDataX"), 212);
    EXPECT_EQ(XKeyValueLineCount("HasDefaultDirectDataX"), 392);
    EXPECT_EQ(XKeyValueLineCount("AccelometerSimulatorX2"), 32);
    EXPECT_EQ(XKeyValueLineCount("gAngleUnit"), -1);  // not one the main file carries
    EXPECT_EQ(XKeyValueLineCount("TextBlack"), -1);

    EXPECT_TRUE(ReadXKey("RoboNnameX", {"W", "X", "Y", "Z"}));
    EXPECT_EQ(gRoboName[3], "Z");
    // The result says that the key is known, not that the value was taken: 7 is out of range and
    // the type stays 0.
    EXPECT_TRUE(ReadXKey("DefaultRoboTypeX", {"7"}));
    EXPECT_EQ(gDefaultRoboType, 0);
    EXPECT_TRUE(ReadXKey("DefaultRoboTypeX", {"2"}));
    EXPECT_EQ(gDefaultRoboType, 2);
    // This key belongs to the model file alone, so it is refused and the unit stays at 20.
    EXPECT_FALSE(ReadXKey("gAngleUnit", {"50"}));
    EXPECT_DOUBLE_EQ(gAngleUnit, 20);

    // The same block layout as the model file: type 1's accelerometer rows.
    QStringList acc;
    // Pitch and roll values alternate, entry by entry and type by type. With t * 100 + k for
    // pitch, type 1 must receive 100 to 103.
    for (int t = 0; t < kRoboTypeCount; ++t)
        for (int k = 0; k < kAccEntryCount; ++k) acc << QString::number(t * 100 + k) << QString::number(-k);
    EXPECT_TRUE(ReadXKey("AccelometerSimulatorX2", acc));
    EXPECT_EQ(gAccPitch[1], (std::array<int, 4>{100, 101, 102, 103}));
    EXPECT_EQ(gAccRoll[1], (std::array<int, 4>{0, -1, -2, -3}));
    // Fewer lines store what is there.
    EXPECT_TRUE(ReadXKey("HasDefaultStandardDataX", {"TRUE", "11"}));
    EXPECT_TRUE(gHeadMotorUse[0]);
    EXPECT_EQ(gHeadMotorNum[0], 11);
    // The two lines given cover the flag and the channel of type 0; the angle after them keeps its
    // default.
    EXPECT_EQ(gHeadMotorAngle[0], 100);
}

}  // namespace
