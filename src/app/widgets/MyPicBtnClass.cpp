/*
 * Draws a push button from one picture whose left half is the image and whose right half is its
 * mask. SetPic() splits it and works out four looks (normal, pressed, hover and disabled), so
 * painting only picks one. mPic is the resting look, and mTransient, when set, points at the look
 * the mouse calls for now; changes of state set these and ask for a repaint. On first show
 * openOnce() settles the picture and emits Open, and a click or Space ends in press(), which emits
 * Action.
 */
#include "app/widgets/MyPicBtnClass.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/SpecialFolders.h"

QRgb PressedPixel(QRgb p) {
    // The halves are truncated, as a real converted to an integer.
    return qRgb(int(qRed(p) * 0.5), int(qGreen(p) * 0.5), int(qBlue(p) * 0.5));
}

QRgb HoverPixel(QRgb p) {
    // Same hue and saturation with the value times 1.2 (at most full
    // value): every component scales by the same factor.
    const int v = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
    // Black has no brightness to scale, and f below would divide by zero.
    if (v == 0) return qRgb(0, 0, 0);
    // (100, 50, 0) gives f = 1.2 and (120, 60, 0); (250, 100, 0) is held at 255, so f = 1.02 and
    // the result is (255, 102, 0).
    const double newV = qMin(255.0, v * 1.2);
    const double f = newV / v;
    auto c = [f](int x) { return qBound(0, int(std::lround(x * f)), 255); };
    return qRgb(c(qRed(p)), c(qGreen(p)), c(qBlue(p)));
}

QRgb DisabledPixel(QRgb p) {
    // Saturation 0 keeps the value, the largest component.
    const int v = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
    return qRgb(v, v, v);
}

QImage ApplyMask(const QImage& image, const QImage& mask) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Black in the mask is opaque (255 - 0) and white transparent (255 - 255), with greys
            // in between; pixels beyond a smaller mask turn transparent.
            const int alpha = (x < m.width() && y < m.height()) ? 255 - qGray(m.pixel(x, y)) : 0;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return out;
}

PicBtnLooks ComputePicBtnLooks(const QImage& source) {
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    // An odd width loses its last column: 41 wide gives two halves of 20.
    const int half = src.width() / 2;
    const QImage image = src.copy(0, 0, half, src.height());
    const QImage mask = src.copy(half, 0, half, src.height());
    auto derived = [&](QRgb (*rule)(QRgb)) {
        // The copy shares its pixels with image until scanLine() detaches it, so each look starts
        // from the untouched original.
        QImage look = image;
        for (int y = 0; y < look.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(look.scanLine(y));
            for (int x = 0; x < look.width(); ++x) row[x] = rule(row[x]);
        }
        return ApplyMask(look, mask);
    };
    PicBtnLooks looks;
    looks.up = ApplyMask(image, mask);
    looks.dwn = derived(PressedPixel);
    looks.ovr = derived(HoverPixel);
    looks.dis = derived(DisabledPixel);
    return looks;
}

QImage DefaultPicBtnPicture(int w, int h) {
    // Twice the width for the two halves, and at least 2 by 1, so a size of zero still gives a
    // valid picture.
    QImage pic(2 * qMax(1, w), qMax(1, h), QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 4, 4);
    QPainterPath shape;
    // The mask half starts at x = w: the filled shape makes the button's inside opaque and leaves
    // the corners transparent.
    shape.addRoundedRect(QRectF(w, 0, w - 1, h - 1), 4, 4);
    p.fillPath(shape, Qt::black);
    return pic;
}

QImage LoadButtonPicture(const QString& name) {
    return QImage(platform::SpecialFolders::resource(name + QStringLiteral(".bmp")));
}

