/*
 * Listens on a Unix-domain stream socket and passes each accepted descriptor out through a signal.
 * A read notifier calls acceptPending(), which empties the queue; when accept fails for want of
 * resources, the notifier is switched off and a single-shot timer tries again. mFd marks the
 * listening state, and the inode noted in listen() lets close() know its own socket file.
 */
#include "platform/LocalListener.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

LocalListener::LocalListener(QObject* parent) : QObject(parent) {
    mRetry.setSingleShot(true);
    mRetry.setInterval(kRetryMs);
    connect(&mRetry, &QTimer::timeout, this, [this] {
        // The notifier goes on before the queue is read; if accept still fails, acceptPending()
        // switches it off and starts the timer again.
        if (mNotifier) mNotifier->setEnabled(true);
        acceptPending();
    });
}

LocalListener::~LocalListener() { close(); }

bool LocalListener::listen(const QString& path, QString* why) {
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // One byte stays free: the address was zeroed, so the name copied in still ends with a null.
    if (native.size() >= qsizetype(sizeof(address.sun_path))) {
        if (why) *why = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    // The mode is set before ::listen(), as no client can connect until then.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(native.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 || ::stat(native.constData(), &st) != 0) {
        // Kept aside because ::close() may change errno.
        const int error = errno;
        ::close(fd);
        if (why) *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    mFd = fd;
    mPath = path;
    mInode = st.st_ino;
    mNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &LocalListener::acceptPending);
    return true;
}

void LocalListener::close() {
    if (mFd < 0) return;
    mRetry.stop();
    delete mNotifier;
    mNotifier = nullptr;
    ::close(mFd);
    mFd = -1;
    // Only our own socket: another program may have put its own there since.
    struct stat st {};
    const QByteArray native = QFile::encodeName(mPath);
    if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == mInode) ::unlink(native.constData());
}

void LocalListener::acceptPending() {
    while (mFd >= 0) {
        const int fd = ::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            emit connection(fd);
            continue;
        }
        // These concern one call or one connection, so the next in the queue is tried at once.
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors or memory: the connection stays queued. Wait
        // rather than spin on a socket that keeps reporting it.
        mNotifier->setEnabled(false);
        mRetry.start();
        return;
    }
}

}  // namespace platform
