// The humanoid in the 3D view under a real (virtual) display: screenshots
// of the standard pose, a raised leg under every grounding and the LED, and
// checks that what is drawn is where the model says it is.
#include "ModelTestSupport.h"
#include "scene/Picking.h"
#include "scene/gl/OffscreenRenderer.h"
#include "scene/gl/SceneView.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace modeltest;

namespace {
const QSize kShot(800, 600);

void Save(const QImage& img, const QString& name) {
    QDir().mkpath(KV7_TEST_OUTPUT);
    ASSERT_TRUE(img.save(QStringLiteral(KV7_TEST_OUTPUT "/") + name));
}

// Pixels of the goggle's colour (lit between half and full strength).
int GogglePixels(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            auto near = [](int v, int c) { return c == 0 ? v < 25 : (v >= c * 0.45 && v <= c * 1.05 + 5); };
            if (near(qRed(p), qRed(colour)) && near(qGreen(p), qGreen(colour)) && near(qBlue(p), qBlue(colour))) ++n;
        }
    return n;
}

class ModelView : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConfiguration();
        space = std::make_shared<scene::Space3D>();
        model = NewModel(0, space);
        model->PanTiltCamera(2, -27);
        model->MOVE(StandardPoseText());
        ASSERT_TRUE(renderer.isValid());
    }
    QImage Shot() { return renderer.render(*space, kShot); }
    // Joints whose parts are drawn along one row of the picture, with x.
    std::vector<std::pair<int, int>> JointsAlongRow(int row) {
        std::vector<std::pair<int, int>> hits;
        for (int x = 0; x < kShot.width(); x += 4) {
            const auto hit = scene::Pick(*space, scene::CameraRay(*space, x, row, kShot.width(), kShot.height()));
            if (hit.object) hits.push_back({model->JointHolding(hit.object.get()), x});
        }
        return hits;
    }
    std::shared_ptr<scene::Space3D> space;
    std::shared_ptr<roboMODEL> model;
    scene::OffscreenRenderer renderer;
};
}  // namespace

TEST_F(ModelView, StandardPoseFacesTheCamera) {
    const QImage img = Shot();
    Save(img, "model_standard_pose.png");
    // The goggle is on the front of the head: a ray through the head meets
    // it first when the robot faces us.
    const auto head = scene::Pick(*space, scene::CameraRay(*space, 400, 68, kShot.width(), kShot.height()));
    ASSERT_NE(head.object, nullptr);
    EXPECT_EQ(PartName(*head.object), QStringLiteral("Goggle"));
    EXPECT_GT(GogglePixels(img, qRgb(0, 84, 255)), 500);
    const auto chest = scene::Pick(*space, scene::CameraRay(*space, 400, 160, kShot.width(), kShot.height()));
    ASSERT_NE(chest.object, nullptr);
    EXPECT_EQ(PartName(*chest.object), QStringLiteral("BodyCover"));
}

TEST_F(ModelView, RobotsLeftArmIsOnTheViewersRight) {
    // Both arms out sideways at shoulder height; the left one (channels 6-8)
    // must be drawn on the viewer's right, as for a person facing us.
    model->MOVE("MOVE G6B,100,110,94\rMOVE G6C,100,110,94");
    Save(Shot(), "model_arms_out.png");
    int left = 0, right = 0;
    for (int row = 96; row < 140; row += 4)
        for (const auto& [joint, x] : JointsAlongRow(row)) {
            if (joint == 7 || joint == 8) {
                EXPECT_GT(x, 400) << "left arm at x " << x;
                ++left;
            }
            if (joint == 13 || joint == 14) {
                EXPECT_LT(x, 400) << "right arm at x " << x;
                ++right;
            }
        }
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(ModelView, RaisedLegUnderEveryGrounding) {
    struct Row {
        int grounding;
        const char* move;
        const char* file;
        int raisedFootJoint;
    };
    model->PanTiltCamera(0, 35);  // from the side, so that the lift shows
    model->PanTiltCamera(1, 10);
    for (const Row& r : {Row{0, "MOVE G6A,100,76,70,160,100,100", "model_free_left_leg_up.png", 0},
                         Row{1, "MOVE G6A,100,76,70,160,100,100", "model_right_grounded_left_leg_up.png", 0},
                         Row{2, "MOVE G6D,100,76,70,160,100,100", "model_left_grounded_right_leg_up.png", 18}}) {
        model->MOVE(StandardPoseText());
        model->ChangeGROUNDING(r.grounding, true);
        const auto before = PartBoxes(*model);
        model->MOVE(QString::fromLatin1(r.move));
        Save(Shot(), QString::fromLatin1(r.file));
        const auto after = PartBoxes(*model);
        const QString foot = r.raisedFootJoint == 0 ? "LeftFootCoverN" : "RightFootCoverN";
        const QString other = r.raisedFootJoint == 0 ? "RightFootCoverN" : "LeftFootCoverN";
        EXPECT_GT(after.at(foot).Min.Y - after.at(other).Min.Y, 2.0) << r.file << ": the foot is lifted";
        if (r.grounding != 0) {
            EXPECT_NEAR(after.at(other).Min.Y, before.at(other).Min.Y, 1e-9) << r.file << ": the grounded foot stays";
        }
    }
}

TEST_F(ModelView, GoggleLedOnAndOff) {
    const QImage off = Shot();
    model->SetLED(true);
    const QImage on = Shot();
    Save(off, "model_led_0054FF.png");
    Save(on, "model_led_303030.png");
    // The pixels that show the goggle's blue with the LED off show its dark
    // grey with the LED on; the others that change are the goggle's edges.
    int turned = 0, other = 0;
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x) {
            if (off.pixel(x, y) == on.pixel(x, y)) continue;
            const QImage a = off.copy(x, y, 1, 1), b = on.copy(x, y, 1, 1);
            if (GogglePixels(a, qRgb(0, 84, 255)) == 1 && GogglePixels(b, qRgb(48, 48, 48)) == 1) ++turned;
            else ++other;
        }
    EXPECT_GT(turned, 300);
    EXPECT_LT(other, 2 * turned);
}

TEST_F(ModelView, ShownInAWindow) {
    scene::SceneView view;
    view.setSpace(space);
    view.resize(kShot);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int drawn = view.framesDrawn();
    model->Update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.framesDrawn() > drawn; }, 20000)) << "the updated model is drawn";
    const QImage img = view.shownPicture();
    Save(img, "model_in_window.png");
    EXPECT_GT(GogglePixels(img, qRgb(0, 84, 255)), 500);
    const auto picked = view.objectAt(QPoint(400, 160));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(model->JointHolding(picked.get()), 24);
    EXPECT_EQ(view.objectAt(QPoint(5, 5)), nullptr);
}
