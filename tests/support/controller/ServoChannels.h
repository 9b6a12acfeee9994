#pragma once
// The emulated controller's servo channels: which channels have a servo
// (group reads answer 0 for an empty channel) and each servo's on/off state
// with every E7 (on) and E8 (off) in the order it arrived.
#include <QList>
#include <QPair>
#include <array>

namespace kv7test {

class ServoChannels {
public:
    static constexpr int kChannels = 32;
    ServoChannels() { mPresent.fill(true); }

    void setPresent(int channel, bool present) {
        if (valid(channel)) mPresent[channel] = present;
    }
    bool present(int channel) const { return valid(channel) && mPresent[channel]; }
    // What a position read answers for a channel whose servo stands at `stored`.
    int reportedPosition(int channel, int stored) const { return present(channel) ? stored : 0; }

    void switchServo(int channel, bool on) {
        mSwitches.append(qMakePair(channel, on));
        if (valid(channel)) mOn[channel] = on;
    }
    bool isOn(int channel) const { return valid(channel) && mOn[channel]; }
    const QList<QPair<int, bool>>& switches() const { return mSwitches; }
    void clearSwitches() { mSwitches.clear(); }

private:
    static bool valid(int c) { return c >= 0 && c < kChannels; }
    std::array<bool, kChannels> mPresent{};
    std::array<bool, kChannels> mOn{};
    QList<QPair<int, bool>> mSwitches;
};

}  // namespace kv7test
