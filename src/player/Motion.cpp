// Motion interpolation: a MOVE carries all 24 servo channels and the six body
// values to their targets in real time, so that every channel arrives at the
// same moment and the duration follows SPEED. Timed with the microsecond
// clock, so late or missed ticks do not lengthen a motion.
#include <cmath>

#include "player/rbSrcPlayerClass.h"

namespace {
constexpr double kPace = 20;            // units per second per SPEED step
constexpr double kHighspeedFactor = 3;  // HIGHSPEED multiplies SPEED ...
constexpr double kHighspeedCap = 24;    // ... up to this
constexpr double kInstantRate = 100000; // rate of a motion without duration
constexpr double kFullTurn = 6.283;     // a full turn as the robot view counts it
}  // namespace

void rbSrcPlayerClass::CalcMoveSpeed() {
    Angles delta{};
    double largest = 0;
    for (int c = 0; c < kChannels; ++c) {
        if (mAngleAttein[c] == 0) mAngleAttein[c] = mAngleCurrent[c];  // no value: the servo stays
        delta[c] = mAngleAttein[c] - mAngleCurrent[c];
        largest = std::max(largest, std::fabs(delta[c]));
    }
    double s = mSpeed;
    if (mHighspeed) s = std::min(kHighspeedCap, kHighspeedFactor * mSpeed);
    // SPEED 0 would never end a motion: it ends on its first step, like a
    // negative SPEED.
    const double t = s > 0 ? largest / (s * kPace) : -1;
    for (int c = 0; c < kChannels; ++c) mAngleSpeed[c] = t > 0 ? delta[c] / t : kInstantRate;
    // Body values are real targets, 0 included; they arrive with the servos.
    for (int k = 0; k < kBodyValues; ++k) {
        if (t > 0) {
            if (k >= 3) {
                // The shorter way round; a tie keeps the target.
                const double target = mBodyAttein[k], now = mBodyCurrent[k];
                const double a = std::fabs(target - now);
                const double b = std::fabs((target - kFullTurn) - now);
                const double d = std::fabs((target + kFullTurn) - now);
                if (b < a && b < d) mBodyAttein[k] = target - kFullTurn;
                else if (d < a && d < b) mBodyAttein[k] = target + kFullTurn;
            }
            mBodySpeed[k] = (mBodyAttein[k] - mBodyCurrent[k]) / t;
        } else {
            mBodySpeed[k] = kInstantRate;
        }
    }
    mMoving = true;
    mPrevTime = Now();
}

void rbSrcPlayerClass::CalcMoveAngle() {
    const double now = Now();
    const double dt = (now - mPrevTime) * 0.000001;
    const auto step = [dt](double& current, double rate, double target) {
        const double next = current + dt * rate;
        current = rate > 0 ? std::min(target, next) : std::max(target, next);
    };
    for (int c = 0; c < kChannels; ++c) step(mAngleCurrent[c], mAngleSpeed[c], mAngleAttein[c]);
    for (int k = 0; k < kBodyValues; ++k) step(mBodyCurrent[k], mBodySpeed[k], mBodyAttein[k]);
    mPrevTime = now;
    bool arrived = true;
    for (int c = 0; c < kChannels; ++c) arrived = arrived && mAngleCurrent[c] == mAngleAttein[c];
    if (arrived) mMoving = false;
}
