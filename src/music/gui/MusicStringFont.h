#pragma once
// The face of every field that holds a MUSIC string (the editor's and the
// MIDI import's): "O" sets the octave and "0" is the sixteenth length, so
// the two must differ at a glance at the size shown.
#include <QFont>

QFont MusicStringFont();
