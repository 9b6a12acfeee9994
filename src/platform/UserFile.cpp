#include "platform/UserFile.h"

#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString refusal(const QString& path, const QString& reason) {
    return KV7_TEXT("UserFile.kNotRead", "The file \"%1\" could not be read: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Why a file of this mode is not read, or nothing for a regular file.
QString notAFile(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return KV7_TEXT("UserFile.kFolder", "it is a folder, not a file.");
    if (S_ISFIFO(mode)) return KV7_TEXT("UserFile.kPipe", "it is a named pipe, not a file.");
    if (S_ISSOCK(mode)) return KV7_TEXT("UserFile.kSocket", "it is a socket, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return KV7_TEXT("UserFile.kDevice", "it is a device, not a file.");
    return KV7_TEXT("UserFile.kNotRegular", "it is not a regular file.");
}

QString systemReason(int error) {
    if (error == ENOENT) return KV7_TEXT("UserFile.kMissing", "it does not exist.");
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// size < 0: not known (the file grew past the limit while it was read).
QString tooLarge(qint64 size, qint64 maxBytes, const QString& kindLimit) {
    const QString limit =
        kindLimit.isEmpty() ? KV7_TEXT("UserFile.kLargestOfKind", "the largest file of its kind") : kindLimit;
    if (size < 0)
        return KV7_TEXT("UserFile.kGrewTooLarge", "it is larger than %1 (%2).").arg(limit, FileSizeText(maxBytes));
    return KV7_TEXT("UserFile.kTooLarge", "at %1 it is larger than %2 (%3).")
        .arg(FileSizeText(size), limit, FileSizeText(maxBytes));
}

// Why a file of this kind and size is not read, or nothing.
QString refusedKind(const struct stat& st, qint64 maxBytes, const QString& kindLimit) {
    if (const QString why = notAFile(st.st_mode); !why.isEmpty()) return why;
    if (st.st_size > maxBytes) return tooLarge(st.st_size, maxBytes, kindLimit);
    return {};
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QString FileSizeText(qint64 bytes) {
    const QLocale c = QLocale::c();
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024) {
        const double kb = double(bytes) / 1024.0;
        return (bytes % 1024 == 0 ? QString::number(bytes / 1024) : c.toString(kb, 'f', 1)) + QStringLiteral(" KB");
    }
    const double mb = double(bytes) / (1024.0 * 1024.0);
    return (bytes % (1024 * 1024) == 0 ? QString::number(bytes / (1024 * 1024)) : c.toString(mb, 'f', 1)) +
           QStringLiteral(" MB");
}

UserFileRead ReadPictureFile(const QString& path) {
    return ReadUserFile(path, kMaxPictureFileBytes,
                        KV7_TEXT("UserFile.kLargestPicture", "the largest picture the program reads"));
}

UserFileRead ReadUserFile(const QString& path, qint64 maxBytes, const QString& kindLimit) {
    UserFileRead out;
    if (path.isEmpty()) {
        out.error = refusal(path, KV7_TEXT("UserFile.kNoName", "no file was named."));
        return out;
    }
    const QByteArray name = QFile::encodeName(path);
    // The kind by name first: opening a device can do something (a serial
    // line raises its control lines), and a pipe would wait for a writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        out.error = refusal(path, systemReason(errno));
        return out;
    }
    if (const QString why = refusedKind(st, maxBytes, kindLimit); !why.isEmpty()) {
        out.error = refusal(path, why);
        return out;
    }
    // Non-blocking, and checked again once open: the name may have been
    // replaced by a pipe or a device between the look and the open.
    Fd file;
    do {
        file.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        out.error = refusal(path, systemReason(errno));
        return out;
    }
    if (::fstat(file.fd, &st) != 0) {
        out.error = refusal(path, systemReason(errno));
        return out;
    }
    if (const QString why = refusedKind(st, maxBytes, kindLimit); !why.isEmpty()) {
        out.error = refusal(path, why);
        return out;
    }
    // The read itself is bounded too: the size a file system reports can be
    // 0 for a file that has content, and a file can grow while it is read.
    QByteArray bytes;
    bytes.resize(qsizetype(qMin<qint64>(qMax<qint64>(st.st_size, 0) + 1, maxBytes + 1)));
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) break;
            bytes.resize(qsizetype(qMin<qint64>(qMax<qint64>(have * 2, 64 * 1024), maxBytes + 1)));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = refusal(path, systemReason(errno));
            return out;
        }
        if (n == 0) break;
        have += n;
    }
    if (have > maxBytes) {
        out.error = refusal(path, tooLarge(-1, maxBytes, kindLimit));
        return out;
    }
    bytes.truncate(qsizetype(have));
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace platform
