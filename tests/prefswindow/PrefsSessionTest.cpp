#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/SpecialFolders.h"
#include "prefswindow/PrefsSession.h"
#include "servosetup/KV7ZeroPreferClass.h"

using namespace prefswindow;
using platform::SpecialFolders;

namespace {

class PrefsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.path());
        robo3D::ForgetModel3DPreferSession();
        robo3D::InstallPrefsHook();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        robo3D::ReadModel3DPrefer();
        dazaRorirUtil::gZeroPref = std::make_unique<servosetup::KV7ZeroPreferClass>();
        SnapPoseModule::WritePrefer();
        for (int t = 0; t < kTypes; ++t) dazaRorirUtil::InitMotorName(t);
    }
    void TearDown() override {
        SpecialFolders::clearOverrides();
        robo3D::ForgetModel3DPreferSession();
    }
    QStringList files() const {
        return {dazaRorirUtil::Pref().mFile, robo3D::Model3DFolder() + "/" + robo3D::kModel3DFileName,
                SnapPoseModule::gSnapPrefer, dazaRorirUtil::gZeroPref->mFile};
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QList<QByteArray> snapshot() const {
        QList<QByteArray> all;
        for (const QString& f : files()) all << bytes(f);
        return all;
    }
    QTemporaryDir mHome;
};

TEST_F(PrefsSessionTest, CancelAfterEditingTwoTypesRestoresEveryTableNameAndDerivedValue) {
    robo3D::gHeadMotorNum[1] = 10;
    const IndividualState opening = IndividualState::Capture();
    for (const bool ok : {false, true}) {
        opening.Restore();
        PrefsSession s;
        s.InitialTick();
        s.pages.name[3] = QStringLiteral("Renamed");
        s.pages.limitMax[2] = QStringLiteral("140");
        s.pages.reverse[10] = !s.pages.reverse[10];
        ASSERT_FALSE(s.ChooseRoboType(1));  // type 0 applied on leaving
        EXPECT_EQ(robo3D::gDefaultName[0][3], "Renamed");
        EXPECT_EQ(dazaRorirUtil::gMotorName[0][3], "#3: Renamed");
        s.pages.pose[10] = QStringLiteral("95.8");
        s.pages.zero[4] = QStringLiteral("101");
        s.pages.touchRow = AdRowOf(5);
        ASSERT_TRUE(PrefsSession::SetRoboNames({"A", "B", "C", "D"}));
        if (ok) {
            ASSERT_FALSE(s.ApplyForOk());
            EXPECT_EQ(robo3D::gDefaultLimitMax[0][2], 140);
            EXPECT_EQ(robo3D::gDefaultPose[1][10], 95);
            EXPECT_EQ(robo3D::gHeadMotorAngle[1], 95);  // derived from the head channel
            EXPECT_EQ(dazaRorirUtil::gZeroPref->mZeroPose[1][4], 101);
            EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[1], 5);
            EXPECT_EQ(robo3D::gRoboName[3], "D");
            EXPECT_NE(IndividualState::Capture(), opening);
        } else {
            s.Cancel();
            EXPECT_EQ(IndividualState::Capture(), opening);
        }
    }
}

TEST_F(PrefsSessionTest, OkWithoutEditsLeavesEveryFileByteIdenticalEvenWithOddStoredValues) {
    robo3D::gHeadMotorNum[0] = 12;  // no row in the head popup
    robo3D::gHeadMotorUse[0] = true;
    robo3D::gAccPitch[0][0] = 9;    // no row in the port popup
    dazaRorirUtil::gZeroPref->mZeroPose[0][5] = 300;
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const auto before = snapshot();
    PrefsSession s;
    s.InitialTick();
    ASSERT_FALSE(s.ChooseRoboType(2));
    ASSERT_FALSE(s.ApplyForOk());
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const auto after = snapshot();
    for (int i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << files()[i].toStdString();
    EXPECT_EQ(robo3D::gHeadMotorNum[0], 12);
}

TEST_F(PrefsSessionTest, OneLimitEditChangesExactlyOneLineOfTheModelFile) {
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const QList<QByteArray> before = bytes(files()[1]).split('\n');
    PrefsSession s;
    s.InitialTick();
    ASSERT_FALSE(s.ChooseRoboType(1));
    s.pages.limitMax[7] = QStringLiteral("150");
    ASSERT_FALSE(s.ApplyForOk());
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const QList<QByteArray> after = bytes(files()[1]).split('\n');
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_EQ(after[i].trimmed(), "150");
        }
    EXPECT_EQ(changed, 1);
}

