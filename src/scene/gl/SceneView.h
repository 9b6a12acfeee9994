#pragma once
// The 3D view: shows a Space3D. The space is drawn with OpenGL into a
// picture off screen, and the widget paints that picture as any widget
// paints: the window that holds the view is never composed through OpenGL,
// so a caret blinking or a list filling beside the model costs no 3D work.
// A frame is drawn only when the space asks for it (Space3D::Update) or the
// view's size changes, and at most once per display refresh (60 Hz when the
// display does not say), however often the space asks meanwhile.
#include "scene/FramePacer.h"
#include "scene/Picking.h"
#include "scene/Scene.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace scene {

class OffscreenRenderer;

class SceneView : public QWidget {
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
    // The picture the view shows now: its last frame (null before the first).
    QImage shownPicture() const { return mFrame; }
    // The object under a point of the widget, or none.
    std::shared_ptr<Object3D> objectAt(QPoint point) const;
    int framesDrawn() const { return mFrames; }
    const FramePacer& pacer() const { return mPacer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frameWanted();
    bool drawFrame();
    OffscreenRenderer& renderer();
    std::shared_ptr<Space3D> mSpace;
    std::unique_ptr<OffscreenRenderer> mRenderer;
    QImage mBackground;
    QImage mFrame;
    bool mStale = true;  // the space changed since mFrame was drawn
    FramePacer mPacer;
    QElapsedTimer mClock;
    QTimer mFrameTimer;  // brings the next frame once the refresh allows it
    int mFrames = 0;
};

}  // namespace scene
