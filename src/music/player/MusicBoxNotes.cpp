/*
 * Supplies the source player with note players that own a synthesizer only when none is passed in.
 */
#include "music/player/MusicBoxNotes.h"

#include "music/Tempo.h"

namespace music {

// mSynth is declared before mBox, so it exists when mBox receives its pointer and is destroyed
// after it.
MusicBoxNotes::MusicBoxNotes(music::NotePlayer* sound)
    : mSynth(sound ? nullptr : std::make_unique<FluidSynthPlayer>()), mBox(sound ? sound : mSynth.get()) {}

double MusicBoxNotes::CalcTEMPO2NoteSpeed(double tempo) { return music::CalcTEMPO2NoteSpeed(tempo); }

void InstallSourcePlayerMusic() {
    InstallNotePlayerFactory([] { return std::make_unique<MusicBoxNotes>(); });
}

}  // namespace music
