#pragma once
// The stack of draggable pictures of a drag canvas, without the widget: the
// anchor modes, the hit test, the drag step's repaint rectangle and which
// pictures a repainted rectangle must draw. The canvas widget
// (gui/DragCanvas) keeps the pictures' pixels, the buffer and the screen.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <memory>

namespace servosetup {

// One picture on a canvas: its size, its mask levels (row by row, 0 fully
// opaque .. 255 transparent; empty for an opaque picture) and its anchor.
// Records count by identity: the same record added twice is one entry, two
// records with equal fields are two. The canvas derives its own record that
// carries the picture.
struct DragPic {
    virtual ~DragPic() = default;
    QSize size;
    QByteArray levels;
    int x = 0;
    int y = 0;
    int level(int px, int py) const {
        return levels.isEmpty() ? 0 : static_cast<quint8>(levels.at(py * size.width() + px));
    }
};
using DragPicRef = std::shared_ptr<DragPic>;

class DragStack {
public:
    // Anchor modes: 0 (x, y) is the top-left corner, 1 the centre, 2 the
    // corner just past the bottom-right pixel.
    int mAline = 0;
    int maskHitValue = 0;
    bool bringToFrontOnClick = false;

    void AddPic(const DragPicRef& pic);
    // Moves pic to the top; the rectangle to repaint (empty when not on the stack).
    QRect BringToFront(const DragPicRef& pic);
    // The topmost picture at the point, or none. Mode 1 tests the mask: a
    // pixel's level is 255 minus its alpha (opaque pixels are level 0).
    DragPicRef PicHit(int x, int y) const;
    // The picture's extent by the anchor mode (half sizes by integer
    // division); an unknown mode gives the picture's size at (0, 0).
    QRect PicRect(const DragPic& pic) const;

    // Mouse-down: true when a picture was hit (drag steps follow).
    bool MouseDown(int x, int y);
    // A drag step: moves the picture hit last; the rectangle to repaint,
    // empty when nothing moved.
    QRect MouseDrag(int x, int y);

    // The pictures, bottom first, that a repaint of the rectangle draws:
    // those that meet it (rectangles that only touch do not meet).
    QList<DragPicRef> PicsMeeting(const QRect& r) const;

    int GetX(int i) const { return mPics.at(i)->x; }
    int GetY(int i) const { return mPics.at(i)->y; }
    int CountPics() const { return int(mPics.size()) - 1; }
    void DeleteAllPic() { mPics.clear(); }
    const QList<DragPicRef>& Pics() const { return mPics; }
    DragPicRef Dragging() const { return mDragging; }

private:
    QPoint topLeft(const DragPic& pic) const;

    QList<DragPicRef> mPics;
    DragPicRef mDragging;
    int mLastX = 0;
    int mLastY = 0;
};

}  // namespace servosetup
