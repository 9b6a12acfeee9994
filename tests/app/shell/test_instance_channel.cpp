// The hand-over between launches: a later launch's files reach the running
// program over a socket in a folder only the user may enter, and nothing a
// peer does (another user's folders, an idle or endless connection, a
// failed accept) takes the channel from the user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/core/InstanceChannel.h"
#include "platform/LocalListener.h"
#include "platform/Log.h"

using namespace dazaRorirUtil;

namespace {

// Runs the hand-over of file names between launches over real Unix sockets. A launch calls
// forwardToRunning, which blocks, so it mostly runs on a thread of its own while the main thread
// turns the event loop the server needs to accept and reply. A message is one path per line, ended
// by an empty line. serverName depends on XDG_RUNTIME_DIR and TMPDIR, so tests that choose a
// folder swap both and put them back. The cases cover the choice of folder, a socket in use, lack
// of descriptors, silent or malformed peers, and many launches at once.
TEST(InstanceChannel, ASecondLaunchHandsItsFilesToTheRunningOne) {
    InstanceChannel server;
    ASSERT_TRUE(server.listen());
    QStringList received;
    QObject::connect(&server, &InstanceChannel::filesReceived, [&](const QStringList& p) { received = p; });
    bool taken = false;
    std::thread client([&] { taken = InstanceChannel::forwardToRunning({"/tmp/c.bas", "/tmp/d e.bas"}); });
    QElapsedTimer t;
    t.start();
    while (received.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Let the reply go out before the client's wait ends.
    while (t.elapsed() < 5000 && !taken) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (received.size() == 2) break;
    }
    client.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(received, (QStringList{"/tmp/c.bas", "/tmp/d e.bas"}));
    EXPECT_EQ(AbsolutePaths({"a.bas", "/x/../y.bas"}, QStringLiteral("/home/u")),
              (QStringList{"/home/u/a.bas", "/y.bas"}));
}

TEST(InstanceChannel, DeepRuntimeFolderStillGivesASocket) {
    // A socket address is limited to about a hundred bytes; a runtime folder
    // deeper than that used to leave the program without its hand-over.
    QTemporaryDir shortTemp;
    // These assertions come before the environment is touched, since a failed one leaves the test
    // at once and would skip the restoring below.
    ASSERT_TRUE(shortTemp.isValid());
    // 120 characters in one folder name exceed the 108 bytes Linux allows for a socket path,
    // however short the temporary path in front is.
    const QString deep = shortTemp.path() + QStringLiteral("/") + QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), 0700), 0);  // the user's alone, but too deep
    struct Env {
        const char* name;
        bool set;
        QByteArray value;
    } saved[] = {{"XDG_RUNTIME_DIR", qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), qgetenv("XDG_RUNTIME_DIR")},
                 {"TMPDIR", qEnvironmentVariableIsSet("TMPDIR"), qgetenv("TMPDIR")}};
    qputenv("XDG_RUNTIME_DIR", deep.toLocal8Bit());
    qputenv("TMPDIR", shortTemp.path().toLocal8Bit());
    // The results are only collected here and checked after both variables are back. The server
    // has its own block so that it closes while the folders it was opened with still apply.
    const QString name = InstanceChannel::serverName();
    bool listening = false;
    {
        InstanceChannel server;
        listening = server.listen();
    }
    // qgetenv gives an empty value for an unset variable too, so the flag decides between setting
    // and unsetting.
    for (const Env& e : saved) {
        if (e.set) qputenv(e.name, e.value);
        else qunsetenv(e.name);
    }
    EXPECT_TRUE(name.startsWith(shortTemp.path())) << name.toStdString();
    EXPECT_TRUE(listening);
}

namespace {
// Runs `body` with XDG_RUNTIME_DIR unset and TMPDIR at `temp`, then puts both back.
void WithoutRuntimeFolder(const QString& temp, const std::function<void()>& body) {
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.toLocal8Bit());
    // A failed ASSERT inside the body returns from the body alone, so the lines below still put
    // the environment back.
    body();
    // No else is needed here: a variable that was unset before is already unset.
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
    if (hadTmp) qputenv("TMPDIR", tmp);
    else qunsetenv("TMPDIR");
}
}  // namespace

