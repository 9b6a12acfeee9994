#pragma once
// Where the pointer goes in a code window's 3D view: the pixel that shows a
// joint, and the pointer moved there without a button.
#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPoint>

#include "codewindow/robotview/MousePosing.h"
#include "codewindow/robotview/gui/RobotViewPane.h"
#include "scene/Picking.h"
#include "scene/gl/SceneView.h"

namespace viewpointer {

// The pixel of the view nearest the middle of the pixels that show a joint's parts.
inline QPoint PixelOfJoint(robotview::RobotViewPane* pane, int joint) {
    const auto* view = pane->RoboSpace();
    const auto& space = *pane->logic().space();
    QList<QPoint> hits;
    for (int y = 0; y < view->height(); y += 2)
        for (int x = 0; x < view->width(); x += 2) {
            const auto hit = scene::Pick(space, scene::CameraRay(space, x, y, view->width(), view->height()));
            if (hit.object && robotview::JointOfPart(*pane->logic().mRobo, hit.object.get()) == joint) hits << QPoint(x, y);
        }
    if (hits.isEmpty()) return {-1, -1};
    QPoint sum;
    for (const QPoint& p : hits) sum += p;
    const QPoint centre = sum / int(hits.size());
    QPoint best = hits.first();
    for (const QPoint& p : hits)
        if ((p - centre).manhattanLength() < (best - centre).manhattanLength()) best = p;
    return best;
}

// The pointer moving over the view without a button, sent to the view
// itself: where the display's real pointer rests does not matter then.
inline void Hover(QWidget* view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

// The pointer moving with the left button down.
inline void DragTo(QWidget* view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

}  // namespace viewpointer
