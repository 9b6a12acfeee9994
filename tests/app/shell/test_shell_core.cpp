// The Window-menu list, the menu texts and their mnemonics, the help links
// and the packaging.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/DocumentTypes.h"
#include "app/core/HelpLinks.h"
#include "app/core/MenuMnemonics.h"
#include "app/core/MenuTable.h"
#include "app/core/WindowRegistry.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SpecialFolders.h"

using namespace dazaRorirUtil;

namespace {

// Reads the global gWindowMenu in its own order, so one comparison checks the titles, their order
// and their number together.
QStringList titles() {
    QStringList t;
    for (const auto& e : gWindowMenu.entries()) t << e.title;
    return t;
}

// gWindowMenu is a global, so the first comparison holds only if the list starts empty, and the
// test has to take out all it put in before it ends.
TEST(WindowMenuList, EntriesFollowWindowsByIdentityNotTitle) {
    QObject a, b, c;
    gWindowMenu.add(&a, QStringLiteral("Untitled01.bas"));
    gWindowMenu.add(&b, QStringLiteral("walk.bas"));
    gWindowMenu.add(&c, QStringLiteral("walk.bas"));
    // Adding a window that is already listed neither makes a second entry nor changes its title:
    // the list still shows walk.bas for c, not "again".
    gWindowMenu.add(&c, QStringLiteral("again"));
    EXPECT_EQ(titles(), (QStringList{"Untitled01.bas", "walk.bas", "walk.bas"}));
    // b and c share the title walk.bas, so the titles alone could not tell which entry went; the
    // pointer check below shows that c stayed.
    CloseThisWindow(&b);
    ASSERT_EQ(gWindowMenu.entries().size(), 2);
    EXPECT_EQ(gWindowMenu.entries().at(1).window.data(), &c);
    gWindowMenu.setTitle(&a, QStringLiteral("saved.bas"));
    EXPECT_EQ(titles(), (QStringList{"saved.bas", "walk.bas"}));
    // Closing a window that was never added must leave the other entries alone.
    QObject never;
    CloseThisWindow(&never);
    EXPECT_EQ(gWindowMenu.entries().size(), 2);
    {
        // This window is destroyed at the end of the block without CloseThisWindow, and its entry
        // has to go by itself, or the menu would keep an entry for a dead object.
        QObject gone;
        gWindowMenu.add(&gone, QStringLiteral("gone"));
    }
    EXPECT_EQ(gWindowMenu.entries().size(), 2);
    CloseThisWindow(&a);
    CloseThisWindow(&c);
    EXPECT_TRUE(gWindowMenu.entries().isEmpty());
}

// Appending counts as activating: b is in front until a is activated. Once a is removed the front
// falls back to b, the one window still open.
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
    EXPECT_EQ(FindMenuDef(QStringLiteral("EditFindNext"))->text, QStringLiteral("Find &Next"));
    // The table's children of WindowMenu are its fixed items alone, so the table and
    // kWindowMenuFixedItems have to change together.
    EXPECT_EQ(FindMenuDef(QStringLiteral("WindowMenu"))->children.size(), kWindowMenuFixedItems);
}