TEST(InstanceChannel, WithoutARuntimeFolderTheSocketLivesInAFolderOnlyTheUserEnters) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Without a runtime folder the socket goes into this folder under TMPDIR, named after the user
    // id. Each row puts something different in its place before the channel looks at it.
    const QString folder = temp.filePath(QStringLiteral("kv7basic-%1").arg(::getuid()));
    struct Row {
        const char* what;
        std::function<void()> prepare;
        bool usable;
    } rows[] = {
        {"no folder yet", [] {}, true},
        {"a folder of ours open to all", [&] { QDir().mkpath(folder); ::chmod(QFile::encodeName(folder), 0777); }, true},
        {"a link in its place", [&] { QFile::link(temp.path(), folder); }, false},
        {"a file in its place", [&] { QFile f(folder); (void)f.open(QIODevice::WriteOnly); }, false},
    };
    for (const Row& r : rows) {
        // The first call takes away a file or a link but not a folder, the second a folder with
        // its contents. The link has to go first, because it points at the temporary folder itself
        // and the second call would otherwise work through it.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        r.prepare();
        WithoutRuntimeFolder(temp.path(), [&] {
            const QString name = InstanceChannel::serverName();
            // An unusable folder must stop all three entry points: no name, no listening, and no
            // sending of files. The short limit on the last call keeps the row quick.
            if (!r.usable) {
                EXPECT_TRUE(name.isEmpty()) << r.what;
                InstanceChannel server;
                EXPECT_FALSE(server.listen()) << r.what;
                EXPECT_FALSE(InstanceChannel::forwardToRunning({"/tmp/x.bas"}, 200)) << r.what;
                return;
            }
            EXPECT_EQ(QFileInfo(name).absolutePath(), folder) << r.what;
            struct stat st {};
            // lstat does not follow links, so this shows that a real folder stands here and not a
            // link to one.
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0) << r.what;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << r.what;
            // The row that starts at 0777 passes only if the channel narrows the folder to its
            // owner.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << r.what;
            InstanceChannel server;
            EXPECT_TRUE(server.listen()) << r.what;
        });
    }
}

TEST(InstanceChannel, ASocketThatStillAnswersIsNeverRemoved) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WithoutRuntimeFolder(temp.path(), [&] {
        InstanceChannel first;
        ASSERT_TRUE(first.listen());
        InstanceChannel second;  // a first program busy for longer than the hand-over waits
        // The refusal must also leave the first program's socket file in place, since the launch
        // below finds the program by that path.
        EXPECT_FALSE(second.listen());
        QStringList received;
        QObject::connect(&first, &InstanceChannel::filesReceived, [&](const QStringList& p) { received = p; });
        bool taken = false;
        std::thread client([&] { taken = InstanceChannel::forwardToRunning({"/tmp/still.bas"}); });
        QElapsedTimer t;
        t.start();
        while (!taken && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.join();
        EXPECT_TRUE(taken) << "the first program still gets later files";
        EXPECT_EQ(received, QStringList{"/tmp/still.bas"});
    });
}


// The environment for one case: XDG_RUNTIME_DIR set to `runtime` (unset when
// empty) and TMPDIR to `temp`; both are put back afterwards.
void WithFolders(const QString& runtime, const QString& temp, const std::function<void()>& body) {
    // Both variables need an else when put back, unlike in WithoutRuntimeFolder, because the
    // runtime folder may have been set here where none was set before.
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTmp = qgetenv("TMPDIR");
    if (runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(temp));
    body();
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", savedRuntime);
    else qunsetenv("XDG_RUNTIME_DIR");
    if (hadTmp) qputenv("TMPDIR", savedTmp);
    else qunsetenv("TMPDIR");
}

// A user id that is not ours, for folders root gives away.
constexpr uid_t kOtherUser = 65534;

