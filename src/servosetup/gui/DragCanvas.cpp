/*
 * Keeps an image buffer in step with a stack of pictures and copies from it when the widget is
 * painted. Changes to be shown at once go through repaintRect, which redraws one rectangle of the
 * buffer and schedules the same area of the widget. Added pictures only set mStale, and the next
 * PrepareBuffer then redraws the buffer whole. Mouse events are handed to the stack, whose
 * returned rectangles feed repaintRect.
 */
#include "servosetup/gui/DragCanvas.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/Localization.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace servosetup {

DragPicRef MakeCanvasPic(const QImage& image, int x, int y) {
    auto pic = std::make_shared<CanvasPic>();
    pic->image = image;
    pic->size = image.size();
    pic->x = x;
    pic->y = y;
    if (image.hasAlphaChannel()) {
        // One fixed 32-bit format lets each scan line be read as QRgb, whatever format the image
        // came in.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        pic->levels.resize(qsizetype(argb.width()) * argb.height());
        for (int py = 0; py < argb.height(); ++py) {
            const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(py));
            // Levels lie row by row, one byte a pixel: alpha 255 gives 0, alpha 0 gives 255.
            // Without an alpha channel the array is left as it was made.
            for (int px = 0; px < argb.width(); ++px)
                pic->levels[qsizetype(py) * argb.width() + px] = char(255 - qAlpha(row[px]));
        }
    }
    return pic;
}

void RedrawCanvas(QPainter& g, const DragStack& stack, const QImage& backdrop, const QRect& r) {
    if (r.isEmpty()) return;
    // Clipped: a picture drawn whole would cover, outside the rectangle, a
    // picture above it that is not drawn again.
    g.save();
    g.setClipRect(r);
    // Source mode makes the transparent fill replace the old pixels; blended over them it would
    // change nothing, and a dragged picture would leave a trail.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(r, Qt::transparent);
    if (!backdrop.isNull()) g.drawImage(r.topLeft(), backdrop, r);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const DragPicRef& pic : stack.PicsMeeting(r)) {
        // The stack holds DragPic records; one that is not a CanvasPic has no pixels to draw and
        // is passed over.
        if (const auto* c = dynamic_cast<const CanvasPic*>(pic.get()))
            g.drawImage(stack.PicRect(*pic).topLeft(), c->image);
    }
    g.restore();
}

DragCanvas::DragCanvas(QWidget* parent) : QWidget(parent) {
    mMakeBuffer = [](const QSize& size) { return QImage(size, QImage::Format_ARGB32); };
}

void DragCanvas::setBackdrop(const QImage& backdrop) {
    mBackdrop = backdrop;
    repaintRect(rect());
}

bool DragCanvas::PrepareBuffer() {
    if (!makeBuffer()) return false;
    if (mStale) {
        mStale = false;
        QPainter g(&mBuffer);
        RedrawCanvas(g, mStack, mBackdrop, rect());
    }
    return true;
}

bool DragCanvas::makeBuffer() {
    // The buffer is kept while its size matches the widget, so a resize leads to a new one, which
    // is marked stale and drawn whole by PrepareBuffer.
    if (!mBuffer.isNull() && mBuffer.size() == size()) return true;
    if (width() <= 0 || height() <= 0) return false;
    mBuffer = mMakeBuffer(size());
    if (mBuffer.isNull()) {
        // The canvas stays blank; the program and its documents go on.
        mStack.DeleteAllPic();
        // The message comes once for a run of failures, since paint events would repeat it; a
        // buffer made later clears the flag.
        if (!mBufferFailed)
            dazaRorirUtil::MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
                                  KV7_TEXT("DragCanvas.kOutOfMemory", "Out of memory."),
                                  KV7_TEXT("DragCanvas.kNoBuffer", "The picture cannot be drawn."), QString());
        mBufferFailed = true;
        return false;
    }
    mBufferFailed = false;
    mStale = true;
    return true;
}

void DragCanvas::repaintRect(const QRect& r) {
    if (r.isEmpty()) return;
    // Worked out before PrepareBuffer, which clears mStale and may replace the buffer. When it
    // holds, PrepareBuffer has drawn everything, so the partial redraw is skipped and the whole
    // widget is updated.
    const bool whole = mStale || mBuffer.isNull() || mBuffer.size() != size();
    if (!PrepareBuffer()) return;
    if (!whole) {
        QPainter g(&mBuffer);
        RedrawCanvas(g, mStack, mBackdrop, r);
    }
    mRepainted << r;
    update(whole ? rect() : r);
}

QList<QRect> DragCanvas::takeRepainted() {
    QList<QRect> out;
    out.swap(mRepainted);
    return out;
}

void DragCanvas::BringToFront(const DragPicRef& pic) { repaintRect(mStack.BringToFront(pic)); }

void DragCanvas::RefreshPic(const DragPicRef& pic) {
    if (pic) repaintRect(mStack.PicRect(*pic));
}

void DragCanvas::DeleteAllPic() {
    mStack.DeleteAllPic();
    // Without a buffer, repaintRect has to make a new one and draw it from the emptied stack.
    mBuffer = QImage();
    repaintRect(rect());
}

void DragCanvas::paintEvent(QPaintEvent* event) {
    if (!PrepareBuffer()) return;
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), mBuffer, event->rect());
}

void DragCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const bool before = mStack.bringToFrontOnClick;
    // Noted before the press reaches the stack, as the order may change there. A picture that was
    // already last needs no redraw.
    const DragPicRef top = mStack.Pics().isEmpty() ? nullptr : mStack.Pics().last();
    mDragging = mStack.MouseDown(at.x(), at.y());
    if (before && mDragging && mStack.Dragging() != top) RefreshPic(mStack.Dragging());
    if (mDragging) event->accept();
    else event->ignore();
}

void DragCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    // An empty rectangle from the stack ends in repaintRect's first test, so nothing is drawn or
    // scheduled.
    repaintRect(mStack.MouseDrag(at.x(), at.y()));
}

void DragCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!mDragging) {
        event->ignore();
        return;
    }
    mDragging = false;
}

void DragCanvas::contextMenuEvent(QContextMenuEvent* event) { emit contextMenuRequested(event->pos()); }

}  // namespace servosetup
