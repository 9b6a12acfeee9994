// The program settings reaching the robot-type configuration through the
// hook: start-up with and without either file, and the robot-type records
// that the main settings file may carry.
#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "model3d/robo3D.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrint.h"

using namespace robo3D;
using dazaRorirUtil::PreferClass;
using platform::SpecialFolders;

namespace {

class PrefsHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path());
        ForgetModel3DPreferSession();
        InstallPrefsHook();
        Init();
    }
    void TearDown() override {
        dazaRorirUtil::setModel3DPrefs(nullptr);
        SpecialFolders::clearOverrides();
        ForgetModel3DPreferSession();
    }
    QString modelFile() const { return mHome.path() + "/Tavisk Utilities/KV7Robo3D/KV7Robo3D.prf"; }
    QString mainFile() const { return mHome.path() + "/Tavisk Utilities/KV7Basic/KV7Basic.Pref"; }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir mHome;
};

TEST_F(PrefsHookTest, FirstStartWritesBothFiles) {
    PreferClass pref;
    pref.ReadData();
    EXPECT_TRUE(QFile::exists(mainFile()));
    EXPECT_EQ(read(modelFile()).count('\n'), kModel3DFileLineCount);
    EXPECT_EQ(dazaRorirUtil::gMotorName[2][10], "#10: HeadRotate");
}

// Deleting or losing the main settings file must not cost the user the
// robot types kept in the 3D-model file.
TEST_F(PrefsHookTest, StartWithoutMainSettingsKeepsTheModelFile) {
    gRoboName[1] = "My humanoid";
    gDefaultName[1][0] = "Left foot";
    gDefaultRoboType = 1;
    ASSERT_TRUE(WriteModel3DPrefer());
    const QByteArray users = read(modelFile());
    ForgetModel3DPreferSession();
    gDefaultRoboType = 0;

    PreferClass pref;  // resets the configuration and saves the settings at once
    EXPECT_TRUE(QFile::exists(mainFile()));
    EXPECT_EQ(read(modelFile()), users);
    pref.ReadData();
    EXPECT_EQ(gRoboName[1], "My humanoid");
    EXPECT_EQ(gDefaultRoboType, 1);
    EXPECT_EQ(dazaRorirUtil::gMotorName[1][0], "#0: Left foot");
    EXPECT_EQ(dazaRorirUtil::model3DPrefs().defaultRoboType(), 1);
    // Saving now writes the file read.
    gRoboName[1] = "Renamed";
    pref.WriteData();
    EXPECT_TRUE(read(modelFile()).contains("\nRenamed\n"));
}

TEST_F(PrefsHookTest, RobotTypeRecordsOfTheMainFile) {
    // A main file with robot-type names and no 3D-model file yet: the names
    // are taken and the 3D-model file is written with them.
    write(mainFile(), "RoboNnameX\r\nA\r\nB\r\nC\r\nD\r\nDefaultRoboTypeX\r\n2\r\n");
    PreferClass pref;
    pref.ReadData();
    EXPECT_EQ(gRoboName[3], "D");
    EXPECT_EQ(gDefaultRoboType, 2);
    EXPECT_TRUE(read(modelFile()).contains("RoboNnameX\nA\nB\nC\nD\n"));

    // With a 3D-model file present, its values win.
    ForgetModel3DPreferSession();
    write(mainFile(), "RoboNnameX\r\nW\r\nX\r\nY\r\nZ\r\n");
    PreferClass again;
    again.ReadData();
    EXPECT_EQ(gRoboName[3], "D");
}

}  // namespace
