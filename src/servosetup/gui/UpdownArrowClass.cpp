#include "servosetup/gui/UpdownArrowClass.h"

#include "platform/SpecialFolders.h"
#include "platform/UiSink.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace servosetup {

UpdownArrowClass::UpdownArrowClass(QWidget* parent) : QWidget(parent) {
    resize(57, 17);
    setFocusPolicy(Qt::ClickFocus);
}

const QImage& UpdownArrowClass::ArrowPicture() {
    static const QImage picture(platform::SpecialFolders::resource(QStringLiteral("UpdownArrow.bmp")));
    return picture;
}

void UpdownArrowClass::SetStaticText(QLabel* label) {
    mValue = 100;
    mNZST = label;
    if (mNZST) mNZST->setText(QStringLiteral("100"));
    SetPosition(x(), y());
}

void UpdownArrowClass::SetEnabled(bool enabled) {
    setEnabled(enabled);
    if (mNZST) mNZST->setEnabled(enabled);
}

void UpdownArrowClass::SetPosition(int x, int y) {
    move(x, y);
    if (mNZST) mNZST->move(x + 14, y + 3);
}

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
    if (y < 1 || y > height() - 1) return false;
    // The label is what the user sees, so it is what a click steps from.
    int v = mNZST ? mNZST->text().trimmed().toInt() : mValue;
    if (x >= 1 && x <= kZoneWidth) {
        if (v <= kMinValue) return true;
        --v;
    } else if (x >= width() - kZoneWidth && x <= width() - 1) {
        if (v >= kMaxValue) return true;
        ++v;
    } else {
        return true;
    }
    setValue(v);
    emit EVENT_ZERO_CHANGE(v);
    return true;
}

void UpdownArrowClass::MouseDrag(int x, int y) {
    if (!mEditMode) return;
    if (x != mDx || y != mDy) SetPosition(this->x() + x - mDx, this->y() + y - mDy);
    // The control moved under the pointer: the pointer's place in it is
    // where the press was again.
}

void UpdownArrowClass::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, ArrowPicture());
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
    if (mEditMode) platform::Beep();
    event->ignore();
}

}  // namespace servosetup
