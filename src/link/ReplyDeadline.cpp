/*
 * Runs a single wait on a QTimer or, once useManualClock is called, on a counter that advance
 * moves.
 */
#include "link/ReplyDeadline.h"

ReplyDeadline::ReplyDeadline(QObject* parent) : QObject(parent) {
    mTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the wait is a promised minimum.
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, &ReplyDeadline::timeout);
}

void ReplyDeadline::start(int ms) {
    if (!mManual) {
        mTimer.start(ms);
        return;
    }
    mArmed = true;
    // A zero or negative wait is due at once, yet timeout comes only with the next advance.
    mDue = mNow + qMax(0, ms);
}

void ReplyDeadline::stop() {
    mTimer.stop();
    mArmed = false;
}

bool ReplyDeadline::isActive() const { return mManual ? mArmed : mTimer.isActive(); }

int ReplyDeadline::remaining() const {
    if (mManual) return mArmed ? int(mDue - mNow) : 0;
    return mTimer.isActive() ? qMax(0, mTimer.remainingTime()) : 0;
}

void ReplyDeadline::useManualClock() {
    // Read before mManual is set, while remaining() still asks the timer.
    const int left = remaining();
    const bool armed = mTimer.isActive();
    mTimer.stop();
    mManual = true;
    mArmed = armed;
    mDue = mNow + left;
}

void ReplyDeadline::advance(int ms) {
    if (!mManual) return;
    mNow += qMax(0, ms);
    if (mArmed && mNow >= mDue) {
        // Disarmed before the signal, so a slot that calls start leaves the new wait armed.
        mArmed = false;
        emit timeout();
    }
}
