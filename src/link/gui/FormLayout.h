#pragma once
// Placing the palette's dialogs' controls at fixed pixel positions, in the
// forms' pixel font sizes and on the forms' grey.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace linkgui {

// `w` at (x, y, width, height); with `pixels` above 0 also in that font size.
template <class W>
W* place(W* w, int x, int y, int width, int height, int pixels = 0) {
    w->setGeometry(x, y, width, height);
    if (pixels > 0) {
        QFont f = w->font();
        f.setPixelSize(pixels);
        w->setFont(f);
    }
    return w;
}

// A one-line label, vertically centred.
inline QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h,
                     Qt::Alignment a = Qt::AlignLeft, int pixels = 0) {
    auto* l = place(new QLabel(text, parent), x, y, w, h, pixels);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

// The forms' sizes were chosen for a narrower face than the system's: a
// control whose text would be cut off at its fixed place is set a pixel
// smaller until it fits, 8 pixels at the least.
inline void fitFont(QWidget* w) {
    QFont f = w->font();
    while (f.pixelSize() > 8 && w->sizeHint().width() > w->width()) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
    }
}

inline void paintFormGrey(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    w->setPalette(pal);
}

}  // namespace linkgui
