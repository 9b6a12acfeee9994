#pragma once
// One running program per user: a later launch hands its files to the
// running one over a local socket in a folder only the user can enter (so
// only the user can connect) and ends. The running program opens them
// through the same road as the files of its own command line, also before
// its start-up has finished.
#include <QList>
#include <QObject>
#include <QStringList>

#include "platform/LocalListener.h"

class QLocalSocket;

namespace dazaRorirUtil {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;
    // The socket path: "<XDG_RUNTIME_DIR>/kv7basic-<user id>.socket" when
    // that folder is this user's and only the user may enter it; otherwise
    // the same name in the private folder "<temp>/kv7basic-<user id>" (mode
    // 0700, owned by the user). Empty, with the reason in *why, when no such
    // folder can be had.
    static QString serverName(QString* why = nullptr);
    // Hands the absolute paths to a running program; true when it took them.
    static bool forwardToRunning(const QStringList& absolutePaths, int timeoutMs = 2000);
    // Listens for later launches; false when the socket cannot be made or a
    // running program still answers on it (its socket is never removed).
    bool listen();
    // A launch's first step: hands the files to the running program or,
    // when none answers, listens in its place. Launches at the same instant
    // take turns here, so exactly one of them listens and the others hand
    // their files to it. Alone: neither (no socket can be had, or a program
    // answered but did not take the files).
    enum class Launch { HandedOver, Listening, Alone };
    Launch handOverOrListen(const QStringList& absolutePaths, int timeoutMs = 2000);
    static constexpr int kProbeMs = 500;

    // Limits of one message; a peer that sends more is cut off.
    static constexpr int kMaxMessageBytes = 256 * 1024;
    static constexpr int kMaxPaths = 1000;
    // A connection silent this long is closed; past this many open ones the
    // oldest gives way, so a later launch is always heard.
    static constexpr int kIdleMs = 3000;
    static constexpr int kMaxConnections = 16;
    int openConnections() const { return int(mOpen.size()); }

signals:
    // Emitted from the event loop, after the socket's handler has returned.
    void filesReceived(const QStringList& absolutePaths);

private:
    static bool send(QLocalSocket& socket, const QStringList& absolutePaths, int timeoutMs);
    bool takeSocket(const QString& name);  // the launch lock held
    void onConnection(qintptr descriptor);
    void drop(QLocalSocket* socket);
    platform::LocalListener mServer;
    QList<QLocalSocket*> mOpen;
};

// "<parent>/kv7basic-<user id>", made with mode 0700 when missing; empty,
// with the reason in *why, unless it is a real folder (not a link) of this
// user that only the user can enter.
QString PrivateSocketFolder(const QString& parent, QString* why = nullptr);

// The command-line arguments as absolute paths (relative to `workingDir`),
// their folders resolved as the system resolves them.
QStringList AbsolutePaths(const QStringList& args, const QString& workingDir);

}  // namespace dazaRorirUtil
