#pragma once
// The note player that MUSIC statements of the source player play through.
// The music tools implement it (with their MUSIC-string parser and
// synthesizer) and install a factory at start-up; until one is installed,
// MUSIC statements are silent. The player makes one note player on its first
// MUSIC statement and keeps it.
#include <QString>
#include <functional>
#include <memory>

class NotePlayer {
public:
    virtual ~NotePlayer() = default;
    // The General MIDI instrument of the notes; the player sets 7 once.
    virtual void SetInstrument(int generalMidiInstrument) = 0;
    // Empties the note lists and reads `text` (a MUSIC string without its
    // double quotes) into them.
    virtual void ParseLine(const QString& text) = 0;
    // The speed factor for a TEMPO value.
    virtual double CalcTEMPO2NoteSpeed(double tempo) = 0;
    virtual void SetSpeed(float speed) = 0;
    // Starts the melody and returns at once; it plays on by itself.
    virtual void Play() = 0;
};

using NotePlayerFactory = std::function<std::unique_ptr<NotePlayer>()>;

// The factory new players use; an empty one (the default) leaves MUSIC silent.
void InstallNotePlayerFactory(NotePlayerFactory factory);
const NotePlayerFactory& InstalledNotePlayerFactory();
