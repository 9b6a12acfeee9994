#pragma once
// Notes through FluidSynth with the system's General MIDI sound font. All
// players share one synthesizer, made in the background when the first
// player is made (notes played before it is ready wait for it, in order);
// each player plays on a channel of its own (never 9, the drum channel).
// Without an audio output the players stay silent and the log says so once.
#include <QString>

#include "music/NotePlayer.h"

namespace music {

struct SynthSettings {
    QString soundFont;    // empty: the system's General MIDI font
    QString audioDriver;  // empty: the system's default output
    QString outputFile;   // the "file" driver writes its WAV here
};

class FluidSynthPlayer : public NotePlayer {
public:
    FluidSynthPlayer();
    ~FluidSynthPlayer() override;
    void PlayNote(int note, int velocity) override;
    void SetInstrument(int program) override;
    int channel() const { return mChannel; }
    // The program the synthesizer has on this player's channel (0-based), or
    // -1; waits for the synthesizer.
    int currentProgram() const;

    // Settings for the one synthesizer; take effect when it is next made.
    static void configure(const SynthSettings& settings);
    // Ends the synthesizer and its output (a file output is then complete).
    static void shutDown();
    static QString defaultSoundFont();
    // Whether the synthesizer is there and sounds; waits for it to be made.
    static bool available();

private:
    int mChannel;
};

}  // namespace music
