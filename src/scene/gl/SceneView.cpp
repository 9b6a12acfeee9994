#include "scene/gl/SceneView.h"

#include "scene/gl/OffscreenRenderer.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace scene {

SceneView::SceneView(QWidget* parent) : QWidget(parent), mSpace(std::make_shared<Space3D>()) {
    // The picture covers the whole view: nothing of the background shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mClock.start();
    mFrameTimer.setSingleShot(true);
    mFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&mFrameTimer, &QTimer::timeout, this, [this] { update(); });
    setSpace(mSpace);
}

bool SceneView::isAvailable() {
    static const bool available = [] {
        // These platforms may make a context, but have no window surface
        // for the view to be shown in.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
        QOpenGLContext probe;
        return probe.create();
    }();
    return available;
}

SceneView::~SceneView() {
    if (mSpace) mSpace->SetUpdateHandler({});
}

void SceneView::setSpace(std::shared_ptr<Space3D> space) {
    if (mSpace && mSpace != space) mSpace->SetUpdateHandler({});
    mSpace = space ? std::move(space) : std::make_shared<Space3D>();
    QPointer<SceneView> self(this);
    mSpace->SetUpdateHandler([self] {
        if (self) self->frameWanted();
    });
    frameWanted();
}

void SceneView::setBackgroundPicture(const QImage& picture) {
    mBackground = picture;
    if (mRenderer) mRenderer->setBackgroundPicture(picture);
    frameWanted();
}

OffscreenRenderer& SceneView::renderer() {
    if (!mRenderer) {
        mRenderer = std::make_unique<OffscreenRenderer>();
        mRenderer->setBackgroundPicture(mBackground);
    }
    return *mRenderer;
}

void SceneView::frameWanted() {
    mStale = true;
    // A view that is not shown draws when it is shown (its first paint).
    if (!isVisible() || mFrameTimer.isActive()) return;
    if (const QScreen* s = screen()) mPacer.setRefreshRate(s->refreshRate());
    mFrameTimer.start(mPacer.delayMs(mClock.nsecsElapsed()));
}

bool SceneView::drawFrame() {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (pixels.isEmpty()) return false;
    QImage picture = renderer().render(*mSpace, pixels);
    if (picture.isNull()) return false;
    // Opaque whatever the blending left in the alpha channel: the view is a
    // window onto the space, not a layer over the widgets behind it.
    mFrame = picture.convertToFormat(QImage::Format_RGB32);
    mFrame.setDevicePixelRatio(dpr);
    mStale = false;
    mPacer.frameDrawn(mClock.nsecsElapsed());
    ++mFrames;
    return true;
}

void SceneView::paintEvent(QPaintEvent*) {
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    const bool wrongSize = mFrame.isNull() || mFrame.size() != pixels;
    // A paint the window asks for (an expose, a neighbour's update) shows the
    // last frame; a changed space waits for its refresh unless the old
    // picture does not fit the view at all.
    if (wrongSize || (mStale && mPacer.mayDrawAt(mClock.nsecsElapsed()))) drawFrame();
    else if (mStale && !mFrameTimer.isActive()) mFrameTimer.start(mPacer.delayMs(mClock.nsecsElapsed()));
    QPainter painter(this);
    if (mFrame.isNull()) {
        const Color bg = mSpace->BackgroundColor;
        painter.fillRect(rect(), QColor(bg.red, bg.green, bg.blue));
        return;
    }
    painter.drawImage(QPointF(0, 0), mFrame);
}

QImage SceneView::renderToPicture(QSize size) {
    if (size.isEmpty()) size = (QSizeF(this->size()) * devicePixelRatioF()).toSize();
    if (size.isEmpty()) return {};
    return renderer().render(*mSpace, size);
}

std::shared_ptr<Object3D> SceneView::objectAt(QPoint p) const {
    return Pick(*mSpace, CameraRay(*mSpace, p.x(), p.y(), width(), height())).object;
}

}  // namespace scene
