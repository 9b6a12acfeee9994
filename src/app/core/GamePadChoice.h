#pragma once
// The game-pad choices that the program settings store between runs: the
// device and mapping file chosen when game-pad control was last started, and
// the target index chosen then. The game-pad tools read and set them.
#include <QString>

namespace rbPadModule {

extern QString gGIM_SelectDeviceName;
extern QString gGIM_SelectFileName;
extern int gGIM_SelectControl;

}  // namespace rbPadModule
