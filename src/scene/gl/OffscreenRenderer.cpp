/*
 * Creates an OpenGL context on an offscreen surface and lets SceneRenderer draw into a framebuffer
 * object there. Each drawing call goes through prepare, which makes the context current and binds
 * a framebuffer of the wanted size. If setup fails, mContext stays null and the calls return
 * without drawing.
 */
#include "scene/gl/OffscreenRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

namespace scene {

OffscreenRenderer::OffscreenRenderer() {
    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create()) return;
    mSurface = std::make_unique<QOffscreenSurface>();
    mSurface->setFormat(context->format());
    mSurface->create();
    if (!mSurface->isValid() || !context->makeCurrent(mSurface.get())) return;
    // Stored only once everything has worked, because isValid tests this pointer.
    mContext = std::move(context);
    mRenderer.initialize();
}

OffscreenRenderer::~OffscreenRenderer() {
    // The framebuffer, buffers and textures can only be freed while their context is current.
    if (mContext && mContext->makeCurrent(mSurface.get())) {
        mFbo.reset();
        mRenderer.release();
        mContext->doneCurrent();
    }
}

QString OffscreenRenderer::rendererName() {
    if (!mContext || !mContext->makeCurrent(mSurface.get())) return {};
    const auto* name = mContext->functions()->glGetString(GL_RENDERER);
    return name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
}

bool OffscreenRenderer::prepare(QSize size) {
    if (!mContext || size.isEmpty() || !mContext->makeCurrent(mSurface.get())) return false;
    // The framebuffer is kept while the size stays the same. Its depth attachment is needed for
    // the scene's depth test.
    if (!mFbo || mFbo->size() != size)
        mFbo = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    return mFbo->bind();
}

QImage OffscreenRenderer::render(const Space3D& space, QSize size) {
    if (!prepare(size)) return {};
    mRenderer.render(space, size.width(), size.height());
    QImage picture = mFbo->toImage();
    mFbo->release();
    return picture;
}

void OffscreenRenderer::renderAndFinish(const Space3D& space, QSize size) {
    if (!prepare(size)) return;
    mRenderer.render(space, size.width(), size.height());
    mContext->functions()->glFinish();
}

}  // namespace scene
