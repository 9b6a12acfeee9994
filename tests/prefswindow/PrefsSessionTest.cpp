/*
 * Tests the session behind the per-type pages, which loads one robot type at a time from global
 * tables into editable texts and rows. InitialTick must run before a type can be chosen; after
 * that, ChooseRoboType applies the pages of the type being left and fills them from the next one,
 * and ApplyForOk applies the shown type. Both return a refusal when a cell is invalid and an empty
 * result on success. IndividualState snapshots the tables, which is how Cancel is checked, while
 * SaveAll writes the files and returns the names of those that failed.
 */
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
#include "prefswindow/PrefsTestHome.h"
#include "servosetup/KV7ZeroPreferClass.h"

using namespace prefswindow;
using platform::SpecialFolders;

namespace {

// Hands the set-up and the file access over to PrefsTestHome. The order of files() matters, since
// tests pick a settings file by its index there.
class PrefsSessionTest : public ::testing::Test {
protected:
    void SetUp() override { mHome.SetUp(); }
    void TearDown() override { mHome.TearDown(); }
    static QStringList files() { return prefstest::PrefsTestHome::Files(); }
    static QByteArray bytes(const QString& path) { return prefstest::PrefsTestHome::Bytes(path); }
    static QList<QByteArray> snapshot() { return prefstest::PrefsTestHome::Snapshot(); }
    prefstest::PrefsTestHome mHome;
};

TEST_F(PrefsSessionTest, CancelAfterEditingTwoTypesRestoresEveryTableNameAndDerivedValue) {
    // Makes channel 10 the head of type 1, so the later edit of pose 10 also has to reach the
    // derived head angle.
    robo3D::gHeadMotorNum[1] = 10;
    const IndividualState opening = IndividualState::Capture();
    for (const bool ok : {false, true}) {
        // Both rounds edit the same globals, so each one starts again from the opening state.
        opening.Restore();
        PrefsSession s;
        s.InitialTick();
        s.pages.name[3] = QStringLiteral("Renamed");
        s.pages.limitMax[2] = QStringLiteral("140");
        s.pages.reverse[10] = !s.pages.reverse[10];
        // Leaving type 0 already writes its edits to the tables. Cancel must therefore undo a
        // finished apply and not just drop the pages.
        ASSERT_FALSE(s.ChooseRoboType(1));  // type 0 applied on leaving
        EXPECT_EQ(robo3D::gDefaultName[0][3], "Renamed");
        EXPECT_EQ(dazaRorirUtil::gMotorName[0][3], "#3: Renamed");
        // The fraction is cut off: 95.8 is stored as 95, and the head angle takes the same 95.
        s.pages.pose[10] = QStringLiteral("95.8");
        s.pages.zero[4] = QStringLiteral("101");
        s.pages.touchRow = AdRowOf(5);
        // The names go straight to the global table without passing through the pages, yet Cancel
        // has to take them back too.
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
    // 300 would be refused if it were typed as a zero point; stored and unedited, it must pass
    // through the apply unchanged.
    dazaRorirUtil::gZeroPref->mZeroPose[0][5] = 300;
    // The first save writes the odd values to disk and gives the baseline; the second must produce
    // the same bytes.
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const auto before = snapshot();
    PrefsSession s;
    s.InitialTick();
    // Changing the type applies type 0 and loads type 2, so the untouched odd values go through
    // the path on which edits are written.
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
    // One limit of type 1 changes. Any other value reformatted on the way from table to text and
    // back would show up as a further changed line.
    s.pages.limitMax[7] = QStringLiteral("150");
    ASSERT_FALSE(s.ApplyForOk());
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    const QList<QByteArray> after = bytes(files()[1]).split('\n');
    // The loop pairs lines by index, so an inserted or removed line has to end the test here.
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
    // Each case spoils one cell, except the first, which needs both limits of channel 6, and names
    // the page and cell that must be reported. The texts without a number show that such cells are
    // refused instead of being read as 0.
    const Case cases[] = {
        {"min above max", [](IndividualPages& p) { p.limitMin[6] = "200"; p.limitMax[6] = "100"; },
         IndividualPage::LimitAngle, 6},
        {"limit past a byte", [](IndividualPages& p) { p.limitMax[0] = "256"; }, IndividualPage::LimitAngle, 0},
        {"zero outside 10..190", [](IndividualPages& p) { p.zero[8] = "300"; }, IndividualPage::ZeroPoint, 8},
        {"AD value", [](IndividualPages& p) { p.accRoll[1] = "-4"; }, IndividualPage::Simulation, 1},
        {"limit without a number", [](IndividualPages& p) { p.limitMax[4] = "abc"; }, IndividualPage::LimitAngle, 4},
        {"standard pose past 190", [](IndividualPages& p) { p.pose[11] = "191"; }, IndividualPage::MotorInformation, 11},
        {"standard pose not a number", [](IndividualPages& p) { p.pose[2] = "x5"; }, IndividualPage::MotorInformation, 2},
        {"zero point without a number", [](IndividualPages& p) { p.zero[1] = ""; }, IndividualPage::ZeroPoint, 1},
        {"AD field without a number", [](IndividualPages& p) { p.accPitch[2] = "--"; }, IndividualPage::Simulation, 2},
    };
    const IndividualState opening = IndividualState::Capture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opening.Restore();
        PrefsSession s;
        s.InitialTick();
        c.edit(s.pages);
        // Choosing another type triggers the apply. The checks run before anything is stored:
        // after the refusal the tables equal the opening state and the type is still 0.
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
    // The empty result here means that nothing was refused, not that the type changed; only
    // RoboType shows that the choice was ignored.
    EXPECT_FALSE(s.ChooseRoboType(2));
    EXPECT_EQ(s.RoboType(), 0);
    s.InitialTick();
    EXPECT_TRUE(s.InitialSettingFinished());
    EXPECT_EQ(s.pages.name[0], robo3D::gDefaultName[0][0]);
}

TEST_F(PrefsSessionTest, NamesEmptyAfterTrimmingAreRefusedOthersKeptAsTyped) {
    const auto old = robo3D::gRoboName;
    // One blank name refuses the whole set, so "A" is not stored either.
    EXPECT_FALSE(PrefsSession::SetRoboNames({"A", "  ", "C", "D"}));
    EXPECT_EQ(robo3D::gRoboName, old);
    // Trimming serves the check for blanks alone: " A " keeps its spaces, and two types may share
    // a name.
    ASSERT_TRUE(PrefsSession::SetRoboNames({" A ", "Same", "Same", "D"}));
    EXPECT_EQ(robo3D::gRoboName[0], " A ");
    EXPECT_EQ(robo3D::gRoboName[2], "Same");
}

TEST_F(PrefsSessionTest, ReadOnlySettingsFolderNamesTheFilesNotWritten) {
    // A folder where a settings file should be cannot be replaced, even by root.
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    for (const QString& f : {files()[0], files()[3]}) {
        // The file makes way for a folder of the same name. The inner folder keeps it from being
        // empty, so it cannot simply be removed to make room.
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

TEST_F(PrefsSessionTest, MinAboveMaxIsRefusedOnTheMinCellAndTheCellReadingStaysOtherwise) {
    PrefsSession s;
    s.InitialTick();
    s.pages.limitMin[5] = "150";
    s.pages.limitMax[5] = "100";
    const auto refused = s.ChooseRoboType(1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->cell, 5);
    // Row 0 is the minimum, the cell to which the user is sent although the conflict involves
    // both.
    EXPECT_EQ(refused->row, 0);
    s.pages.limitMin[5] = "52.9";
    // A leading number is enough, so "12abc" reads as 12, and the refusal comes from 52 being
    // above 12, not from the letters.
    s.pages.limitMax[5] = "12abc";
    ASSERT_TRUE(s.ChooseRoboType(1));  // 52 above 12
    s.pages.limitMax[5] = "120.9";
    ASSERT_FALSE(s.ChooseRoboType(1));
    EXPECT_EQ(robo3D::gDefaultLimitMin[0][5], 52);
    EXPECT_EQ(robo3D::gDefaultLimitMax[0][5], 120);
}

// Each preset writes the shown type's tables at once; Cancel takes them back.
TEST_F(PrefsSessionTest, LimitAndDirectionPresetsTouchOnlyTheShownTypeAndCancelRestoresThem) {
    const IndividualState opening = IndividualState::Capture();
    PrefsSession s;
    s.InitialTick();
    ASSERT_FALSE(s.ChooseRoboType(2));
    s.SufficientLimits();
    // The table already holds the preset without an apply, and the page texts below follow it.
    EXPECT_EQ(robo3D::gDefaultLimitMin[2][9], 10);
    EXPECT_EQ(robo3D::gDefaultLimitMax[2][15], 135);
    EXPECT_EQ(s.pages.limitMax[9], "135");
    EXPECT_EQ(s.pages.limitMin[0], "52");
    EXPECT_EQ(s.pages.limitMax[3], "154");
    s.InitLimits();
    EXPECT_EQ(s.pages.limitMin[9], "60");
    EXPECT_EQ(s.pages.limitMax[15], "145");

    ASSERT_FALSE(s.ChooseRoboType(1));
    s.MaximumLimits();
    for (int ch = 0; ch < kServos; ++ch) {
        EXPECT_EQ(robo3D::gDefaultLimitMin[1][ch], 10);
        EXPECT_EQ(robo3D::gDefaultLimitMax[1][ch], 190);
    }
    // Types 0 and 3 were never the target of a preset and must be untouched; type 2 was changed
    // before the switch.
    for (int t : {0, 3}) EXPECT_EQ(TypeValues::FromTables(t), opening.types[t]);
    // Both flags are first set against the preset, so the checks prove that InitDirs rewrites
    // them. Channel 4 gets true for both, channel 22 false for dir and true for reverse.
    s.pages.dir[4] = false;
    s.pages.reverse[22] = false;
    s.InitDirs();
    EXPECT_TRUE(s.pages.dir[4] && s.pages.reverse[4]);
    EXPECT_TRUE(!s.pages.dir[22] && s.pages.reverse[22]);
    // Presets were written for types 2 and 1, so the restore has to reach beyond the type on show.
    s.Cancel();
    EXPECT_EQ(IndividualState::Capture(), opening);
}

TEST_F(PrefsSessionTest, InitAngleAndInitNameRewriteTheTypeAndTheHeadValuesFollowTheNewPose) {
    robo3D::gDefaultPose[0][10] = 120;
    robo3D::gHeadMotorNum[0] = 10;
    // The head angle starts in step with pose 10 at 120. The preset pose has 100 there, so after
    // the apply the head angle must be 100 and not the old 120.
    robo3D::gHeadMotorAngle[0] = 120;
    robo3D::gDefaultName[0][1] = "Mine";
    PrefsSession s;
    s.InitialTick();
    s.InitAngles();
    s.InitNames();
    const QStringList angles{"100", "76", "145", "93", "100", "100", "100", "30", "80", "100", "100", "100",
                             "100", "30", "80", "100", "100", "100", "100", "76", "145", "93", "100", "100"};
    for (int ch = 0; ch < kServos; ++ch) EXPECT_EQ(s.pages.pose[ch], angles[ch]);
    EXPECT_NE(s.pages.name[1], "Mine");
    ASSERT_FALSE(s.ApplyForOk());
    EXPECT_EQ(robo3D::gHeadMotorAngle[0], 100);
}

TEST_F(PrefsSessionTest, SimulationPortsPresetAndZeroPoseReachTheTablesOnlyOnApply) {
    const IndividualState opening = IndividualState::Capture();
    {
        PrefsSession s;
        s.InitialTick();
        s.InitAccControls();
        // Unlike the limit presets, this one fills only the controls, so the tables change no
        // earlier than the apply.
        EXPECT_EQ(IndividualState::Capture(), opening);  // the controls only
        s.Cancel();
        EXPECT_EQ(IndividualState::Capture(), opening);
    }
    PrefsSession s;
    s.InitialTick();
    ASSERT_FALSE(s.ChooseRoboType(3));
    s.InitAccControls();
    s.pages.touchRow = AdRowOf(7);
    s.InitZeroPose();
    const QStringList g6a{"100", "76", "145", "93", "100", "100"};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(s.pages.zero[j], g6a[j]);
        // The same six angles fill channels 0 to 5 and 18 to 23, while channels 6 to 11 are all
        // 100.
        EXPECT_EQ(s.pages.zero[18 + j], g6a[j]);
        EXPECT_EQ(s.pages.zero[6 + j], "100");
    }
    ASSERT_FALSE(s.ApplyForOk());
    EXPECT_EQ(robo3D::gAccPitch[3][0], 6);
    EXPECT_EQ(robo3D::gAccRoll[3][0], 5);
    // Element 0 holds the port and differs per axis; the range from begin + 1 up to but not
    // including begin + 4 compares the three values after it, which both axes share.
    for (const auto* axis : {&robo3D::gAccPitch[3], &robo3D::gAccRoll[3]})
        EXPECT_EQ(std::vector<int>(axis->begin() + 1, axis->begin() + 4), std::vector<int>({48, 64, 78}));
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[3], 7);
    ASSERT_TRUE(PrefsSession::SaveAll().isEmpty());
    QFile zero(dazaRorirUtil::gZeroPref->mFile);
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    // A second object reads the saved values back, so the checks do not look at the tables the
    // session has just filled. Channel 20 is the third of the group starting at 18, hence 145.
    servosetup::KV7ZeroPreferClass reread;
    reread.ReadData();
    EXPECT_EQ(reread.mZeroPose[3][1], 76);
    EXPECT_EQ(reread.mZeroPose[3][20], 145);

    s.pages.accPortRow[0] = AdRowOf(-1);  // "None"
    // Row 0 of the touch popup stores -1, the same value that "None" gives for the pitch port
    // above.
    s.pages.touchRow = 0;
    ASSERT_FALSE(s.ApplyForOk());
    EXPECT_EQ(robo3D::gAccPitch[3][0], -1);
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[3], -1);
}

TEST_F(PrefsSessionTest, AStoredHeadChannelOrPortWithoutARowShowsAsAnExtraRowAndIsKept) {
    robo3D::gHeadMotorNum[0] = 12;
    robo3D::gAccRoll[0][0] = 11;
    dazaRorirUtil::Pref().mTouchSensorPort[0] = 9;
    PrefsSession s;
    s.InitialTick();
    EXPECT_EQ(s.pages.headRow, HeadExtraRow());
    EXPECT_EQ(s.pages.headExtra, 12);
    EXPECT_EQ(s.pages.accPortRow[1], AdExtraRow());
    EXPECT_EQ(s.pages.accPortExtra[1], 11);
    EXPECT_EQ(s.pages.touchExtra, 9);
    s.pages.headRow = 0;  // "9"
    // Choosing the type already shown still applies and reloads it. 9 has a row of its own, so the
    // extra row for 12 is gone afterwards.
    ASSERT_FALSE(s.ChooseRoboType(0));  // applied and filled again
    EXPECT_EQ(robo3D::gHeadMotorNum[0], 9);
    EXPECT_FALSE(s.pages.headExtra);
    // The untouched extra rows stand for their stored values, so this apply must write back 11 and
    // 9 rather than a row number.
    EXPECT_EQ(robo3D::gAccRoll[0][0], 11);
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[0], 9);
    s.pages.touchRow = 2;
    ASSERT_FALSE(s.ApplyForOk());
    // Row 2 is port 1, because row 0 means no port.
    EXPECT_EQ(dazaRorirUtil::Pref().mTouchSensorPort[0], 1);
}

}  // namespace
