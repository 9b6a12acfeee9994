#pragma once
// The only maker of humanoid models: a model of a robot type, with the type's
// head-servo and hip-yaw settings, DIR bits and joint signs.
#include "model3d/roboMODEL.h"

#include <memory>
#include <optional>

namespace robo3D {

// None for a robot type outside 0..3 (logged).
std::shared_ptr<roboMODEL> NewRoboMODEL(std::shared_ptr<scene::Space3D> space, int type,
                                        std::optional<scene::Vector3D> position = std::nullopt);
// Gives joints 0..23 the type's DIR bits and joint signs; the head joint
// keeps its head-reversed sign on top of the type's sign.
roboMODEL& ApplyRoboDefault(roboMODEL& model, int type);

}  // namespace robo3D
