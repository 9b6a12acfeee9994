#pragma once
// The 3D view: a QOpenGLWidget that shows a Space3D. It redraws when the
// space asks for it (Space3D::Update) or the window system needs it, so a
// still model costs nothing and a playing one draws once per frame.
#include "scene/Picking.h"
#include "scene/Scene.h"
#include "scene/gl/SceneRenderer.h"

#include <QImage>
#include <QOpenGLWidget>
#include <memory>

namespace scene {

class SceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    // Whether the platform can draw with OpenGL at all (the offscreen
    // platform cannot, and a view shown there would fail): callers show
    // something else instead. Asked once per run.
    static bool isAvailable();
    ~SceneView() override;

    void setSpace(std::shared_ptr<Space3D> space);
    std::shared_ptr<Space3D> space() const { return mSpace; }
    // A picture drawn behind the scene, stretched to the view; a null
    // picture shows the space's background colour.
    void setBackgroundPicture(const QImage& picture);
    // Renders the space into a picture of the given size (the view's size
    // when empty), without showing it on screen.
    QImage renderToPicture(QSize size = {});
    // The object under a point of the widget, or none.
    std::shared_ptr<Object3D> objectAt(QPoint point) const;
    int framesDrawn() const { return mFrames; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releaseGL();
    std::shared_ptr<Space3D> mSpace;
    SceneRenderer mRenderer;
    int mFrames = 0;
};

}  // namespace scene
