/*
 * Samples one controller value at an interval, driven by a timer that calls tick every 5 ms. tick
 * collects the outstanding reply, records it as a sample and calls send when the next request is
 * due. mPending holds the id of the exchange under way, with 0 for none, and a new request goes
 * out only at 0. start and stop bracket the run: start saves the engine's poll interval and stop
 * restores it. The timer doubles as the running flag.
 */
#include "monitor/MonitorRun.h"

#include "link/TransmitEngine.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"

namespace monitor {

QString ResultLine(quint32 count, int value, double msPerSample) {
    return QStringLiteral("#%1=> %2 / %3ms").arg(count).arg(value).arg(platform::FormatNumber(msPerSample, u"#"));
}

std::vector<int> SampleValues(const std::vector<ADINDataClass>& samples) {
    std::vector<int> values;
    values.reserve(samples.size());
    for (const auto& s : samples) values.push_back(s.value());
    return values;
}

MonitorRun::MonitorRun(TransmitEngine* engine, ClockFn clock, QObject* parent)
    : QObject(parent), mEngine(engine), mClock(std::move(clock)) {
    if (!mClock) mClock = [] { return double(platform::Clock::microseconds()); };
    mTimer.setInterval(kTickMs);
    connect(&mTimer, &QTimer::timeout, this, &MonitorRun::tick);
    if (mEngine)
        connect(mEngine, &TransmitEngine::lineLost, this, [this](const QString& message) {
            if (!running()) return;
            // stop comes first, so the port is released and stopped is out before lineLost is
            // emitted.
            stop();
            emit lineLost(message);
        });
}

MonitorRun::~MonitorRun() {
    if (running()) stop();
}

bool MonitorRun::start(const RunParameters& p) {
    if (!mEngine || running() || mEngine->IsBusy()) return false;
    // As for the palette's own commands: the dialog only when no port is remembered.
    if (!mEngine->OpenChosenPort()) return false;
    mParams = p;
    mPollBefore = mEngine->pollInterval();
    mEngine->setPollInterval(p.pollMs);
    mData.clear();
    mPending = 0;
    mUnanswered = 0;
    mAcqireSpeed = 0;
    mEngine->mReadData.clear();
    mEngine->mZelFinish = false;
    mEngine->mAllowClose = false;
    // With mNext at the start time, the first tick sends without waiting an interval.
    mNext = mStartTime = mClock();
    mTimer.start();
    return true;
}

void MonitorRun::tick() {
    if (!running()) return;
    if (!mEngine) {
        stop();
        return;
    }
    if (mPending) {
        const auto state = mEngine->State(mPending);
        if (state == TransmitEngine::ExchangeState::Finished) {
            QByteArray reply;
            mEngine->TakeReadData(mPending, &reply);
            mPending = 0;
            mEngine->mZelFinish = false;
            if (!reply.isEmpty()) {
                ADINDataClass sample;
                sample.mTime = mClock();
                sample.mValue = reply.right(1);
                mData.push_back(sample);
                const quint32 count = quint32(mData.size());
                // Microseconds become milliseconds per sample, averaged since the start: 12
                // samples after 6036000 µs give 6036000 / 12000 = 503.
                mAcqireSpeed = (sample.mTime - mStartTime) / (count * 1000.0);
                emit sampleAdded(count, sample.value(), ResultLine(count, sample.value(), mAcqireSpeed));
                if (mParams.total <= count) {
                    stop();
                    return;
                }
            } else {
                unanswered(0);
            }
        } else if (state != TransmitEngine::ExchangeState::Running) {
            const quint64 failed = mPending;  // no reply in time: no sample
            mPending = 0;
            unanswered(failed);
        }
    }
    // A slot on the signals above may have stopped the run, so the state is checked again before
    // anything is sent.
    if (!running()) return;
    // Closed under the run (the palette's disconnect, another tool): the
    // next request would open it again.
    if (!mEngine->mZelOpen) {
        stop();
        return;
    }
    if (!mPending && mClock() >= mNext) send();
}

void MonitorRun::send() {
    // Counted from now and not from the old mNext, so a late reply shifts the schedule and leaves
    // no backlog to catch up.
    mNext = mClock() + mParams.intervalUs;
    if (mParams.request.controllerData)
        mPending = mEngine->RbCmdSend("STATUS_COMMAND", mParams.request.cmd);
    else
        mPending = mEngine->Cmd_SRAM_READ(mParams.request.address, 1);
    mEngine->NameTask(mPending, KV7_TEXT("ADINControlWindow.kTaskRead", "reading the monitored value"));
    // A request can fail at once; handling it here frees mPending without waiting for a tick.
    if (mEngine->State(mPending) == TransmitEngine::ExchangeState::Failed) {
        const quint64 failed = mPending;
        mPending = 0;
        unanswered(failed);
    }
}

void MonitorRun::unanswered(quint64 id) {
    ++mUnanswered;
    // An id of 0 stands for an empty reply, which has no failure text.
    emit requestUnanswered(id && mEngine ? mEngine->FailureMessage(id) : QString());
}

void MonitorRun::stop() {
    if (!running()) return;
    // Once the timer is off running() is false, so a stop called again from a slot returns early
    // and stopped goes out once a run.
    mTimer.stop();
    mPending = 0;
    if (mEngine) {
        mEngine->RbPortClose(false);
        mEngine->mAllowClose = false;
        mEngine->setPollInterval(mPollBefore);
    }
    if (mUnanswered > 0)
        platform::Log::SetLog(QStringLiteral("Data monitor: %1 request(s) got no answer").arg(mUnanswered));
    emit stopped();
}

}  // namespace monitor
