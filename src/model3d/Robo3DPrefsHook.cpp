/*
 * Passes the settings object's calls on to the free functions and global tables of the robot-type
 * configuration; it keeps no state and drops the success results of reading, writing and record
 * handling.
 */
#include "model3d/Robo3DPrefsHook.h"

#include "model3d/Accelerometer.h"
#include "model3d/Robo3DPrefer.h"
#include "model3d/robo3D.h"

namespace robo3D {

void Robo3DPrefsHook::init() { Init(); }

void Robo3DPrefsHook::handleXKey(const QString& key, const QStringList& values) { ReadXKey(key, values); }

void Robo3DPrefsHook::readModel3DPrefer() { ReadModel3DPrefer(); }

void Robo3DPrefsHook::writeModel3DPrefer() { WriteModel3DPrefer(); }

void Robo3DPrefsHook::accCalcSlop() { AccCalcSlop(); }

QStringList Robo3DPrefsHook::servoNames(int roboType) {
    QStringList names;
    if (!ValidRoboType(roboType)) return names;
    for (const QString& n : gDefaultName[roboType]) names << n;
    return names;
}

// A stored type outside 0..3 is reported as 0, so the result can index the tables.
int Robo3DPrefsHook::defaultRoboType() { return ValidRoboType(gDefaultRoboType) ? gDefaultRoboType : 0; }

void InstallPrefsHook() {
    static Robo3DPrefsHook hook;
    dazaRorirUtil::setModel3DPrefs(&hook);
}

}  // namespace robo3D
