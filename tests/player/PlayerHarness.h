#pragma once
// A player with a fake microsecond clock and helpers that build a source from
// lines and tick it, for the player's tests.
#include <QStringList>
#include <ostream>

#include "app/core/dazaRorirUtil.h"
#include "player/rbSrcPlayerClass.h"

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct PlayerHarness {
    rbSrcPlayerClass player;
    double nowUs = 0;

    PlayerHarness() {
        player.SetClock([this] { return nowUs; });
        player.SetNotePlayerFactory(nullptr);
        // As the code window does: END stops the run.
        player.STOP_EVENT = [](rbSrcPlayerClass& p) { p.Stop(); };
    }

    static QString Source(const QStringList& lines) { return lines.join(dazaRorirUtil::gEOM); }

    bool Start(const QStringList& lines) { return player.Start(Source(lines)); }

    // Advances the clock by `ms` and runs one tick.
    void Tick(double ms = 10) {
        nowUs += ms * 1000.0;
        player.Event_Action();
    }
    double NowMs() const { return nowUs / 1000.0; }

    // Ticks every 10 ms until the timer is off or `limit` ticks have run.
    int RunToOff(int limit = 10000) {
        int n = 0;
        while (player.Mode != rbSrcPlayerClass::TimerMode::Off && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }

    int Var(const QString& name) const { return player.GetVal(name); }
};
