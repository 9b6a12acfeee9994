/*
 * Points the preferences folder at a temporary directory, then fills the global settings from
 * there, so a test can change and save them without touching the user's own. SetUp has to run
 * before Files or Snapshot, which look up paths through those globals. Two snapshots taken around
 * an action show whether it altered a file.
 */
#pragma once
// The settings a preferences test works on, in a folder of its own: each
// settings object made fresh and read from there, the motor names built,
// and the four files that OK writes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/core/MotorNames.h"
#include "app/core/PreferClass.h"
#include "app/core/SnapPoseModule.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/Robo3DPrefsHook.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"
#include "servosetup/KV7ZeroPreferClass.h"

namespace prefstest {

class PrefsTestHome {
public:
    void SetUp() {
        ASSERT_TRUE(mDir.isValid());
        // The override comes before the settings are built, so that they resolve their paths
        // inside the temporary folder.
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, mDir.path());
        robo3D::ForgetModel3DPreferSession();
        robo3D::InstallPrefsHook();
        dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>();
        robo3D::ReadModel3DPrefer();
        dazaRorirUtil::gZeroPref = std::make_unique<servosetup::KV7ZeroPreferClass>();
        SnapPoseModule::WritePrefer();
        for (int t = 0; t < 4; ++t) dazaRorirUtil::InitMotorName(t);
        // Drops whatever the set-up itself reported, so a test counts its own messages from zero.
        platform::recordingUiSink().reset();
    }
    void TearDown() {
        platform::SpecialFolders::clearOverrides();
        robo3D::ForgetModel3DPreferSession();
    }
    static QStringList Files() {
        return {dazaRorirUtil::Pref().mFile, robo3D::Model3DFolder() + "/" + robo3D::kModel3DFileName,
                SnapPoseModule::gSnapPrefer, dazaRorirUtil::gZeroPref->mFile};
    }
    // A file that cannot be opened gives the text <missing>, which keeps an absent file distinct
    // from an empty one.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Keeps the order of Files(), so index i names the same file in both.
    static QList<QByteArray> Snapshot() {
        QList<QByteArray> all;
        for (const QString& f : Files()) all << Bytes(f);
        return all;
    }

private:
    QTemporaryDir mDir;
};

}  // namespace prefstest
