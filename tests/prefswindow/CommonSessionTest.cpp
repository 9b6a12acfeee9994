/*
 * Exercises the session behind the common settings pages: it copies the settings into editable
 * rows and texts, and SetChangeCommon writes them back. Most tests follow that path by building a
 * session, editing its pages, applying, and comparing the globals or a CommonValues snapshot with
 * the state before. Dropping a session without applying stands for Cancel and must leave settings
 * and files alone. Choosers are replaced by a recorder that hands out prepared answers in order
 * and keeps the requests. The floor tests add the file side, where a chosen model is first copied
 * to a temporary folder and installed only on OK.
 */
#include <sys/stat.h>

#include "prefswindow/CommonFixture.h"
#include "prefswindow/CommonSession.h"
#include "support/FileSizeLimit.h"

using namespace prefswindow;

namespace {
using CommonSessionTest = CommonSettingsFixture;

// The stored values have no ordinary place in the popups or do not look like plain whole numbers.
// The pages must still show them, and an OK without edits must leave the CommonValues snapshot
// equal to the one taken before.
TEST_F(CommonSessionTest, OkWithoutEditsStoresOddStoredValuesBackAsRead) {
    auto& p = dazaRorirUtil::Pref();
    p.mSrcTextFont = QStringLiteral("NoSuchFont");
    p.mSrcTextSize = 17;
    p.mHexTextFont = QStringLiteral("Gone Mono");
    p.mHexTextSize = 23;
    robo3D::gAngleUnit = 20.5;
    robo3D::gHighSpeed = 30.25;
    // The many decimals make the closing comparison sensitive: a scale written back from a
    // shortened text would no longer equal the stored one.
    robo3D::gFloorScale = {1.23456789, 0, 2.5};
    const CommonValues before = CommonValues::FromSettings();

    CommonSession s;
    EXPECT_EQ(s.pages.fontRows.last(), "NoSuchFont");
    EXPECT_EQ(s.pages.fontRow, s.pages.fontRows.size() - 1);
    // The rows stay in ascending order with 17 between 16 and 18. The 23 stored for the hex text
    // is not among them, because the two size popups keep separate rows.
    EXPECT_EQ(s.pages.sizeRows, (QList<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24}));
    EXPECT_EQ(s.pages.sizeRows.at(s.pages.sizeRow), 17);
    EXPECT_EQ(s.pages.hexFontRows, (QStringList{"Mono", "Gone Mono"}));
    EXPECT_EQ(s.pages.hexSizeRows.at(s.pages.hexSizeRow), 23);
    EXPECT_EQ(s.pages.angleUnit, "20.5");
    EXPECT_EQ(s.pages.highSpeed, "30.25");
    EXPECT_EQ(s.pages.scale[1], "0");
    EXPECT_EQ(s.SetChangeCommon(), QString());
    EXPECT_EQ(CommonValues::FromSettings(), before);
}

// A stored font this machine lacks (the default "Monaco" on Linux) was shown
// as the chosen row, though the editors draw another face for it.
TEST_F(CommonSessionTest, AMissingStoredFontShowsTheFaceDrawnInsteadAndStaysStored) {
    auto& p = dazaRorirUtil::Pref();
    p.mSrcTextFont = QStringLiteral("Monaco");
    p.mHexTextFont = QStringLiteral("Monaco");
    {
        // The constructor argument names the face that is really drawn when the stored font is
        // absent, here "Mono" in place of "Monaco".
        CommonSession s(QStringLiteral("Mono"));
        // Fixed-pitch families come first, then a "-" row and the others. "Monaco" gets no row
        // here, because the face drawn for it is already listed.
        EXPECT_EQ(s.pages.fontRows, (QStringList{"System", "-", "Mono", "-", "Sans", "Serif"}));
        EXPECT_EQ(s.pages.fontRows.at(s.pages.fontRow), "Mono");
        EXPECT_EQ(s.pages.hexFontRows, QStringList{"Mono"});
        EXPECT_EQ(s.pages.hexFontRow, 0);
        // The rows point at "Mono" while the settings say "Monaco". Applying must therefore tell
        // an untouched row from a chosen one, or this OK would replace the stored names.
        EXPECT_EQ(s.SetChangeCommon(), QString());
        EXPECT_EQ(p.mSrcTextFont, "Monaco") << "kept until the user picks another";
        EXPECT_EQ(p.mHexTextFont, "Monaco");
    }
    {
        // A face drawn instead that the list lacks: the stored name keeps a row.
        CommonSession s(QStringLiteral("Not Listed Mono"));
        EXPECT_EQ(s.pages.hexFontRows, (QStringList{"Mono", "Monaco"}));
        EXPECT_EQ(s.pages.hexFontRow, 1);
    }
    CommonSession s(QStringLiteral("Mono"));
    // Only the source font row moves, so only that setting may change; the hex row still shows
    // "Mono" and its stored "Monaco" survives.
    s.pages.fontRow = static_cast<int>(s.pages.fontRows.indexOf("Serif"));
    EXPECT_EQ(s.SetChangeCommon(), QString());
    EXPECT_EQ(p.mSrcTextFont, "Serif");
    EXPECT_EQ(p.mHexTextFont, "Monaco");
}

