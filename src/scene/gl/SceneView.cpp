#include "scene/gl/SceneView.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPointer>

namespace scene {

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent), mSpace(std::make_shared<Space3D>()) {
    setSpace(mSpace);
}

bool SceneView::isAvailable() {
    static const bool available = [] {
        // These platforms may make a context, but have no window surface an
        // OpenGL widget can draw into.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
        QOpenGLContext probe;
        return probe.create();
    }();
    return available;
}

SceneView::~SceneView() {
    if (mSpace) mSpace->SetUpdateHandler({});
    releaseGL();
}

void SceneView::releaseGL() {
    // GL objects can only be freed in their own context: make it current
    // first (freeing them without it crashes at exit on some drivers).
    if (!mRenderer.isInitialized()) return;
    if (!context()) return;
    makeCurrent();
    mRenderer.release();
    doneCurrent();
}

void SceneView::setSpace(std::shared_ptr<Space3D> space) {
    if (mSpace && mSpace != space) mSpace->SetUpdateHandler({});
    mSpace = space ? std::move(space) : std::make_shared<Space3D>();
    QPointer<SceneView> self(this);
    mSpace->SetUpdateHandler([self] {
        if (self) self->update();
    });
    update();
}

void SceneView::setBackgroundPicture(const QImage& picture) {
    mRenderer.setBackgroundPicture(picture);
    update();
}

void SceneView::initializeGL() {
    mRenderer.initialize();
    // The context can go away before the widget (re-parenting, a closing
    // window); free the buffers while it is still there.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::releaseGL, Qt::UniqueConnection);
}

void SceneView::paintGL() {
    const qreal dpr = devicePixelRatioF();
    mRenderer.render(*mSpace, int(width() * dpr), int(height() * dpr));
    ++mFrames;
}

QImage SceneView::renderToPicture(QSize size) {
    if (size.isEmpty()) size = this->size() * devicePixelRatioF();
    if (size.isEmpty()) return {};
    makeCurrent();
    if (!context()) return {};
    mRenderer.initialize();
    QOpenGLFramebufferObject fbo(size, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    mRenderer.render(*mSpace, size.width(), size.height());
    QImage picture = fbo.toImage();
    fbo.release();
    doneCurrent();
    return picture;
}

std::shared_ptr<Object3D> SceneView::objectAt(QPoint p) const {
    return Pick(*mSpace, CameraRay(*mSpace, p.x(), p.y(), width(), height())).object;
}

}  // namespace scene
