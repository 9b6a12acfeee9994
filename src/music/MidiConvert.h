#pragma once
// One track and channel of a Standard MIDI File as a MUSIC string: the notes
// read as one melodic line, each note and gap quantized to the nearest length
// a MUSIC string can write, written in octaves O0 to O6 so that the note
// player sounds them at their pitch; with the file's tempo and the channel's
// first program change.
#include <QString>

#include "music/QorMidi.h"

namespace music {

struct MidiThresholds {
    double p1Delta = 0, p2dDelta = 0, p2Delta = 0, p4dDelta = 0, p4Delta = 0, p8dDelta = 0, p8Delta = 0,
           p16dDelta = 0, p16Delta = 0;
};
// The ticks of each length for division d and correspondence n.
MidiThresholds ThresholdsFor(double division, double noteLen);

struct MidiConversion {
    QString music;
    double bpm = 120.0;  // the file's, times the correspondence
    QString bpmText;     // bpm as a whole number, as the editor shows a BPM
    QString program;     // the channel's first program, empty when none
    bool includeZero = false;  // a "0" or "0." length was written
    bool movedOctaves = false; // notes outside O0..O6 were moved into them
    bool noNoteData = false;   // the track holds no channel message: nothing else is set
    bool cut = false;          // the melody was longer than kMaxMusicText and stops there
};

// The longest MUSIC text a conversion writes: far more than a controller
// program holds, and a bound on what a small damaged file can make.
inline constexpr qsizetype kMaxMusicText = 65535;

// Why a file cannot be converted at all, or empty when it can.
QString MidiFileProblem(const QorMidiClass& file);

MidiConversion Convert2RbMusic(const QorMidiClass& file, int track, int channel, double noteLen);

// The length label of a span of ticks: the nearest of the writable lengths,
// the longer one on a tie.
QString NearestLength(double ticks, const MidiThresholds& t);

}  // namespace music
