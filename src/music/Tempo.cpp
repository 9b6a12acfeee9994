#include "music/Tempo.h"

#include <cmath>

namespace music {

double TempoPolynomial(double t) {
    // Each power by repeated multiplication, each term power x coefficient,
    // summed from the fifth power down, so every value is the one the
    // tables were made with.
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double t5 = t4 * t;
    double y = t5 * 1.82e-08 + t4 * -9.23e-06;
    y = y + t3 * 0.00171;
    y = y + t2 * -0.1361;
    y = y + t * 4.83;
    y = y + 20.69;
    return y;
}

int CalcTEMPO2BPM(double tempo) {
    const double y = TempoPolynomial(tempo);
    return y < 1 ? 1 : int(std::floor(y));
}

int CalcBPM2TEMPO(double bpm) {
    for (int i = 0; i <= 254; ++i) {
        const double lo = TempoPolynomial(i);
        const double hi = std::trunc(TempoPolynomial(i + 1));
        if (lo <= bpm && bpm <= hi) return i + 1;
        if (i == 0 && bpm < lo) return 1;
        if (i == 254 && bpm > hi) return 255;
    }
    // A value between two brackets (a fraction from a file): the TEMPO whose
    // own BPM lies nearest, the lower one on a tie.
    int best = 1;
    double bestDistance = std::fabs(TempoPolynomial(1) - bpm);
    for (int t = 2; t <= 255; ++t) {
        const double d = std::fabs(TempoPolynomial(t) - bpm);
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

double CalcBPM2NoteSpeed(double bpm) {
    const double s = std::log(bpm) * 1.4439 - 6.1789;
    return s < 0.1 ? 0.1 : s;
}

double CalcTEMPO2NoteSpeed(double tempo) { return CalcBPM2NoteSpeed(CalcTEMPO2BPM(tempo)); }

}  // namespace music
