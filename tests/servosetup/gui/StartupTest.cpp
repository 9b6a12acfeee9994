// The program's parts make the zero-point settings in start-up step 0.
#include "app/program/App.h"
#include "app/program/ProgramParts.h"
#include "platform/SpecialFolders.h"
#include "servosetup/KV7ZeroPreferClass.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::SpecialFolders;

// Installs the program parts against a temporary preferences folder, then runs Initialize and
// checks that gZeroPref is filled and its file is on disk.
TEST(ZeroStartupTest, StepZeroMakesAndReadsTheZeroPointSettings) {
    QTemporaryDir home;
    SpecialFolders::setOverride(SpecialFolders::Preferences, home.path());
    App app;
    InstallProgramParts(app);
    // Emptied first, so that a pointer found below must come from Initialize.
    dazaRorirUtil::gZeroPref.reset();
    dazaRorirUtil::Initialize();
    ASSERT_TRUE(dazaRorirUtil::gZeroPref);
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Tavisk Utilities/KV7Zero/KV7Zero.Pref"))));
    EXPECT_EQ(dazaRorirUtil::gZeroPref->mZeroPose[2][1], 76);
    dazaRorirUtil::gZeroPref.reset();
    SpecialFolders::clearOverrides();
}