TEST_F(CommonSessionTest, FontPopupsHoldTheFontListsAndTheStoredHexFontAloneWithoutFixedFonts) {
    {
        CommonSession s;
        EXPECT_EQ(s.pages.fontRows, (QStringList{"System", "-", "Mono", "-", "Sans", "Serif"}));
        EXPECT_EQ(s.pages.fontRows.at(s.pages.fontRow), "Sans");
        EXPECT_EQ(s.pages.hexFontRows, QStringList{"Mono"});
        EXPECT_EQ(s.pages.hexFontRow, 0);
        EXPECT_EQ(s.pages.sizeRows, SizeRows());
    }
    // Widths now depend on the first letter, so "Sans" is not fixed-pitch: three letters measure 3
    // when they start with 'i' and 6 otherwise. With no fixed family left, the hex popup falls
    // back to the stored name as its only row.
    TextUtilModule::SetFontList({QStringLiteral("Sans")}, [](const QString&, const QString& t) { return t.size() * (t[0] == 'i' ? 1.0 : 2.0); });
    CommonSession s;
    EXPECT_EQ(s.pages.hexFontRows, QStringList{"Mono"});
    s.SetChangeCommon();
    EXPECT_EQ(dazaRorirUtil::Pref().mHexTextFont, "Mono");
}

TEST_F(CommonSessionTest, EditsReachTheSettingsOnlyOnApply) {
    const CommonValues before = CommonValues::FromSettings();
    // The same edits run on a session that is dropped and on one that is applied, so a difference
    // in the settings can come only from SetChangeCommon.
    auto edit = [](CommonSession& s) {
        s.pages.fontRow = static_cast<int>(s.pages.fontRows.indexOf("Serif"));
        s.pages.sizeRow = static_cast<int>(s.pages.sizeRows.indexOf(24));
        s.pages.hexSizeRow = 0;
        s.pages.distanceX = QStringLiteral("-5");
        // The leading number counts and the rest is ignored, so "18px" is stored as 18.
        s.pages.distanceY = QStringLiteral("18px");
        // The check boxes are inverted rather than set, so each edit is a real change whatever the
        // stored value was.
        s.pages.helpTag = !s.pages.helpTag;
        s.pages.jointName = !s.pages.jointName;
        s.pages.limitValue = !s.pages.limitValue;
        s.pages.otherSide = !s.pages.otherSide;
        s.pages.quality = 90;
        s.pages.hasBracket = true;
        s.ChooseBracketPreset(2);
        // A scale text without a number reads as 0, which makes the applied scale 2.5, 0, 1.
        s.pages.scale = {QStringLiteral("2.5"), QStringLiteral("abc"), QStringLiteral("1")};
        s.ChooseFloorName(QStringLiteral("Green Rect 100x100x1"));
    };
    {
        // This session goes out of scope without SetChangeCommon, which is how Cancel looks to the
        // settings.
        CommonSession cancelled;
        edit(cancelled);
    }
    EXPECT_EQ(CommonValues::FromSettings(), before);

    CommonSession s;
    edit(s);
    EXPECT_EQ(s.SetChangeCommon(), QString());
    const CommonValues after = CommonValues::FromSettings();
    EXPECT_EQ(after.srcFont, "Serif");
    EXPECT_EQ(after.srcSize, 24);
    EXPECT_EQ(after.hexSize, 9);
    EXPECT_EQ(after.distanceX, -5);
    EXPECT_EQ(after.distanceY, 18);
    EXPECT_EQ(after.helpTag, !before.helpTag);
    EXPECT_EQ(after.jointName, !before.jointName);
    EXPECT_EQ(after.limitValue, !before.limitValue);
    EXPECT_EQ(after.otherSide, !before.otherSide);
    EXPECT_EQ(after.quality, 90);
    EXPECT_TRUE(after.hasBracket);
    // Preset 2 is the colour 0x1E4BBE, checked here in its three parts 0x1E, 0x4B and 0xBE.
    EXPECT_EQ(after.bracketColor, (robo3D::Color{0x1E, 0x4B, 0xBE}));
    EXPECT_EQ(after.floorScale, (robo3D::FloorScale{2.5, 0, 1}));
    EXPECT_EQ(after.floorName, "Green Rect 100x100x1");
    // The hex font was not edited; its row must not be disturbed by the change of the hex size
    // next to it.
    EXPECT_EQ(after.hexFont, before.hexFont);
}

