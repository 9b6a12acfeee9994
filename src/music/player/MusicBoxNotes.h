#pragma once
// The source player's note player: a MusicBox of its own on a FluidSynth
// channel of its own (or on the note player a test gives it).
#include <memory>

#include "music/FluidSynthPlayer.h"
#include "music/MusicBox.h"
#include "player/NotePlayer.h"

namespace music {

class MusicBoxNotes : public ::NotePlayer {
public:
    // With no player given, the notes sound through FluidSynth.
    explicit MusicBoxNotes(music::NotePlayer* sound = nullptr);
    void SetInstrument(int generalMidiInstrument) override { mBox.setInstrument(generalMidiInstrument); }
    void ParseLine(const QString& text) override { mBox.ParseLine(text); }
    double CalcTEMPO2NoteSpeed(double tempo) override;
    void SetSpeed(float speed) override { mBox.SetSpeed(speed); }
    void Play() override { mBox.Play(); }
    MusicBox& box() { return mBox; }

private:
    std::unique_ptr<FluidSynthPlayer> mSynth;
    MusicBox mBox;
};

// Makes every source player's MUSIC statements sound.
void InstallSourcePlayerMusic();

}  // namespace music
