#pragma once
// Shared by the source editor's parts (SourceEditor*.cpp) only.
#include "platform/Log.h"

#include <QString>
#include <exception>

namespace editing::sourceeditor {

// Every line end becomes a real line of the document: a soft line break
// (U+2028) or paragraph separator would read back as a line end without
// being a line of its own, and line numbers would drift from the file's.
inline QString toDocument(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    s.replace(QChar::ParagraphSeparator, u'\n');
    return s;
}

// Runs a handler and logs a failure the way every handler of the window does.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        platform::Log::error(QString::fromLatin1(what), QStringLiteral("CodeWindow"));
    }
}

}  // namespace editing::sourceeditor
