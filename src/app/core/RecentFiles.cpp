#include "app/core/RecentFiles.h"

#include <QFileInfo>

#include "app/core/PreferClass.h"
#include "platform/FileIdentity.h"
#include "platform/Log.h"

namespace dazaRorirUtil {

RecentFileList gRecent;

namespace {
qsizetype indexOfFile(const QStringList& entries, const QString& path) {
    const platform::FileIdentity wanted(path);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (platform::FileIdentity(entries.at(i)) == wanted) return i;
    return -1;
}
}  // namespace

bool RecentFileList::contains(const QString& path) const { return indexOfFile(mEntries, path) >= 0; }

bool RecentFileList::push(const QString& path) {
    const QString name = platform::ResolvedPath(path);
    if (name.isEmpty() || contains(path)) return false;
    mEntries.prepend(name);
    emit changed();
    return true;
}

bool RecentFileList::putFirst(const QString& path) {
    const QString name = platform::ResolvedPath(path);
    if (name.isEmpty() || mEntries.value(0) == name) return false;
    // The file under its other names goes: it is listed once, as last used.
    for (qsizetype at; (at = indexOfFile(mEntries, path)) >= 0;) mEntries.removeAt(at);
    mEntries.prepend(name);
    emit changed();
    return true;
}

void RecentFileList::clear() { mEntries.clear(); }

QString RecentEntryText(const QString& path) {
    if (path.size() <= kRecentTextLimit) return path;
    qsizetype from = path.size() - kRecentTextLimit;
    // Never start inside a surrogate pair: take one character less instead.
    if (path.at(from).isLowSurrogate()) ++from;
    return QStringLiteral("...") + path.mid(from);
}

QStringList RecentFileLines(const QStringList& newestFirst) {
    QStringList lines;
    const qsizetype m = qMin<qsizetype>(kRecentFileLimit, newestFirst.size());
    for (qsizetype i = m - 1; i >= 0; --i) {
        const QString& path = newestFirst.at(i);
        // A name holding a line break would read back as other paths: such
        // a file is listed for this run only.
        if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) continue;
        if (QFileInfo::exists(path)) lines << path;
    }
    return lines;
}

namespace {
void addAndWrite(bool (RecentFileList::*add)(const QString&), const QString& path) {
    try {
        if (!(gRecent.*add)(path)) return;
        Pref().WriteOpenRecent();
    } catch (...) {
        platform::Log::error(QStringLiteral("PushOpenRecent"), QStringLiteral("App"));
    }
}
}  // namespace

void PushOpenRecent(const QString& path) { addAndWrite(&RecentFileList::push, path); }

void PutFirstInOpenRecent(const QString& path) { addAndWrite(&RecentFileList::putFirst, path); }

}  // namespace dazaRorirUtil
