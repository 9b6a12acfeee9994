// The OpenGL view under a real (virtual) display: a rendered test scene is
// not mirrored, picking a drawn pixel finds its object, the view draws only
// when asked, and it can be torn down safely.
#include "scene/Picking.h"
#include "scene/gl/OffscreenRenderer.h"
#include "scene/gl/SceneView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace scene;

namespace {
const char* kCube = R"(3DMetafile ( 1 6 Normal toc> )
Container (
  TriMesh ( 12 0 0 0 8 0
    0 2 1  0 3 2  4 5 6  4 6 7  0 1 5  0 5 4  3 7 6  3 6 2  0 4 7  0 7 3  1 2 6  1 6 5
    -1 -1 -1  1 -1 -1  1 1 -1  -1 1 -1  -1 -1 1  1 -1 1  1 1 1  -1 1 1
    -1 -1 -1 1 1 1 False )
  Container ( AttributeSet ( ) DiffuseColor ( 1 1 1 ) )
)
)";

std::shared_ptr<Object3D> Cube(Color c, Vector3D at) {
    auto o = std::make_shared<Object3D>();
    o->AddShapeFromString(QString::fromLatin1(kCube));
    o->Trimesh(0)->material->DiffuseColor = c;
    o->SetPosition(at);
    return o;
}

// A scene whose left and right differ: a red cube at +x, a smaller blue
// one at -x and +y, camera at (0, 0, -30) looking along +z.
std::shared_ptr<Space3D> MarkerScene() {
    auto space = std::make_shared<Space3D>();
    space->BackgroundColor = {255, 255, 255};
    space->AmbientLight = 50;
    space->Camera()->SetPosition({0, 0, -30});
    space->Objects()->Append(Cube({255, 0, 0}, {6, 0, 0}));
    auto blue = Cube({0, 0, 255}, {-6, 4, 0});
    blue->ScaleVector() = {0.5, 0.5, 0.5};
    space->Objects()->Append(blue);
    return space;
}

bool Reddish(QRgb c) { return qRed(c) > 100 && qGreen(c) < 60 && qBlue(c) < 60; }
bool Bluish(QRgb c) { return qBlue(c) > 100 && qRed(c) < 60 && qGreen(c) < 60; }

QPoint Centroid(const QImage& img, bool (*match)(QRgb)) {
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (match(img.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPoint(int(sx / n), int(sy / n)) : QPoint(-1, -1);
}

// Shows the view at the given size and waits for its first frame.
bool ShownWithAFrame(SceneView& view, QSize size) {
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(&view) && QTest::qWaitFor([&] { return view.framesDrawn() > 0; }, 20000);
}

void Save(const QImage& img, const QString& name) {
    QDir().mkpath(KV7_TEST_OUTPUT);
    img.save(QStringLiteral(KV7_TEST_OUTPUT "/") + name);
}
}  // namespace

TEST(SceneRender, PictureIsNotMirrored) {
    OffscreenRenderer r;
    ASSERT_TRUE(r.isValid());
    auto space = MarkerScene();
    const QImage img = r.render(*space, QSize(640, 400));
    ASSERT_FALSE(img.isNull());
    Save(img, "scene_markers.png");
    const QPoint red = Centroid(img, Reddish), blue = Centroid(img, Bluish);
    ASSERT_GE(red.x(), 0);
    ASSERT_GE(blue.x(), 0);
    // Looking along +z with +y up, the world's +x is on the viewer's left.
    EXPECT_LT(red.x(), 320);
    EXPECT_GT(blue.x(), 320);
    EXPECT_LT(blue.y(), red.y());  // +y is up
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(SceneRender, ViewPicksTheObjectUnderADrawnPixel) {
    SceneView view;
    auto space = MarkerScene();
    view.setSpace(space);
    ASSERT_TRUE(ShownWithAFrame(view, QSize(640, 400))) << "the first frame";
    const QImage img = view.shownPicture();
    Save(img, "scene_view.png");
    const QPoint red = Centroid(img, Reddish), blue = Centroid(img, Bluish);
    ASSERT_GE(red.x(), 0);
    EXPECT_EQ(view.objectAt(red), space->Objects()->Item(0));
    EXPECT_EQ(view.objectAt(blue), space->Objects()->Item(1));
    EXPECT_EQ(view.objectAt(QPoint(5, 5)), nullptr);
    const QImage offscreen = view.renderToPicture(QSize(320, 200));
    EXPECT_EQ(offscreen.size(), QSize(320, 200));
    EXPECT_LT(Centroid(offscreen, Reddish).x(), 160);
}

TEST(SceneRender, DrawsOnlyWhenAskedAndOncePerBurst) {
    SceneView view;
    view.setSpace(MarkerScene());
    ASSERT_TRUE(ShownWithAFrame(view, QSize(320, 200))) << "the first frame";
    QTest::qWait(100);  // time for a further frame the showing may ask for
    const int settled = view.framesDrawn();
    QTest::qWait(200);
    EXPECT_EQ(view.framesDrawn(), settled);  // nothing changed, nothing drawn
    for (int i = 0; i < 10; ++i) view.space()->Update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.framesDrawn() > settled; }, 20000));
    QTest::qWait(200);  // time for frames of the burst that must not come
    EXPECT_LE(view.framesDrawn(), settled + 2);
}

