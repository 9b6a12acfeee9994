#pragma once
// A canvas of draggable pictures over a backdrop, painted through an
// off-screen buffer: a drag step redraws only the rectangle the picture
// leaves and enters, into the buffer, and has that rectangle repainted.
// Mouse press and drag are the canvas's own; the context menu goes on to
// the window (contextMenuRequested).
#include "servosetup/DragStack.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace servosetup {

// A picture on the canvas: the stack's record with its pixels.
struct CanvasPic : DragPic {
    QImage image;
};
// The canvas record of an image at (x, y): a picture without alpha is
// opaque; elsewhere a pixel's mask level is 255 minus its alpha.
DragPicRef MakeCanvasPic(const QImage& image, int x, int y);
// Paints the canvas rectangle: the backdrop's own area (or clear), then the
// pictures that meet it, whole and unscaled, clipped to the rectangle.
void RedrawCanvas(QPainter& g, const DragStack& stack, const QImage& backdrop, const QRect& r);

class DragCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DragCanvas(QWidget* parent = nullptr);

    DragStack& stack() { return mStack; }
    const DragStack& stack() const { return mStack; }
    bool& bringToFrontOnClick() { return mStack.bringToFrontOnClick; }

    void setBackdrop(const QImage& backdrop);
    const QImage& backdrop() const { return mBackdrop; }

    // No repaint: the next paint (or a refresh) shows the new pictures.
    void AddPic(const DragPicRef& pic) {
        mStack.AddPic(pic);
        mStale = true;
    }
    DragPicRef AddPicture(const QImage& image, int x, int y) {
        DragPicRef pic = MakeCanvasPic(image, x, y);
        AddPic(pic);
        return pic;
    }
    void BringToFront(const DragPicRef& pic);
    void RefreshPic(const DragPicRef& pic);
    void DeleteAllPic();
    int GetX(int i) const { return mStack.GetX(i); }
    int GetY(int i) const { return mStack.GetY(i); }
    int CountPics() const { return mStack.CountPics(); }

    // Makes sure the buffer exists at the canvas's size; false when it
    // cannot be made (reported once through the dialog sink, nothing drawn).
    bool PrepareBuffer();
    const QImage& buffer() const { return mBuffer; }
    // Tests stand in for a buffer that cannot be made.
    std::function<QImage(const QSize&)> mMakeBuffer;
    // The rectangles repainted into the buffer since the last call.
    QList<QRect> takeRepainted();

signals:
    void contextMenuRequested(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool makeBuffer();
    // Redraws the rectangle into the buffer and has it shown.
    void repaintRect(const QRect& r);

    DragStack mStack;
    QImage mBackdrop;
    QImage mBuffer;
    bool mBufferFailed = false;
    bool mStale = false;  // pictures were added since the buffer was drawn whole
    bool mDragging = false;
    QList<QRect> mRepainted;
};

}  // namespace servosetup
