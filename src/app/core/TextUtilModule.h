#pragma once
// Word lists and delimiter sets of the colouring, the two font lists of the
// preferences window, and text conversion between file form (Shift-JIS,
// CR LF) and memory form (Unicode, CR).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace TextUtilModule {

inline const QString gTAB = QStringLiteral("\t");
// "' +-*/=<>%(),:" + TAB: every delimiter of the colouring tokenizer.
inline const QString gDIV = QStringLiteral("' +-*/=<>%(),:\t");
// Neutral delimiters, which keep the base colour.
inline const QString gDIVN = QStringLiteral(" (),\t");
// Operator characters.
inline const QString gDIVC = QStringLiteral("+-*/=<>%");

extern const QString gColorCmd;    // 98 keywords
extern const QString gColorIFFOR;  // 8 conditional words
extern const QString gColor2000;   // 11 notice words
// The words of a "<--W-->" list, in stored order.
QStringList WordsOf(const QString& list);

// Font lists: "System", "-", fixed-pitch fonts, "-", proportional fonts; and
// the fixed-pitch fonts alone. `widthOf(family, text)` measures at 12 points.
extern QStringList gFontList;
extern QStringList gFontProp;
void SetFontList(const QStringList& families, const std::function<double(const QString&, const QString&)>& widthOf);

// Every line end (CR LF, CR, LF) becomes `eol`.
QString NormalizeLineEnds(const QString& text, const QString& eol);
QByteArray NormalizeLineEnds(const QByteArray& text, const QByteArray& eol);

struct FileText {
    QString text;   // memory form
    bool ok = true; // false: some bytes were not Shift-JIS (shown as U+FFFD)
    qsizetype badOffset = -1;
};
// File form to memory form: line ends to CR, then Shift-JIS to Unicode.
FileText SJISFileToText(const QByteArray& bytes);
inline QString SJIStoUTF8MacEOL(const QByteArray& bytes) { return SJISFileToText(bytes).text; }

struct FileBytes {
    QByteArray bytes;  // file form; empty unless ok
    bool ok = true;    // false: some characters have no Shift-JIS form
    QString badChars;  // those characters
    qsizetype badIndex = -1;
};
// Memory form to file form: line ends to CR LF, then Unicode to Shift-JIS.
// A character Shift-JIS cannot hold is reported; the text is never written
// as UTF-8 behind the caller's back.
FileBytes UTF8toSJISWinEOL(const QString& text);

}  // namespace TextUtilModule
