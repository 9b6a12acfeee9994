#include "compiler/codegen/NumberText.h"

#include <cmath>
#include <limits>

namespace codegen {

namespace {
// The whole of an already trimmed text as one number.
bool wholeNumber(QStringView t, double* value);

// Length of the number at the start of t (0 when none) and its value. A
// sign may stand apart from its digits, as the line normaliser sets it.
qsizetype scanNumber(QStringView t, double* value) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&](qsizetype k) { return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    const bool negative = n > 0 && t.at(0) == QLatin1Char('-');
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        ++i;
        while (i < n && t.at(i) == QLatin1Char(' ')) ++i;
    }
    const qsizetype signLength = i;
    if (i + 1 < n && t.at(i) == QLatin1Char('&')) {
        // &H, &O or &B and the digits of that base.
        int base = 0;
        switch (QChar::toUpper(t.at(i + 1).unicode())) {
        case u'H': base = 16; break;
        case u'O': base = 8; break;
        case u'B': base = 2; break;
        default: return 0;
        }
        qsizetype j = i + 2;
        double v = 0;
        for (; j < n; ++j) {
            const char16_t c = QChar::toUpper(t.at(j).unicode());
            const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
            if (d >= base) break;
            v = v * base + d;
        }
        if (j == i + 2) return 0;
        if (value) *value = negative ? -v : v;
        return j;
    }
    qsizetype digits = 0;
    while (digit(i)) { ++i; ++digits; }
    if (i < n && t.at(i) == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype frac = 0;
        while (digit(j)) { ++j; ++frac; }
        if (digits + frac > 0) { i = j; digits += frac; }
    }
    if (digits == 0) return 0;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-'))) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            i = j;
        }
    }
    // Most numbers in a program are short whole numbers: their value is
    // exact without the general conversion.
    constexpr qsizetype kExactDigits = 15;
    if (i - signLength == digits && digits <= kExactDigits) {
        qint64 whole = 0;
        for (qsizetype k = signLength; k < i; ++k) whole = whole * 10 + (t.at(k).unicode() - u'0');
        if (value) *value = negative ? -double(whole) : double(whole);
        return i;
    }
    bool ok = false;
    const QString number = (negative ? QStringLiteral("-") : QString()) + t.mid(signLength, i - signLength).toString();
    double v = number.toDouble(&ok);
    if (!ok) {
        // The text is a well-formed number, so only its size can have failed:
        // an exponent too large reads as infinite, so that every range check
        // sees it, and one too small as 0.
        qsizetype e = signLength;
        while (e < i && t.at(e) != QLatin1Char('e') && t.at(e) != QLatin1Char('E')) ++e;
        const bool tiny = e + 1 < i && t.at(e + 1) == QLatin1Char('-');
        v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (value) *value = v;
    return i;
}
}  // namespace

double LeadingNumber(QStringView text) {
    double v = 0.0;
    return scanNumber(Trimmed(text), &v) > 0 ? v : 0.0;
}
double LeadingNumber(const QString& text) { return LeadingNumber(QStringView(text)); }

int ToInt(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

int LeadingInt(const QString& text) { return ToInt(LeadingNumber(QStringView(text))); }
int LeadingInt(QStringView text) { return ToInt(LeadingNumber(text)); }

qsizetype NumberLength(QStringView text) { return scanNumber(text, nullptr); }

bool IsNumber(const QString& text, double* value) { return IsNumber(QStringView(text), value); }


bool IsNumber(QStringView text, double* value) { return wholeNumber(Trimmed(text), value); }

namespace {
bool wholeNumber(QStringView t, double* value) {
    // Most numbers are a few plain digits: their value needs no scan.
    constexpr qsizetype kPlainDigits = 9;
    if (!t.isEmpty() && t.size() <= kPlainDigits) {
        int whole = 0;
        qsizetype i = 0;
        for (; i < t.size() && t.at(i).unicode() >= u'0' && t.at(i).unicode() <= u'9'; ++i)
            whole = whole * 10 + (t.at(i).unicode() - u'0');
        if (i == t.size()) {
            if (value) *value = whole;
            return true;
        }
    }
    double v = 0.0;
    const qsizetype len = scanNumber(t, &v);
    if (len == 0 || len != t.size()) return false;
    if (value) *value = v;
    return true;
}
}  // namespace

bool ReadIntegerText(QStringView text, qint64* value) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i + 1 < t.size() && t.at(i) == QLatin1Char('&')) {
        switch (t.at(i + 1).toUpper().unicode()) {
        case 'H': base = 16; break;
        case 'O': base = 8; break;
        case 'B': base = 2; break;
        default: return false;
        }
        i += 2;
    }
    if (i >= t.size()) return false;
    quint64 v = 0;
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    for (; i < t.size(); ++i) {
        const char16_t ch = QChar::toUpper(t.at(i).unicode());
        int d = -1;
        if (ch >= u'0' && ch <= u'9') d = ch - u'0';
        else if (ch >= u'A' && ch <= u'F') d = ch - u'A' + 10;
        if (d < 0 || d >= base) return false;
        if (v > (limit - quint64(d)) / quint64(base)) return false;
        v = v * quint64(base) + quint64(d);
    }
    if (value) *value = negative ? qint64(0 - v) : qint64(v);
    return true;
}

}  // namespace codegen
