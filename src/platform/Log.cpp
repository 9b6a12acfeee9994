/*
 * Keeps the latest log lines in one shared list and passes each new line on to a sink, if one is
 * set.
 */
#include "platform/Log.h"

namespace platform {
namespace {
struct LogState {
    QStringList lines;
    std::function<void(const QString&)> sink;
};
LogState& state() {
    static LogState s;
    return s;
}
constexpr int kMaxKeptLines = 10000;  // the window keeps everything; memory keeps the tail
}  // namespace

void Log::SetLog(const QString& line) {
    LogState& s = state();
    s.lines.append(line);
    if (s.lines.size() > kMaxKeptLines) s.lines.removeFirst();
    // Called after the line is stored; a sink set late gets no earlier lines, which lines() still
    // holds.
    if (s.sink) s.sink(line);
}
void Log::setSink(std::function<void(const QString&)> sink) { state().sink = std::move(sink); }
QStringList Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }

}  // namespace platform
