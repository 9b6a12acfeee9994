// The Window-menu list, the help links and the hand-over between launches.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <functional>
#include <unistd.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "app/core/DocumentTypes.h"
#include "app/core/HelpLinks.h"
#include "app/core/InstanceChannel.h"
#include "app/core/MenuTable.h"
#include "app/core/WindowRegistry.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"

using namespace dazaRorirUtil;

namespace {

QStringList titles() {
    QStringList t;
    for (const auto& e : gWindowMenu.entries()) t << e.title;
    return t;
}

TEST(WindowMenuList, EntriesFollowWindowsByIdentityNotTitle) {
    QObject a, b, c;
    gWindowMenu.add(&a, QStringLiteral("Untitled01.bas"));
    gWindowMenu.add(&b, QStringLiteral("walk.bas"));
    gWindowMenu.add(&c, QStringLiteral("walk.bas"));
    gWindowMenu.add(&c, QStringLiteral("again"));
    EXPECT_EQ(titles(), (QStringList{"Untitled01.bas", "walk.bas", "walk.bas"}));
    CloseThisWindow(&b);
    ASSERT_EQ(gWindowMenu.entries().size(), 2);
    EXPECT_EQ(gWindowMenu.entries().at(1).window.data(), &c);
    gWindowMenu.setTitle(&a, QStringLiteral("saved.bas"));
    EXPECT_EQ(titles(), (QStringList{"saved.bas", "walk.bas"}));
    QObject never;
    CloseThisWindow(&never);
    EXPECT_EQ(gWindowMenu.entries().size(), 2);
    {
        QObject gone;
        gWindowMenu.add(&gone, QStringLiteral("gone"));
    }
    EXPECT_EQ(gWindowMenu.entries().size(), 2);
    CloseThisWindow(&a);
    CloseThisWindow(&c);
    EXPECT_TRUE(gWindowMenu.entries().isEmpty());
}

TEST(CodeWindowList, FrontIsTheLastActivatedAndClosingLeavesTheList) {
    CodeWindowList list;
    QObject a, b;
    list.append(&a);
    list.append(&b);
    EXPECT_EQ(list.front(), &b);
    list.activate(&a);
    EXPECT_EQ(list.front(), &a);
    list.remove(&a);
    EXPECT_EQ(list.open(), QList<QObject*>{&b});
    EXPECT_EQ(list.front(), &b);
}

TEST(MenuTable, SixMenusAndFiftyOneConstants) {
    QStringList names;
    for (const auto& m : MenuBar1()) names << m.name;
    EXPECT_EQ(names, (QStringList{"FileMenu", "EditMenu", "CompileMenu", "ControllerMenu", "WindowMenu", "HelpMenu"}));
    EXPECT_EQ(MenuLocalizeModule::ConstantNames().size(), 51);
    EXPECT_EQ(FindMenuDef(QStringLiteral("EditFindNext"))->text, QStringLiteral("Find Next"));
    EXPECT_EQ(FindMenuDef(QStringLiteral("WindowMenu"))->children.size(), kWindowMenuFixedItems);
}

class HelpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, mHome.path());
        platform::Log::clear();
    }
    void TearDown() override { platform::SpecialFolders::clearOverrides(); }
    void writeLinks(const QByteArray& content) {
        const QString dir = mHome.path() + QStringLiteral("/Tavisk Utilities/KV7Basic");
        QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("/HelpLinks.Pref"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir mHome;
};

TEST_F(HelpLinkTest, EveryItemHasAnHttpsAddressAndTranslationsCarryTheirLanguagePair) {
    const QStringList items = HelpLinkItems();
    ASSERT_EQ(items.size(), 27);
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_TRUE(IsAcceptedHelpAddress(HelpLinkAddress(item)));
    }
    EXPECT_TRUE(HelpLinkAddress(QStringLiteral("KV7BasicManualDeutsche")).contains(QStringLiteral("sl=ja&tl=de")));
    EXPECT_TRUE(HelpLinkAddress(QStringLiteral("QUENTARSoftwaresItaliana")).contains(QStringLiteral("tl=it")));
    EXPECT_FALSE(HelpLinkAddress(QStringLiteral("QUENTALSoftwaresEnglish")).contains(QStringLiteral("tl=")));
    EXPECT_TRUE(HelpLinkAddress(QStringLiteral("KV7BasicmanualWebtranslation")).isEmpty());
}

