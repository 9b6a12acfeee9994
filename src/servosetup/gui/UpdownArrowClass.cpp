/*
 * Steps a whole number up and down by mouse or keyboard and shows it in a separate label that
 * moves along with the control. Presses and keys both end in Step, which starts from the label's
 * text, keeps to the limits and emits EVENT_ZERO_CHANGE. In edit mode the control is dragged about
 * instead, and keys only beep.
 */
#include "servosetup/gui/UpdownArrowClass.h"

#include "app/widgets/MyPicBtnClass.h"
#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace servosetup {

UpdownArrowClass::UpdownArrowClass(QWidget* parent) : QWidget(parent) {
    resize(57, 17);
    setFocusPolicy(Qt::StrongFocus);
}

const QImage& UpdownArrowClass::ArrowPicture() {
    static const QImage picture(platform::SpecialFolders::resource(QStringLiteral("UpdownArrow.bmp")));
    return picture;
}

void UpdownArrowClass::SetStaticText(QLabel* label) {
    mValue = 100;
    mNZST = label;
    if (mNZST) mNZST->setText(QStringLiteral("100"));
    // Moving to the place it already has brings the new label into position.
    SetPosition(x(), y());
}

void UpdownArrowClass::SetEnabled(bool enabled) {
    setEnabled(enabled);
    if (mNZST) mNZST->setEnabled(enabled);
}

void UpdownArrowClass::SetPosition(int x, int y) {
    move(x, y);
    // move works in parent coordinates, so the label has to share the control's parent: a control
    // at (100, 50) puts it at (114, 53).
    if (mNZST) mNZST->move(x + 14, y + 3);
}

// Sets number and label without a signal and without checking the limits; the signal comes from
// Step.
void UpdownArrowClass::setValue(int v) {
    mValue = v;
    if (mNZST) mNZST->setText(QString::number(v));
}

bool UpdownArrowClass::MouseDown(int x, int y) {
    if (!isEnabled()) return false;
    if (mEditMode) {
        mDx = x;
        mDy = y;
        return true;
    }
    // The outermost pixels take no press. Between the two zones a press is accepted but steps
    // nothing.
    if (y < 1 || y > height() - 1) return false;
    if (x >= 1 && x <= kZoneWidth) Step(-1);
    else if (x >= width() - kZoneWidth && x <= width() - 1) Step(1);
    return true;
}

void UpdownArrowClass::Step(int delta) {
    // The label is what the user sees, so it is what a step starts from.
    int v = mNZST ? mNZST->text().trimmed().toInt() : mValue;
    if (delta < 0) {
        // At the limit nothing is set or emitted. Short of it, a page step that would overshoot
        // stops at the limit.
        if (v <= kMinValue) return;
        v = std::max(v + delta, kMinValue);
    } else {
        if (v >= kMaxValue) return;
        v = std::min(v + delta, kMaxValue);
    }
    setValue(v);
    emit EVENT_ZERO_CHANGE(v);
}

void UpdownArrowClass::MouseDrag(int x, int y) {
    if (!mEditMode) return;
    // Adds the pointer's offset from the press: pressed at (5, 5) and now at (8, 4), the control
    // moves 3 right and 1 up.
    if (x != mDx || y != mDy) SetPosition(this->x() + x - mDx, this->y() + y - mDy);
    // The control moved under the pointer: the pointer's place in it is
    // where the press was again.
}

void UpdownArrowClass::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, ArrowPicture());
    DrawFocusFrame(p, *this);
}

void UpdownArrowClass::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && MouseDown(at.x(), at.y())) event->accept();
    else event->ignore();
}

void UpdownArrowClass::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    MouseDrag(at.x(), at.y());
}

void UpdownArrowClass::keyPressEvent(QKeyEvent* event) {
    if (mEditMode) {
        platform::Beep();
        event->ignore();
        return;
    }
    // Arrow keys on the numeric pad carry KeypadModifier, so that one is let through; with Shift,
    // Ctrl or Alt the key is ignored and passes on to the parent.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: delta = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Up: delta = 1; break;
    case Qt::Key_PageDown: delta = -kPageStep; break;
    case Qt::Key_PageUp: delta = kPageStep; break;
    default: break;
    }
    if (!plain || delta == 0 || !isEnabled()) {
        event->ignore();
        return;
    }
    Step(delta);
    event->accept();
}

void UpdownArrowClass::focusInEvent(QFocusEvent* event) {
    // paintEvent draws the focus frame, so gaining focus needs a repaint, as does losing it.
    update();
    QWidget::focusInEvent(event);
}

void UpdownArrowClass::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace servosetup
