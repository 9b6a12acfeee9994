#include "cmdref/ReferencePage.h"

#include "cmdref/RbDB.h"

namespace cmdref {

namespace {
const QChar kCR(u'\r');

struct Builder {
    ReferencePage page;
    // Appends text + CR with a style run over the text alone.
    void line(const QString& text, double size, bool bold, bool underline = false, quint32 colour = 0) {
        PageRun r;
        r.start = int(page.text.size());
        r.length = int(text.size());
        r.bold = bold;
        r.underline = underline;
        r.size = size;
        r.colour = colour;
        page.runs.append(r);
        page.text += text + kCR;
    }
    void colour(int start, int length, quint32 colour) {
        PageRun r;
        r.start = start;
        r.length = length;
        r.colourOnly = true;
        r.colour = colour;
        page.runs.append(r);
    }
    // A section: heading with its colon, the body, a blank line.
    void section(const QString& heading, const QString& body, double bodySize) {
        if (body.isEmpty()) return;
        line(heading + QLatin1Char(':'), 11, true, true);
        line(body, bodySize, false);
        page.text += kCR;
    }
};
}  // namespace

QStringList NameTokens(const QString& name) {
    QString t = name;
    t.remove(QStringLiteral("()"));
    t.replace(QStringLiteral("..."), QStringLiteral("&"));
    t.replace(QLatin1Char('/'), QLatin1Char('&'));
    QStringList tokens;
    for (const QString& field : t.split(QLatin1Char('&'))) {
        const QString token = field.trimmed();
        if (!token.isEmpty()) tokens << token;
    }
    return tokens;
}

ReferencePage BuildReferencePage(const CommandRecord& c) {
    Builder b;
    if (!c.classify.isEmpty()) b.line(c.classify, 10, true);
    if (!c.name.isEmpty()) b.line(c.name, 18, true);
    if (!c.abstract.isEmpty()) b.line(c.abstract, 12, true);
    if (c.mrc3000 != c.mrc2000) {
        const QString model = (c.mrc3000 ? QStringLiteral("DA-Z3000 ") : QStringLiteral("VE-D2000 ")) + RbDB::kModel() +
                              RbDB::kOnly();
        b.line(model, 10, true, false, kModelLineColour);
    }
    // The body starts here: the name is coloured only from here on, so the
    // header lines keep their own colours whatever the name's length.
    const int bodyStart = int(b.page.text.size());
    b.page.text += kCR;
    b.section(RbDB::kFieldName_Structure(), c.structure, 11);
    b.section(RbDB::kFieldName_Explanation(), c.explanation, 10);
    const int exampleStart = int(b.page.text.size());
    b.section(RbDB::kFieldName_Exsample(), c.exsample, 10);

    const QString& text = b.page.text;
    for (const QString& token : NameTokens(c.name)) {
        qsizetype from = bodyStart;
        while (true) {
            const qsizetype at = text.indexOf(token, from, Qt::CaseInsensitive);
            if (at < 0) break;
            b.colour(int(at), int(token.size()), kNameColour);
            from = at + token.size();
        }
    }
    if (!c.exsample.isEmpty()) {
        // Comments: from each apostrophe after the example heading through
        // the end of its line.
        qsizetype from = exampleStart + RbDB::kFieldName_Exsample().size() + 1;
        while (true) {
            const qsizetype quote = text.indexOf(QLatin1Char('\''), from);
            if (quote < 0) break;
            qsizetype end = text.indexOf(kCR, quote);
            if (end < 0) end = text.size() - 1;
            b.colour(int(quote), int(end - quote + 1), kCommentColour);
            from = end + 1;
        }
    }
    return b.page;
}

}  // namespace cmdref
