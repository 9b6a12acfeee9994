#pragma once
// Small pieces both set-up windows build their forms from.
#include <QFrame>
#include <QProgressBar>
#include <QRect>

namespace servosetup {

// A step bar: no text, empty, hidden until a run shows it.
inline QProgressBar* HiddenStepBar(QWidget* parent, const QRect& r) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(r);
    bar->setTextVisible(false);
    bar->setRange(0, 1);  // empty; 0 to 0 would draw a busy bar
    bar->hide();
    return bar;
}

inline QFrame* Separator(QWidget* parent, const QRect& r) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(r);
    return f;
}

}  // namespace servosetup
