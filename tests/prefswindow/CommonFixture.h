/*
 * SetUp points the special folders into a fresh temporary directory before it loads any settings,
 * then puts known values in the globals that the common pages read. Those globals belong to the
 * whole process: TearDown clears the folder overrides and the 3D-model session, and the next SetUp
 * overwrites the rest. Two small helpers plant a file and read one back whole for comparison.
 */
#pragma once
// The settings the common pages work on, in a temporary home: a fresh
// settings object and 3D-model file, a snapshot folder, a temporary folder
// and two font lists with one fixed-pitch family.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "app/core/TextUtilModule.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/Choosers.h"
#include "platform/SpecialFolders.h"

namespace prefswindow {
using platform::SpecialFolders;

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison with an
// empty file fails too. Two missing files still compare equal.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// On failure ASSERT_TRUE leaves only this helper; the calling test runs on.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline const QString kValidFloor = QStringLiteral(KV7_TEST_DATA "/prefswindow/my.3dmf");
inline const QString kCorruptFloor = QStringLiteral(KV7_TEST_DATA "/prefswindow/corrupt.3dmf");

class CommonSettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        SpecialFolders::setOverride(SpecialFolders::Preferences, mHome.filePath("prefs"));
        SpecialFolders::setOverride(SpecialFolders::Pictures, mHome.filePath("pictures"));
        SpecialFolders::setOverride(SpecialFolders::Temporary, mHome.filePath("tmp"));
        QDir().mkpath(mHome.filePath("tmp"));
        robo3D::ForgetModel3DPreferSession();
        robo3D::InstallPrefsHook();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        robo3D::ReadModel3DPrefer();
        SnapPoseModule::gSnapPoseFolder = mHome.filePath("snaps");
        QDir().mkpath(SnapPoseModule::gSnapPoseFolder);
        SnapPoseModule::gSnapPoseQuality = 75;
        // "Mono" measures alike for narrow and wide letters, "Sans" does not.
        TextUtilModule::SetFontList({QStringLiteral("Sans"), QStringLiteral("Mono"), QStringLiteral("Serif")},
                                    [](const QString& family, const QString& text) {
                                        // "Serif" takes the same branch as "Sans": 3.0 for text
                                        // beginning with 'i' and 9.0 otherwise, which leaves
                                        // "Mono" as the one family with equal widths.
                                        return family == QLatin1String("Mono") ? 10.0 : (text.startsWith('i') ? 3.0 : 9.0);
                                    });
        auto& p = dazaRorirUtil::Pref();
        p.mSrcTextFont = QStringLiteral("Sans");
        p.mSrcTextSize = 12;
        p.mHexTextFont = QStringLiteral("Mono");
        p.mHexTextSize = 12;
        mChoosers.reset();
    }
    void TearDown() override {
        SpecialFolders::clearOverrides();
        robo3D::ForgetModel3DPreferSession();
    }
    QTemporaryDir mHome;
    platform::RecordingChoosers mChoosers;
};

}  // namespace prefswindow
