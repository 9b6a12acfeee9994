#pragma once
// Renders a Space3D into a picture without a window (snapshots, tests,
// benchmarks): its own OpenGL context on an offscreen surface.
#include "scene/gl/SceneRenderer.h"

#include <QImage>
#include <QSize>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace scene {

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isValid() const { return mContext != nullptr; }
    // The OpenGL renderer's own name (for example "llvmpipe ...").
    QString rendererName();
    void setBackgroundPicture(const QImage& picture) { mRenderer.setBackgroundPicture(picture); }
    QImage render(const Space3D& space, QSize size);
    // Draws without reading the picture back and waits until the GPU has
    // finished: for timing.
    void renderAndFinish(const Space3D& space, QSize size);

private:
    bool prepare(QSize size);
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOpenGLContext> mContext;
    std::unique_ptr<QOpenGLFramebufferObject> mFbo;
    SceneRenderer mRenderer;
};

}  // namespace scene
