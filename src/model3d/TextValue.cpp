/*
 * Reads numbers from text and cuts comma-separated pieces without raising errors: unusable input
 * becomes 0, no value or an empty piece. LeadingNumberIfAny does the scanning for LeadingNumber
 * and LeadingInt.
 */
#include "model3d/TextValue.h"

#include <cmath>
#include <limits>

namespace robo3D {

double LeadingNumber(const QString& text) { return LeadingNumberIfAny(text).value_or(0.0); }

std::optional<double> LeadingNumberIfAny(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype digitsStart = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
    bool anyDigit = i > digitsStart;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
        anyDigit = anyDigit || i > fracStart;
    }
    // A lone sign or point stops here, while ".5" has its digit after the point.
    if (!anyDigit) return std::nullopt;
    bool ok = false;
    // Only the scanned prefix is converted: "12abc" gives 12, and "1e5" gives 1 because the scan
    // stops at the letter.
    const double v = t.left(i).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

int LeadingInt(const QString& text) {
    const double v = std::trunc(LeadingNumber(text));
    // Checked before the cast, since casting a double outside the int range is undefined
    // behaviour.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

QString CommaField(const QString& text, int n) {
    if (n < 1) return {};
    qsizetype start = 0;
    for (int piece = 1; piece < n; ++piece) {
        const qsizetype comma = text.indexOf(u',', start);
        // For "a,b" and n = 3 the second search finds no comma, hence the empty result.
        if (comma < 0) return {};
        start = comma + 1;
    }
    const qsizetype end = text.indexOf(u',', start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

int CommaFieldCount(const QString& text) { return static_cast<int>(text.count(u',')) + 1; }

}  // namespace robo3D
