// Note timing on the real clock and event loop: 200 notes of 10 ms with a
// player that only stamps the onsets (how late each starts against the end
// of the note before it, and the CPU share the play takes), and the time
// the first note of a new FluidSynth synthesizer blocks the caller, and how
// long until it sounds (the sound font loads in the background).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "music/FluidSynthPlayer.h"
#include "music/MusicBox.h"
#include "platform/Clock.h"

using namespace music;

namespace {

struct OnsetPlayer : NotePlayer {
    QList<qint64> onsets;
    void PlayNote(int, int velocity) override {
        if (velocity > 0) onsets.append(platform::Clock::microseconds());
    }
    void SetInstrument(int) override {}
};

void noteTiming() {
    OnsetPlayer player;
    MusicBox box(&player);
    QString text;
    for (int i = 0; i < 200; ++i) text += QStringLiteral("C");
    box.ParseLine(text);
    for (int i = 1; i < box.Duration.size(); ++i) box.Duration[i] = 10;
    QEventLoop loop;
    QObject::connect(&box, &MusicBox::DonePlaying, &loop, &QEventLoop::quit);
    const std::clock_t cpu0 = std::clock();
    QElapsedTimer wall;
    wall.start();
    box.Play();
    loop.exec();
    const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
    const double wallMs = wall.nsecsElapsed() / 1e6;
    double sum = 0, worst = 0;
    for (int i = 1; i < player.onsets.size(); ++i) {
        const double late = (player.onsets[i] - player.onsets[i - 1]) / 1000.0 - 10.0;
        sum += std::max(0.0, late);
        worst = std::max(worst, late);
    }
    const double mean = sum / double(player.onsets.size() - 1);
    std::printf("200 notes of 10 ms: onsets %.3f ms late on average, %.3f ms at worst; %.1f %% of a core "
                "(%.1f ms CPU in %.0f ms)\n",
                mean, worst, 100.0 * cpuMs / wallMs, cpuMs, wallMs);
}

void firstPlay() {
    FluidSynthPlayer::configure({QString(), QStringLiteral("file"), QStringLiteral("/dev/null")});
    QElapsedTimer t;
    t.start();
    FluidSynthPlayer player;
    player.SetInstrument(7);
    player.PlayNote(60, 100);
    const double blockedMs = t.nsecsElapsed() / 1e6;
    const bool ok = FluidSynthPlayer::available();
    const double soundsMs = t.nsecsElapsed() / 1e6;
    player.PlayNote(60, 0);
    std::printf("first note on a new synthesizer: the GUI thread blocked %.2f ms; the note sounds after %.1f ms (%s)\n",
                blockedMs, soundsMs, ok ? "sound font loaded" : "no synthesizer");
    FluidSynthPlayer::shutDown();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int run = 0; run < 3; ++run) noteTiming();
    firstPlay();
    return 0;
}
