#pragma once
// Long work that must not block the event loop: a step function run again and
// again from a zero-length timer until it says it is done. Each step does a
// bounded slice of the work (a chunk of lines, a block of bytes) and returns,
// so timers, input and painting run between slices.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class CooperativeTask : public QObject {
    Q_OBJECT
public:
    // step() returns true when the work is complete.
    explicit CooperativeTask(std::function<bool()> step, QObject* parent = nullptr);
    void start();
    void cancel();
    bool isRunning() const { return mTimer.isActive(); }

signals:
    void finished();

private:
    void tick();
    std::function<bool()> mStep;
    QTimer mTimer;
};

}  // namespace platform
