#pragma once
// The caption the naming dialog draws onto a snapshot: a copy of the
// picture at its own size with the text on it, the first line's baseline
// starting at (x, y), wrapped into lines no wider than the draw width and
// never shortened; what falls outside the picture is cut off.
#include <QImage>
#include <QString>

namespace snapshots {

struct CaptionStyle {
    QString font;  // "System", or a font family; one not installed draws as "System"
    int size = 16;  // points of 1/72 inch, drawn as that many pixels
    bool bold = true;
    bool italic = false;
    bool underline = false;
    quint32 color = 0xFF0000;  // 0xRRGGBB
    int x = 10;
    int y = 20;
    int drawWidth = 180;
};

// The caption style from the snapshot settings in memory, and back into
// them (not written to the preferences file).
CaptionStyle CaptionStyleFromSettings();
void StoreCaptionStyle(const CaptionStyle& style);

// The family the caption is drawn in: font when it is installed, else the
// system's own.
QString CaptionFamily(const QString& font);

QImage DrawCaption(const QImage& picture, const QString& text, const CaptionStyle& style);

}  // namespace snapshots
