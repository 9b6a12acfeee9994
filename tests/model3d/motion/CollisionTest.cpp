// The body-part collision check over joint groups laid out as the model's
// part assembly lays them out, with boxes placed by hand.
#include "model3d/Collision.h"

#include <gtest/gtest.h>

#include "../config/QtPrint.h"

using namespace robo3D;
using scene::Vector3D;

namespace {

// Two opposite corners are enough here: the mesh has points but no triangles and no material, and
// its bounds come from the points alone.
std::shared_ptr<scene::Object3D> boxObject(const Vector3D& lo, const Vector3D& hi) {
    auto geometry = std::make_shared<scene::MeshGeometry>();
    geometry->points = {float(lo.X), float(lo.Y), float(lo.Z), float(hi.X), float(hi.Y), float(hi.Z)};
    auto object = std::make_shared<scene::Object3D>();
    object->Meshes().push_back(scene::TriMesh{geometry, nullptr});
    return object;
}

// 26 joint groups; every part a unit box of its own far from the others
// unless a test moves it.
class CollisionTest : public ::testing::Test {
protected:
    // Corners of each part's box, indexed by CollisionPart. check() reads them when it is called,
    // so a test calls place() first.
    std::array<Vector3D, kCollisionPartCount> lo, hi;
    void SetUp() override {
        for (int p = 0; p < kCollisionPartCount; ++p) {
            // Part p spans 3p to 3p + 1 on x, which leaves a gap of 2 to the next part.
            lo[p] = {3.0 * p, 0, 0};
            hi[p] = {3.0 * p + 1, 1, 1};
        }
    }
    void place(CollisionPart p, const Vector3D& l, const Vector3D& h) {
        lo[p] = l;
        hi[p] = h;
    }
    // Builds fresh groups on each call, so one test can check the same boxes under several
    // groundings. The grounding that picks the slots must be the one given to ConflictCheck.
    QString check(int grounding) {
        std::array<std::shared_ptr<scene::Group3D>, 26> groups;
        for (auto& g : groups) g = std::make_shared<scene::Group3D>();
        for (int p = 0; p < kCollisionPartCount; ++p) {
            const CollisionEntry e = CollisionEntryFor(CollisionPart(p), grounding);
            // Fills the group up to and including slot e.item, because SetItem needs an existing
            // slot. The head at {24, 2} gets fillers in slots 0 to 2 and then replaces the last;
            // the body later replaces slot 0 without moving the head.
            scene::Group3D& g = *groups[size_t(e.joint)];
            // Other parts of the group stand before it, far away from everything.
            while (g.Count() <= e.item) g.Append(boxObject({-100, -100, -100}, {-99, -99, -99}));
            g.SetItem(e.item, boxObject(lo[p], hi[p]));
        }
        return ConflictCheck([&](int j) { return j >= 0 && j < 26 ? groups[size_t(j)].get() : nullptr; }, grounding);
    }
};

TEST_F(CollisionTest, NoOverlapGivesTheEmptyText) {
    for (int g : {0, 1, 2}) EXPECT_EQ(check(g), "") << g;
}

TEST_F(CollisionTest, CrossedFeetAreListedOnceInTheLeftFootsRow) {
    // Half a box width along x overlaps the left foot by 0.5 and still stays clear of the next
    // part.
    place(kFootR16, lo[kFootL11] + Vector3D{0.5, 0, 0}, hi[kFootL11] + Vector3D{0.5, 0, 0});
    for (int g : {0, 1, 2}) EXPECT_EQ(check(g), "FootL11/=FootR16/") << g;
}

TEST_F(CollisionTest, PartnersFollowTheRowOrder) {
    // The right foot spans the left thigh and the right hip, which stay apart.
    place(kHipR12, {100, 0, 0}, {101, 1, 1});
    place(kFumuraL08, {103, 0, 0}, {104, 1, 1});
    // Overlaps the hip on 100.5 to 101 and the thigh on 103 to 103.5. The expected text names
    // HipR12 before FumuraL08, so partners are not sorted by the number in their label.
    place(kFootR16, {100.5, 0, 0}, {103.5, 1, 1});
    EXPECT_EQ(check(0), "FootR16/=HipR12/FumuraL08/");
}

TEST_F(CollisionTest, ThePartsExample) {
    // The hand meets the body on 200 to 201 and the thigh on 203 to 204, while those two stay 2
    // apart. The feet form a second group, appended without a separator.
    place(kHandL04, {200, 0, 0}, {204, 1, 1});
    place(kBody02, {199, 0, 0}, {201, 1, 1});
    place(kFumuraL08, {203, 0, 0}, {205, 1, 1});
    place(kFootR16, lo[kFootL11] + Vector3D{0, 0.5, 0}, hi[kFootL11] + Vector3D{0, 0.5, 0});
    EXPECT_EQ(check(0), "HandL04/=Body02/FumuraL08/FootL11/=FootR16/");
}

TEST_F(CollisionTest, UntestedPairsAreNotReported) {
    place(kHandL04, lo[kFootR16], hi[kFootR16]);  // a hand on the other side's foot
    place(kAnkleL10, lo[kFootL11], hi[kFootL11]); // a foot and its own ankle
    EXPECT_EQ(check(0), "");
    // Clears the ankle away first, so that the hand then meets only the foot.
    place(kAnkleL10, {-50, 0, 0}, {-49, 1, 1});
    place(kHandL04, lo[kFootL11] + Vector3D{0, 0, 0.5}, hi[kFootL11] + Vector3D{0, 0, 0.5});
    EXPECT_EQ(check(0), "HandL04/=FootL11/");
}

TEST_F(CollisionTest, TouchingBoxesDoNotOverlap) {
    // A shift by the full width makes the two faces share one x value, so the overlap test has to
    // be strict.
    place(kFootR16, lo[kFootL11] + Vector3D{1, 0, 0}, hi[kFootL11] + Vector3D{1, 0, 0});
    EXPECT_EQ(check(0), "");
}

TEST_F(CollisionTest, EntriesPerGrounding) {
    struct Row {
        CollisionPart part;
        CollisionEntry free, right, left;
    };
    // Each entry is {joint, item} for groundings 0, 1 and 2. The left foot moves from joint 0 to
    // item 1 of joint 24 when grounding is 2.
    const Row rows[] = {
        {kHead01, {24, 2}, {25, 2}, {25, 2}},   {kBody02, {24, 0}, {25, 0}, {25, 0}},
        {kHipL07, {4, 1}, {4, 1}, {3, 1}},      {kFumuraL08, {3, 1}, {3, 1}, {2, 2}},
        {kFootL11, {0, 0}, {0, 0}, {24, 1}},    {kFumuraR13, {21, 1}, {20, 2}, {21, 1}},
        {kFootR16, {18, 0}, {24, 1}, {18, 0}},  {kAnkleR15, {19, 1}, {18, 1}, {19, 1}},
    };
    for (const Row& r : rows) {
        const auto same = [](CollisionEntry a, CollisionEntry b) { return a.joint == b.joint && a.item == b.item; };
        EXPECT_TRUE(same(CollisionEntryFor(r.part, 0), r.free)) << r.part;
        EXPECT_TRUE(same(CollisionEntryFor(r.part, 1), r.right)) << r.part;
        EXPECT_TRUE(same(CollisionEntryFor(r.part, 2), r.left)) << r.part;
    }
    EXPECT_EQ(CollisionLabel(kHandR06), "HandR06/");
}

TEST_F(CollisionTest, MissingGroupsOrItemsAreEmptyBoxes) {
    EXPECT_EQ(ConflictCheck([](int) { return nullptr; }, 0), "");
    scene::Group3D empty;
    // The group exists but every item index is past its end.
    EXPECT_EQ(ConflictCheck([&](int) { return &empty; }, 1), "");
}

}  // namespace
