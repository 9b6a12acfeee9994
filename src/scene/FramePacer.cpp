#include "scene/FramePacer.h"

#include <cmath>

namespace scene {

namespace {
// Displays refresh between a few and a few hundred times a second; a rate
// outside that is a platform's placeholder, not the display's.
constexpr double kLowestHz = 10;
constexpr double kHighestHz = 500;
}  // namespace

void FramePacer::setRefreshRate(double hz) {
    mHz = std::isfinite(hz) && hz >= kLowestHz && hz <= kHighestHz ? hz : kDefaultRefreshHz;
}

qint64 FramePacer::periodNs() const { return qint64(std::ceil(1e9 / mHz)); }

int FramePacer::delayMs(qint64 nowNs) const {
    if (!mDrawn) return 0;
    const qint64 due = mLastNs + periodNs();
    if (nowNs >= due) return 0;
    // Rounded up: a timer that fires a little early must not draw early.
    return int((due - nowNs + 999'999) / 1'000'000);
}

void FramePacer::frameDrawn(qint64 nowNs) {
    mLastNs = nowNs;
    mDrawn = true;
}

}  // namespace scene
