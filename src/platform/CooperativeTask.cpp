/*
 * Runs the step once per timeout and stops the timer before emitting finished(), so a slot may
 * start the task again; cancel() emits nothing.
 */
#include "platform/CooperativeTask.h"

namespace platform {

CooperativeTask::CooperativeTask(std::function<bool()> step, QObject* parent)
    : QObject(parent), mStep(std::move(step)) {
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &CooperativeTask::tick);
}

void CooperativeTask::start() { mTimer.start(); }

void CooperativeTask::cancel() { mTimer.stop(); }

void CooperativeTask::tick() {
    if (mStep()) {
        mTimer.stop();
        emit finished();
    }
}

}  // namespace platform
