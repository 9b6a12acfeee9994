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

// What the naming dialog asks when the user confirms a name: false when it
// must not be taken yet (the user would not replace the snapshot of that
// name), and the dialog then stays open.
using NameCheck = std::function<bool(const QString& name)>;
// The naming dialog: takes the picture, the proposed name and the pose
// text, may change all three, and says whether the user confirmed.
using SnapshotNamer = std::function<bool(QImage& picture, QString& name, QString& text, const NameCheck& mayUse)>;
// The dialog installs itself here at start-up. Without one the proposed
// name and the text are taken as they are.
void SetSnapshotNamer(SnapshotNamer namer);

// yyyyMMddHHmmss of the time.
QString SnapshotName(const QDateTime& time);
// A name that stays a plain file inside the snapshot folder: not empty, no
// "/", "\", ".." and no control character.
bool IsUsableSnapshotName(const QString& name);

// How many characters of the name a file "name.jpg" in the folder can hold
// (the file system counts encoded bytes): the name's own length when it fits.
qsizetype SnapshotNameRoom(const QString& name, const QString& folder);

// The robot view's snapshot button lands here.
void DoExpotJPEGImage(const QImage& picture, const QString& text);

}  // namespace SnapPoseModule
