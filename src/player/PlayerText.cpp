/*
 * Searches, cuts, rewrites and reads numbers in program text, keeping no state between calls.
 * Positions are 0-based with -1 for no match, while field numbers start at 1. FindThen rests on
 * FindOutsideQuotes, which tracks the quoting. Numbers are read by codegen's functions;
 * PrefixedInteger first works out where the digits end.
 */
#include "player/PlayerText.h"

#include "compiler/codegen/NumberText.h"
#include "platform/Localization.h"

#include <cmath>

namespace playertext {

namespace {
constexpr auto CI = Qt::CaseInsensitive;
constexpr QChar kQuote = QLatin1Char('"');

// 99 lies above every base, so the digit loop in PrefixedInteger stops at a non-digit without a
// separate test.
int DigitOf(QChar c) {
    const char16_t u = QChar::toUpper(c.unicode());
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return 99;
}
}  // namespace

qsizetype Find(const QString& t, QStringView x, qsizetype from) { return t.indexOf(x, from, CI); }

// Quotes are counted from the start of the text even when `from` is larger, so a search resumed
// inside a quoted text still knows it. In PRINT "a:b": the colon at 8 has one quote before it and
// is passed over; the one at 11 has two and is found. Behind an unclosed quote nothing matches.
qsizetype FindOutsideQuotes(const QString& t, QStringView x, qsizetype from) {
    bool quoted = false;
    qsizetype scanned = 0;  // quotes counted in [0, scanned)
    qsizetype at = t.indexOf(x, from, CI);
    while (at >= 0) {
        for (; scanned < at; ++scanned)
            if (t.at(scanned) == kQuote) quoted = !quoted;
        if (!quoted) return at;
        at = t.indexOf(x, at + 1, CI);
    }
    return -1;
}

// Returns the index of the T, one past the matched blank, so that PrepareSource can step over the
// word with + 4: IF A < 3 THEN matches at 8 and gives 9.
qsizetype FindThen(const QString& t) {
    static const QString then = QStringLiteral(" THEN");
    qsizetype at = FindOutsideQuotes(t, then);
    while (at >= 0) {
        const qsizetype end = at + then.size();
        // Any blank ends the word, the full-width one too, as the compiler
        // trims the statement behind it.
        if (end == t.size() || t.at(end).isSpace()) return at + 1;
        at = FindOutsideQuotes(t, then, at + 1);
    }
    return -1;
}

QString Field(const QString& t, QStringView x, int k) {
    if (k < 1 || x.isEmpty()) return k == 1 ? t : QString();
    qsizetype start = 0;
    for (int i = 1; i < k; ++i) {
        const qsizetype at = t.indexOf(x, start, CI);
        if (at < 0) return QString();
        start = at + x.size();
    }
    // The last field has no separator behind it and runs to the end; field 2 of "A=1=2" is "1".
    const qsizetype end = t.indexOf(x, start, CI);
    return end < 0 ? t.mid(start) : t.mid(start, end - start);
}

QStringList Fields(const QString& t, QStringView x) { return t.split(x.toString(), Qt::KeepEmptyParts, CI); }

bool Same(QStringView a, QStringView b) { return a.compare(b, CI) == 0; }

bool StartsWith(QStringView t, QStringView x) { return t.startsWith(x, CI); }

void ReplaceFirst(QString& t, QStringView x, QStringView y) {
    const qsizetype at = t.indexOf(x, 0, CI);
    if (at >= 0) t.replace(at, x.size(), y.toString());
}

void ReplaceAll(QString& t, QStringView x, QStringView y) {
    if (t.contains(x, CI)) t.replace(x.toString(), y.toString(), CI);
}

// Blanks at either end shrink to one but stay, so a caller that wants none must trim.
void CollapseBlanks(QString& t) {
    if (!t.contains(QLatin1String("  "))) return;
    QString out;
    out.reserve(t.size());
    for (const QChar c : t)
        if (c != QLatin1Char(' ') || out.isEmpty() || out.back() != QLatin1Char(' ')) out.append(c);
    t = out;
}

bool PrefixedInteger(const QString& text, qint64* value) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) ++i;
    if (i + 1 >= t.size() || t.at(i) != QLatin1Char('&')) return false;
    int base = 0;
    switch (QChar::toUpper(t.at(i + 1).unicode())) {
    case u'H': base = 16; break;
    case u'O': base = 8; break;
    case u'B': base = 2; break;
    default: return false;
    }
    // For "&B102" the 2 is no binary digit, so "&B10" is read and gives 2.
    qsizetype end = i + 2;
    while (end < t.size() && DigitOf(t.at(end)) < base) ++end;
    // As far as its digits go; no digits, or more than 64 bits, read as 0.
    if (!codegen::ReadIntegerText(QStringView(t).left(end), value)) *value = 0;
    return true;
}

double TextToNumber(const QString& text) { return codegen::LeadingNumber(text.trimmed()); }

bool WholeNumber(const QString& text, double* value) { return codegen::IsNumber(text, value); }

// WholeNumber must accept fractions for this to work: 2.5 differs from its truncation, 3.0 does
// not. Text that is no number gives false.
bool HasFraction(const QString& text) {
    double v = 0;
    return WholeNumber(text, &v) && v != std::trunc(v);
}

QString NoWholeNumber(const QString& number) {
    return KV7_TEXT("rbSrcPlayerClass.kNoWholeNumber", "\"%1\" is no whole number").arg(number);
}

}  // namespace playertext
