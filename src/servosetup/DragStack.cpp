/*
 * Keeps the pictures in one list whose order is the drawing order, last on top, so hit tests walk
 * it backwards and repaints forwards. MouseDown stores the picture hit and the mouse point, and
 * MouseDrag moves that picture by the distance from the stored point. The hit test and the drag
 * step work out the anchor mode themselves rather than through PicRect, so a change to the modes
 * has to be made in each of them.
 */
#include "servosetup/DragStack.h"

#include <cstdlib>

namespace servosetup {

void DragStack::AddPic(const DragPicRef& pic) {
    if (!pic || mPics.contains(pic)) return;
    mPics.append(pic);
}

QRect DragStack::BringToFront(const DragPicRef& pic) {
    if (!pic) return {};
    for (qsizetype i = mPics.size() - 1; i >= 0; --i) {
        if (mPics.at(i) != pic) continue;
        mPics.removeAt(i);
        mPics.append(pic);
        return PicRect(*pic);
    }
    return {};
}

QPoint DragStack::topLeft(const DragPic& p) const {
    const int w = p.size.width();
    const int h = p.size.height();
    switch (mAline) {
    case 0: return {p.x, p.y};
    case 1: return {p.x - w / 2, p.y - h / 2};
    case 2: return {p.x - w, p.y - h};
    default: return {0, 0};
    }
}

QRect DragStack::PicRect(const DragPic& pic) const { return {topLeft(pic), pic.size}; }

DragPicRef DragStack::PicHit(int x, int y) const {
    for (qsizetype i = mPics.size() - 1; i >= 0; --i) {
        const DragPic& p = *mPics.at(i);
        const int w = p.size.width();
        const int h = p.size.height();
        if (mAline == 0) {
            if (x >= p.x && x < p.x + w && y >= p.y && y < p.y + h) return mPics.at(i);
        } else if (mAline == 1) {
            // The strict bounds below keep the mask index inside the picture: at width 10, hw is
            // 5, offsets -4..4 pass and read mask columns 1..9.
            const int hw = w / 2;
            const int hh = h / 2;
            if (std::abs(x - p.x) >= hw || std::abs(y - p.y) >= hh) continue;
            if (p.level(x - p.x + hw, y - p.y + hh) <= maskHitValue) return mPics.at(i);
        }
        // Mode 2 and unknown modes: never hit.
    }
    return {};
}

bool DragStack::MouseDown(int x, int y) {
    // A miss stores null, and MouseDrag then does nothing until a later press hits a picture.
    mDragging = PicHit(x, y);
    mLastX = x;
    mLastY = y;
    if (bringToFrontOnClick && mDragging) BringToFront(mDragging);
    return mDragging != nullptr;
}

QRect DragStack::MouseDrag(int x, int y) {
    if (!mDragging || (x == mLastX && y == mLastY)) return {};
    DragPic& p = *mDragging;
    const int w = p.size.width();
    const int h = p.size.height();
    const int ox = p.x, oy = p.y;
    const int nx = ox + x - mLastX;
    const int ny = oy + y - mLastY;
    QRect r;
    if (mAline == 0 || mAline == 1) {
        const int dx = mAline == 1 ? w / 2 : 0;
        const int dy = mAline == 1 ? h / 2 : 0;
        // The rectangle spans the old and the new place, so the picture is also erased where it
        // was: in mode 0 a width of 10 moved from x 5 to 8 gives left 5 and width 8 + 10 - 5 = 13.
        const int left = std::min(ox, nx) - dx;
        const int top = std::min(oy, ny) - dy;
        r = QRect(left, top, std::max(ox, nx) - dx + w - left, std::max(oy, ny) - dy + h - top);
    }
    p.x = nx;
    p.y = ny;
    mLastX = x;
    mLastY = y;
    return r;
}

QList<DragPicRef> DragStack::PicsMeeting(const QRect& r) const {
    QList<DragPicRef> out;
    if (r.isEmpty()) return out;
    for (const DragPicRef& pic : mPics) {
        const QRect pr = PicRect(*pic);
        if (r.x() < pr.x() + pr.width() && pr.x() < r.x() + r.width() && r.y() < pr.y() + pr.height() &&
            pr.y() < r.y() + r.height())
            out.append(pic);
    }
    return out;
}

}  // namespace servosetup
