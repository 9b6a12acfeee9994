#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

// The system's own resolution of an existing name, or empty.
QString realPath(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved) return {};
    const QString out = QFile::decodeName(resolved);
    std::free(resolved);
    return out;
}

// The name made absolute without any clean-up: "." and ".." stay for the
// system to resolve.
QString rawAbsolute(const QString& path, const QString& base) {
    if (QDir::isAbsolutePath(path)) return path;
    const QString from = base.isEmpty() ? QDir::currentPath() : base;
    return from.endsWith(QLatin1Char('/')) ? from + path : from + QLatin1Char('/') + path;
}

// The nearest folder of `absolute` that is there, resolved, with the rest
// of the name after it.
QString resolveFromNearest(const QString& absolute) {
    QString head = absolute;
    QString rest;
    for (;;) {
        if (const QString real = realPath(head); !real.isEmpty())
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || head == QLatin1String("/")) return QDir::cleanPath(absolute);
        const QString part = head.mid(slash + 1);
        if (!part.isEmpty()) rest = rest.isEmpty() ? part : part + QLatin1Char('/') + rest;
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
}

}  // namespace

QString AbsoluteName(const QString& path, const QString& base) {
    if (path.isEmpty()) return {};
    const QString absolute = rawAbsolute(path, base);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QString name = absolute.mid(slash + 1);
    // "x/.." and "x/." name folders: the whole name is the system's to resolve.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return resolveFromNearest(absolute);
    const QString folder = slash == 0 ? QStringLiteral("/") : absolute.left(slash);
    const QString resolved = resolveFromNearest(folder);
    return resolved.endsWith(QLatin1Char('/')) ? resolved + name : resolved + QLatin1Char('/') + name;
}

QString ResolvedPath(const QString& path) {
    if (path.isEmpty()) return {};
    return resolveFromNearest(rawAbsolute(path, QString()));
}

FileIdentity::FileIdentity(const QString& path) : mPath(ResolvedPath(path)) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return;
    mExists = true;
    mDevice = quint64(st.st_dev);
    mInode = quint64(st.st_ino);
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    if (isNull() || other.isNull() || mExists != other.mExists) return false;
    if (mExists) return mDevice == other.mDevice && mInode == other.mInode;
    return mPath == other.mPath;
}

bool SameFile(const QString& a, const QString& b) { return FileIdentity(a) == FileIdentity(b); }

}  // namespace platform
