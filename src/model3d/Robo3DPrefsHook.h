#pragma once
// Connects the program settings to the robot-type configuration: the
// settings object resets it, hands it the robot-type records of its own
// file, and has it read and write the 3D-model settings file.
#include "app/core/Model3DPrefsHook.h"

namespace robo3D {

class Robo3DPrefsHook : public dazaRorirUtil::Model3DPrefsHook {
public:
    void init() override;
    void handleXKey(const QString& key, const QStringList& values) override;
    void readModel3DPrefer() override;
    void writeModel3DPrefer() override;
    void accCalcSlop() override;
    QStringList servoNames(int roboType) override;
    int defaultRoboType() override;
};

// Installs the configuration as the settings object's hook (once, at start-up).
void InstallPrefsHook();

}  // namespace robo3D
