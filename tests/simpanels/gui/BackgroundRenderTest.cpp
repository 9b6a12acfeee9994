// The background picture drawn behind the robot in the 3D view: unmirrored
// (its left half on the left), behind the model, with and without the floor.
#include <QDir>
#include <gtest/gtest.h>

#include "model3d/ModelFactory.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "model3d/roboMODEL.h"
#include "scene/gl/OffscreenRenderer.h"
#include "simpanels/SimBackground.h"

using namespace simpanels;

namespace {
// Left half red, right half blue.
QImage Halves(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, x < w / 2 ? qRgb(230, 0, 0) : qRgb(0, 0, 230));
    return img;
}
int CountWhere(const QImage& img, QRect area, bool (*match)(QRgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += match(img.pixel(x, y));
    return n;
}
bool Red(QRgb c) { return qRed(c) > 180 && qGreen(c) < 40 && qBlue(c) < 40; }
bool Blue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 40 && qGreen(c) < 40; }
bool Green(QRgb c) { return qGreen(c) > 80 && qGreen(c) > 2 * qRed(c) && qGreen(c) > 2 * qBlue(c); }
void Save(const QImage& img, const char* name) {
    QDir().mkpath(QStringLiteral(KV7_TEST_OUTPUT));
    img.save(QStringLiteral(KV7_TEST_OUTPUT "/") + QLatin1String(name));
}
}  // namespace

TEST(BackgroundRender, PictureBehindTheRobotReadsUnmirrored) {
    scene::OffscreenRenderer renderer;
    ASSERT_TRUE(renderer.isValid());
    robo3D::Init();
    robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
    auto space = std::make_shared<scene::Space3D>();
    auto model = robo3D::NewRoboMODEL(space, 1);
    // As "Set background..." leaves the camera.
    model->PanTiltCamera(0, 0);
    model->PanTiltCamera(1, 0);
    auto owner = std::make_unique<QObject>();
    SimBackground bg;
    bg.target.owner = owner.get();
    bg.target.space = [space] { return space; };
    bg.SetPicture(Halves(800, 600));
    bg.mScale = 1;
    ASSERT_TRUE(bg.SetToSimBack());
    const QSize size(640, 480);
    const QImage withFloor = renderer.render(*space, size);
    ASSERT_FALSE(withFloor.isNull());
    Save(withFloor, "background_3d_floor.png");
    const QRect left(0, 0, 200, 480), right(440, 0, 200, 480);
    EXPECT_GT(CountWhere(withFloor, left, Red), 5000);
    EXPECT_EQ(CountWhere(withFloor, left, Blue), 0);
    EXPECT_GT(CountWhere(withFloor, right, Blue), 5000);
    EXPECT_EQ(CountWhere(withFloor, right, Red), 0);
    // The robot stands in front of the picture.
    const QRect middle(300, 100, 40, 200);
    EXPECT_LT(CountWhere(withFloor, middle, Red) + CountWhere(withFloor, middle, Blue), middle.width() * middle.height());
    bg.ShowFloor(false);
    const QImage noFloor = renderer.render(*space, size);
    Save(noFloor, "background_3d_nofloor.png");
    // The green floor lies in front of the picture's lower part; without it
    // the picture shows there, and the robot stays as it was.
    const QRect ground(40, 420, 560, 50), whole(0, 0, 640, 480);
    EXPECT_GT(CountWhere(withFloor, ground, Green), ground.width() * ground.height() * 3 / 4);
    EXPECT_EQ(CountWhere(noFloor, whole, Green), 0);
    EXPECT_GT(CountWhere(noFloor, ground, Red) + CountWhere(noFloor, ground, Blue),
              ground.width() * ground.height() * 3 / 4);
    EXPECT_EQ(noFloor.copy(middle), withFloor.copy(middle));
}