// A peer that speaks the socket byte by byte: connected, or -1.
int RawClient(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The copy stops one byte short of the field. The structure starts out zeroed, so the path
    // keeps its closing NUL even when it is cut.
    std::memcpy(a.sun_path, native.constData(), size_t(qMin<qsizetype>(native.size(), sizeof(a.sun_path) - 1)));
    // A failed connect closes the descriptor here, so -1 leaves nothing to clean up; on success
    // the caller owns the descriptor and must close it.
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

// A later launch run beside the event loop: true when the running program took its files.
bool HandOver(const QStringList& paths) {
    // done is atomic because the main thread polls it while the launch runs. taken can be a plain
    // bool, as it is read only after the join.
    std::atomic<bool> done{false};
    bool taken = false;
    std::thread launch([&] {
        taken = InstanceChannel::forwardToRunning(paths);
        done = true;
    });
    // The wait turns the event loop, which lets a server on this thread accept the launch and
    // answer it. A plain join would block the very thread the reply comes from.
    QTest::qWaitFor([&] { return done.load(); }, 10000);
    launch.join();
    return taken;
}

// The runtime folder after su without -: another user's program listened
// there and received every later launch's files.
TEST(InstanceChannel, ARuntimeFolderNotTheUsersAloneIsPassedOver) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString mine = temp.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0700), 0);
    // The name a channel uses inside a runtime folder. The stranger below listens under exactly
    // this name, so a launch that trusted the folder would connect to it.
    const QString socketName = QStringLiteral("kv7basic-%1.socket").arg(::getuid());
    const QString privateFolder = temp.filePath(QStringLiteral("kv7basic-%1").arg(::getuid()));
    struct Row {
        const char* what;
        QString folder;
        bool used;
    };
    QList<Row> rows;
    // Only root can give a folder away; any other user tests with the root folder, which belongs
    // to root.
    if (::geteuid() == 0) {
        const QString other = temp.filePath(QStringLiteral("other"));
        QDir().mkpath(other);
        ::chmod(QFile::encodeName(other).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(other).constData(), kOtherUser, kOtherUser), 0);
        rows << Row{"another user's folder", other, false};
    } else {
        rows << Row{"another user's folder", QDir::rootPath(), false};
    }
    // The folder is our own, and the mode 0755 alone has to rule it out.
    const QString open = temp.filePath(QStringLiteral("open"));
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // The link leads to a folder that passes when named directly, so the refusal can only come
    // from the link.
    const QString link = temp.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(mine, link));
    rows << Row{"a folder of ours that others may enter", open, false}
         << Row{"a link to a folder of ours", link, false} << Row{"a folder of ours alone", mine, true};

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Where we can, a stranger's program listens in the folder.
        std::unique_ptr<platform::LocalListener> stranger;
        int strangerCalls = 0;
        // An ordinary user cannot write to the root folder, so that row runs without a stranger
        // and checks just the folder chosen.
        if (!r.used && QFileInfo(r.folder).isWritable()) {
            stranger = std::make_unique<platform::LocalListener>();
            QFile::remove(QDir(r.folder).filePath(socketName));
            ASSERT_TRUE(stranger->listen(QDir(r.folder).filePath(socketName)));
            // The signal passes a bare descriptor, which this slot closes after counting the call.
            QObject::connect(stranger.get(), &platform::LocalListener::connection, [&](qintptr fd) {
                ++strangerCalls;
                ::close(int(fd));
            });
        }
        WithFolders(r.folder, temp.path(), [&] {
            const QString name = InstanceChannel::serverName();
            // A runtime folder that is passed over does not end the hand-over: the private folder
            // under TMPDIR takes its place, and the launch below must work there.
            EXPECT_EQ(QFileInfo(name).absolutePath(), r.used ? mine : privateFolder);
            InstanceChannel server;
            ASSERT_TRUE(server.listen());
            QStringList received;
            QObject::connect(&server, &InstanceChannel::filesReceived, [&](const QStringList& p) { received = p; });
            EXPECT_TRUE(HandOver({"/tmp/mine.bas"}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
            EXPECT_EQ(received, QStringList{"/tmp/mine.bas"});
        });
        // Receiving the files in the right server is not enough; no launch may even have connected
        // to the stranger.
        EXPECT_EQ(strangerCalls, 0);
    }
}

