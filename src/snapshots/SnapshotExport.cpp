#include "snapshots/SnapshotExport.h"

#include "app/core/DocumentTypes.h"
#include "app/core/SnapPoseModule.h"
#include "platform/Choosers.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "snapshots/ShutterSound.h"
#include "snapshots/SnapshotPicture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace SnapPoseModule {

namespace {

SnapshotNamer& namer() {
    static SnapshotNamer n;
    return n;
}

void Tell(int icon, const QString& message, const QString& explanation) {
    platform::MessageRequest r;
    r.icon = icon;
    r.message = message;
    r.explanation = explanation;
    r.actionCaption = KV7_TEXT("SnapPoseModule.kOK", "OK");
    platform::UiSink::current().message(r);
}

bool AgreeToReplace(const QString& file) {
    platform::MessageRequest r;
    r.icon = 1;
    r.message = KV7_TEXT("SnapPoseModule.kReplaceQ", "A snapshot named \"%1\" already exists. Replace it?")
                    .arg(QFileInfo(file).fileName());
    r.explanation = file;
    r.actionCaption = KV7_TEXT("SnapPoseModule.kReplace", "Replace");
    r.cancelCaption = KV7_TEXT("SnapPoseModule.kCancel", "Cancel");
    return platform::UiSink::current().message(r) == 1;
}

// The snapshot folder, created one level deep when it is missing; empty when
// it is unset, names something else or cannot be made.
QString UsableFolder() {
    if (gSnapPoseFolder.isEmpty()) return QString();
    const QFileInfo info(gSnapPoseFolder);
    if (!info.exists()) QDir().mkdir(gSnapPoseFolder);
    return QFileInfo(gSnapPoseFolder).isDir() ? QDir(gSnapPoseFolder).absolutePath() : QString();
}

// The most bytes a file name may have in the folder; the usual 255 where the
// folder is not known yet (the save chooser is asked later).
qsizetype MaxFileNameBytes(const QString& folder) {
#ifdef Q_OS_UNIX
    if (!folder.isEmpty()) {
        const long most = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        if (most > 0) return qsizetype(most);
    }
#else
    Q_UNUSED(folder);
#endif
    return 255;
}

}  // namespace

qsizetype SnapshotNameRoom(const QString& name, const QString& folder) {
    const qsizetype most = MaxFileNameBytes(folder);
    const auto fits = [most](const QString& n) {
        return QFile::encodeName(n + QStringLiteral(".jpg")).size() <= most;
    };
    if (fits(name)) return name.size();
    qsizetype room = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype next = i + (name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1);
        if (!fits(name.left(next))) break;
        room = i = next;
    }
    return room;
}

void SetSnapshotNamer(SnapshotNamer n) { namer() = std::move(n); }

QString SnapshotName(const QDateTime& time) { return time.toString(QStringLiteral("yyyyMMddHHmmss")); }

bool IsUsableSnapshotName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

void DoExpotJPEGImage(const QImage& givenPicture, const QString& givenText) {
    const QDateTime now = platform::Clock::now();
    snapshots::ShutterSound::current().play();
    if (givenPicture.isNull()) return;
    QImage picture = givenPicture;
    QString name = SnapshotName(now);
    QString text = givenText;
    // Replacing is asked while the dialog is open, so that a No leaves the
    // captioned snapshot there to be named anew.
    std::optional<QString> agreed;
    const NameCheck mayUse = [&agreed](const QString& n) {
        const QString folder = IsUsableSnapshotName(n) ? UsableFolder() : QString();
        // Refused here, while the caption and the pose text are still there
        // to be kept, rather than by the file system after the dialog.
        if (const qsizetype room = SnapshotNameRoom(n, folder); room < n.size()) {
            Tell(1, KV7_TEXT("SnapPoseModule.kNameTooLong", "The name is too long for a file name."),
                 KV7_TEXT("SnapPoseModule.kNameTooLongHint", "It has %1 characters; at most %2 of them can be used.")
                     .arg(n.size())
                     .arg(room));
            return false;
        }
        const QString there = folder.isEmpty() ? QString() : QDir(folder).filePath(n + QStringLiteral(".jpg"));
        if (!there.isEmpty() && QFileInfo::exists(there) && !AgreeToReplace(there)) return false;
        agreed = n;
        return true;
    };
    if (namer() && !namer()(picture, name, text, mayUse)) return;
    if (!IsUsableSnapshotName(name)) {
        // The dialog refuses these; a name that still gets here must not
        // reach outside the snapshot folder.
        Tell(2, KV7_TEXT("SnapPoseModule.kBadName", "\"%1\" cannot be used as a snapshot name.").arg(name),
             QString());
        return;
    }
    const QString fileName = name + QStringLiteral(".jpg");
    const QString folder = UsableFolder();
    QString file;
    if (folder.isEmpty()) {
        // The chooser asks about replacing itself.
        file = platform::Choosers::current().saveFile(KV7_TEXT("SnapPoseModule.kSaveTitle", "Save Snapshot"),
                                                      fileName,
                                                      dazaRorirUtil::ChooserFilters(QStringLiteral("JPEGImage")));
        if (file.isEmpty()) return;
    } else {
        file = QDir(folder).filePath(fileName);
        if (agreed != name && QFileInfo::exists(file) && !AgreeToReplace(file)) return;
    }
    bool cut = false;
    JPEGClass::SaveResult outcome = JPEGClass::SaveResult::NotWritten;
    QString why;
    snapshots::SaveAsJPEG(file, picture, text, gSnapPoseQuality, &cut, &outcome, &why);
    switch (outcome) {
    case JPEGClass::SaveResult::Saved: break;
    case JPEGClass::SaveResult::Cancelled: return;
    case JPEGClass::SaveResult::NotAJPEG:
        Tell(2, KV7_TEXT("SnapPoseModule.kNotAJPEG", "The picture could not be made into a JPEG file."), file);
        return;
    case JPEGClass::SaveResult::NotWritten:
        Tell(2,
             KV7_TEXT("SnapPoseModule.kSaveFailed", "The snapshot could not be saved.") +
                 (why.isEmpty() ? QString() : QLatin1Char(' ') + why + QLatin1Char('.')),
             file);
        return;
    }
    if (cut)
        Tell(1, KV7_TEXT("SnapPoseModule.kTextCut", "The pose text was too long and was cut short."), file);
}

}  // namespace SnapPoseModule
