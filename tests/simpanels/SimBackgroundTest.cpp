// The background's logic: field texts and steps, the background object, the
// view it goes into, the floor, the movie frame rule and the write-back.
#include <gtest/gtest.h>

#include <QObject>
#include <cmath>

#include "BackgroundOpener.h"

using namespace simpanels;


TEST(SimBackgroundTest, FieldTextsAndSteps) {
    struct Row { const char* text; double step; bool up; const char* result; };
    const Row rows[] = {
        {"1", 0.01, true, "1.01"}, {"0", 10, false, "-10"}, {"1", 0.1, false, "0.9"},
        {"0.1", 0.1, false, "0"}, {"abc", 1, true, "1"}, {"2.5x", 0.1, true, "2.6"},
        {" -3 ", 1, false, "-4"}, {"0.3", 0.01, false, "0.29"},
    };
    for (const Row& r : rows) EXPECT_EQ(StepFieldText(r.text, r.step, r.up), r.result) << r.text;
    EXPECT_EQ(FieldText(2), "2");
    EXPECT_EQ(FieldText(-5), "-5");
    EXPECT_EQ(FieldValue("12abc"), 12);
    EXPECT_EQ(FieldValue("x12"), 0);
    // The scale: within the scales that show a picture, none without a number.
    const QByteArray pastADouble(400, '9');
    const std::pair<const char*, std::optional<double>> scales[] = {
        {"2", 2},     {"0", kLeastScale}, {"-3", kLeastScale}, {"99999999999", kMostScale}, {"0.5x", 0.5},
        {"abc", {}}, {"", {}},           {pastADouble.constData(), {}},
    };
    for (const auto& [text, scale] : scales) EXPECT_EQ(ScaleValue(QString::fromLatin1(text)), scale) << text;
}

TEST(SimBackgroundTest, BackgroundObjectIsTheTurnedScaledPicture) {
    const QImage pic = Solid(64, 32, qRgb(10, 20, 30));
    const auto obj = MakeBackgroundObject(pic, OpaqueMask(pic), 2, 10, -5, 500);
    ASSERT_EQ(obj->MeshCount(), 1);
    const scene::TriMesh& mesh = *obj->Trimesh(0);
    ASSERT_TRUE(mesh.picture);
    EXPECT_EQ(mesh.picture->size(), pic.size());
    EXPECT_EQ(qAlpha(mesh.picture->pixel(3, 3)), 255);  // the black mask: opaque
    EXPECT_EQ(mesh.geometry->bounds.Max.X, 32);
    EXPECT_EQ(mesh.geometry->bounds.Max.Y, 16);
    EXPECT_EQ(obj->Position().X, 10);
    EXPECT_EQ(obj->Position().Y, -5);
    EXPECT_EQ(obj->Position().Z, 500);
    EXPECT_EQ(obj->ScaleVector().X, 2);
    EXPECT_EQ(obj->ScaleVector().Z, 2);
    // Yaw 3.14 about y: the local x axis points (almost) to -x.
    const scene::Vector3D x = obj->Orientation().Transform({1, 0, 0});
    EXPECT_NEAR(x.X, std::cos(3.14), 1e-12);
    EXPECT_NEAR(x.Z, -std::sin(3.14), 1e-12);
    // A white mask pixel is transparent.
    QImage mask = OpaqueMask(pic);
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    scene::Object3D masked;
    masked.AddShapePictureWithMask(pic, mask);
    EXPECT_EQ(qAlpha(masked.Trimesh(0)->picture->pixel(0, 0)), 0);
    scene::Object3D none;
    none.AddShapePictureWithMask(QImage(), QImage());
    EXPECT_EQ(none.MeshCount(), 0);
}

TEST(SimBackgroundTest, BuildsIntoTheOpenerOnlyWhileItLives) {
    Opener o(false);
    SimBackground bg;
    bg.target = o.Target();
    EXPECT_FALSE(bg.SetToSimBack());  // no picture yet
    bg.SetPicture(Solid(8, 8, qRgb(1, 1, 1)));
    EXPECT_EQ(bg.mMsk.size(), QSize(8, 8));
    const uint64_t before = o.space->Revision();
    EXPECT_TRUE(bg.SetToSimBack());
    ASSERT_TRUE(o.space->Background);
    EXPECT_GT(o.space->Revision(), before);
    const auto first = o.space->Background;
    bg.mScale = 0;  // a scale of 0 or below is not applied
    EXPECT_FALSE(bg.SetToSimBack());
    bg.mScale = -1;
    EXPECT_FALSE(bg.SetToSimBack());
    EXPECT_EQ(o.space->Background, first);
    bg.mScale = 1;
    EXPECT_TRUE(bg.SetToSimBack());
    EXPECT_NE(o.space->Background, first);  // a new object each time
    // The floor is the first object of the view.
    EXPECT_FALSE(bg.FloorVisible().has_value());
    const auto& floor = o.floor;
    const auto& robot = o.robot;
    o.space->Objects()->Append(floor);
    o.space->Objects()->Append(robot);
    EXPECT_EQ(bg.FloorVisible(), true);
    bg.ShowFloor(false);
    EXPECT_FALSE(floor->Visible);
    EXPECT_TRUE(robot->Visible);
    EXPECT_EQ(bg.FloorVisible(), false);
    // Write-back reads the texts as numbers.
    bg.WriteBack("2", "10x", "-5");
    EXPECT_EQ(o.writes, 1);
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(o.y, -5);
    EXPECT_EQ(o.picture.size(), QSize(8, 8));
    // The opener closed: nothing is built or written any more.
    o.owner.reset();
    EXPECT_FALSE(bg.SetToSimBack());
    bg.ShowFloor(true);
    EXPECT_FALSE(floor->Visible);
    bg.WriteBack("3", "0", "0");
    EXPECT_EQ(o.writes, 1);
}

TEST(SimBackgroundTest, WriteBackNeedsAPicture) {
    Opener o;
    SimBackground bg;
    bg.target = o.Target();
    bg.WriteBack("2", "1", "1");
    EXPECT_EQ(o.writes, 0);
}

TEST(SimBackgroundTest, FrameFollowerRebuildsOnNewTimesAndRemasksOnNewSizes) {
    Opener o;
    SimBackground bg;
    bg.target = o.Target();
    EXPECT_FALSE(bg.FollowFrame(Solid(4, 4, 0), 0));  // a still picture ignores frames
    bg.mType = 1;
    bg.mMoviePos = std::nan("");
    EXPECT_TRUE(bg.FollowFrame(Solid(4, 4, qRgb(1, 0, 0)), 0));
    const QImage mask = bg.mMsk;
    EXPECT_FALSE(bg.FollowFrame(Solid(4, 4, qRgb(2, 0, 0)), 0));  // same time: no rebuild
    EXPECT_EQ(bg.mPic.pixel(0, 0), qRgb(1, 0, 0));
    EXPECT_TRUE(bg.FollowFrame(Solid(4, 4, qRgb(3, 0, 0)), 40));
    EXPECT_EQ(bg.mMsk.cacheKey(), mask.cacheKey());  // same size: the mask is kept
    EXPECT_TRUE(bg.FollowFrame(Solid(6, 4, qRgb(3, 0, 0)), 80));
    EXPECT_EQ(bg.mMsk.size(), QSize(6, 4));
    EXPECT_EQ(bg.mMoviePos, 80);
}
