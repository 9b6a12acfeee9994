// Two copies of the program on one home (a network home, a second login):
// each rewrites a settings file whole from what it read at start-up, so the
// save of one must keep what the other saved meanwhile, value by value.
// A settings object of each kind stands for each copy; where the program
// holds one configuration (the robot types, the snapshot settings, the
// recent list), the other copy's save is its writer's lines with its change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/PreferClass.h"
#include "app/core/RecentFiles.h"
#include "app/core/SnapPoseModule.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "model3d/robo3D.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"
#include "remote/KV7ControllerRCPreferClass.h"
#include "servosetup/KV7ZeroPreferClass.h"

using platform::SpecialFolders;
using namespace dazaRorirUtil;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The other copy's save: the file as its writer writes it, with one line changed.
void otherCopySaves(const QString& path, const QString& key, int valueLine, const QString& value) {
    QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
    lines.removeLast();
    const qsizetype at = lines.indexOf(key);
    ASSERT_GE(at, 0) << key.toStdString();
    lines[at + valueLine] = value;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join('\n') + '\n').toUtf8());
}

class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        for (auto kind : {SpecialFolders::Preferences, SpecialFolders::Documents, SpecialFolders::Pictures})
            SpecialFolders::setOverride(kind, mHome.path());
        robo3D::InstallPrefsHook();
        robo3D::ForgetModel3DPreferSession();
        gRecent.clear();
        platform::Log::clear();
    }
    void TearDown() override {
        gPref.reset();
        gRecent.clear();
        robo3D::ForgetModel3DPreferSession();
        SpecialFolders::clearOverrides();
        EXPECT_TRUE(platform::Log::lines().isEmpty()) << platform::Log::lines().join('\n').toStdString();
    }
    static std::unique_ptr<PreferClass> started() {
        auto p = std::make_unique<PreferClass>();
        p->ReadData();
        return p;
    }
    QTemporaryDir mHome;
};

TEST_F(TwoCopies, TheProgramSettingsKeepTheValuesEachCopyChanged) {
    auto mine = started();
    auto other = started();
    other->mCmdWinLeft = 77;
    other->mLastZeroSettings[5] = 120;
    other->mPortInfo = SerialPortInfo{"ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"};
    ASSERT_TRUE(other->WriteData());

    mine->mSrcTextSize = 18;
    mine->mLastZeroSettings[3] = 90;  // the same record, another value
    ASSERT_TRUE(mine->WriteData());
    auto restarted = started();
    EXPECT_EQ(restarted->mSrcTextSize, 18);
    EXPECT_EQ(restarted->mLastZeroSettings[3], 90);
    EXPECT_EQ(restarted->mCmdWinLeft, 77) << "the other copy's source size is not undone";
    EXPECT_EQ(restarted->mLastZeroSettings[5], 120);
    EXPECT_EQ(restarted->mPortInfo, other->mPortInfo) << "a record only the other copy wrote";
    // This copy took the other's values: its next save keeps them too.
    EXPECT_EQ(mine->mCmdWinLeft, 77);
    mine->mHexTextSize = 9;
    ASSERT_TRUE(mine->WriteData());
    EXPECT_EQ(started()->mCmdWinLeft, 77);

    // And the other way round, from the other copy's stale memory.
    other->mCanLabelSort = true;
    ASSERT_TRUE(other->WriteData());
    auto last = started();
    EXPECT_TRUE(last->mCanLabelSort);
    EXPECT_EQ(last->mSrcTextSize, 18);
    EXPECT_EQ(last->mHexTextSize, 9);
}

TEST_F(TwoCopies, ZeroPointsAndRemoteControlSettingsKeepBothCopiesChanges) {
    servosetup::KV7ZeroPreferClass mine, other;
    mine.ReadData();
    other.ReadData();
    other.mZeroPose[1][5] = 111;
    ASSERT_TRUE(other.WriteData());
    mine.mZeroPose[0][3] = 95;
    ASSERT_TRUE(mine.WriteData());
    servosetup::KV7ZeroPreferClass again;
    again.ReadData();
    EXPECT_EQ(again.mZeroPose[0][3], 95);
    EXPECT_EQ(again.mZeroPose[1][5], 111);

    remote::KV7ControllerRCPreferClass rcMine, rcOther;
    rcMine.ReadData();
    rcOther.ReadData();
    rcOther.mButtonKey[4] = "q";
    ASSERT_TRUE(rcOther.WriteData());
    rcMine.mControllerType = 0;
    ASSERT_TRUE(rcMine.WriteData());
    remote::KV7ControllerRCPreferClass rcAgain;
    rcAgain.ReadData();
    EXPECT_EQ(rcAgain.mControllerType, 0);
    EXPECT_EQ(rcAgain.mButtonKey[4], "q");
}

TEST_F(TwoCopies, TheRobotTypesAndSnapshotSettingsKeepTheOtherCopysSave) {
    gPref = started();
    const QString model = robo3D::gPreferRobo3D;
    otherCopySaves(model, "RoboNnameX", 2, "Other's type");
    robo3D::gAngleUnit = 15;
    ASSERT_TRUE(Pref().WriteData());
    EXPECT_EQ(robo3D::gRoboName[1], "Other's type");
    robo3D::ForgetModel3DPreferSession();
    robo3D::Init();
    ASSERT_TRUE(robo3D::ReadModel3DPrefer());
    EXPECT_EQ(robo3D::gRoboName[1], "Other's type");
    EXPECT_DOUBLE_EQ(robo3D::gAngleUnit, 15);

    SnapPoseModule::InitSnapPose();
    otherCopySaves(SnapPoseModule::gSnapPrefer, "gSnapPoseQuality", 1, "40");
    SnapPoseModule::gSnapPoseX = 33;
    ASSERT_TRUE(SnapPoseModule::WritePrefer());
    SnapPoseModule::InitSnapPose();
    EXPECT_EQ(SnapPoseModule::gSnapPoseQuality, 40);
    EXPECT_EQ(SnapPoseModule::gSnapPoseX, 33);
}

TEST_F(TwoCopies, TheRecentListHoldsTheFilesOfBothCopies) {
    auto made = [this](const char* name) {
        const QString path = mHome.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(path).canonicalFilePath();
    };
    gPref = started();
    gPref->ReadOpenRecent();
    PushOpenRecent(made("mine.bas"));
    const QString list = QFileInfo(gPref->mFile).absolutePath() + "/OpenRecent.prf";
    {
        // The other copy opened a file of its own.
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write((made("others.bas") + '\n').toUtf8());
    }
    PushOpenRecent(made("later.bas"));
    EXPECT_EQ(QString::fromUtf8(readAll(list)).split('\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(gRecent.contains(mHome.filePath("others.bas")));
    gRecent.clear();
    gPref = started();
    gPref->ReadOpenRecent();
    EXPECT_EQ(gRecent.entries().size(), 3);
}

}  // namespace
