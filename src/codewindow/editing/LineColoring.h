#pragma once
// Syntax colouring of one dazaRORIR source line, without any widget: the
// line is cut into tokens and every character gets the colour key of its
// token kind. The editor maps keys to the colours of the settings.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace editing {

enum class ColorKey : quint8 {
    Plain,        // mTextBlack
    Comment,      // mTextComments
    Marker,       // mTextMarker (labels)
    String,       // mTextStrings
    Operator,     // mTextOperator
    Keyword,      // mTextKeywords
    Conditional,  // mTextConditional
    Notice,       // mTextNotice
    Number,       // mTextNumbers
};
constexpr int kColorKeyCount = 9;
const char* ColorKeyName(ColorKey key);

struct ColorRun {
    int start = 0;   // offset in the line (leading TABs included)
    int length = 0;
    ColorKey key = ColorKey::Plain;
    friend bool operator==(const ColorRun&, const ColorRun&) = default;
};

// Number of leading TABs: they keep the editor's base style.
int LeadingTabCount(QStringView line);

// Tokens of the line after its leading TABs; joined they give that text back.
QStringList TokenizeLine(QStringView line);

// The colour runs of a line (without its line end): consecutive,
// non-overlapping, covering the line from its first non-TAB character to its
// end, neighbouring runs of one key merged. An empty or TAB-only line gives none.
// The text before the first colon takes the label colour only where the line
// declares a label (CodeDeclaresLabel), as the compiler reads it.
QList<ColorRun> ClassifyLine(QStringView line);

// A number as the compiler reads one: decimal integers, fractions and
// exponents ("12", "12.5", ".5", "3.", "1E3"), and &H, &O and &B numbers.
bool IsNumericToken(QStringView token);

}  // namespace editing
