/*
 * Paints a filled oval, rectangle or rounded rectangle with a two-coloured border and passes
 * pointer events on as signals. The setters store their value and call update(), so several
 * changes in a row end in one repaint. paintEvent() builds a single path that serves the fill and
 * both border halves, which keeps them aligned. Presses and releases are signalled without testing
 * them against the drawn shape.
 */
#include "app/widgets/ShapeControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ShapeControl::ShapeControl(Shape shape, QWidget* parent) : QWidget(parent), mShape(shape) {
    // What the shape leaves uncovered, such as an oval's corners, shows what lies behind the
    // control.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
}

void ShapeControl::setShape(Shape shape) {
    if (mShape == shape) return;
    mShape = shape;
    update();
}

void ShapeControl::setFillColor(const QColor& color) {
    if (mFill == color) return;
    mFill = color;
    update();
}

void ShapeControl::setBorderWidth(int width) {
    width = qMax(0, width);
    if (mBorderWidth == width) return;
    mBorderWidth = width;
    update();
}

void ShapeControl::setTopLeftBorderColor(const QColor& color) {
    mTopLeft = color;
    update();
}

void ShapeControl::setBottomRightBorderColor(const QColor& color) {
    mBottomRight = color;
    update();
}

void ShapeControl::setBorderColor(const QColor& color) {
    mTopLeft = mBottomRight = color;
    update();
}

void ShapeControl::setCornerRadius(int radius) {
    mRadius = qMax(0, radius);
    update();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, mShape != Rectangle);
    // The pen runs centred on the path, so half its width is kept free: in a control 20 wide, a
    // border of 3 puts the path at 1.5 to 18.5 and the stroke covers 0 to 20.
    const qreal inset = mBorderWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    switch (mShape) {
    case Oval: path.addEllipse(r); break;
    case Rectangle: path.addRect(r); break;
    case RoundRectangle: path.addRoundedRect(r, mRadius, mRadius); break;
    }
    p.fillPath(path, mFill);
    // Qt draws a pen of width 0 as a one-pixel line, so a borderless shape has to stop here.
    if (mBorderWidth <= 0) return;
    // The border is drawn twice, each half clipped to its side of the
    // diagonal from the bottom-left to the top-right corner.
    const QPolygonF topLeftHalf({QPointF(0, height()), QPointF(0, 0), QPointF(width(), 0)});
    const QPolygonF bottomRightHalf({QPointF(0, height()), QPointF(width(), height()), QPointF(width(), 0)});
    const std::pair<QPolygonF, QColor> halves[] = {{topLeftHalf, mTopLeft}, {bottomRightHalf, mBottomRight}};
    for (const auto& [half, color] : halves) {
        p.save();
        p.setClipRegion(QRegion(half.toPolygon()));
        QPen pen(color, mBorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
    }
}

void ShapeControl::enterEvent(QEnterEvent* event) {
    emit MouseEnter();
    QWidget::enterEvent(event);
}

void ShapeControl::leaveEvent(QEvent* event) {
    emit MouseExit();
    QWidget::leaveEvent(event);
}

void ShapeControl::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->position().toPoint(), event->button(), event->modifiers());
    // Accepted, the press does not go on to the parent widget.
    event->accept();
}

void ShapeControl::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(event->position().toPoint(), event->button());
    event->accept();
}
