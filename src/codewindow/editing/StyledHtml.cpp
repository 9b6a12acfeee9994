/*
 * Turns editor text into coloured HTML. ColouredRuns classifies the lines a selection touches and
 * collects the selected characters into runs of one colour through AppendColouredRun; ToHTML then
 * writes the runs, opening and closing tags only where the format changes from one run to the
 * next. Text passes through HTMLescape and font names through escapeAttribute, so neither can be
 * read as markup. The only shared state is the entity table, which is filled once and then just
 * read.
 */
#include "codewindow/editing/StyledHtml.h"

#include <QHash>

namespace editing {

namespace {

// Built on the first call and kept for the life of the program. Besides entities it holds plain
// replacements, such as three dots for the ellipsis and two letters for a ligature. The numeric
// references from 128 to 159 rely on HTML parsers reading that range as Windows-1252, so 150 shows
// as an en dash.
const QHash<char16_t, QString>& escapeTable() {
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        const std::pair<char16_t, const char*> entries[] = {
            {0x26, "&amp;"},     {0x3C, "&lt;"},      {0x3E, "&gt;"},      {0xA0, "&nbsp;"},
            {0xA1, "&iexcl;"},   {0xA2, "&cent;"},    {0xA3, "&pound;"},   {0xA5, "&yen;"},
            {0xA7, "&sect;"},    {0xA8, "&uml;"},     {0xA9, "&copy;"},    {0xAA, "&ordf;"},
            {0xAB, "&laquo;"},   {0xAC, "&not;"},     {0xAE, "&reg;"},     {0xAF, "&macr;"},
            {0xB0, "&deg;"},     {0xB1, "&plusmn;"},  {0xB4, "&acute;"},   {0xB5, "&micro;"},
            {0xB6, "&para;"},    {0xB7, "&middot;"},  {0xBA, "&ordm;"},    {0xBB, "&raquo;"},
            {0xBF, "&iquest;"},  {0xC0, "&Agrave;"},  {0xC1, "&#193;"},    {0xC2, "&Acirc;"},
            {0xC3, "&Atilde;"},  {0xC4, "&Auml;"},    {0xC5, "&Aring;"},   {0xC6, "&AElig;"},
            {0xC7, "&Ccedil;"},  {0xC8, "&#200;"},    {0xC9, "&Eacute;"},  {0xCA, "&#202;"},
            {0xCB, "&Euml;"},    {0xCC, "&Igrave;"},  {0xCD, "&Iacute;"},  {0xCE, "&Icirc;"},
            {0xCF, "&Iuml;"},    {0xD1, "&Ntilde;"},  {0xD2, "&Ograve;"},  {0xD3, "&Oacute;"},
            {0xD4, "&Ocirc;"},   {0xD5, "&Otilde;"},  {0xD6, "&Ouml;"},    {0xD8, "&Oslash;"},
            {0xD9, "&Ugrave;"},  {0xDA, "&Uacute;"},  {0xDB, "&Ucirc;"},   {0xDC, "&Uuml;"},
            {0xDF, "&szlig;"},   {0xE0, "&agrave;"},  {0xE1, "&aacute;"},  {0xE2, "&acirc;"},
            {0xE3, "&atilde;"},  {0xE4, "&auml;"},    {0xE5, "&aring;"},   {0xE6, "&aelig;"},
            {0xE7, "&ccedil;"},  {0xE8, "&egrave;"},  {0xE9, "&eacute;"},  {0xEA, "&ecirc;"},
            {0xEB, "&euml;"},    {0xEC, "&igrave;"},  {0xED, "&iacute;"},  {0xEE, "&icirc;"},
            {0xEF, "&iuml;"},    {0xF1, "&ntilde;"},  {0xF2, "&ograve;"},  {0xF3, "&oacute;"},
            {0xF4, "&ocirc;"},   {0xF5, "&otilde;"},  {0xF6, "&ouml;"},    {0xF7, "&divide;"},
            {0xF8, "&oslash;"},  {0xF9, "&ugrave;"},  {0xFA, "&uacute;"},  {0xFB, "&ucirc;"},
            {0xFC, "&uuml;"},    {0xFF, "&yuml;"},    {0x152, "&#140;"},   {0x153, "&#156;"},
            {0x178, "&#159;"},   {0x192, "&#131;"},   {0x2013, "&#150;"},  {0x2014, "&#151;"},
            {0x2018, "'"},       {0x2019, "'"},       {0x201C, "&#147;"},  {0x201D, "&#148;"},
            {0x2020, "&#134;"},  {0x2021, "&#135;"},  {0x2022, "&#149;"},  {0x2026, "..."},
            {0x2030, "&#137;"},  {0x2122, "&#153;"},  {0x221A, "&#8730;"}, {0x2260, "<>"},
            {0x2264, "&lt;="},   {0x2265, "&gt;="},   {0xFB01, "fi"},      {0xFB02, "fl"},
            {0x20AC, "&euro;"},
        };
        for (const auto& [c, s] : entries) t.insert(c, QString::fromLatin1(s));
        return t;
    }();
    return table;
}

// Sizes 12 and 13 and black count as the default look and need no tag. ToHTML repeats these tests
// for each attribute, so both places must change together, or a font tag could come out without
// attributes.
bool needsFontTag(const StyleRun& r) {
    return !r.font.isEmpty() || (r.size != 12 && r.size != 13) || (r.color & 0xFFFFFF) != 0;
}

// The font face is the one attribute that comes from outside the markup's
// own vocabulary: quote and markup characters in it are written as entities.
QString escapeAttribute(const QString& s) {
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        // ToHTML puts the face in single quotes, so a bare apostrophe in the name would end the
        // attribute early.
        case '\'': out += QLatin1String("&#39;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

void closeStyles(QString& out, const StyleRun& r) {
    if (r.underline) out += QLatin1String("</u>");
    if (r.italic) out += QLatin1String("</i>");
    if (r.bold) out += QLatin1String("</b>");
}

}  // namespace

// Maps points to the seven HTML font sizes by upper bounds: 14 gives 2, 24 gives 5, and anything
// above 38 gives 7.
int PointsToHTMLSize(int p) {
    if (p <= 12) return 1;
    if (p <= 15) return 2;
    if (p <= 17) return 3;
    if (p <= 21) return 4;
    if (p <= 26) return 5;
    if (p <= 38) return 6;
    return 7;
}

QString ColorToString(quint32 rgb) {
    // Padded to six digits, with the bits above the low 24 dropped: 0xFF becomes 0000FF.
    return QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// With ignoreStyles only the font attributes count, which is how ToHTML decides whether an open
// font tag can stay open while bold, italic or underline change.
bool StyleRunsIdentical(const StyleRun& a, const StyleRun& b, bool ignoreStyles) {
    if (a.font.compare(b.font, Qt::CaseInsensitive) != 0 || a.size != b.size ||
        (a.color & 0xFFFFFF) != (b.color & 0xFFFFFF))
        return false;
    return ignoreStyles || (a.bold == b.bold && a.italic == b.italic && a.underline == b.underline);
}

QString HTMLescape(const QString& text) {
    const auto& table = escapeTable();
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // Skips the LF of a CR LF pair, which would otherwise give a second break.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += QLatin1String("<br>");
        } else if (c == u'\n') {
            out += QLatin1String("<br>");
        } else if (auto it = table.constFind(c.unicode()); it != table.cend()) {
            out += *it;
        } else {
            out += c;
        }
    }
    return out;
}

QString ToHTML(const QList<StyleRun>& runs) {
    QString out;
    StyleRun prev;
    prev.font.clear();
    bool fontOpen = false;
    for (const StyleRun& r : runs) {
        QString tags;
        // With a font tag open, any difference in face, size or colour ends it. With none open the
        // previous run had the default look, so only the new run's own needs decide.
        const bool change = fontOpen ? !StyleRunsIdentical(r, prev, true) : needsFontTag(r);
        if (change) {
            // The style tags live inside the font tag, so they are closed before it and the ones
            // the new run needs are opened again after the new font tag.
            closeStyles(tags, prev);
            if (fontOpen) tags += QLatin1String("</font>");
            // False when the new run is back to the default look: the old tag is closed and no new
            // one follows.
            fontOpen = needsFontTag(r);
            if (fontOpen) {
                tags += QLatin1String("<font");
                if (!r.font.isEmpty()) tags += QLatin1String(" face='") + escapeAttribute(r.font) + u'\'';
                if (r.size != 12 && r.size != 13)
                    tags += QLatin1String(" size='") + QString::number(PointsToHTMLSize(int(r.size))) + u'\'';
                if ((r.color & 0xFFFFFF) != 0) tags += QLatin1String(" color='#") + ColorToString(r.color) + u'\'';
                tags += u'>';
            }
            if (r.bold) tags += QLatin1String("<b>");
            if (r.italic) tags += QLatin1String("<i>");
            if (r.underline) tags += QLatin1String("<u>");
        } else {
            // Same font as before: only styles that differ from the previous run are written,
            // endings first.
            if (prev.underline && !r.underline) tags += QLatin1String("</u>");
            if (prev.italic && !r.italic) tags += QLatin1String("</i>");
            if (prev.bold && !r.bold) tags += QLatin1String("</b>");
            if (r.bold && !prev.bold) tags += QLatin1String("<b>");
            if (r.italic && !prev.italic) tags += QLatin1String("<i>");
            if (r.underline && !prev.underline) tags += QLatin1String("<u>");
        }
        out += tags;
        out += HTMLescape(r.text);
        prev = r;
    }
    // Closes what the last run left open, since the loop writes closing tags only when a following
    // run calls for them.
    closeStyles(out, prev);
    if (fontOpen) out += QLatin1String("</font>");
    return out;
}

void AppendColouredRun(QList<StyleRun>& runs, QStringView text, quint32 color, const SyntaxPalette& palette) {
    // Only the colour is compared, so a list should be filled from a single palette; the merged
    // text takes over the font and size of the run already there.
    if (!runs.isEmpty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    StyleRun r;
    r.text = text.toString();
    r.font = palette.font;
    r.size = palette.size;
    r.color = color;
    runs.append(r);
}

QList<StyleRun> ColouredRuns(const QString& text, int start, int length, const SyntaxPalette& palette) {
    QList<StyleRun> runs;
    start = std::clamp(start, 0, int(text.size()));
    // A length past the end is cut to the text, and a negative one gives an empty range.
    const int end = std::clamp(start + length, start, int(text.size()));
    // Clips a stretch to the selection, so the loop below can hand in whole lines without checking
    // where the selection starts or ends.
    auto add = [&](int from, int to, quint32 color) {
        from = std::max(from, start);
        to = std::min(to, end);
        if (from < to) AppendColouredRun(runs, QStringView(text).mid(from, to - from), color, palette);
    };
    // Goes back to the start of the line, because a line must be classified whole even when the
    // selection begins in the middle of it.
    int lineStart = int(text.lastIndexOf(u'\r', start - 1)) + 1;
    // At 0 the search above starts from -1, which Qt takes as the last character, so it may have
    // found a CR far behind the start.
    if (start == 0) lineStart = 0;
    while (lineStart <= end) {
        int lineEnd = int(text.indexOf(u'\r', lineStart));
        if (lineEnd < 0) lineEnd = int(text.size());
        const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
        // End of what has been handed in so far. The gaps between classified stretches are added
        // in black, which needs the stretches to come in ascending order.
        int covered = lineStart;
        for (const ColorRun& c : ClassifyLine(line)) {
            add(covered, lineStart + c.start, 0x000000);
            add(lineStart + c.start, lineStart + c.start + c.length, palette.of(c.key));
            covered = lineStart + c.start + c.length;
        }
        add(covered, lineEnd + 1, 0x000000);  // tail and its CR
        // For "AB", CR, "CD" with start 1 and length 3, end is 4: the first line ends at 2 and
        // gives "B" and its CR, the second ends at 5 and gives "C", then the loop stops.
        if (lineEnd >= end) break;
        lineStart = lineEnd + 1;
    }
    return runs;
}

}  // namespace editing
