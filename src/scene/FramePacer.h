#pragma once
// Spaces a view's frames at least one display refresh apart: a change asks
// for a frame, which may be drawn at once when the last frame is a refresh
// old, and otherwise when that refresh has passed; the changes in between
// share that one frame. Times are the caller's clock in nanoseconds.
#include <QtGlobal>

namespace scene {

class FramePacer {
public:
    // The refresh assumed where the display does not tell its own.
    static constexpr double kDefaultRefreshHz = 60;

    // The display's refresh; 0, a negative or an absurd rate means unknown.
    void setRefreshRate(double hz);
    double refreshRate() const { return mHz; }
    qint64 periodNs() const;
    // Whole milliseconds from `nowNs` until a frame may be drawn (0: now).
    int delayMs(qint64 nowNs) const;
    bool mayDrawAt(qint64 nowNs) const { return delayMs(nowNs) == 0; }
    void frameDrawn(qint64 nowNs);

private:
    double mHz = kDefaultRefreshHz;
    qint64 mLastNs = 0;
    bool mDrawn = false;
};

}  // namespace scene
