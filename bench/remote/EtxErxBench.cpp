// The ETX/ERX responder's answer time: from the robot's write of one byte
// on a pseudo-terminal at 19200 baud to the answer byte arriving back at
// the robot's side. The answer is written in the event that delivers the
// byte, so the median must stay at or below 1 ms (the figure median_ms).
#include "app/core/PreferClass.h"
#include "gamepad/rbPadModule.h"
#include "remote/EtxErxResponder.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRoundTrips = 500;
// One second, the longest wait for the start byte and for each single answer.
constexpr qint64 kGiveUpNs = 1'000'000'000;

// Gives the same number for every name, so no search through a setting enters the measured time.
class OneValue : public rbPadModule::PadMapping {
public:
    int GetNumber(const QString&) override { return 0x5A; }
};

// Lists just the pseudo-terminal, under the same name that the benchmark puts into the
// preferences.
class OnePort : public PortLister {
public:
    explicit OnePort(QString path) : mPath(std::move(path)) {}
    QList<SerialPortInfo> ports() const override { return {{"ttyRobot", mPath, mPath}}; }

private:
    QString mPath;
};

// The robot's end of the line. It owns the master descriptor, and -1 means there is nothing to
// close.
struct Robot {
    int master = -1;
    QString path;
    bool open() {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
        // Raw mode stops the terminal from echoing or translating bytes; an echo would come back
        // on the master and pass for an answer.
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        ::close(slave);  // the responder opens it by name
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        path = QString::fromLocal8Bit(name);
        return true;
    }
    ~Robot() {
        if (master >= 0) ::close(master);
    }
    // The answer byte, if one has arrived.
    bool answered() {
        // The zero timeout makes this a mere look, so the caller can go on running the event loop
        // that the responder needs.
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char b = 0;
        return ::read(master, &b, 1) == 1;
    }
};

// Robot and responder share one thread: the robot's side writes and polls here, and the responder
// gets its turn inside processEvents().
void BM_AnswerOneByte(benchmark::State& state) {
    Robot robot;
    if (!robot.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    dazaRorirUtil::gPref = std::make_unique<dazaRorirUtil::PreferClass>(dazaRorirUtil::PreferClass::DefaultsOnly{});
    dazaRorirUtil::Pref().mETxERxPortInfo = SerialPortInfo{"ttyRobot", "", ""};
    dazaRorirUtil::Pref().mETxERxBaudValue = 19200;
    OnePort ports(robot.path);
    remote::EtxErxResponder responder(nullptr, &ports);
    rbPadModule::gRPM = std::make_shared<OneValue>();
    if (!responder.Start()) {
        state.SkipWithError("the responder did not start");
        return;
    }
    // The start byte.
    QElapsedTimer wait;
    // The start byte is read off before the rounds, or the first round would take it for its
    // answer.
    wait.start();
    while (!robot.answered() && wait.nsecsElapsed() < kGiveUpNs) QCoreApplication::processEvents();

    std::vector<double> ms;
    for (auto _ : state) {
        // Emptied for each iteration, so the counters after the loop describe the last one alone.
        ms.clear();
        QElapsedTimer clock;
        for (int i = 0; i < kRoundTrips; ++i) {
            const char b = 'A';
            // Started before the write, so the cost of the write counts too.
            clock.start();
            if (::write(robot.master, &b, 1) != 1) {
                state.SkipWithError("write failed");
                return;
            }
            bool got = false;
            // Looks for the answer before checking the time, so a byte that is already there still
            // counts at the deadline.
            while (!(got = robot.answered()) && clock.nsecsElapsed() < kGiveUpNs)
                QCoreApplication::processEvents();
            if (!got) {
                state.SkipWithError("no answer");
                return;
            }
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        // The median in ms, divided by 1000 because manual time is given in seconds.
        state.SetIterationTime(ms[ms.size() / 2] / 1000);
    }
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Multiplies before dividing to stay in integers: 500 * 99 / 100 = 495, the fifth largest
    // time.
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["limit_ms"] = 1.0;
    state.counters["answers"] = responder.mCount;
    rbPadModule::gRPM.reset();
}
BENCHMARK(BM_AnswerOneByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QCoreApplication>(argc, argv); }
