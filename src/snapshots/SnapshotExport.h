#pragma once
// Taking one pose snapshot: the shutter click, a name from the clock, the
// naming dialog, then the JPEG file with the pose text as its comment in
// the snapshot folder (or where the save chooser says when that folder
// cannot be used).
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>

namespace SnapPoseModule {

// The naming dialog: takes the picture, the proposed name and the pose
// text, may change all three, and says whether the user confirmed.
using SnapshotNamer = std::function<bool(QImage& picture, QString& name, QString& text)>;
// The dialog installs itself here at start-up. Without one the proposed
// name and the text are taken as they are.
void SetSnapshotNamer(SnapshotNamer namer);

// yyyyMMddHHmmss of the time.
QString SnapshotName(const QDateTime& time);
// A name that stays a plain file inside the snapshot folder: not empty, no
// "/", "\", ".." and no control character.
bool IsUsableSnapshotName(const QString& name);

// The robot view's snapshot button lands here.
void DoExpotJPEGImage(const QImage& picture, const QString& text);

}  // namespace SnapPoseModule
