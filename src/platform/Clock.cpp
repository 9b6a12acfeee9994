/*
 * Keeps the fixed wall-clock time and the elapsed timer apart, so fixing the time leaves
 * microseconds() running.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {
namespace {
std::optional<QDateTime>& fixedTime() {
    static std::optional<QDateTime> t;
    return t;
}
}  // namespace

QDateTime Clock::now() { return fixedTime() ? *fixedTime() : QDateTime::currentDateTime(); }
void Clock::setFixed(std::optional<QDateTime> t) { fixedTime() = std::move(t); }
qint64 Clock::microseconds() {
    // The first call starts the timer, so only differences between readings are meaningful.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

}  // namespace platform