MyPicBtnClass* MakePicBtn(QWidget* parent, const QString& picture, const QRect& geometry, const QString& helpTag) {
    auto* b = new MyPicBtnClass(QImage(), parent);
    b->setGeometry(geometry);
    b->setToolTip(helpTag);
    const QImage pic = LoadButtonPicture(picture);
    // Set before the first show, so openOnce() finds BtnPic filled and keeps it.
    b->SetPic(pic.isNull() ? DefaultPicBtnPicture(geometry.width(), geometry.height()) : pic);
    return b;
}

MyPicBtnClass::MyPicBtnClass(const QImage& backdrop, QWidget* parent) : QWidget(parent), mBackdrop(backdrop) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    if (!backdrop.isNull()) resize(backdrop.width() / 2, backdrop.height());
}

void MyPicBtnClass::openOnce() {
    if (mOpened) return;
    // Set before Open is emitted, so a handler that shows the button again does not run this
    // twice.
    mOpened = true;
    // A form that set the picture before the button opened keeps it.
    if (!mBackdrop.isNull()) BtnPic = mBackdrop;
    mBackdrop = QImage();
    emit Open();
    if (BtnPic.isNull()) BtnPic = DefaultPicBtnPicture(width(), height());
    SetPic(BtnPic);
}

void MyPicBtnClass::showEvent(QShowEvent*) { openOnce(); }

void MyPicBtnClass::SetPic(const QImage& picture) {
    BtnPic = picture;
    const PicBtnLooks looks = ComputePicBtnLooks(picture);
    mUp = looks.up;
    mDwn = looks.dwn;
    mOvr = looks.ovr;
    mDis = looks.dis;
    // Picks mPic anew from the new looks; without it the old picture would stay on show.
    SetEnable(isEnabled());
}

void MyPicBtnClass::SetEnable(bool enabled) {
    setEnabled(enabled);
    mPic = enabled ? mUp : mDis;
    mTransient = nullptr;
    if (!enabled) unsetCursor();
    update();
}

void MyPicBtnClass::paintEvent(QPaintEvent*) {
    const QImage& look = shownLook();
    if (look.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, look);
    DrawFocusFrame(p, *this);
}

void DrawFocusFrame(QPainter& painter, const QWidget& control) {
    if (!control.hasFocus()) return;
    painter.setPen(QPen(control.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(control.rect()).adjusted(1, 1, -1, -1));
}

void MyPicBtnClass::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void MyPicBtnClass::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

void MyPicBtnClass::keyPressEvent(QKeyEvent* e) {
    // Auto-repeat is left out so that holding Space acts once.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && !e->isAutoRepeat() && isEnabled()) {
        press();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MyPicBtnClass::enterEvent(QEnterEvent*) {
    if (!Over || !isEnabled()) return;
    setCursor(Qt::PointingHandCursor);
    if (!mOvr.isNull()) mTransient = &mOvr;
    update();
}

void MyPicBtnClass::leaveEvent(QEvent*) {
    if (!Over || !isEnabled()) return;
    mTransient = nullptr;
    update();
    setCursor(Qt::ArrowCursor);
}

void MyPicBtnClass::mousePressEvent(QMouseEvent* e) {
    if (!isEnabled()) {
        e->ignore();
        return;
    }
    if (!mDwn.isNull()) mTransient = &mDwn;
    update();
    e->accept();
}

void MyPicBtnClass::mouseReleaseEvent(QMouseEvent* e) {
    if (!isEnabled()) return;
    mTransient = Over && !mOvr.isNull() ? &mOvr : nullptr;
    update();
    const QPoint pos = e->position().toPoint();
    // Dragging off before letting go cancels the click; for a width of 20, x must be 1 to 19.
    if (!(pos.x() > 0 && pos.x() < width() && pos.y() > 0 && pos.y() < height())) return;
    press();
}

void MyPicBtnClass::press() {
    if (Toggle) {
        // Flipped before Action goes out, so its handlers read the new Value.
        Value = !Value;
        // The resting look of the new state replaces the hover look at once.
        mPic = Value ? mUp : mDwn;
        mTransient = nullptr;
        update();
    }
    emit Action();
}