TEST_F(CommonSessionTest, SpeedMinimumsApplyWhenEditingFinishesAndArrowsKeepThem) {
    struct Case {
        CommonSession::SpeedField field;
        const char* typed;
        const char* finished;
    };
    // The lower bounds are 4 for the angle unit and 10 for the high speed. An empty or wordy text
    // ends at the bound as well, and a fraction above it stays: "4.5" is not rounded.
    const Case cases[] = {
        {CommonSession::AngleUnit, "", "4"},     {CommonSession::AngleUnit, "3", "4"},
        {CommonSession::AngleUnit, "5", "5"},    {CommonSession::AngleUnit, "abc", "4"},
        {CommonSession::AngleUnit, "4.5", "4.5"}, {CommonSession::HighSpeed, "9", "10"},
        {CommonSession::HighSpeed, "11", "11"},  {CommonSession::HighSpeed, "15", "15"},
        {CommonSession::HighSpeed, "", "10"},
    };
    for (const Case& c : cases) {
        CommonSession s;
        // A reference into the pages, so that the text read after FinishSpeedEdit is the one the
        // session rewrote.
        QString& text = c.field == CommonSession::AngleUnit ? s.pages.angleUnit : s.pages.highSpeed;
        text = QString::fromLatin1(c.typed);
        s.FinishSpeedEdit(c.field);
        EXPECT_EQ(text, QString::fromLatin1(c.finished)) << c.typed;
    }

    CommonSession s;
    s.pages.highSpeed = QStringLiteral("15");  // typed, still being edited at OK
    // FinishSpeedEdit is not called for this field, so the OK itself has to raise 2 to 4.
    s.pages.angleUnit = QStringLiteral("2");
    s.SetChangeCommon();
    EXPECT_EQ(robo3D::gHighSpeed, 15);
    EXPECT_EQ(robo3D::gAngleUnit, 4);

    CommonSession arrows;
    arrows.pages.angleUnit = QStringLiteral("4");
    arrows.StepSpeed(CommonSession::AngleUnit, -1);
    EXPECT_EQ(arrows.pages.angleUnit, "4");
    arrows.pages.highSpeed = QStringLiteral("10");
    arrows.StepSpeed(CommonSession::HighSpeed, -1);
    EXPECT_EQ(arrows.pages.highSpeed, "10");
    // Steps land on whole numbers: 20.5 goes up to 21, not 21.5, and the step back gives 20 rather
    // than the 20.5 it began with.
    arrows.pages.angleUnit = QStringLiteral("20.5");
    arrows.StepSpeed(CommonSession::AngleUnit, +1);
    EXPECT_EQ(arrows.pages.angleUnit, "21");
    arrows.StepSpeed(CommonSession::AngleUnit, -1);
    EXPECT_EQ(arrows.pages.angleUnit, "20");
}

TEST_F(CommonSessionTest, SyntaxColourChangesOnlyItsRowAndOnlyForANewColour) {
    CommonSession s;
    const auto opening = s.pages.syntaxColor;
    // One answer is used up per opened chooser: a new colour, the colour the row had at the start,
    // and a cancel.
    mChoosers.colorAnswers = {0x123456, opening[8], std::nullopt};
    EXPECT_TRUE(s.ChooseSyntaxColor(8, mChoosers));
    ASSERT_EQ(mChoosers.requests.size(), 1);
    EXPECT_EQ(mChoosers.requests[0].kind, platform::ChooserRequest::Color);
    EXPECT_EQ(mChoosers.requests[0].title, "Select Syntax Text Color...");
    EXPECT_EQ(mChoosers.requests[0].color, opening[8]);
    // The whole table is compared, so a change that spilled into another row would show.
    auto expected = opening;
    expected[8] = 0x123456;
    EXPECT_EQ(s.pages.syntaxColor, expected);

    // The row gets its first colour back so that the second prepared answer equals the current
    // one; otherwise it would count as a change.
    s.pages.syntaxColor = opening;
    EXPECT_FALSE(s.ChooseSyntaxColor(8, mChoosers));  // the same colour
    EXPECT_FALSE(s.ChooseSyntaxColor(8, mChoosers));  // cancelled
    EXPECT_FALSE(s.ChooseSyntaxColor(-1, mChoosers)); // no row: no chooser
    // Three requests for four calls after the start of the test: row -1 must return before a
    // chooser opens and so takes no answer.
    EXPECT_EQ(mChoosers.requests.size(), 3);
    EXPECT_EQ(s.pages.syntaxColor, opening);
}

