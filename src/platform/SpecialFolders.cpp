/*
 * Answers where each kind of folder lies: an override if one is set, otherwise the system's
 * standard location or, for the resources, a search around the executable. The overrides are one
 * shared table, read at every call, so setting or clearing one takes effect at once.
 */
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace platform {
namespace {
QHash<int, QString>& overrides() {
    static QHash<int, QString> o;
    return o;
}

// The resources folder lies beside the executable in a build tree or an
// install (bin/../share/kv7basic/resources); the source tree is the last resort.
QString findResources() {
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        candidates << exe + QStringLiteral("/resources") << exe + QStringLiteral("/../resources")
                   << exe + QStringLiteral("/../share/kv7basic/resources");
    }
#ifdef KV7_SOURCE_RESOURCES
    candidates << QStringLiteral(KV7_SOURCE_RESOURCES);
#endif
    // The first candidate that holds this file wins; the mere existence of a folder is not enough.
    for (const QString& c : candidates) {
        if (QFileInfo(c + QStringLiteral("/DazaRorirCmdList.txt")).exists()) return QDir(c).absolutePath();
    }
    // With no match the last candidate is returned all the same, so a path from here may lead to
    // nothing.
    return candidates.isEmpty() ? QString() : QDir(candidates.last()).absolutePath();
}
}  // namespace

QString SpecialFolders::path(Kind kind) {
    const auto it = overrides().constFind(kind);
    if (it != overrides().constEnd()) return it.value();
    switch (kind) {
    case Preferences: return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case Documents: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Pictures: return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case Temporary: return QDir::tempPath();
    case Resources: {
        // Searched once and kept. The first call must come after the application object exists, or
        // the folders near the executable are left out for the whole run.
        static const QString found = findResources();
        return found;
    }
    }
    return {};
}

QString SpecialFolders::sourcesFolder() {
    const QString documents = path(Documents);
    // An empty name would make QDir mean the current folder.
    return documents.isEmpty() ? QString() : QDir(documents).filePath(QStringLiteral("Robocode"));
}

QString SpecialFolders::resource(const QString& name) { return QDir(path(Resources)).filePath(name); }

void SpecialFolders::setOverride(Kind kind, const QString& p) {
    if (p.isEmpty()) overrides().remove(kind);
    else overrides().insert(kind, p);
}

void SpecialFolders::clearOverrides() { overrides().clear(); }

}  // namespace platform
