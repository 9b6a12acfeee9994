#pragma once
// Which file on disk a name leads to. Every check that two names are one
// file (a window that already shows a file, a save onto a file another
// window holds, an output that would take its input's place, the recent
// list) asks here, so a link, a hard link, "./x.bas", "dir/../x.bas" or a
// letter case that a folding file system ignores never makes two files of one.
#include <QString>

namespace platform {

// The absolute name as the system resolves it: links and ".." in the
// folders taken as the system takes them (a lexical clean-up would read
// "link/../x.bas" as "./x.bas" where the link leads elsewhere); the last
// part, a link too, is kept as named. Relative names start in `base`, or
// in the current folder when base is empty.
QString AbsoluteName(const QString& path, const QString& base = QString());

// The name with every link resolved (the file's canonical path). For a file
// not there, its nearest folder that is there is resolved and the rest
// added, so a name can be compared before the file exists.
QString ResolvedPath(const QString& path);

class FileIdentity {
public:
    FileIdentity() = default;
    explicit FileIdentity(const QString& path);

    bool isNull() const { return mPath.isEmpty(); }
    bool exists() const { return mExists; }
    const QString& path() const { return mPath; }

    // One file: both there with the same device and inode, or neither
    // there and both resolved to one name.
    bool operator==(const FileIdentity& other) const;

private:
    QString mPath;
    bool mExists = false;
    quint64 mDevice = 0;
    quint64 mInode = 0;
};

// True when both names lead to one file (FileIdentity); false when either
// is empty.
bool SameFile(const QString& a, const QString& b);

}  // namespace platform
