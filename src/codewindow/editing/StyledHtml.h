#pragma once
// Copy as HTML: style runs to an HTML fragment of font, b, i, u tags,
// character entities and <br> line breaks; and the style runs of a stretch of
// source text as the editor colours it, from the line classifier.
#include "codewindow/editing/LineColoring.h"

#include <QList>
#include <QString>
#include <array>

namespace editing {

struct StyleRun {
    QString text;       // line ends are CR
    QString font;       // may be empty
    double size = 12;   // points
    quint32 color = 0;  // 0xRRGGBB
    bool bold = false, italic = false, underline = false;
    friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

QString ToHTML(const QList<StyleRun>& runs);
int PointsToHTMLSize(int points);
QString ColorToString(quint32 rgb);  // "RRGGBB", upper case
QString HTMLescape(const QString& text);
bool StyleRunsIdentical(const StyleRun& a, const StyleRun& b, bool ignoreStyles);

// The editor's look: the settings' source font, size and syntax colours.
struct SyntaxPalette {
    QString font = QStringLiteral("Monospace");
    int size = 14;
    std::array<quint32, kColorKeyCount> color{
        0x000000,  // Plain      mTextBlack
        0x800000,  // Comment    mTextComments
        0x006633,  // Marker     mTextMarker
        0x6600F0,  // String     mTextStrings
        0xD25675,  // Operator   mTextOperator
        0x0000FF,  // Keyword    mTextKeywords
        0xC88033,  // Conditional mTextConditional
        0xE7E31F,  // Notice     mTextNotice
        0x336698,  // Number     mTextNumbers
    };
    quint32 of(ColorKey k) const { return color[size_t(k)]; }
    friend bool operator==(const SyntaxPalette&, const SyntaxPalette&) = default;
};

// Appends text in the palette's font and size and the given colour, to the
// last run when that has the same colour.
void AppendColouredRun(QList<StyleRun>& runs, QStringView text, quint32 color, const SyntaxPalette& palette);

// The runs of text[start, start + length) coloured line by line; leading
// TABs and line ends carry the base style (the palette's font, size, black).
QList<StyleRun> ColouredRuns(const QString& text, int start, int length, const SyntaxPalette& palette);

}  // namespace editing
