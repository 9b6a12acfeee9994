#pragma once
// Settings of the pose snapshots: the snapshot folder, the JPEG quality and
// the look of the caption the naming dialog draws, kept in
// Preferences/"Tavisk Utilities"/"KV7Snap"/"KV7Snap.prf" (twelve key and
// value line pairs). Start-up, the preferences window, the naming dialog
// and the snapshot export read and set them.
#include <QObject>
#include <QPointer>
#include <QString>

namespace SnapPoseModule {

extern bool gSnapPoseBold;
extern bool gSnapPoseItalic;
extern bool gSnapPoseUnderline;
extern QString gSnapPoseTextFont;
extern int gSnapPoseTextSize;
extern quint32 gSnapPoseTextColor;  // 0xRRGGBB
extern int gSnapPosePicSize;
extern int gSnapPoseDrawWidth;
extern int gSnapPoseX;
extern int gSnapPoseY;
extern QString gSnapPoseFolder;  // empty: none set (a typed path may name nothing)
extern int gSnapPoseQuality;
extern QString gSnapPrefer;      // the settings file, worked out on every read and write
// The open snapshot list window; cleared by the window when it closes.
extern QPointer<QObject> gSnaplistWindow;

// The defaults, the default folder, then the settings file. Called once by
// the start-up before the splash window.
void InitSnapPose();
// Pictures/"KV7Snap", created when missing, as the snapshot folder.
void InitSnapPoseFolder();
// The path of Pictures/"KV7Snap", nothing created; empty without a Pictures folder.
QString DefaultSnapPoseFolder();
// Preferences/"Tavisk Utilities"/"KV7Snap", each level created; empty when
// any step fails (no other folder is taken instead).
QString GetSnapPreferFolder();
// Applies the settings file, or writes one with the values in memory when
// there is none. Values out of range are clamped.
void ReadPrefer();
// The 24 lines from the values in memory. False when the file could not be
// written (the error log says why); the values in memory stay.
bool WritePrefer();

bool StrToBool(const QString& text);  // "1", "true" or "Yes", any letter case
QString BoolToStr(bool value);
quint32 StrToColor(const QString& text);  // "r/g/b"
QString ColorToStr(quint32 color);

// The snapshot folder for "Show Snapshot Folder...", created when missing;
// empty unless it is a folder.
QString SnapshotFolderToShow();

}  // namespace SnapPoseModule
