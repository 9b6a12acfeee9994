#include "codewindow/editing/LineColoring.h"

#include "app/core/TextUtilModule.h"

#include <QSet>
#include <QVarLengthArray>

namespace editing {

namespace {

// Word sets built once from the shared "<--W-->" lists; lookups fold case.
struct WordSets {
    QSet<QString> cmd, ifFor, notice;
    WordSets() {
        for (const QString& w : TextUtilModule::WordsOf(TextUtilModule::gColorCmd)) cmd.insert(w.toCaseFolded());
        for (const QString& w : TextUtilModule::WordsOf(TextUtilModule::gColorIFFOR)) ifFor.insert(w.toCaseFolded());
        for (const QString& w : TextUtilModule::WordsOf(TextUtilModule::gColor2000)) notice.insert(w.toCaseFolded());
    }
};
const WordSets& wordSets() {
    static const WordSets sets;
    return sets;
}

bool isDelimiter(QChar c) { return TextUtilModule::gDIV.contains(c); }

bool startsWithRemark(QStringView s) {
    return s.size() >= 6 && s.left(6).compare(u"REMARK", Qt::CaseInsensitive) == 0;
}

}  // namespace

const char* ColorKeyName(ColorKey key) {
    switch (key) {
    case ColorKey::Plain: return "Plain";
    case ColorKey::Comment: return "Comment";
    case ColorKey::Marker: return "Marker";
    case ColorKey::String: return "String";
    case ColorKey::Operator: return "Operator";
    case ColorKey::Keyword: return "Keyword";
    case ColorKey::Conditional: return "Conditional";
    case ColorKey::Notice: return "Notice";
    case ColorKey::Number: return "Number";
    }
    return "?";
}

int LeadingTabCount(QStringView line) {
    int n = 0;
    while (n < line.size() && line[n] == u'\t') ++n;
    return n;
}

QStringList TokenizeLine(QStringView whole) {
    const QStringView line = whole.mid(LeadingTabCount(whole));
    QStringList tokens;
    QString b;
    const int len = int(line.size());
    for (int i = 0; i < len; ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (!b.isEmpty()) tokens.append(b);
            b = c;
            while (i + 1 < len) {
                ++i;
                b += line[i];
                if (line[i] == u'"') break;
            }
            tokens.append(b);
            b.clear();
        } else if (c == u'\'' || (b.size() == 6 && startsWithRemark(b))) {
            // A comment, or the word REMARK followed by anything: the rest of
            // the line is one token (REMARK stays at its front).
            if (c == u'\'' && !b.isEmpty()) {
                tokens.append(b);
                b.clear();
            }
            b += line.mid(i);
            tokens.append(b);
            b.clear();
            break;
        } else if (isDelimiter(c)) {
            if (!b.isEmpty()) tokens.append(b);
            tokens.append(QString(c));
            b.clear();
        } else {
            b += c;
        }
    }
    if (!b.isEmpty()) tokens.append(b);
    return tokens;
}

bool IsNumericToken(QStringView t) {
    int digits = 0, dots = 0;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++dots;
        else
            return false;
    }
    return digits > 0 && dots <= 1;
}

QList<ColorRun> ClassifyLine(QStringView line) {
    QList<ColorRun> runs;
    const int sp = LeadingTabCount(line);
    const int L = int(line.size()) - sp;
    if (L <= 0) return runs;
    QVarLengthArray<ColorKey, 256> key(L);
    std::fill(key.begin(), key.end(), ColorKey::Plain);
    auto paint = [&](int from, int n, ColorKey k) {
        for (int i = std::max(0, from); i < std::min(L, from + n); ++i) key[i] = k;
    };
    const WordSets& words = wordSets();
    int p = 0;
    for (const QString& t : TokenizeLine(line)) {
        const int n = int(t.size());
        if (t.startsWith(u'\'') || t.startsWith(QLatin1String("REMARK "), Qt::CaseInsensitive)) {
            paint(p, L - p, ColorKey::Comment);
            break;
        }
        if (t == QLatin1String(":")) {
            paint(0, p, ColorKey::Marker);
        } else if (n >= 1 && t.front() == u'"' && t.back() == u'"') {
            paint(p, n, ColorKey::String);
        } else if (n == 1 && TextUtilModule::gDIVN.contains(t[0])) {
            // neutral delimiter: base colour
        } else if (n == 1 && TextUtilModule::gDIVC.contains(t[0])) {
            paint(p, n, ColorKey::Operator);
        } else {
            const QString folded = t.toCaseFolded();
            if (words.cmd.contains(folded))
                paint(p, n, ColorKey::Keyword);
            else if (words.ifFor.contains(folded))
                paint(p, n, ColorKey::Conditional);
            else if (words.notice.contains(folded))
                paint(p, n, ColorKey::Notice);
            else if (IsNumericToken(t))
                paint(p, n, ColorKey::Number);
        }
        p += n;
    }
    int i = 0;
    while (i < L) {
        int j = i + 1;
        while (j < L && key[j] == key[i]) ++j;
        runs.append({sp + i, j - i, key[i]});
        i = j;
    }
    return runs;
}

}  // namespace editing
