/*
 * Builds, recognizes and inserts the source comment that records how the model stands, and
 * supplies the grounding button's letter and tag. FootGroundingDirective picks the form by
 * grounding; its free case turns position and angles into six texts and hands them to
 * FreeDirective for joining and tidying. PutGroundingDirective takes the finished text and asks
 * IsGroundingDirective whether the selection can be swapped for it. No state is kept between
 * calls.
 */
#include "codewindow/robotview/GroundingDirective.h"
#include "platform/Localization.h"

#include "app/core/dazaRorirUtil.h"
#include "codewindow/editing/EditBuffer.h"
#include "model3d/robo3D.h"
#include "platform/NumberFormat.h"

namespace robotview {

namespace {
// The trailing space belongs to the prefix, so RIGHT, LEFT and FREE are appended directly.
const QString kDirectiveStart = QStringLiteral("'<--FOOTGROUNDING ");
const QString kDirectiveEnd = QStringLiteral("-->");
}  // namespace

QString FreeDirective(const QString (&values)[6]) {
    // Fields 0, 5, 0, 12.0, .0 and 3.5 are first joined as 0,5,0,12.0,.0,3.5,--> and end as
    // 0,5,0,12,,3.5-->.
    QString text = kDirectiveStart + QStringLiteral("FREE ");
    for (const QString& v : values) text += v + QLatin1Char(',');
    text += kDirectiveEnd;
    // The order matters: ".000," must go before ".0," could eat part of it.
    text.replace(QStringLiteral(".000,"), QStringLiteral(","));
    text.replace(QStringLiteral(".00,"), QStringLiteral(","));
    text.replace(QStringLiteral(".0,"), QStringLiteral(","));
    // Takes off just the last comma, so empty fields at the end still hold their places among the
    // six.
    text.replace(QStringLiteral(",-->"), QStringLiteral("-->"));
    return text;
}

QString FootGroundingDirective(int grounding, const scene::Vector3D& bodyPos, const scene::Vector3D& bodyAngle) {
    switch (grounding) {
    case kRightGrounding: return kDirectiveStart + QStringLiteral("RIGHT") + kDirectiveEnd;
    case kLeftGrounding: return kDirectiveStart + QStringLiteral("LEFT") + kDirectiveEnd;
    case kFreeGrounding: {
        auto degrees = [](double radians) { return platform::FormatNumber(robo3D::getDegree(radians), u"-#.0"); };
        const QString values[6] = {platform::RealToText(bodyPos.X), platform::RealToText(bodyPos.Y),
                                   platform::RealToText(bodyPos.Z), degrees(bodyAngle.X),
                                   degrees(bodyAngle.Y),         degrees(bodyAngle.Z)};
        return FreeDirective(values);
    }
    default: return {};
    }
}

bool IsGroundingDirective(const QString& text) {
    // Nothing is trimmed: a leading space or a trailing line end in the text makes this false.
    return text.startsWith(kDirectiveStart, Qt::CaseInsensitive) && text.endsWith(kDirectiveEnd);
}

void PutGroundingDirective(editing::EditBuffer& editor, const QString& directive) {
    // An unknown grounding yields an empty directive; returning here keeps it from erasing the
    // selection.
    if (directive.isEmpty()) return;
    if (IsGroundingDirective(editor.selectedText())) editor.replaceSelection(directive);
    else editor.replaceSelection(dazaRorirUtil::gEOM + directive);
}

QString GroundingLetter(int grounding) {
    switch (grounding) {
    case kFreeGrounding: return QStringLiteral("N");
    case kRightGrounding: return QStringLiteral("R");
    case kLeftGrounding: return QStringLiteral("L");
    default: return {};
    }
}

QString GroundingHelpTag(int grounding) {
    switch (grounding) {
    case kFreeGrounding: return KV7_TEXT("CodeWindow.kNoGrounding", "No grounding (Free)...");
    case kRightGrounding: return KV7_TEXT("CodeWindow.kRightGrounding", "Right foot grounding...");
    case kLeftGrounding: return KV7_TEXT("CodeWindow.kLeftGrounding", "Left foot grounding...");
    default: return {};
    }
}

}  // namespace robotview
