/*
 * Copies caption settings between the snapshot globals and a CaptionStyle, and paints a caption
 * onto a copy of a picture. DrawCaption gets its family from CaptionFamily, places the text line
 * by line, then draws the finished layout at once.
 */
#include "snapshots/SnapshotCaption.h"

#include "app/core/SnapPoseModule.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

namespace snapshots {

CaptionStyle CaptionStyleFromSettings() {
    using namespace SnapPoseModule;
    CaptionStyle s;
    s.font = gSnapPoseTextFont;
    s.size = gSnapPoseTextSize;
    s.bold = gSnapPoseBold;
    s.italic = gSnapPoseItalic;
    s.underline = gSnapPoseUnderline;
    s.color = gSnapPoseTextColor;
    s.x = gSnapPoseX;
    s.y = gSnapPoseY;
    s.drawWidth = gSnapPoseDrawWidth;
    return s;
}

void StoreCaptionStyle(const CaptionStyle& s) {
    using namespace SnapPoseModule;
    gSnapPoseTextFont = s.font;
    gSnapPoseTextSize = s.size;
    gSnapPoseBold = s.bold;
    gSnapPoseItalic = s.italic;
    gSnapPoseUnderline = s.underline;
    gSnapPoseTextColor = s.color;
    gSnapPoseX = s.x;
    gSnapPoseY = s.y;
    gSnapPoseDrawWidth = s.drawWidth;
}

QString CaptionFamily(const QString& font) {
    const QStringList families = QFontDatabase::families();
    // The match ignores case and returns the installed spelling.
    for (const QString& f : families)
        if (f.compare(font, Qt::CaseInsensitive) == 0) return f;
    return QGuiApplication::font().family();
}

QImage DrawCaption(const QImage& picture, const QString& text, const CaptionStyle& style) {
    if (picture.isNull()) return QImage();
    QImage out(picture.size(), QImage::Format_RGB32);
    // Transparent parts of the picture come out black, as the copy has no alpha.
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, picture);

    QFont font(CaptionFamily(style.font));
    // A pixel size must be above zero, so 0 or less becomes 1.
    font.setPixelSize(qMax(1, style.size));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);

    QTextLayout layout(text, font, &out);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, style.drawWidth));
        if (first) {
            // Lines are placed by their top edge: with y at 20 and an ascent of 15, the top is 5
            // and the baseline 20.
            top = style.y - line.ascent();
            first = false;
        }
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    // fromRgb ignores the top byte, so 0xFF0000 is opaque red.
    p.setPen(QColor::fromRgb(style.color));
    layout.draw(&p, QPointF(style.x, 0));
    return out;
}

}  // namespace snapshots
