#pragma once
// The documents opened or saved in this run, newest first, and their file
// "OpenRecent.prf" beside the settings file (one absolute path per line,
// oldest first, at most the newest 30 existing files). A file is listed once
// under whichever of its names (a link, a hard link) it was used by last.
#include <QObject>
#include <QStringList>

namespace dazaRorirUtil {

constexpr int kRecentFileLimit = 30;
constexpr int kRecentTextLimit = 128;

class RecentFileList : public QObject {
    Q_OBJECT
public:
    // Newest first, each name resolved; never holds a file twice; no limit
    // during a run.
    const QStringList& entries() const { return mEntries; }
    bool contains(const QString& path) const;
    // Puts the file on top unless it is listed already; true when added.
    bool push(const QString& path);
    // Puts the file on top, moving it up when it is listed lower; true when
    // the list changed.
    bool putFirst(const QString& path);
    void clear();

signals:
    void changed();

private:
    QStringList mEntries;
};

extern RecentFileList gRecent;

// The menu text: the path when it has at most 128 characters, else "..." and
// its last 128 characters.
QString RecentEntryText(const QString& path);
// The lines of "OpenRecent.prf" for the list: the newest 30 entries, oldest
// first, leaving out files that no longer exist and names with line breaks.
QStringList RecentFileLines(const QStringList& newestFirst);

// Adds a file to the list and rewrites "OpenRecent.prf" when it was not
// listed yet; a failure is logged as "Error...PushOpenRecent in App".
void PushOpenRecent(const QString& path);
// A saved file: first in the list, and "OpenRecent.prf" rewritten when that
// moved it, so the file worked on last is never the one left out.
void PutFirstInOpenRecent(const QString& path);

}  // namespace dazaRorirUtil
