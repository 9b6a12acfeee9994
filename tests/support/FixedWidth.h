#pragma once
// Whether a face draws every character with one advance, which is what lines
// hex columns up. fontconfig does not mark every fixed-width face as such
// (Noto Sans Mono carries no spacing property, so QFontInfo::fixedPitch() is
// false for it): the advances themselves are measured.
#include <QFont>
#include <QFontMetricsF>
#include <QString>

inline bool DrawsFixedWidth(const QFont& font) {
    const QFontMetricsF fm(font);
    const qreal width = fm.horizontalAdvance(QLatin1Char('0'));
    if (width <= 0) return false;
    for (const QChar c : QStringLiteral("iWm.:A F"))
        if (!qFuzzyCompare(fm.horizontalAdvance(c), width)) return false;
    return true;
}