// Ampersands are read from the left in pairs. In "R&&&D.bas" the first two stand for one literal
// ampersand and the third marks D, which gives the key D and the plain text "R&D.bas". A key in
// brackets is dropped with its brackets and the space before them, while dots after it stay. Keys
// are reported in upper case, so "(&o)" gives O.
TEST(MenuMnemonics, KeysAreReadAndDroppedAsAUserReadsTheText) {
    const struct {
        const char* text;
        char key;  // 0: none
        const char* plain;
    } cases[] = {
        {"&File", 'F', "File"},           {"Save &As...", 'A', "Save As..."}, {"R&&D", 0, "R&D"},
        {"R&&&D.bas", 'D', "R&D.bas"},    {"ファイル(&F)", 'F', "ファイル"},  {"開く(&o)...", 'O', "開く..."},
        {"plain", 0, "plain"},            {"16 (&A)", 'A', "16"},             {"", 0, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // No key is a null QChar, which is what the 0 in the table turns into.
        EXPECT_EQ(MnemonicOf(text), c.key ? QChar(QLatin1Char(c.key)) : QChar()) << c.text;
        EXPECT_EQ(WithoutMnemonic(text), QString::fromUtf8(c.plain)) << c.text;
    }
    EXPECT_EQ(EscapedForMenu(QStringLiteral("R&D & more")), QStringLiteral("R&&D && more"));
    // Escaping and then stripping must give the title back, or a file name with an ampersand would
    // change on its way through a menu.
    EXPECT_EQ(WithoutMnemonic(EscapedForMenu(QStringLiteral("R&D"))), QStringLiteral("R&D"));
}

// Each menu's texts come out with one key each, none shared; a text's own
// key stands unless an earlier text holds it.
TEST(MenuMnemonics, EveryTextOfAMenuGetsAKeyNoOtherTextOfItUses) {
    // Keys already written are set aside first, so "Open" has to take p when "&Options" follows.
    // In the text sizes, "10" takes 1; "11" then has no free character and gets " (&A)" appended;
    // "12" takes its 2 and "14" its 4; "16" finds 1 and 6 both used and gets B. An appended key
    // goes before trailing dots, with a space after digits but none after Japanese text.
    const struct {
        const char* what;
        QStringList texts, expected;
    } cases[] = {
        {"own keys kept", {"&File", "&Edit"}, {"&File", "&Edit"}},
        {"a taken key moves to the next free letter", {"&File", "&Find"}, {"&File", "F&ind"}},
        {"a key written later still wins over a text without one", {"Open", "&Options"}, {"O&pen", "&Options"}},
        {"word starts first", {"&Untitled 1", "Untitled 2", "Untitled 3"}, {"&Untitled 1", "Untitled &2", "Untitled &3"}},
        {"ampersands in a title stay", {"R&&D.bas"}, {"&R&&D.bas"}},
        {"no letter to mark: one written after", {"日本語", "開く..."}, {"日本語(&A)", "開く(&B)..."}},
        {"text sizes", {"8", "6", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24"},
         {"&8", "&6", "&9", "&10", "11 (&A)", "1&2", "1&4", "16 (&B)", "18 (&C)", "2&0", "22 (&D)", "24 (&E)"}},
        {"an empty text stays empty", {"", "&New"}, {"", "&New"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList given = WithUniqueMnemonics(c.texts);
        EXPECT_EQ(given, c.expected);
        // Checks the rule itself apart from the expected texts, so a wrong row in the table above
        // cannot hide a missing or shared key.
        QSet<QChar> keys;
        for (const QString& t : given) {
            // An empty text has nothing to mark and is left out of the rule.
            if (t.isEmpty()) continue;
            EXPECT_FALSE(MnemonicOf(t).isNull() || keys.contains(MnemonicOf(t))) << t.toStdString();
            keys.insert(MnemonicOf(t));
        }
        // The keys given the first time now count as the texts' own, so a second pass has to keep
        // them, the appended ones included.
        EXPECT_EQ(WithUniqueMnemonics(given), given) << "applied again, nothing changes";
    }
}

// The keys the table writes are its own: none of them is given away to
// another item of the same menu, so a menu's letters stay as designed.
TEST(MenuMnemonics, NoTwoItemsOfATableMenuWriteTheSameKey) {
    // A std::function rather than auto, because the lambda calls itself by name for submenus.
    std::function<void(const QList<MenuItemDef>&, const QString&)> check = [&](const QList<MenuItemDef>& items,
                                                                               const QString& where) {
        // A fresh map for each level: a submenu may use a letter that its parent menu uses too.
        QHash<QChar, QString> owner;
        for (const MenuItemDef& d : items) {
            if (d.role == MenuItemDef::Role::Separator) continue;
            const QChar key = MnemonicOf(d.text);
            // An item may leave its key out of the table; only written keys can clash.
            if (!key.isNull()) {
                EXPECT_FALSE(owner.contains(key)) << where.toStdString() << ": " << d.text.toStdString() << " and "
                                                  << owner.value(key).toStdString();
                owner.insert(key, d.text);
            }
            if (!d.children.isEmpty()) check(d.children, d.name);
        }
    };
    check(MenuBar1(), QStringLiteral("menu bar"));
    for (const QString& constant : MenuLocalizeModule::ConstantNames())
        EXPECT_FALSE(MnemonicOf(MenuLocalizeModule::Text(constant)).isNull()) << constant.toStdString();
}

// A translation is found under the constant's name as before; one that
// gives no key of its own keeps the English key after its text, and the
// text outside a menu reads without it.
TEST(MenuMnemonics, ATranslationWithoutAKeyKeepsTheEnglishOne) {
    QTemporaryDir dir;
    // The file is named after the language code that is set below.
    QFile f(dir.filePath(QStringLiteral("ja.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One entry a line: the constant's name with its module in front, a tab, then the text.
    f.write("MenuLocalizeModule.kMenu_FileMenu\tファイル\nMenuLocalizeModule.kMenu_FileOpen\t開く...\n"
            "MenuLocalizeModule.kMenu_FileClose\t閉じる(&W)\n");
    // Closing writes out the buffered text before the localization reads the file.
    f.close();
    platform::Localization::setTranslationFolder(dir.path());
    platform::Localization::setLanguage(QStringLiteral("ja"));
    EXPECT_EQ(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileMenu")), QStringLiteral("ファイル(&F)"));
    // The English key O goes in before the dots, not at the very end.
    EXPECT_EQ(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileOpen")), QStringLiteral("開く(&O)..."));
    // The translation brings its own W, so no English key is added.
    EXPECT_EQ(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileClose")), QStringLiteral("閉じる(&W)"));
    EXPECT_EQ(MenuLocalizeModule::PlainText(QStringLiteral("kMenu_FileOpen")), QStringLiteral("開く..."));
    EXPECT_EQ(MenuLocalizeModule::Text(QStringLiteral("kMenu_FileNew")), QStringLiteral("&New")) << "untranslated";
    // Language and folder are global settings; left as they are, later tests would read Japanese
    // texts.
    platform::Localization::setLanguage(QStringLiteral("en"));
    platform::Localization::setTranslationFolder(QString());
    EXPECT_EQ(MenuLocalizeModule::PlainText(QStringLiteral("kMenu_FileOpen")), QStringLiteral("Open..."));
}

// Puts the preferences folder in a temporary home, so the tests neither read nor change the user's
// own link settings. Each test gets a new fixture and with it an empty home.
class HelpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mHome.isValid());
        platform::SpecialFolders::setOverride(platform::SpecialFolders::Preferences, mHome.path());
        // The log is shared by the whole process; it is emptied so that a test can count its own
        // lines.
        platform::Log::clear();
    }
    void TearDown() override { platform::SpecialFolders::clearOverrides(); }
    // Writes the settings file at the path below the overridden preferences folder. The file is
    // closed when f goes out of scope, so the content is on disk before a test looks an address
    // up.
    void writeLinks(const QByteArray& content) {
        const QString dir = mHome.path() + QStringLiteral("/Tavisk Utilities/KV7Basic");
        QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("/HelpLinks.Pref"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir mHome;
};

// No settings file is written here, so these are the built-in addresses.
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
    // A name without an address gives an empty string.
    EXPECT_TRUE(HelpLinkAddress(QStringLiteral("KV7BasicmanualWebtranslation")).isEmpty());
}

TEST_F(HelpLinkTest, SettingsReplaceAddressesButOnlyHttpsIsAccepted) {
    // Names and addresses take turns, one a line. Of the four pairs only the first has an https
    // address.
    writeLinks("KV7BasicManual日本語\nhttps://docs.example.net/kv7/\n"
               "QUENTALBlog日本語\nfile:///etc/passwd\n"
               "QUENTALBlogEnglish\nhttp://plain.example.net/\n"
               "QUENTALBlogDeutsche\njavascript:alert(1)\n");
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("KV7BasicManual日本語")), QStringLiteral("https://docs.example.net/kv7/"));
    // A refused address falls back to the built-in one instead of leaving the item without a link.
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlog日本語")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlog日本語")));
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlogEnglish")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlogEnglish")));
    EXPECT_EQ(HelpLinkAddress(QStringLiteral("QUENTALBlogDeutsche")), DefaultHelpLinkAddress(QStringLiteral("QUENTALBlogDeutsche")));
    // One line for each of the three refused addresses, and none for the accepted one.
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
    // The line breaks on both sides make this match the whole line, not a part of a longer one.
    EXPECT_TRUE(entry.contains(QLatin1String("\nIcon=kv7basic\n")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(KV7_PACKAGING_DIR "/kv7basic.svg")));
    QStringList declared;
    for (const QString& line : entry.split(QLatin1Char('\n'))) {
        // "MimeType=" is 9 characters long. The list may end in a semicolon, and skipping empty
        // parts keeps that from counting as a type.
        if (line.startsWith(QLatin1String("MimeType="))) declared = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    QStringList kinds;
    for (const FileType& t : FileTypes()) {
        const QString ext = t.extensions;
        // File types that do not open as a document are passed over; the made-up path serves only
        // to carry the extension.
        if (KindOf(QStringLiteral("/d/x") + ext, QString()) == DocumentKind::None) continue;
        SCOPED_TRACE(t.name.toStdString());
        kinds << t.mimeType;
        EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"%1\">").arg(t.mimeType)));
        EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*%1\" case-sensitive=\"false\"/>").arg(ext)));
    }
    EXPECT_EQ(kinds.size(), 4);
    // The order of the types does not matter, so both lists are sorted. Comparing them whole also
    // catches a type the desktop file declares too many or twice.
    declared.sort();
    kinds.sort();
    EXPECT_EQ(declared.join(QLatin1Char(';')).toStdString(), kinds.join(QLatin1Char(';')).toStdString());
}

}  // namespace
