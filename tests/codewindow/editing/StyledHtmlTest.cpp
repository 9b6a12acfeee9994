/*
 * Checks how styled runs of text become HTML, and how source text is cut into such runs. The first
 * tests feed hand-made runs to ToHTML and compare the markup; the later ones colour program text
 * with ColouredRuns, once through to HTML against a stored file and once looking at the runs
 * themselves. Lines in source text are separated by a carriage return.
 */
#include "codewindow/editing/StyledHtml.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace editing;

namespace {

// The defaults describe black 12 point text with no face and no style, so a table row names just
// what differs from that. The text is decoded as UTF-8, which is why some rows spell characters as
// bytes.
StyleRun run(const char* text, const char* font = "", double size = 12, quint32 color = 0, bool b = false,
             bool i = false, bool u = false) {
    StyleRun r;
    r.text = QString::fromUtf8(text);
    r.font = QString::fromUtf8(font);
    r.size = size;
    r.color = color;
    r.bold = b;
    r.italic = i;
    r.underline = u;
    return r;
}

// Sizes 12 and 13 give no size attribute, although PointsToHTMLSize maps them to 1 and 2. The tags
// nest as font, b, i, u: a style change opens or closes inside the font tag, while a colour change
// closes them all and starts again.
TEST(ToHTML, Table) {
    const struct {
        const char* name;
        QList<StyleRun> runs;
        const char* html;
    } rows[] = {
        {"no_runs", {}, ""},
        {"plain_black_12", {run("abc")}, "abc"},
        {"plain_black_13", {run("abc", "", 13)}, "abc"},
        {"named_font", {run("abc", "Monaco")}, "<font face='Monaco'>abc</font>"},
        {"size_18", {run("a", "", 18)}, "<font size='4'>a</font>"},
        {"size_40", {run("a", "", 40)}, "<font size='7'>a</font>"},
        {"colour", {run("a", "", 12, 0x0080FF)}, "<font color='#0080FF'>a</font>"},
        {"two_colours", {run("a", "", 12, 0xFF0000, true), run("b", "", 12, 0x00FF00, true)},
         "<font color='#FF0000'><b>a</b></font><font color='#00FF00'><b>b</b></font>"},
        {"bold_switch_inside_font", {run("a", "F"), run("b", "F", 12, 0, true)}, "<font face='F'>a<b>b</b></font>"},
        {"italic_inside_bold", {run("a", "F", 12, 0, true), run("b", "F", 12, 0, true, true), run("c", "F", 12, 0, true)},
         "<font face='F'><b>a<i>b</i>c</b></font>"},
        {"underline_closes_first", {run("a", "F", 12, 0, true, true, true)}, "<font face='F'><b><i><u>a</u></i></b></font>"},
        {"escaping", {run("'<a> & b\"")}, "'&lt;a&gt; &amp; b\""},
        {"line_ends", {run("a\rb\r\nc\nd")}, "a<br>b<br>c<br>d"},
        {"entities", {run("\xC3\xA9\xE2\x80\x9C\xE2\x89\xA0\xE2\x82\xAC")}, "&eacute;&#147;<>&euro;"},
        {"japanese_passes", {run("\xE3\x81\x82")}, "\xE3\x81\x82"},
        {"face_is_escaped", {run("x", "a'><script>")}, "<font face='a&#39;&gt;&lt;script&gt;'>x</font>"},
    };
    for (const auto& r : rows) EXPECT_EQ(ToHTML(r.runs), QString::fromUtf8(r.html)) << r.name;
}

TEST(ToHTML, SizesAndColourString) {
    const int points[] = {1, 12, 13, 15, 16, 17, 18, 21, 22, 26, 27, 38, 39, 200};
    const int sizes[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    // Neighbouring points sit on both sides of a step: 15 still gives 2 and 16 gives 3.
    for (size_t i = 0; i < std::size(points); ++i) EXPECT_EQ(PointsToHTMLSize(points[i]), sizes[i]) << points[i];
    EXPECT_EQ(ColorToString(0x0080FF), QStringLiteral("0080FF"));
}

TEST(ColouredRuns, SelectionGoldenHtml) {
    SyntaxPalette palette;
    palette.font = QStringLiteral("Monaco");
    palette.size = 12;
    const QString text = QStringLiteral("MAIN:\r\tMOVE G6A,100 'go <now>\rIF A>1 THEN \"s\"");
    const QString html = ToHTML(ColouredRuns(text, 0, int(text.size()), palette));
    QFile golden(QStringLiteral(KV7_TEST_DATA "/editing/coloured_selection.html"));
    // A golden file that can't be opened leaves the expected text empty, so the comparison fails
    // instead of being skipped.
    const QString expected = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()).trimmed() : QString();
    if (html != expected) {  // leave the actual output beside the build for comparison
        QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
        QFile out(QStringLiteral(KV7_TEST_OUTPUT "/coloured_selection.html"));
        if (out.open(QIODevice::WriteOnly)) out.write(html.toUtf8());
    }
    EXPECT_EQ(html, expected);
}

TEST(ColouredRuns, PartOfALine) {
    SyntaxPalette p;
    // The numbers are a start and a length: eight characters from offset 2 are "VE G6A,1". The cut
    // word keeps the colour of the whole keyword.
    const QList<StyleRun> runs = ColouredRuns(QStringLiteral("MOVE G6A,100"), 2, 8, p);
    ASSERT_EQ(runs.size(), 5);  // "VE", " ", "G6A", ",", "1"
    EXPECT_EQ(runs[0].text, QStringLiteral("VE"));
    EXPECT_EQ(runs[0].color, p.of(ColorKey::Keyword));
    EXPECT_EQ(runs[4].text, QStringLiteral("1"));
    EXPECT_EQ(runs[4].color, p.of(ColorKey::Number));
}

}  // namespace
