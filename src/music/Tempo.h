#pragma once
// The conversions between a TEMPO value (1..255), beats per minute and the
// note player's speed factor, through one tempo polynomial.
namespace music {

double TempoPolynomial(double t);
int CalcTEMPO2BPM(double tempo);
int CalcBPM2TEMPO(double bpm);
double CalcBPM2NoteSpeed(double bpm);
double CalcTEMPO2NoteSpeed(double tempo);

}  // namespace music
