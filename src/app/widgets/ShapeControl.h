#pragma once
// The shape controls of the tool windows: an oval, a rectangle or a rounded
// rectangle with a fill colour and a border whose top-left and bottom-right
// halves may differ in colour (the raised or sunk look). Besides drawing it
// reports the pointer entering, leaving and pressing it; the help tag and
// the cursor are the widget's own tool tip and cursor.
#include <QColor>
#include <QWidget>

class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum Shape { Oval, Rectangle, RoundRectangle };

    explicit ShapeControl(Shape shape, QWidget* parent = nullptr);

    Shape shape() const { return mShape; }
    void setShape(Shape shape);
    QColor fillColor() const { return mFill; }
    void setFillColor(const QColor& color);
    int borderWidth() const { return mBorderWidth; }
    void setBorderWidth(int width);
    QColor topLeftBorderColor() const { return mTopLeft; }
    void setTopLeftBorderColor(const QColor& color);
    QColor bottomRightBorderColor() const { return mBottomRight; }
    void setBottomRightBorderColor(const QColor& color);
    // Both border halves in one colour.
    void setBorderColor(const QColor& color);
    int cornerRadius() const { return mRadius; }
    void setCornerRadius(int radius);

signals:
    void MouseEnter();
    void MouseExit();
    // A press inside the shape's rectangle, in the control's coordinates.
    void MouseDown(const QPoint& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MouseUp(const QPoint& position, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Shape mShape;
    QColor mFill = Qt::white;
    QColor mTopLeft = Qt::black;
    QColor mBottomRight = Qt::black;
    int mBorderWidth = 1;
    int mRadius = 8;
};
