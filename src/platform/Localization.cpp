/*
 * Maps a constant's full name to its text in the current language and falls back to the English
 * default given by the caller. One shared state holds the language, the folder and the table; a
 * change of language or folder rebuilds the table through load(). The first lookup picks the
 * system's language unless one was set before. Qt's own texts follow only when
 * installToolkitTranslation() is called, so it must be called again after a change.
 */
#include "platform/Localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/SpecialFolders.h"

namespace platform {
namespace {
struct State {
    bool languageChosen = false;
    QString language = QStringLiteral("en");
    QString folder;
    QHash<QString, QString> table;
};
State& state() {
    static State s;
    return s;
}
void ensureLanguage() {
    State& s = state();
    if (s.languageChosen) return;
    // Set before setLanguage() runs, so the system's language is looked up once at most.
    s.languageChosen = true;
    // "de_DE" gives "de"; the plain "C" locale gives "c" and counts as English.
    const QString sys = QLocale::system().name().left(2).toLower();
    s.language = sys.isEmpty() || sys == QLatin1String("c") ? QStringLiteral("en") : sys;
    Localization::setLanguage(s.language);
}
}  // namespace

QString Localization::text(const QString& fullName, const QString& englishDefault) {
    ensureLanguage();
    const auto it = state().table.constFind(fullName);
    return it == state().table.constEnd() ? englishDefault : it.value();
}

void Localization::setLanguage(const QString& lang) {
    State& s = state();
    s.languageChosen = true;
    s.language = lang.isEmpty() ? QStringLiteral("en") : lang;
    load();
}

QString Localization::language() {
    ensureLanguage();
    return state().language;
}

void Localization::installToolkitTranslation() {
    static QTranslator* toolkit = nullptr;
    ensureLanguage();
    if (!QCoreApplication::instance()) return;
    if (toolkit) {
        QCoreApplication::removeTranslator(toolkit);
        delete toolkit;
        toolkit = nullptr;
    }
    // An empty table means English or no translation file: Qt's texts then stay English too.
    if (state().table.isEmpty()) return;
    auto* qt = new QTranslator;
    if (qt->load(QStringLiteral("qtbase_") + state().language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        toolkit = qt;
    } else {
        delete qt;
    }
}

void Localization::setTranslationFolder(const QString& folder) {
    // Before a language is chosen this loads nothing, as the state starts with "en"; the first
    // lookup then reads from this folder.
    state().folder = folder;
    load();
}

QHash<QString, QString> Localization::parseFile(const QByteArray& content) {
    QHash<QString, QString> table;
    const QString all = QString::fromUtf8(content);
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Skips a line without a tab (-1) and one with an empty key (0).
        if (tab <= 0) continue;
        const QString key = line.left(tab);
        const QString raw = line.mid(tab + 1);
        QString value;
        value.reserve(raw.size());
        for (int i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            // A backslash takes the next character with it, so "\\n" in the file gives a backslash
            // and an "n", not a line break. One at the very end of the line is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar n = raw.at(++i);
                if (n == QLatin1Char('n')) value += QLatin1Char('\n');
                else if (n == QLatin1Char('r')) value += QLatin1Char('\r');
                else if (n == QLatin1Char('t')) value += QLatin1Char('\t');
                else value += n;
            } else {
                value += c;
            }
        }
        // A key given twice keeps its last text.
        table.insert(key, value);
    }
    return table;
}

void Localization::load() {
    State& s = state();
    // Cleared first, so a missing file leaves no texts of the former language.
    s.table.clear();
    if (s.language == QLatin1String("en")) return;
    const QString folder = s.folder.isEmpty() ? SpecialFolders::resource(QStringLiteral("translations")) : s.folder;
    QFile f(QDir(folder).filePath(s.language + QStringLiteral(".txt")));
    if (!f.open(QIODevice::ReadOnly)) return;  // no translation: English defaults
    s.table = parseFile(f.readAll());
}

}  // namespace platform
