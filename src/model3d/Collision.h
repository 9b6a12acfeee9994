#pragma once
// Which body parts of a posed humanoid run into each other: the boxes of 14
// named parts, 42 fixed pairs, and a text that lists, per part, the parts
// its box overlaps ("HandL04/=Body02/FumuraL08/FootL11/=FootR16/").
#include "scene/Scene.h"

#include <QString>
#include <array>
#include <functional>

class roboMODEL;

namespace robo3D {

enum CollisionPart {
    kHead01, kBody02, kHandL04, kHandR06, kHipL07, kFumuraL08, kCrurisL09, kAnkleL10, kFootL11,
    kHipR12, kFumuraR13, kCrurisR14, kAnkleR15, kFootR16, kCollisionPartCount
};

// "Head01/" .. "FootR16/".
QString CollisionLabel(CollisionPart part);

// Where a part lies in the joint groups: item `item` of joint `joint`'s
// group (joint 24 the root, 25 the auxiliary joint).
struct CollisionEntry {
    int joint;
    int item;
};
// The entry of a part under a grounding (0 FREE, 1 RIGHT, 2 LEFT; any other
// value counts as FREE). The body's group is joint 24's when no foot is
// grounded and joint 25's when one is.
CollisionEntry CollisionEntryFor(CollisionPart part, int grounding);

// The result text for the boxes of the 14 parts (indexed by CollisionPart).
QString ConflictText(const std::array<scene::Bounds3D, kCollisionPartCount>& boxes);

// The check on a model: `jointGroup` gives the part group of a joint 0..25
// (none for a joint without one). A missing group or item has an empty box,
// which overlaps nothing.
using JointGroupLookup = std::function<const scene::Group3D*(int joint)>;
QString ConflictCheck(const JointGroupLookup& jointGroup, int grounding);
// The check on a model in its current pose and grounding; changes nothing.
QString ConflictCheck(const roboMODEL& model);

}  // namespace robo3D