TEST_F(CommonSessionTest, QualityArrowsStopAtTheEnds) {
    CommonSession s;
    // One step goes from 26 to 25 and the second must stay there; likewise 99 goes to 100 and no
    // further.
    s.pages.quality = 26;
    s.StepQuality(-1);
    s.StepQuality(-1);
    EXPECT_EQ(s.pages.quality, 25);
    s.pages.quality = 99;
    s.StepQuality(+1);
    s.StepQuality(+1);
    EXPECT_EQ(s.pages.quality, 100);
}

TEST_F(CommonSessionTest, SnapshotFolderChangesAndIsMadeOnlyOnOk) {
    const QString stored = SnapPoseModule::gSnapPoseFolder;
    const QString defaultFolder = mHome.filePath("pictures/KV7Snap");
    {
        CommonSession s;
        EXPECT_EQ(s.pages.snapFolder, stored);
        // Only the text on the page changes here. Neither the global folder nor the disk is
        // touched, as the checks after this block show.
        s.InitializeSnapFolder();
        EXPECT_EQ(s.pages.snapFolder, defaultFolder);
    }
    EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, stored);
    EXPECT_FALSE(QFileInfo::exists(defaultFolder));
    {
        CommonSession s;
        // The empty path is a cancelled chooser: it returns false and keeps the page text. The
        // second answer is taken over even though that folder does not exist yet.
        mChoosers.fileAnswers = {QString(), mHome.filePath("elsewhere")};
        EXPECT_FALSE(s.ReferSnapFolder(mChoosers));
        EXPECT_EQ(s.pages.snapFolder, stored);
        EXPECT_TRUE(s.ReferSnapFolder(mChoosers));
        EXPECT_EQ(s.pages.snapFolder, mHome.filePath("elsewhere"));
        EXPECT_EQ(mChoosers.requests[0].kind, platform::ChooserRequest::Folder);
    }
    EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, stored);

    CommonSession s;
    s.InitializeSnapFolder();
    s.SetChangeCommon();
    EXPECT_EQ(SnapPoseModule::gSnapPoseFolder, defaultFolder);
    // Applying both stores the path and creates the folder, including its missing "pictures"
    // parent.
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());
}

class FloorTest : public CommonSettingsFixture {
protected:
    QString target() const { return CommonSession::InstalledFloorPath(); }
};

// Runs the install once from the home's temporary folder and once from /dev/shm. A rename cannot
// cross file systems, so an install resting on rename alone would pass the first round and fail
// the second.
TEST_F(FloorTest, ChosenFileIsInstalledByteForByteOnOkFromAnyTemporaryFolder) {
    QList<QString> temporaries{mHome.filePath("tmp")};
    QTemporaryDir shm(QStringLiteral("/dev/shm/kv7-floor-XXXXXX"));
    struct stat a {}, b {};
    // The device numbers prove that the two folders lie on different file systems. If they do not,
    // the test is marked as failed, but the loop still runs with the first folder.
    if (shm.isValid() && ::stat("/dev/shm", &a) == 0 && ::stat(QFile::encodeName(mHome.path()).constData(), &b) == 0 &&
        a.st_dev != b.st_dev)
        temporaries << shm.path();
    else
        ADD_FAILURE() << "no temporary folder on another file system";
    for (const QString& tmp : temporaries) {
        SpecialFolders::setOverride(SpecialFolders::Temporary, tmp);
        // Removes what the previous round installed and resets the name, so an old result cannot
        // satisfy the checks of this round.
        QFile::remove(target());
        robo3D::gFloorName = robo3D::kDefaultFloorName;
        CommonSession s;
        mChoosers.fileAnswers = {kValidFloor};
        EXPECT_EQ(s.SelectFloorFile(mChoosers), QString());
        ASSERT_EQ(mChoosers.requests.size(), 1);
        EXPECT_EQ(mChoosers.requests[0].filters.at(0).patterns, QStringList{"*.3dmf"});
        EXPECT_EQ(s.pages.floorName, "my.3dmf");
        EXPECT_TRUE(s.pages.use3DMF);
        // The copy is made in the overridden temporary folder at selection time; the installed
        // file appears only with the OK below.
        EXPECT_TRUE(s.pages.floorCopy.startsWith(tmp));
        EXPECT_EQ(bytesOf(s.pages.floorCopy), bytesOf(kValidFloor));
        EXPECT_FALSE(QFileInfo::exists(target()));  // nothing before OK

        EXPECT_EQ(s.SetChangeCommon(), QString());
        EXPECT_EQ(bytesOf(target()), bytesOf(kValidFloor)) << tmp.toStdString();
        EXPECT_EQ(robo3D::gFloorName, "my.3dmf");
        // The recorder lives as long as the test, and the next round expects exactly one request
        // again.
        mChoosers.reset();
    }
}

