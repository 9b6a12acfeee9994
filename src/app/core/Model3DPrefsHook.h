#pragma once
// What the program settings need of the robot-type configuration. The
// settings object resets the configuration before reading, hands it the
// robot-type records ("...X" keys) it finds in its own file, lets it read and
// write its own 3D-model settings file, and asks it for the servo names the
// motor-name table is rebuilt from. The 3D-model library implements this; the
// program installs that implementation at start-up. Without one, a built-in
// stand-in keeps the default robot type and the built-in servo names.
#include <QString>
#include <QStringList>

namespace dazaRorirUtil {

class Model3DPrefsHook {
public:
    virtual ~Model3DPrefsHook() = default;
    // Resets the robot-type configuration to its built-in defaults.
    virtual void init() = 0;
    // One robot-type record of the settings file, with exactly the value lines
    // that the record holds (fewer when the file ended early). Robot-type
    // numbers in "UboundRoboTypeX" and "DefaultRoboTypeX" arrive clamped to 0..3.
    virtual void handleXKey(const QString& key, const QStringList& values) = 0;
    // Reads the 3D-model settings file over the configuration (writes it when missing).
    virtual void readModel3DPrefer() = 0;
    // Rewrites the 3D-model settings file from the configuration.
    virtual void writeModel3DPrefer() = 0;
    // Recomputes the accelerometer slopes.
    virtual void accCalcSlop() = 0;
    // The 24 servo names of a robot type (0..3), empty for an unnamed servo.
    virtual QStringList servoNames(int roboType) = 0;
    // The robot type new documents take, 0..3.
    virtual int defaultRoboType() = 0;
};

// The installed configuration, or the built-in stand-in.
Model3DPrefsHook& model3DPrefs();
// nullptr: back to the stand-in.
void setModel3DPrefs(Model3DPrefsHook* hook);

}  // namespace dazaRorirUtil