// A space that changes far more often than the display refreshes (a
// program playing on the model) drew every change: about 94 frames a
// second where the display shows 60.
TEST(SceneRender, ChangesFasterThanTheDisplayDrawAtMostOncePerRefresh) {
    SceneView view;
    view.setSpace(MarkerScene());
    ASSERT_TRUE(ShownWithAFrame(view, QSize(320, 200))) << "the first frame";
    const int before = view.framesDrawn();
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    while (clock.elapsed() < 1000) {
        view.space()->Update();
        ++changes;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QTest::qWait(100);  // the frame of the last change
    const double seconds = double(clock.elapsed()) / 1000;
    const int frames = view.framesDrawn() - before;
    ASSERT_GT(changes, 200) << "changes came faster than any display refreshes";
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, int(seconds * view.pacer().refreshRate()) + 1) << changes << " changes in " << seconds << " s";
    // The last change is on the screen: the picture shown is of the space now.
    EXPECT_EQ(view.shownPicture().pixel(5, 5), qRgb(255, 255, 255));
}

TEST(SceneRender, BackgroundPictureIsDrawnBehindTheScene) {
    OffscreenRenderer r;
    ASSERT_TRUE(r.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    r.setBackgroundPicture(picture);
    auto space = MarkerScene();
    const QImage img = r.render(*space, QSize(200, 100));
    EXPECT_EQ(qGreen(img.pixel(3, 3)), 200);
    EXPECT_GE(Centroid(img, Reddish).x(), 0);
}

// The backdrop stands nearer the camera than the red cube, yet writes no
// depth: the cube is drawn over it, and it fills the rest of the picture.
TEST(SceneRender, BackdropObjectIsDrawnFirstAndHidesNothing) {
    OffscreenRenderer r;
    ASSERT_TRUE(r.isValid());
    auto space = MarkerScene();
    space->Background = Cube({0, 200, 0}, {0, 0, -5});
    space->Background->ScaleVector() = {40, 40, 1};
    const QImage img = r.render(*space, QSize(200, 100));
    EXPECT_GT(qGreen(img.pixel(3, 3)), 100);
    EXPECT_LT(qRed(img.pixel(3, 3)), 60);
    EXPECT_GE(Centroid(img, Reddish).x(), 0);
    space->Background->Visible = false;
    EXPECT_EQ(r.render(*space, QSize(200, 100)).pixel(3, 3), qRgb(255, 255, 255));
}

TEST(SceneRender, ViewClosesCleanlyWhileItsSpaceLivesOn) {
    auto space = MarkerScene();
    {
        auto* view = new SceneView;
        view->setSpace(space);
        view->resize(200, 100);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        delete view;  // frees its GL buffers in its own context
    }
    space->Update();  // no handler left pointing at the dead view
    SUCCEED();
}

TEST(SceneRender, MeshWithoutNormalsIsDrawnWithoutReadingPastThem) {
    // Regression: a mesh made in code, without normals, was read past the
    // end of its (empty) normals when its buffers were made.
    auto geometry = std::make_shared<MeshGeometry>();
    geometry->points = {-3, -3, 0, 3, -3, 0, 0, 3, 0};
    geometry->indices = {0, 1, 2};
    auto object = std::make_shared<Object3D>();
    auto material = std::make_shared<Material>();
    material->HasDiffuseColor = true;
    material->DiffuseColor = {255, 0, 0};
    object->Meshes().push_back(TriMesh{geometry, material});
    auto space = std::make_shared<Space3D>();
    space->Camera()->SetPosition({0, 0, -30});
    space->Objects()->Append(object);
    OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.isValid());
    const QImage img = renderer.render(*space, QSize(200, 200));
    EXPECT_NE(Centroid(img, Reddish), QPoint(-1, -1));
}
