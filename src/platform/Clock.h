#pragma once
// The wall clock and a monotonic microsecond clock; tests fix the wall clock.
#include <QDateTime>
#include <optional>

namespace platform {

class Clock {
public:
    static QDateTime now();                          // local time, or the fixed time
    static void setFixed(std::optional<QDateTime> t);  // nullopt: the real clock again
    static qint64 microseconds();                    // monotonic, since first use
};

}  // namespace platform
