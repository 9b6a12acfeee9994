/*
 * Finds the web address to open for a Help menu item. The menu list and the built-in address table
 * are both put together from kLanguages, so their names must be formed alike. HelpLinkAddress asks
 * the built-in table first, then reads the user's link file and prefers its address if
 * IsAcceptedHelpAddress agrees.
 */
#include "app/core/HelpLinks.h"

#include <QDir>
#include <QHash>
#include <QUrl>
#include <QUrlQuery>

#include "app/core/PreferClass.h"
#include "app/core/SettingsFile.h"
#include "platform/Localization.h"
#include "platform/Log.h"

namespace dazaRorirUtil {
namespace {
const QString kSite = QStringLiteral("https://kv7basic.example.org");
const QString kTranslator = QStringLiteral("https://translate.example.org/translate");
constexpr qint64 kMaxLinkFileSize = 64 * 1024;

struct Language {
    const char* suffix;  // the item name's ending
    const char* code;    // the translation target
};
// The order is that of the translated items in the menu. An ending is part of the item name, so
// changing one also stops the user's existing lines for that item from matching.
constexpr Language kLanguages[] = {{"English", "en"},   {"한국어", "ko"},      {"Deutsche", "de"},
                                   {"Italiana", "it"},  {"Française", "fr"},  {"Española", "es"},
                                   {"Portuguesa", "pt"}, {"这边中文版", "zh-CN"}};

QString translated(const QString& page, const char* code) {
    QUrl url(kTranslator);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("sl"), QStringLiteral("ja"));
    q.addQueryItem(QStringLiteral("tl"), QLatin1String(code));
    // QUrlQuery takes its values already encoded. Without this step an "&" or "#" in the page
    // address would be read as part of the outer address; "/ja/" goes in as "%2Fja%2F".
    q.addQueryItem(QStringLiteral("u"), QString::fromLatin1(QUrl::toPercentEncoding(page)));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

const QHash<QString, QString>& defaults() {
    // The table is filled once, at the first call, and shared by later ones.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QString manual = kSite + QStringLiteral("/ja/manual/");
        const QString blog = kSite + QStringLiteral("/ja/blog/");
        const QString software = kSite + QStringLiteral("/ja/software/");
        t.insert(QStringLiteral("KV7BasicManual日本語"), manual);
        t.insert(QStringLiteral("QUENTALBlog日本語"), blog);
        t.insert(QStringLiteral("QUENTALSoftwares日本語"), software);
        for (const Language& l : kLanguages) {
            const QString s = QString::fromUtf8(l.suffix);
            t.insert(QStringLiteral("KV7BasicManual") + s, translated(manual, l.code));
            t.insert(QStringLiteral("QUENTALBlog") + s, translated(blog, l.code));
            // The Italian software item carries its own spelling.
            const QString prefix = s == QLatin1String("Italiana") ? QStringLiteral("QUENTARSoftwares")
                                                                  : QStringLiteral("QUENTALSoftwares");
            t.insert(prefix + s, translated(software, l.code));
        }
        // The English software page is a page of its own, not a translation.
        t.insert(QStringLiteral("QUENTALSoftwaresEnglish"), kSite + QStringLiteral("/en/software/"));
        return t;
    }();
    return table;
}

// Pairs: an item name line, then its address line. The file is the user's
// own and never written here; it is read at each choice of a link, and its
// damage is told once.
SettingsFile& linkFile() {
    static SettingsFile file({kMaxLinkFileSize, SettingsFile::PairShape, false});
    return file;
}

QString linkFilePath() {
    const QString folder = PreferClass::GetPreferFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("HelpLinks.Pref"));
}

QHash<QString, QString> fromSettings() {
    QHash<QString, QString> t;
    const QString path = linkFilePath();
    // Without a settings folder the table stays empty and the built-in addresses apply.
    if (path.isEmpty()) return t;
    linkFile().setPath(path);
    linkFile().read({[] { return QStringList(); },
                     [&t](const QStringList& lines, SettingsNotes&) {
                         // The bound i + 1 drops a last name that has no address line: five lines
                         // give the pairs 0-1 and 2-3. When a name occurs twice, the later address
                         // replaces the earlier one.
                         for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
                             t.insert(lines.at(i), lines.at(i + 1).trimmed());
                     },
                     {}});
    return t;
}
}  // namespace

// Each head gives its Japanese item and then the eight languages, so 3 x 9 = 27 items.
QStringList HelpLinkItems() {
    QStringList items;
    const char* const heads[] = {"KV7BasicManual", "QUENTALBlog", "QUENTALSoftwares"};
    for (const char* head : heads) {
        items << QString::fromUtf8(head) + QStringLiteral("日本語");
        for (const Language& l : kLanguages) {
            const QString s = QString::fromUtf8(l.suffix);
            // The same exception as in defaults(); if the two differed, this menu item would find
            // no address.
            const bool italianSoftware = s == QLatin1String("Italiana") && QLatin1String(head) == QLatin1String("QUENTALSoftwares");
            items << (italianSoftware ? QStringLiteral("QUENTARSoftwares") : QString::fromUtf8(head)) + s;
        }
    }
    return items;
}

QString DefaultHelpLinkAddress(const QString& item) { return defaults().value(item); }

// Relative addresses fail for want of a scheme, and one with a user name before the host is
// refused. Port, path and query are not examined. QUrl lowers the scheme's letters, so "HTTPS"
// passes too.
bool IsAcceptedHelpAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

QString HelpLinkAddress(const QString& item) {
    const QString fallback = DefaultHelpLinkAddress(item);
    // An item without a built-in address ends here, so the user's file can replace addresses but
    // not add items.
    if (fallback.isEmpty()) return {};
    const QHash<QString, QString> settings = fromSettings();
    const auto it = settings.constFind(item);
    if (it == settings.constEnd()) return fallback;
    if (IsAcceptedHelpAddress(it.value())) return it.value();
    platform::Log::SetLog(KV7_TEXT("App.kHelpLinkRefused",
                                   "The address of the Help item \"%1\" in %2 is not an https:// address; the "
                                   "built-in page is opened instead.")
                              .arg(item, QDir::toNativeSeparators(linkFilePath())));
    return fallback;
}

}  // namespace dazaRorirUtil