// Another user's /tmp/kv7basic-<uid> made every launch its own program,
// and the Log did not say why. Only root can give a folder away.
TEST(InstanceChannel, APrivateFolderOfAnotherUserIsRefusedByName) {
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user is made by root";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("kv7basic-%1").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser), 0);
    WithFolders(QString(), temp.path(), [&] {
        QString why;
        // An empty name comes with the reason in the argument, which names the folder and its
        // owner.
        EXPECT_TRUE(InstanceChannel::serverName(&why).isEmpty());
        EXPECT_EQ(why, QStringLiteral("the folder %1 belongs to another user (user id %2)").arg(folder).arg(kOtherUser));
        // Cleared so that the last line read below is the one written by listen.
        platform::Log::clear();
        InstanceChannel server;
        EXPECT_FALSE(server.listen());
        ASSERT_FALSE(platform::Log::lines().isEmpty());
        EXPECT_EQ(platform::Log::lines().last(),
                  QStringLiteral("Error...listen in InstanceChannel: no hand-over socket: ") + why);
        EXPECT_FALSE(InstanceChannel::forwardToRunning({"/tmp/x.bas"}, 200));
    });
    // Read after the calls above: a refused folder must not have had its owner or mode changed in
    // the attempt.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser) << "the folder is left as it was";
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Once an accept had failed for want of file descriptors, the server's
// socket was removed and never came back: every later launch started a
// second program.
TEST(InstanceChannel, AFailedAcceptLeavesTheServerListening) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WithFolders(QString(), temp.path(), [&] {
        InstanceChannel server;
        ASSERT_TRUE(server.listen());
        QStringList received;
        QObject::connect(&server, &InstanceChannel::filesReceived, [&](const QStringList& p) { received += p; });
        // The name and the client socket are both obtained now, because once the limit is lowered
        // this process can open nothing more.
        const QString name = InstanceChannel::serverName();
        const int first = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(first, 0);
        {
            // No descriptor is left for the process: the lowest free one is over the limit.
            rlimit saved {};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
            // dup returns the lowest free number, and the limit is one above the highest number
            // allowed. If 25 is the lowest free one, a limit of 25 permits 0 to 24, which are all
            // taken, so the next accept must fail.
            const int lowestFree = ::dup(0);
            ASSERT_GE(lowestFree, 0);
            ::close(lowestFree);
            rlimit none = saved;
            none.rlim_cur = rlim_t(lowestFree);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
            sockaddr_un a {};
            a.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(name);
            std::memcpy(a.sun_path, native.constData(), size_t(native.size()));
            // connect uses the descriptor made earlier, and the kernel completes it from the
            // listening queue, so it succeeds although the server cannot accept yet.
            const int connected = ::connect(first, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
            QTest::qWait(5 * platform::LocalListener::kRetryMs);  // the server tries, and fails, to take it
            // Proves that nothing was closed during the wait; a freed number would have let the
            // accept succeed and the test show nothing.
            const int stillNone = ::dup(0);
            if (stillNone >= 0) ::close(stillNone);
            ::setrlimit(RLIMIT_NOFILE, &saved);
            // Checked only after the old limit is back, because a failed ASSERT leaves at once and
            // the rest of the process would be without descriptors.
            ASSERT_EQ(connected, 0);
            ASSERT_LT(stillNone, 0) << "the limit held";
        }
        EXPECT_TRUE(QFileInfo::exists(name)) << "the socket is still in place";
        // The waiting launch is taken once descriptors are back.
        const QByteArray message("/tmp/first.bas\n\n");
        // The same connection that could not be accepted earlier now carries a full message, so it
        // must have stayed in the queue and been picked up by a later try.
        ASSERT_EQ(::send(first, message.constData(), size_t(message.size()), MSG_NOSIGNAL), message.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("/tmp/first.bas")); }, 5000));
        ::close(first);
        EXPECT_TRUE(HandOver({"/tmp/later.bas"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("/tmp/later.bas")); }, 5000));
    });
}

// Connections that sent nothing were held without end: 3,000 stayed open.
TEST(InstanceChannel, SilentConnectionsAreClosedAndTheirNumberBounded) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WithFolders(QString(), temp.path(), [&] {
        InstanceChannel server;
        ASSERT_TRUE(server.listen());
        QStringList received;
        QObject::connect(&server, &InstanceChannel::filesReceived, [&](const QStringList& p) { received = p; });
        QList<int> silent;
        int most = 0;
        // Three times the limit, so two thirds of the peers come when the channel is already full.
        // They send nothing and keep their end open.
        for (int i = 0; i < 3 * InstanceChannel::kMaxConnections; ++i) {
            const int fd = RawClient(InstanceChannel::serverName());
            ASSERT_GE(fd, 0);
            silent << fd;
            // The server shares this thread and accepts only while events are processed; the count
            // is taken each time so that a brief excess is caught as well.
            QCoreApplication::processEvents();
            most = qMax(most, server.openConnections());
        }
        QTest::qWait(100);
        most = qMax(most, server.openConnections());
        // Equality shows both that the limit is reached and that it is not passed.
        EXPECT_EQ(most, InstanceChannel::kMaxConnections);
        // A later launch is heard beside them.
        EXPECT_TRUE(HandOver({"/tmp/heard.bas"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return received == QStringList{"/tmp/heard.bas"}; }, 5000));
        EXPECT_LE(server.openConnections(), InstanceChannel::kMaxConnections);
        // One silent connection may give up its place to the launch that was heard, but the others
        // must not be thrown out early.
        EXPECT_GE(server.openConnections(), InstanceChannel::kMaxConnections - 1) << "the silent ones wait their time";
        // Then the silent ones are closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, InstanceChannel::kIdleMs + 3000));
        for (const int fd : silent) {
            char byte = 0;
            // recv returns 0 once the other side has closed, and would return -1 here if the
            // connection were still open with nothing to read. MSG_DONTWAIT keeps an open one from
            // blocking the test. Peers beyond the limit are checked too.
            EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0) << "the server closed its end";
            ::close(fd);
        }
    });
}

