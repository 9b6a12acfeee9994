#include "app/core/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Log.h"

namespace dazaRorirUtil {

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {
    connect(&mServer, &QLocalServer::newConnection, this, &InstanceChannel::onConnection);
}

QString PrivateSocketFolder(const QString& parent) {
    // Only the user may enter the folder, so only the user can have made a
    // socket in it: the receiver trusts whatever connects, the sender
    // whatever answers. A folder that is not plainly ours is not used.
    const QString dir = QDir(parent).filePath(QStringLiteral("kv7basic-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return {};
    return dir;
}

QString InstanceChannel::serverName() {
    const QString file = QStringLiteral("kv7basic-%1.socket").arg(::getuid());
    // A socket address holds only so many bytes: in a deep runtime folder
    // the socket could not be made at all, so neither launch would find the other.
    auto fits = [](const QString& path) {
        return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists() && fits(QDir(runtime).filePath(file)))
        return QDir(runtime).filePath(file);
    const QString dir = PrivateSocketFolder(QDir::tempPath());
    if (dir.isEmpty() || !fits(QDir(dir).filePath(file))) return {};
    return QDir(dir).filePath(file);
}

bool InstanceChannel::forwardToRunning(const QStringList& absolutePaths, int timeoutMs) {
    const QString name = serverName();
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray message;
    for (const QString& p : absolutePaths) message += p.toUtf8() + '\n';
    message += '\n';  // an empty line ends the message
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs)) reply += socket.readAll();
    return reply.startsWith("OK");
}

bool InstanceChannel::listen() {
    const QString name = serverName();
    if (name.isEmpty()) {
        platform::Log::error(QStringLiteral("listen"), QStringLiteral("InstanceChannel"),
                             QStringLiteral("no private folder for the hand-over socket"));
        return false;
    }
    // A program that still answers there is running (perhaps busy): its
    // socket stays. This is asked first, since a listen with access options
    // puts its socket in place by a rename, over whatever was there. Only a
    // socket left behind by a program that ended is replaced.
    if (QFileInfo::exists(name)) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kProbeMs)) return false;
        QLocalServer::removeServer(name);
    }
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    return mServer.listen(name);
}

void InstanceChannel::onConnection() {
    while (QLocalSocket* socket = mServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() > kMaxMessageBytes) {
                platform::Log::error(QStringLiteral("OpenDocument"), QStringLiteral("InstanceChannel"));
                socket->abort();
                return;
            }
            if (!buffer->endsWith("\n\n") && *buffer != "\n") return;
            QStringList paths;
            for (const QByteArray& line : buffer->split('\n')) {
                const QString p = QString::fromUtf8(line);
                if (!p.isEmpty() && QDir::isAbsolutePath(p) && paths.size() < kMaxPaths) paths << p;
            }
            buffer->clear();
            socket->write("OK\n");
            socket->flush();
            // Opening a file may ask a question, whose event loop can end and
            // delete this socket: the files open once this handler is over.
            QMetaObject::invokeMethod(this, [this, paths] { emit filesReceived(paths); }, Qt::QueuedConnection);
        });
    }
}

QStringList AbsolutePaths(const QStringList& args, const QString& workingDir) {
    QStringList out;
    const QDir base(workingDir);
    for (const QString& a : args) {
        if (a.isEmpty()) continue;
        out << QDir::cleanPath(base.absoluteFilePath(a));
    }
    return out;
}

}  // namespace dazaRorirUtil
