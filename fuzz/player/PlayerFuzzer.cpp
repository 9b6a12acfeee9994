// Arbitrary source texts through the player's parse and a bounded run with
// every event answered: no read outside a list, no undefined arithmetic, no hang.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "player/rbSrcPlayerClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    rbSrcPlayerClass p;
    // Simulated time, moved on only by the loop below, so that a run does not depend on the real
    // clock.
    double now = 0;
    quint32 answer = quint32(size);
    p.SetClock([&] { return now; });
    p.SetNotePlayerFactory(nullptr);
    // Every reader shares and advances this one state, so an input always replays the same
    // answers. Unsigned arithmetic wraps without undefined behaviour: from 10, reading 2 gives 10
    // * 31 + 2 = 312.
    const auto read = [&](rbSrcPlayerClass&, int v) { return int(answer = answer * 31u + quint32(v)); };
    p.AD = read;
    p.SONAR = read;
    p.REMOCON = read;
    p.RCIN = read;
    p.DIGITAL_IO_IN = read;
    p.DIGITAL_IO_BYTEIN = read;
    p.MOTORIN = read;
    p.ROMPEEK = read;
    p.CURRENT_ANGLE = [](rbSrcPlayerClass&, int c) { return 100 + c; };
    // Gives -1 to 2 from the low two bits, without advancing the state: 312 gives -1.
    p.ERX = [&](rbSrcPlayerClass&) { return int(answer & 3u) - 1; };
    // Takes one turn off an angle that has reached a full turn either way, so 7.0 becomes 0.717.
    p.MOVE = [](rbSrcPlayerClass&, rbSrcPlayerClass::Angles&, rbSrcPlayerClass::Body& b) {
        for (int k = 3; k < 6; ++k)
            if (b[k] >= 6.283 || b[k] <= -6.283) b[k] -= b[k] > 0 ? 6.283 : -6.283;
    };
    p.LCD_PRINT = [](rbSrcPlayerClass&, const QString&) {};
    p.DIR = [](rbSrcPlayerClass&, const QList<double>&, const QList<bool>&) {};
    p.STOP_EVENT = [](rbSrcPlayerClass& self) { self.Stop(); };
    if (!p.Start(source)) return 0;
    (void)p.DumpLines();
    (void)p.DumpCommands();
    // The tick limit ends sources that loop for ever.
    for (int tick = 0; tick < 400 && p.Mode != rbSrcPlayerClass::TimerMode::Off; ++tick) {
        now += 10000;
        p.Event_Action();
    }
    (void)p.GetPauseLine();
    return 0;
}
