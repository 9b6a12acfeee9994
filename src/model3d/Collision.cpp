/*
 * Finds overlapping body parts by comparing bounding boxes from a fixed table of pairs. A second
 * table tells which joint group holds each part, which depends on the grounded foot. The model
 * check hands its joint groups to the general one, which gathers a box per part and passes them on
 * to be turned into text.
 */
#include "model3d/Collision.h"

#include "model3d/roboMODEL.h"

#include <initializer_list>

namespace robo3D {
namespace {

// Indexed by CollisionPart, so the order must follow the enum. Each label ends in a slash, which
// lets labels be joined without a separator.
constexpr const char* kLabels[kCollisionPartCount] = {
    "Head01/", "Body02/", "HandL04/", "HandR06/", "HipL07/", "FumuraL08/", "CrurisL09/",
    "AnkleL10/", "FootL11/", "HipR12/", "FumuraR13/", "CrurisR14/", "AnkleR15/", "FootR16/",
};

constexpr int kBodyFree = 24;
constexpr int kBodyGrounded = 25;

// Per part: the entry with no foot grounded, with the right foot grounded,
// with the left foot grounded. A joint of -1 means the body's group.
struct EntryRow {
    CollisionEntry free, right, left;
};
// Rows follow the enum too. Grounding a foot shifts that leg's parts down one joint: with the left
// foot grounded, AnkleL10 moves from joint 1 to joint 0, and FootL11 from joint 0 to the root, 24.
// The other leg keeps its free entries.
constexpr EntryRow kEntries[kCollisionPartCount] = {
    {{-1, 2}, {-1, 2}, {-1, 2}},       // Head01
    {{-1, 0}, {-1, 0}, {-1, 0}},       // Body02
    {{8, 0}, {8, 0}, {8, 0}},          // HandL04
    {{14, 0}, {14, 0}, {14, 0}},       // HandR06
    {{4, 1}, {4, 1}, {3, 1}},          // HipL07
    {{3, 1}, {3, 1}, {2, 2}},          // FumuraL08
    {{2, 1}, {2, 1}, {1, 1}},          // CrurisL09
    {{1, 1}, {1, 1}, {0, 1}},          // AnkleL10
    {{0, 0}, {0, 0}, {24, 1}},         // FootL11
    {{22, 1}, {21, 1}, {22, 1}},       // HipR12
    {{21, 1}, {20, 2}, {21, 1}},       // FumuraR13
    {{20, 1}, {19, 1}, {20, 1}},       // CrurisR14
    {{19, 1}, {18, 1}, {19, 1}},       // AnkleR15
    {{18, 0}, {24, 1}, {18, 0}},       // FootR16
};

struct CheckRow {
    CollisionPart part;
    std::initializer_list<CollisionPart> partners;
};
// Each pair stands under one of its two parts only; listing it under both would report it twice.
// The order of rows and partners is the order of the result text.
const CheckRow kRows[] = {
    {kHandL04, {kHead01, kBody02, kHandR06, kHipL07, kFumuraL08, kCrurisL09, kAnkleL10, kFootL11}},
    {kHandR06, {kHead01, kBody02, kHipR12, kFumuraR13, kCrurisR14, kAnkleR15, kFootR16}},
    {kFootL11, {kBody02, kHipL07, kFumuraL08, kCrurisL09, kHipR12, kFumuraR13, kCrurisR14, kAnkleR15, kFootR16}},
    {kFootR16, {kBody02, kHipR12, kFumuraR13, kCrurisR14, kHipL07, kFumuraL08, kCrurisL09, kAnkleL10}},
    {kFumuraL08, {kHipR12, kFumuraR13, kCrurisR14, kAnkleR15}},
    {kFumuraR13, {kHipL07, kCrurisL09, kAnkleL10}},
    {kCrurisL09, {kCrurisR14}},
    {kAnkleL10, {kAnkleR15}},
    {kHipL07, {kHipR12}},
};

}  // namespace

QString CollisionLabel(CollisionPart part) {
    return part >= 0 && part < kCollisionPartCount ? QLatin1String(kLabels[part]) : QString();
}

CollisionEntry CollisionEntryFor(CollisionPart part, int grounding) {
    if (part < 0 || part >= kCollisionPartCount) return {-1, -1};
    const EntryRow& row = kEntries[part];
    CollisionEntry e = grounding == 1 ? row.right : grounding == 2 ? row.left : row.free;
    // Only the body parts reach this: Body02 becomes {24, 0} when free and {25, 0} with either
    // foot grounded.
    if (e.joint < 0) e.joint = grounding == 1 || grounding == 2 ? kBodyGrounded : kBodyFree;
    return e;
}

QString ConflictText(const std::array<scene::Bounds3D, kCollisionPartCount>& boxes) {
    QString result;
    for (const CheckRow& row : kRows) {
        QString found;
        for (CollisionPart partner : row.partners) {
            if (boxes[row.part].Intersects(boxes[partner])) found += CollisionLabel(partner);
        }
        // A part without a hit adds nothing, so an empty result means that no listed pair
        // overlaps.
        if (!found.isEmpty()) result += CollisionLabel(row.part) + u'=' + found;
    }
    return result;
}

QString ConflictCheck(const JointGroupLookup& jointGroup, int grounding) {
    std::array<scene::Bounds3D, kCollisionPartCount> boxes;
    for (int p = 0; p < kCollisionPartCount; ++p) {
        const CollisionEntry e = CollisionEntryFor(CollisionPart(p), grounding);
        const scene::Group3D* group = jointGroup ? jointGroup(e.joint) : nullptr;
        const auto element = group ? group->Item(e.item) : nullptr;
        if (element) boxes[p] = element->ComputeBounds();
    }
    return ConflictText(boxes);
}

QString ConflictCheck(const roboMODEL& model) {
    return ConflictCheck(
        [&model](int joint) -> const scene::Group3D* {
            // The range is tested before the cast, since a negative joint would turn into a huge
            // index.
            if (joint < 0 || joint >= roboMODEL::kJointCount || !model.mMotor[size_t(joint)]) return nullptr;
            // The group stays owned by the motor; the pointer is used only while the check runs.
            return model.mMotor[size_t(joint)]->mModel.get();
        },
        model.mGrounding);
}

}  // namespace robo3D
