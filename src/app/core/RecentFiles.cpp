#include "app/core/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/PreferClass.h"
#include "platform/Log.h"

namespace dazaRorirUtil {

RecentFileList gRecent;

QString FileIdentity(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool RecentFileList::contains(const QString& path) const { return mEntries.contains(FileIdentity(path)); }

bool RecentFileList::push(const QString& path) {
    const QString id = FileIdentity(path);
    if (id.isEmpty() || mEntries.contains(id)) return false;
    mEntries.prepend(id);
    emit changed();
    return true;
}

bool RecentFileList::putFirst(const QString& path) {
    const QString id = FileIdentity(path);
    if (id.isEmpty() || mEntries.value(0) == id) return false;
    mEntries.removeAll(id);
    mEntries.prepend(id);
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
