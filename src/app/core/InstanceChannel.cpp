#include "app/core/InstanceChannel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FileIdentity.h"
#include "platform/Log.h"

namespace dazaRorirUtil {

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {
    connect(&mServer, &platform::LocalListener::connection, this, &InstanceChannel::onConnection);
}

InstanceChannel::~InstanceChannel() {
    // Before the list goes: a socket's end calls drop().
    for (QLocalSocket* socket : std::exchange(mOpen, {})) delete socket;
}

namespace {
// A real folder (not a link) of this user that no one else may enter.
bool OwnClosedFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Held from a launch's try to connect until it listens: two launches at the
// same instant (two files opened together from the file manager) would
// otherwise both find no program, and the second would remove the socket
// the first had just made. The lock file lies beside the socket, in the
// folder only the user may enter, and stays there: a lock file removed
// while another launch waits on it could be held by two at once.
class LaunchLock {
public:
    explicit LaunchLock(const QString& socketName) {
        const QByteArray native = QFile::encodeName(socketName + QStringLiteral(".lock"));
        mFd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mFd < 0) return;
        // A holder only connects or makes its socket. One that is stopped
        // (in a debugger) is waited for this long; then the launch goes on
        // as it would without the lock.
        constexpr int kWaitMs = 5000;
        QElapsedTimer waited;
        waited.start();
        while (::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() > kWaitMs) break;
            ::usleep(1000);
        }
    }
    ~LaunchLock() {
        if (mFd >= 0) ::close(mFd);  // and with it the lock
    }
    LaunchLock(const LaunchLock&) = delete;
    LaunchLock& operator=(const LaunchLock&) = delete;

private:
    int mFd = -1;
};

void NoSocket(const QString& reason) {
    platform::Log::error(QStringLiteral("listen"), QStringLiteral("InstanceChannel"),
                         QStringLiteral("no hand-over socket: ") + reason);
}
}  // namespace

QString PrivateSocketFolder(const QString& parent, QString* why) {
    // Only the user may enter the folder, so only the user can have made a
    // socket in it: the receiver trusts whatever connects, the sender
    // whatever answers. A folder that is not plainly ours is not used.
    const QString dir = QDir(parent).filePath(QStringLiteral("kv7basic-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(dir);
    const auto refuse = [&](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QStringLiteral("%1 cannot be made: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return refuse(QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISLNK(st.st_mode)) return refuse(QStringLiteral("%1 is a link, not a folder").arg(dir));
    if (!S_ISDIR(st.st_mode)) return refuse(QStringLiteral("%1 is not a folder").arg(dir));
    if (st.st_uid != ::getuid())
        return refuse(QStringLiteral("the folder %1 belongs to another user (user id %2)").arg(dir).arg(st.st_uid));
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refuse(QStringLiteral("%1 cannot be closed to other users: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    return dir;
}

QString InstanceChannel::serverName(QString* why) {
    const QString file = QStringLiteral("kv7basic-%1.socket").arg(::getuid());
    // A socket address holds only so many bytes: in a deep runtime folder
    // the socket could not be made at all, so neither launch would find the other.
    auto fits = [](const QString& path) {
        return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
    };
    // The runtime folder can be another user's (after su without -): its
    // owner's program would receive this user's files.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && ::lstat(QFile::encodeName(runtime).constData(), &st) == 0 && OwnClosedFolder(st) &&
        fits(QDir(runtime).filePath(file)))
        return QDir(runtime).filePath(file);
    const QString dir = PrivateSocketFolder(QDir::tempPath(), why);
    if (dir.isEmpty()) return {};
    if (!fits(QDir(dir).filePath(file))) {
        if (why) *why = QStringLiteral("%1 is too deep for a socket").arg(dir);
        return {};
    }
    return QDir(dir).filePath(file);
}

bool InstanceChannel::forwardToRunning(const QStringList& absolutePaths, int timeoutMs) {
    const QString name = serverName();
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(timeoutMs) && send(socket, absolutePaths, timeoutMs);
}

bool InstanceChannel::send(QLocalSocket& socket, const QStringList& absolutePaths, int timeoutMs) {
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
    QString why;
    const QString name = serverName(&why);
    if (name.isEmpty()) {
        NoSocket(why);
        return false;
    }
    LaunchLock lock(name);
    return takeSocket(name);
}

InstanceChannel::Launch InstanceChannel::handOverOrListen(const QStringList& absolutePaths, int timeoutMs) {
    QString why;
    const QString name = serverName(&why);
    if (name.isEmpty()) {
        NoSocket(why);
        return Launch::Alone;
    }
    QLocalSocket socket;
    {
        LaunchLock lock(name);
        socket.connectToServer(name);
        if (!socket.waitForConnected(timeoutMs)) return takeSocket(name) ? Launch::Listening : Launch::Alone;
    }
    // Once connected the socket is in place: the files go over without the lock.
    return send(socket, absolutePaths, timeoutMs) ? Launch::HandedOver : Launch::Alone;
}

bool InstanceChannel::takeSocket(const QString& name) {
    // A program that still answers there is running (perhaps busy): its
    // socket stays. Only a socket left behind by a program that ended is
    // replaced.
    if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kProbeMs)) return false;
        QFile::remove(name);
    }
    QString why;
    if (!mServer.listen(name, &why)) {
        NoSocket(name + QStringLiteral(": ") + why);
        return false;
    }
    return true;
}

void InstanceChannel::drop(QLocalSocket* socket) {
    if (!mOpen.removeOne(socket)) return;
    socket->abort();
    socket->deleteLater();
}

void InstanceChannel::onConnection(qintptr descriptor) {
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    mOpen << socket;
    if (mOpen.size() > kMaxConnections) drop(mOpen.first());
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(kIdleMs);
    connect(idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, idle] {
        idle->start(kIdleMs);
        *buffer += socket->readAll();
        if (buffer->size() > kMaxMessageBytes) {
            platform::Log::error(QStringLiteral("OpenDocument"), QStringLiteral("InstanceChannel"));
            drop(socket);
            return;
        }
        if (!buffer->endsWith("\n\n") && *buffer != "\n") return;
        QStringList paths;
        for (const QByteArray& line : buffer->split('\n')) {
            // No file's name holds a NUL.
            if (line.contains('\0')) continue;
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

QStringList AbsolutePaths(const QStringList& args, const QString& workingDir) {
    QStringList out;
    for (const QString& a : args) {
        if (a.isEmpty()) continue;
        out << platform::AbsoluteName(a, workingDir);
    }
    return out;
}

}  // namespace dazaRorirUtil
