#include "app/core/InstanceChannel.h"

#include <QDir>
#include <QLocalSocket>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Log.h"

namespace dazaRorirUtil {

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {
    connect(&mServer, &QLocalServer::newConnection, this, &InstanceChannel::onConnection);
}

QString InstanceChannel::serverName() {
    const QString file = QStringLiteral("kv7basic-%1.socket").arg(::getuid());
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
    QString path = QDir(dir).filePath(file);
    // A socket address holds only so many bytes: in a deep runtime folder
    // the socket could not be made at all, so neither launch would find the other.
    if (path.toLocal8Bit().size() >= int(sizeof(sockaddr_un::sun_path))) path = QDir(QDir::tempPath()).filePath(file);
    return path;
}

bool InstanceChannel::forwardToRunning(const QStringList& absolutePaths, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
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
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    if (mServer.listen(serverName())) return true;
    // A socket left behind by a program that did not end cleanly.
    QLocalServer::removeServer(serverName());
    return mServer.listen(serverName());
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
            emit filesReceived(paths);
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
