#include "model3d/Accelerometer.h"

#include "model3d/robo3D.h"

#include <cmath>
#include <limits>

namespace robo3D {
namespace {
void slopesOf(const std::array<int, kAccEntryCount>& row, std::array<double, 2>& slope) {
    const double below = row[1];
    const double level = row[2];
    const double above = row[3];
    slope[0] = (level - below) / 90.0;
    slope[1] = (above - level) / 90.0;
}

std::int32_t resultOf(const std::array<int, kAccEntryCount>& row, const std::array<double, 2>& slope, double tilt) {
    const double level = row[2];
    double value = level;
    if (tilt <= -1.0) value = level + tilt * slope[0];
    else if (tilt >= 1.0) value = level + tilt * slope[1];
    // Nearest integer, so a whole result is not lost to a rounding error of
    // the slope (45 * 14/90 is a hair below 7); out-of-range reals (a wild
    // tilt) saturate instead of overflowing the conversion.
    if (std::isnan(value)) return static_cast<std::int32_t>(level);
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::round(value));
}
}  // namespace

void AccCalcSlop() {
    for (int t = 0; t < kRoboTypeCount; ++t) {
        slopesOf(gAccPitch[t], gAccPitchSlop[t]);
        slopesOf(gAccRoll[t], gAccRollSlop[t]);
    }
}

std::int32_t AccCalcPitchResult(int type, double tilt) {
    if (!ValidRoboType(type)) return 0;
    return resultOf(gAccPitch[type], gAccPitchSlop[type], tilt);
}

std::int32_t AccCalcRollResult(int type, double tilt) {
    if (!ValidRoboType(type)) return 0;
    return resultOf(gAccRoll[type], gAccRollSlop[type], tilt);
}

}  // namespace robo3D