TEST_F(HelpLinkTest, SettingsReplaceAddressesButOnlyHttpsIsAccepted) {
    writeLinks("KV7BasicManual日本語\nhttps://docs.example.net/kv7/\n"
               "QUENTALBlog日本語\nfile:///etc/passwd\n"
               "QUENTALBlogEnglish\nhttp://plain.example.net/\n"
               "QUENTALBlogDeutsche\njavascript:alert(1)\n");
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("KV7BasicManual日本語")), QStringLiteral("https://docs.example.net/kv7/"));
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlog日本語")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlog日本語")));
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlogEnglish")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlogEnglish")));
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlogDeutsche")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlogDeutsche")));
    EXPECT_EQ(platform::Log::lines().size(), 3);
}

TEST(Packaging, TheDesktopFileAndMimeTypesDeclareTheFourDocumentKinds) {
    QFile desktop(QStringLiteral(KV7_PACKAGING_DIR "/kv7basic.desktop"));
    QFile mime(QStringLiteral(KV7_PACKAGING_DIR "/kv7basic-mime.xml"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    const QString xml = QString::fromUtf8(mime.readAll());
    // Files handed over by the desktop arrive as arguments.
    EXPECT_TRUE(entry.contains(QLatin1String("\nExec=kv7basic %F\n")));
    EXPECT_TRUE(entry.contains(QLatin1String("\nIcon=kv7basic\n")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(KV7_PACKAGING_DIR "/kv7basic.svg")));
    QStringList declared;
    for (const QString& line : entry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("MimeType="))) declared = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QStringList kinds;
    for (const FileType& t : FileTypes()) {
        const QString ext = t.extensions;
        if (KindOf(QStringLiteral("/d/x") + ext, QString()) == DocumentKind::None) continue;
        SCOPED_TRACE(t.name.toStdString());
        kinds << t.mimeType;
        EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"%1\">").arg(t.mimeType)));
        EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*%1\" case-sensitive=\"false\"/>").arg(ext)));
    }
    EXPECT_EQ(kinds.size(), 4);
    declared.sort();
    kinds.sort();
    EXPECT_EQ(declared.join(QLatin1Char(';')).toStdString(), kinds.join(QLatin1Char(';')).toStdString());
}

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
    ASSERT_TRUE(shortTemp.isValid());
    const QString deep = shortTemp.path() + QStringLiteral("/") + QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    struct Env {
        const char* name;
        bool set;
        QByteArray value;
    } saved[] = {{"XDG_RUNTIME_DIR", qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), qgetenv("XDG_RUNTIME_DIR")},
                 {"TMPDIR", qEnvironmentVariableIsSet("TMPDIR"), qgetenv("TMPDIR")}};
    qputenv("XDG_RUNTIME_DIR", deep.toLocal8Bit());
    qputenv("TMPDIR", shortTemp.path().toLocal8Bit());
    const QString name = InstanceChannel::serverName();
    bool listening = false;
    {
        InstanceChannel server;
        listening = server.listen();
    }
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
    body();
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
    if (hadTmp) qputenv("TMPDIR", tmp);
    else qunsetenv("TMPDIR");
}
}  // namespace

TEST(InstanceChannel, WithoutARuntimeFolderTheSocketLivesInAFolderOnlyTheUserEnters) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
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
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        r.prepare();
        WithoutRuntimeFolder(temp.path(), [&] {
            const QString name = InstanceChannel::serverName();
            if (!r.usable) {
                EXPECT_TRUE(name.isEmpty()) << r.what;
                InstanceChannel server;
                EXPECT_FALSE(server.listen()) << r.what;
                EXPECT_FALSE(InstanceChannel::forwardToRunning({"/tmp/x.bas"}, 200)) << r.what;
                return;
            }
            EXPECT_EQ(QFileInfo(name).absolutePath(), folder) << r.what;
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0) << r.what;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << r.what;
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

}  // namespace
