#include "music/gui/MusicStringFont.h"

#include <QFontDatabase>
#include <QStringList>

QFont MusicStringFont() {
    // A slashed zero, and a size at which the slash is several pixels long;
    // Japanese text falls back to a fixed-width CJK face.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies(QStringList{QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Mono CJK JP"),
                              QStringLiteral("Noto Sans Mono CJK SC"), f.family()});
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(16);
    return f;
}
