// The Window-menu list, the help links and the packaging.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/DocumentTypes.h"
#include "app/core/HelpLinks.h"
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

}  // namespace
