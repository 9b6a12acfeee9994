#pragma once
// A listening local (Unix-domain) socket at a path, for the program's
// hand-over channel. Unlike QLocalServer it survives a failed accept (no
// file descriptor left, EMFILE): the connection waits in the socket's queue
// and is taken a moment later, and the socket stays in place.
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace platform {

class LocalListener : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;  // closes, and removes its socket if it is still there

    // Makes the socket at `path` (readable and writable by the user alone)
    // and listens; false with the system's reason when it cannot. Whatever
    // lies at `path` must have been removed first.
    bool listen(const QString& path, QString* why = nullptr);
    bool isListening() const { return mFd >= 0; }
    void close();

    // A failed accept is tried again after this long.
    static constexpr int kRetryMs = 100;

signals:
    // A new connection's descriptor; the receiver owns it.
    void connection(qintptr descriptor);

private:
    void acceptPending();

    int mFd = -1;
    QString mPath;
    unsigned long long mInode = 0;
    QSocketNotifier* mNotifier = nullptr;
    QTimer mRetry;
};

}  // namespace platform