TEST_F(FloorTest, CorruptOrCancelledFileChangesNothing) {
    CommonSession s;
    const CommonPages opening = s.pages;
    // The three answers are an unreadable model, a cancel and a path without a file. The first and
    // last must give a message, the cancel an empty one, and the pages stay equal to the opening
    // state throughout.
    mChoosers.fileAnswers = {kCorruptFloor, QString(), mHome.filePath("missing.3dmf")};
    const QString message = s.SelectFloorFile(mChoosers);
    EXPECT_TRUE(message.contains("corrupt.3dmf")) << message.toStdString();
    EXPECT_EQ(s.pages, opening);
    EXPECT_EQ(s.SelectFloorFile(mChoosers), QString());
    EXPECT_EQ(s.pages, opening);
    EXPECT_FALSE(s.SelectFloorFile(mChoosers).isEmpty());
    EXPECT_EQ(s.pages, opening);
}

TEST_F(FloorTest, FileThenBuiltInFloorInstallsNothing) {
    writeFile(target(), "old floor");
    CommonSession s;
    mChoosers.fileAnswers = {kValidFloor};
    ASSERT_EQ(s.SelectFloorFile(mChoosers), QString());
    // Picking a built-in floor clears both the flag and the path of the temporary copy, so the OK
    // finds nothing to install and the planted file survives.
    s.ChooseFloorName(QStringLiteral("Green Rect 50x50x1"));
    EXPECT_FALSE(s.pages.use3DMF);
    EXPECT_TRUE(s.pages.floorCopy.isEmpty());
    EXPECT_EQ(s.SetChangeCommon(), QString());
    EXPECT_EQ(bytesOf(target()), "old floor");
    EXPECT_EQ(robo3D::gFloorName, "Green Rect 50x50x1");
}

TEST_F(FloorTest, FailedInstallKeepsTheOldFileAndFloorNameAndSaysSo) {
    writeFile(target(), "old floor");
    robo3D::gFloorName = QStringLiteral("old.3dmf");
    CommonSession s;
    mChoosers.fileAnswers = {kValidFloor};
    ASSERT_EQ(s.SelectFloorFile(mChoosers), QString());
    s.pages.quality = 50;
    QString message;
    {
        // The limit covers the OK alone. The temporary copy was already made at selection, so it
        // is the install that runs into the limit, and the checks afterwards read files without
        // it.
        testsupport::FileSizeLimit full(16);
        message = s.SetChangeCommon();
    }
    EXPECT_TRUE(message.contains("could not be installed")) << message.toStdString();
    EXPECT_EQ(bytesOf(target()), "old floor");
    // The name must stay with the file that is really there; storing "my.3dmf" would name a floor
    // that was not installed.
    EXPECT_EQ(robo3D::gFloorName, "old.3dmf");
    EXPECT_EQ(SnapPoseModule::gSnapPoseQuality, 50);  // the rest still applies
}

TEST_F(CommonSessionTest, BracketPresetSetsTheColourAndLeavesTheCheckBox) {
    CommonSession s;
    s.pages.hasBracket = false;
    s.ChooseBracketPreset(2);
    EXPECT_EQ(s.pages.bracketColor, 0x1E4BBEu);
    EXPECT_FALSE(s.pages.hasBracket);
    // The first answer cancels and must keep the preset colour; the second replaces it. The
    // cancelled chooser is recorded too, which is why request 0 can be checked for its title.
    mChoosers.colorAnswers = {std::nullopt, 0x010203};
    EXPECT_FALSE(s.ChooseBracketColor(mChoosers));
    EXPECT_EQ(s.pages.bracketColor, 0x1E4BBEu);
    EXPECT_TRUE(s.ChooseBracketColor(mChoosers));
    EXPECT_EQ(s.pages.bracketColor, 0x010203u);
    EXPECT_EQ(mChoosers.requests[0].title, "Select Bracket Color");
}

}  // namespace
