#pragma once
// One acquisition run of the data monitor: polls the controller through the
// palette's engine at an interval and keeps every answer as a time-stamped
// sample. The run owns its exchange: it sends the next request only when the
// previous one has ended (answered, or failed on the engine's time-out), and
// takes its own reply by exchange id. A run never opens the port again: it
// ends when the line is lost or the port is closed under it.
#include "link/TransmitEngine.h"
#include "monitor/MonitorTargets.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

namespace monitor {

// One sample: the clock reading (µs) when it was taken and the reply byte.
struct ADINDataClass {
    double mTime = 0;
    QByteArray mValue;  // exactly one byte
    int value() const { return mValue.isEmpty() ? 0 : static_cast<quint8>(mValue[0]); }
};

// The values of the samples, in order.
std::vector<int> SampleValues(const std::vector<ADINDataClass>& samples);

struct RunParameters {
    TargetRequest request;  // request.address already resolved for the address row
    double intervalUs = 500000;
    std::uint32_t total = kNoAutoStop;
    int pollMs = 10;  // the engine's reply-poll period during the run
};

// "#12=> 128 / 503ms"
QString ResultLine(quint32 count, int value, double msPerSample);

class MonitorRun : public QObject {
    Q_OBJECT
public:
    using ClockFn = std::function<double()>;  // microseconds
    explicit MonitorRun(TransmitEngine* engine, ClockFn clock = {}, QObject* parent = nullptr);
    ~MonitorRun() override;

    // Starts a run; false when the engine is busy with another command or
    // the port does not open (the caller beeps).
    bool start(const RunParameters& p);
    void stop();
    bool running() const { return mTimer.isActive(); }

    const std::vector<ADINDataClass>& samples() const { return mData; }
    double startTime() const { return mStartTime; }
    double speedMs() const { return mAcqireSpeed; }
    int unanswered() const { return mUnanswered; }
    const RunParameters& parameters() const { return mParams; }
    double now() const { return mClock(); }  // the run's clock, microseconds

    static constexpr int kTickMs = 5;
    // One tick; public so tests on a fake clock can drive it.
    void tick();

signals:
    void sampleAdded(quint32 count, int value, const QString& resultLine);
    void stopped();
    // After `stopped`: the run ended because the line to the controller was lost.
    void lineLost(const QString& message);
    // A request got no answer; the run goes on. `message` is the link's
    // reason, empty when the controller answered with nothing.
    void requestUnanswered(const QString& message);

private:
    void send();
    void unanswered(quint64 id);

    QPointer<TransmitEngine> mEngine;  // the palette may close first at quit
    ClockFn mClock;
    QTimer mTimer;
    RunParameters mParams;
    std::vector<ADINDataClass> mData;
    double mNext = 0, mStartTime = 0, mAcqireSpeed = 0;
    quint64 mPending = 0;
    int mUnanswered = 0;
    int mPollBefore = 0;
};

}  // namespace monitor
