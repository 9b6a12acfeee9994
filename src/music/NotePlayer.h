#pragma once
// Where the notes of a MusicBox sound: a MIDI note player with a General
// MIDI instrument. The program uses the FluidSynth one; tests record.
#include <QList>

namespace music {

class NotePlayer {
public:
    virtual ~NotePlayer() = default;
    // Starts a note; velocity 0 ends it.
    virtual void PlayNote(int note, int velocity) = 0;
    // General MIDI program number, 1..128.
    virtual void SetInstrument(int program) = 0;
};

// Remembers every call, in order (tests and benchmarks).
class RecordingNotePlayer : public NotePlayer {
public:
    struct Call {
        int note, velocity;
        qint64 atMicroseconds;
    };
    void PlayNote(int note, int velocity) override;
    void SetInstrument(int program) override { instruments.append(program); }
    QList<Call> calls;
    QList<int> instruments;
    // The clock the calls are stamped with; unset: not stamped.
    std::function<qint64()> clock;
};

}  // namespace music
