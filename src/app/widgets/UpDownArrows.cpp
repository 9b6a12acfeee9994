/*
 * Stacks two tool buttons and passes their clicks on as Up() and Down(), shares the height between
 * them on a resize, and releases both when disabled.
 */
#include "app/widgets/UpDownArrows.h"

#include <QEvent>
#include <QToolButton>

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType type) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    // A held button emits clicked() again after 400 ms and then every 80 ms, so each repeat is one
    // more step.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(80);
    b->setAutoRaise(false);
    b->setIconSize(QSize(7, 7));
    return b;
}
}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), mUp(makeArrow(this, Qt::UpArrow)), mDown(makeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    mUp->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 23 gives 11 above and 12 below.
    mDown->setGeometry(0, half, width(), height() - half);
}

void UpDownArrows::changeEvent(QEvent* event) {
    // A disabled control must not go on repeating a held button.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mUp->setDown(false);
        mDown->setDown(false);
    }
    QWidget::changeEvent(event);
}