// Two files opened together from the file manager start two launches at
// the same instant, with no program running. Each found no program, each
// removed the "stale" socket and listened: one ended on a path the other had
// removed, so one file opened in a program no later launch could reach.
TEST(InstanceChannel, LaunchesAtTheSameInstantMakeOneProgramThatGetsEveryFile) {
    // Whether two launches collide depends on timing, so one round proves little: 8 launches over
    // 40 rounds for 2 starting states make 640 attempts.
    constexpr int kLaunches = 8;
    constexpr int kRounds = 40;
    const struct {
        const char* what;
        bool staleSocket;  // left behind by a program that ended
    } rows[] = {{"a fresh runtime folder", false}, {"a socket left behind", true}};
    for (const auto& r : rows) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << r.what << ", round " << round);
            QTemporaryDir temp;
            ASSERT_TRUE(temp.isValid());
            const QString runtime = temp.filePath(QStringLiteral("run"));
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
            WithFolders(runtime, temp.path(), [&] {
                const QString name = InstanceChannel::serverName();
                if (r.staleSocket) {
                    // Bound but not set to listen, so a launch that tries this path is refused and
                    // has to replace the file.
                    const int ended = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    sockaddr_un a {};
                    a.sun_family = AF_UNIX;
                    const QByteArray native = QFile::encodeName(name);
                    std::memcpy(a.sun_path, native.constData(), size_t(native.size()));
                    ASSERT_EQ(::bind(ended, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
                    ::close(ended);  // its file stays, and no one answers there
                }
                // Holds the threads until all eight have built their channel, so that they reach
                // the hand-over as close together as possible.
                std::latch start(kLaunches);
                std::atomic<bool> stop{false};
                std::atomic<int> listening{0}, handedOver{0}, finished{0}, winner{-1};
                // Guards received, which is filled on the winner's thread and read on this one.
                std::mutex lock;
                QStringList received;
                QList<QThread*> launches;
                for (int i = 0; i < kLaunches; ++i) {
                    // Each launch has its own thread and event loop, like a separate program. The
                    // channel is made inside the thread because it needs the loop of the thread it
                    // lives in. i is copied, as the loop variable moves on; the rest is shared by
                    // reference.
                    launches << QThread::create([&, i] {
                        InstanceChannel channel;
                        QObject::connect(&channel, &InstanceChannel::filesReceived, [&](const QStringList& p) {
                            const std::lock_guard<std::mutex> hold(lock);
                            received += p;
                        });
                        start.arrive_and_wait();
                        const auto launch = channel.handOverOrListen({QStringLiteral("/tmp/launch-%1.bas").arg(i)});
                        ++finished;
                        if (launch == InstanceChannel::Launch::HandedOver) ++handedOver;
                        // A launch that handed its file over is finished; only the one that
                        // listens goes on to serve.
                        if (launch != InstanceChannel::Launch::Listening) return;
                        ++listening;
                        winner = i;
                        // A program: it serves later launches until the test ends.
                        QEventLoop loop;
                        QTimer poll;
                        // The timer looks at stop on the loop's own thread, so the main thread
                        // need not reach into a loop it does not own.
                        QObject::connect(&poll, &QTimer::timeout, [&] {
                            if (stop) loop.quit();
                        });
                        poll.start(5);
                        loop.exec();
                    });
                    launches.last()->start();
                }
                (void)QTest::qWaitFor([&] { return finished == kLaunches; }, 20000);
                // A later launch still finds the program.
                const bool later = InstanceChannel::forwardToRunning({QStringLiteral("/tmp/later.bas")});
                (void)QTest::qWaitFor([&] {
                    const std::lock_guard<std::mutex> hold(lock);
                    // Seven launches hand over one file each, and the later one adds the eighth;
                    // the winner's own file is not sent to itself.
                    return received.size() >= kLaunches;
                }, 5000);
                // Must be set before the waits below, or the winner's loop would not end and wait
                // would hang.
                stop = true;
                for (QThread* t : launches) {
                    t->wait();
                    delete t;
                }
                EXPECT_EQ(finished, kLaunches);
                EXPECT_EQ(listening, 1);
                EXPECT_EQ(handedOver, kLaunches - 1);
                EXPECT_TRUE(later);
                QStringList expected{QStringLiteral("/tmp/later.bas")};
                for (int i = 0; i < kLaunches; ++i)
                    if (i != winner) expected << QStringLiteral("/tmp/launch-%1.bas").arg(i);
                // Files arrive in whatever order the threads were served, so both lists are sorted
                // before they are compared.
                received.sort();
                expected.sort();
                EXPECT_EQ(received.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString())
                    << "every other launch's file reached the one program";
            });
            // A failed ASSERT leaves only the body of WithFolders, so the rounds have to be
            // stopped here.
            if (HasFailure()) return;
        }
    }
}

