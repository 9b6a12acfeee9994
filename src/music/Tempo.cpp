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

namespace {
// The bracket search: TEMPO i + 1 holds the BPMs from P(i) up to P(i + 1)
// made whole; none for a BPM between two brackets.
int BracketOf(double bpm) {
    for (int i = 0; i <= 254; ++i) {
        const double lo = TempoPolynomial(i);
        const double hi = std::trunc(TempoPolynomial(i + 1));
        if (lo <= bpm && bpm <= hi) return i + 1;
        if (i == 0 && bpm < lo) return 1;
        if (i == 254 && bpm > hi) return 255;
    }
    return 0;
}
}  // namespace

int CalcBPM2TEMPO(double bpm) {
    if (const int t = BracketOf(bpm)) return t;
    // A BPM with a fraction can fall between two brackets (144.0002 between
    // 144 and P(130) = 144.94): it takes the bracket of the whole BPM it is
    // shown as, which every whole number has. Only a value that is no
    // number at all falls back to the middle tempo.
    if (std::isfinite(bpm))
        if (const int t = BracketOf(double(std::llround(bpm)))) return t;
    return 130;
}

double CalcBPM2NoteSpeed(double bpm) {
    const double s = std::log(bpm) * 1.4439 - 6.1789;
    return s < 0.1 ? 0.1 : s;
}

double CalcTEMPO2NoteSpeed(double tempo) { return CalcBPM2NoteSpeed(CalcTEMPO2BPM(tempo)); }

}  // namespace music
