#pragma once
// Reading a file the user named (a document, a setting, a picture, a file
// handed over by a second launch): only a regular file is opened, never
// blocking on a pipe or reading a device without end, and never more bytes
// than the kind of file can hold. Every reader of a user's file passes here.
#include <QByteArray>
#include <QString>

namespace platform {

struct UserFileRead {
    QByteArray bytes;  // the whole file when ok()
    QString error;     // otherwise one sentence that names the file and the reason
    bool ok() const { return error.isEmpty(); }
};

// Reads the whole file at `path`, at most `maxBytes` bytes. A file larger
// than that, one that grows past it while being read, a folder, a device, a
// pipe or a socket is refused at once, without waiting or reading on.
// `kindLimit` says what the limit is, as the user knows it ("the largest
// object file the controller can hold"); empty: "the largest file of its kind".
UserFileRead ReadUserFile(const QString& path, qint64 maxBytes, const QString& kindLimit = QString());

// Pictures (snapshots, backgrounds, zero-point pictures, pictures dropped in
// the editor) are read whole before they are decoded; none of them needs more.
inline constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;
UserFileRead ReadPictureFile(const QString& path);

// A size as a person reads it: "512 bytes", "64 KB", "100.0 MB".
QString FileSizeText(qint64 bytes);

}  // namespace platform
