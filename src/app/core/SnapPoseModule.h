#pragma once
// What the program shell needs of the pose snapshots: the snapshot folder,
// set at start-up, which the File menu shows. The snapshot tools add their
// own defaults and settings file through setSettingsReader.
#include <QString>
#include <functional>

namespace SnapPoseModule {

// The snapshot folder; empty until InitSnapPose found one.
extern QString gSnapPoseFolder;

// Takes the folder "KV7Snap" in the user's Pictures folder as the snapshot
// folder and creates it, then runs the installed settings reader. A failure
// goes to the caller. Called once, by the start-up before the splash window.
void InitSnapPose();
void setSettingsReader(std::function<void()> read);

// The snapshot folder, created when missing; empty when none is set.
QString SnapshotFolderToShow();

}  // namespace SnapPoseModule
