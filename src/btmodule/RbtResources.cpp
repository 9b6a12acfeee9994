/*
 * Reads four text resources from disk, each when first asked for, and returns the cached bytes
 * from then on. Each accessor owns a static cache, so one resource failing does not affect the
 * others, and a file changed later goes unnoticed until the program restarts.
 */
#include "btmodule/RbtResources.h"

#include <QFile>

#include "platform/Log.h"
#include "platform/SpecialFolders.h"

namespace btmodule {

namespace {

struct ReadOnce {
    // Tells a resource that was empty or unreadable from one not yet asked for.
    bool read = false;
    QByteArray text;
};

QByteArray readResource(ReadOnce& cache, const char* name) {
    if (cache.read) return cache.text;
    cache.read = true;  // also when nothing is found: the disk is asked once
    const QString file = QString::fromLatin1(name) + QStringLiteral(".txt");
    QFile f(platform::SpecialFolders::resource(file));
    if (!f.open(QIODevice::ReadOnly)) {
        platform::Log::error(QString::fromLatin1(name), QStringLiteral("RbtModule"),
                             file + QStringLiteral(" cannot be read: ") + f.errorString());
        // Still empty here, and so on every later call, which also keeps the error to one log
        // entry.
        return cache.text;
    }
    cache.text = f.readAll();
    return cache.text;
}

}  // namespace

QByteArray RbtCmdRef2() {
    static ReadOnce cache;
    return readResource(cache, "RbtCmdRef2");
}
QByteArray RbtOpcode() {
    static ReadOnce cache;
    return readResource(cache, "RbtOpcode");
}
QByteArray RbtGenericErrorCodes() {
    static ReadOnce cache;
    return readResource(cache, "RbtGenericErrorCodes");
}
QByteArray RbtACLErrorCodes() {
    static ReadOnce cache;
    return readResource(cache, "RbtACLErrorCodes");
}

}  // namespace btmodule
