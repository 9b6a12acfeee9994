#pragma once
// The simulated two-axis accelerometer: AD values that a tilt of the model
// produces, from the calibration rows of each robot type.
#include <cstdint>

namespace robo3D {

// Recomputes the pitch and roll slopes of all four robot types from the rows.
void AccCalcSlop();
// AD value for a tilt in degrees (0 is level) with the slopes of the last
// AccCalcSlop and the row's level value as it stands now. Within one degree
// of level the level value is reported exactly; the result is the nearest
// integer, not clamped. A type outside 0..3 gives 0.
std::int32_t AccCalcPitchResult(int type, double tilt);
std::int32_t AccCalcRollResult(int type, double tilt);

}  // namespace robo3D
