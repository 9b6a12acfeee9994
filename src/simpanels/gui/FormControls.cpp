/*
 * Builds buttons and labels at fixed positions with text sized in pixels, leaving ownership to the
 * Qt parent.
 */
#include "simpanels/gui/FormControls.h"

#include <QLabel>
#include <QPushButton>

namespace simpanels {

void SetTextSize(QWidget* w, int pixels) {
    // Changes a copy of the widget's font, so family and style are kept.
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
}

QPushButton* MakeBevel(QWidget* parent, const QString& caption, const QRect& geometry, int textSize) {
    auto* b = new QPushButton(caption, parent);
    SetTextSize(b, textSize);
    b->setGeometry(geometry);
    // Clicking the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, int textSize) {
    auto* l = new QLabel(text, parent);
    SetTextSize(l, textSize);
    l->setGeometry(geometry);
    return l;
}

}  // namespace simpanels
