#pragma once
// Every user-visible text is a named constant ("Class.kName") with an English
// default in the code; translations live in resources/translations/<lang>.txt
// and are looked up by the constant's full name at run time.
#include <QHash>
#include <QString>

namespace platform {

class Localization {
public:
    // Text of the constant `fullName` in the current language, or `englishDefault`.
    static QString text(const QString& fullName, const QString& englishDefault);
    // Two-letter language code; "en" needs no file. Loads <lang>.txt on change.
    static void setLanguage(const QString& lang);
    static QString language();
    // Qt's own dialogs and controls (choosing a file, a colour, a printer)
    // in the program's language, when the program has a translation for
    // it; otherwise they stay English with the rest. Needs the application.
    static void installToolkitTranslation();
    // Folder the translation files are read from (default: resources/translations).
    static void setTranslationFolder(const QString& folder);
    // Reads one translation file: UTF-8, one "Class.kName<TAB>text" per line,
    // "\n", "\r", "\t" and "\\" escapes in the text, lines starting with '#' ignored.
    static QHash<QString, QString> parseFile(const QByteArray& content);

private:
    static void load();
};

}  // namespace platform

// KV7_TEXT("App.kObjを開く", "Open Object") — the localized constant at its use.
#define KV7_TEXT(fullName, englishDefault) \
    ::platform::Localization::text(QStringLiteral(fullName), QStringLiteral(englishDefault))
