#include "platform/SaveFile.h"

#include "platform/Localization.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace platform {

namespace {

// The reason a user can act on. A disk that fills in the middle of a file
// ends the write short with no error of its own ("Unknown error").
// After a short write the folder's file system shows whether it is full.
QString reasonOf(const QSaveFile& file, const QString& path, bool shortWrite = false) {
    struct statvfs fs {};
    const bool full = shortWrite &&
                      ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &fs) == 0 &&
                      fs.f_blocks > 0 && (fs.f_bavail == 0 || fs.f_bfree == 0);
    if (full || file.errorString() == QString::fromLocal8Bit(std::strerror(ENOSPC)))
        return KV7_TEXT("SaveFile.kDiskFull", "The disk is full");
    return file.errorString();
}

}  // namespace

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile commits a cut file when the disk
    // fills during its final flush; unbuffered, the short write shows in
    // write()'s count and the old file stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = reasonOf(file, path);
        return false;
    }
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        // The rest once more: a short write names its cause only then.
        const bool shortWrite = written >= 0;
        if (shortWrite) file.write(bytes.constData() + written, bytes.size() - written);
        if (error) *error = reasonOf(file, path, shortWrite);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = reasonOf(file, path);
        return false;
    }
    return true;
}

}  // namespace platform