// Messages no launch sends: each is dropped or cut off, and the channel
// still takes the next launch's files.
TEST(InstanceChannel, MalformedNulHugeAndEndlessMessagesLeaveTheChannelWorking) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Begins like a valid path and ends with the empty line, so nothing but its size can be the
    // reason to refuse it.
    const QByteArray huge = QByteArray("/") + QByteArray(100 * 1024 * 1024, 'x') + QByteArray("\n\n");
    // The NUL row gives its length because a literal is otherwise read only up to the NUL: 8 bytes
    // for the first path, 1 line end, 7 for the second path and 2 line ends make 18.
    const struct {
        const char* what;
        QByteArray message;  // empty: bytes without end
        QStringList taken;
    } rows[] = {
        {"relative paths and bytes that are not UTF-8", QByteArray("a.bas\n\xff\xfe/x.bas\n/ok.bas\n\n"), {"/ok.bas"}},
        {"a NUL in a path", QByteArray("/a\0b.bas\n/ok.bas\n\n", 18), {"/ok.bas"}},
        {"a message of 100 MB", huge, {}},
        {"a message without end", QByteArray(), {}},
    };
    WithFolders(QString(), temp.path(), [&] {
        InstanceChannel server;
        ASSERT_TRUE(server.listen());
        QList<QStringList> received;
        QObject::connect(&server, &InstanceChannel::filesReceived, [&](const QStringList& p) { received << p; });
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            received.clear();
            const int fd = RawClient(InstanceChannel::serverName());
            ASSERT_GE(fd, 0);
            std::atomic<bool> done{false};
            bool cut = false;
            // send blocks when the socket's buffer is full, so the peer needs its own thread while
            // this one turns the loop that drains it.
            std::thread peer([&] {
                const QByteArray chunk = r.message.isEmpty() ? QByteArray(64 * 1024, 'y') : r.message;
                // Without end: until the server cuts the line (a bound keeps a fault from hanging the test).
                for (qsizetype sent = 0, total = 0; !cut && total < qsizetype(1) << 30;) {
                    // send may take only part of the chunk, so sent marks where to go on.
                    // MSG_NOSIGNAL turns a closed connection into an error result; without it the
                    // signal would end the test program.
                    const ssize_t n = ::send(fd, chunk.constData() + sent, size_t(chunk.size() - sent), MSG_NOSIGNAL);
                    if (n < 0) cut = true;
                    else {
                        sent += n;
                        total += n;
                        // A finite message is done after one pass. The endless one starts the
                        // chunk again, until the server closes or 1 GiB has gone out.
                        if (sent == chunk.size()) {
                            if (!r.message.isEmpty()) break;
                            sent = 0;
                        }
                    }
                }
                done = true;
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 30000));
            peer.join();
            // Rows with nothing to take expect the server to close the connection while the peer
            // is still sending. cut is read only after the join.
            if (r.taken.isEmpty()) {
                EXPECT_TRUE(cut) << "the line was cut";
                // Gives a signal that is still on its way time to arrive before the list is
                // checked for being empty.
                QTest::qWait(50);
                EXPECT_TRUE(received.isEmpty());
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
                // Bad lines are dropped one at a time: the good path in the same message still
                // arrives, and alone.
                EXPECT_EQ(received.value(0), r.taken);
            }
            ::close(fd);
            // Emptied so that the first entry below can only come from the next launch.
            received.clear();
            EXPECT_TRUE(HandOver({"/tmp/next.bas"}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
            EXPECT_EQ(received.value(0), QStringList{"/tmp/next.bas"});
        }
    });
}

}  // namespace
