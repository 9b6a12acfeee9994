/*
 * Builds a model from the per-type settings tables and then applies that type's joint defaults to
 * it. The type is checked before any table is indexed, in both functions, because ApplyRoboDefault
 * can also be called on an existing model.
 */
#include "model3d/ModelFactory.h"

#include "model3d/robo3D.h"
#include "platform/Log.h"

namespace robo3D {

std::shared_ptr<roboMODEL> NewRoboMODEL(std::shared_ptr<scene::Space3D> space, int type,
                                        std::optional<scene::Vector3D> position) {
    if (!ValidRoboType(type)) {
        platform::Log::SetLog(QStringLiteral("NewRoboMODEL: no robot type %1").arg(type));
        return nullptr;
    }
    std::shared_ptr<roboMODEL> model;
    if (gHeadMotorUse[type] || gHipYawUse[type]) {
        // A type with hip yaw but no head servo comes here too and passes -1 as its head joint.
        model = std::make_shared<roboMODEL>(std::move(space), position, gHeadMotorUse[type] ? gHeadMotorNum[type] : -1,
                                            gHeadMotorAngle[type], gHeadMotorReverse[type], gHipYawUse[type]);
    } else {
        model = std::make_shared<roboMODEL>(std::move(space), position, -1, 100, false, false);
    }
    ApplyRoboDefault(*model, type);
    return model;
}

roboMODEL& ApplyRoboDefault(roboMODEL& model, int type) {
    if (!ValidRoboType(type)) return model;
    for (int i = 0; i < kServoCount; ++i) {
        model.mMotor[size_t(i)]->SetDirection(gDefaultDir[type][i]);
        model.mMotor[size_t(i)]->SetReverse(double(gDefaultReverse[type][i]));
    }
    // The head joint's own reversed sign must survive the type's signs.
    const int head = model.mHeadMotor;
    // Replaces the sign the loop has just set, so it must come after it: a type sign of -1 with a
    // head sign of -1 gives 1.
    if (head >= 0 && head < kServoCount && model.mMotor[size_t(head)]->mHeadMotor == head)
        model.mMotor[size_t(head)]->SetReverse(double(gDefaultReverse[type][head] * model.mHeadReverse));
    return model;
}

}  // namespace robo3D