TEST_F(PrefsSessionTest, InvalidEditsAreRefusedAndTheTypeStays) {
    struct Case { const char* what; void (*edit)(IndividualPages&); IndividualPage page; int cell; };
    const Case cases[] = {
        {"min above max", [](IndividualPages& p) { p.limitMin[6] = "200"; p.limitMax[6] = "100"; },
         IndividualPage::LimitAngle, 6},
        {"limit past a byte", [](IndividualPages& p) { p.limitMax[0] = "256"; }, IndividualPage::LimitAngle, 0},
        {"zero outside limits", [](IndividualPages& p) { p.zero[8] = "300"; }, IndividualPage::ZeroPoint, 8},
        {"AD value", [](IndividualPages& p) { p.accRoll[1] = "-4"; }, IndividualPage::Simulation, 1},
    };
    const IndividualState opening = IndividualState::Capture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opening.Restore();
        PrefsSession s;
        s.InitialTick();
        c.edit(s.pages);
        const auto refused = s.ChooseRoboType(3);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->page, c.page);
        EXPECT_EQ(refused->cell, c.cell);
        EXPECT_EQ(s.RoboType(), 0);
        EXPECT_EQ(IndividualState::Capture(), opening);
    }
}

TEST_F(PrefsSessionTest, ChoiceBeforeTheSetUpTickIsIgnored) {
    PrefsSession s;
    EXPECT_FALSE(s.ChooseRoboType(2));
    EXPECT_EQ(s.RoboType(), 0);
    s.InitialTick();
    EXPECT_TRUE(s.InitialSettingFinished());
    EXPECT_EQ(s.pages.name[0], robo3D::gDefaultName[0][0]);
}

TEST_F(PrefsSessionTest, NamesEmptyAfterTrimmingAreRefusedOthersKeptAsTyped) {
    const auto old = robo3D::gRoboName;
    EXPECT_FALSE(PrefsSession::SetRoboNames({"A", "  ", "C", "D"}));
    EXPECT_EQ(robo3D::gRoboName, old);
    ASSERT_TRUE(PrefsSession::SetRoboNames({" A ", "Same", "Same", "D"}));
    EXPECT_EQ(robo3D::gRoboName[0], " A ");
    EXPECT_EQ(robo3D::gRoboName[2], "Same");
}

TEST_F(PrefsSessionTest, ReadOnlySettingsFolderNamesTheFilesNotWritten) {
    // A folder where a settings file should be cannot be replaced, even by root.
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    for (const QString& f : {files()[0], files()[3]}) {
        ASSERT_TRUE(QFile::remove(f));
        ASSERT_TRUE(QDir().mkpath(f + "/blocked"));
    }
    robo3D::gRoboName[0] = QStringLiteral("Changed");
    const QStringList failed = PrefsSession::SaveAll();
    EXPECT_TRUE(failed.contains("KV7Basic.Pref"));
    EXPECT_FALSE(failed.contains("KV7Robo3D.prf"));  // each file on its own
    EXPECT_TRUE(failed.contains("KV7Zero.Pref"));
    EXPECT_TRUE(PrefsSession::NotSavedMessage(failed).contains("KV7Zero.Pref"));
}

}  // namespace
