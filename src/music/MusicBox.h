#pragma once
// The MUSIC-string player: ParseLine turns a MUSIC string into three
// parallel note lists (pitch, velocity, duration; element 0 a placeholder),
// and Play sounds them one after the other on a note player, each note held
// for its duration divided by the speed factor. Timing runs on the event
// loop: a precise timer is armed for the rest of each note, so the GUI
// thread never waits and DonePlaying arrives on it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "music/NotePlayer.h"

namespace music {

class MusicBox;

// One play of a box's lists: the note loop, stepped by its timer.
class TimerThread : public QObject {
    Q_OBJECT
public:
    explicit TimerThread(MusicBox* box);
    void start();
    // One look at the clock: ends the note when its time is over and starts
    // the next, obeys a stop request, or re-arms the timer for the rest.
    void step();
    bool finished() const { return mFinished; }

    MusicBox* np;
    int lpitch = 0;
    bool StopNext = false;

private:
    void startNote();
    void finish();
    void arm();
    QTimer mTimer;
    int mIndex = 1;
    qint64 mStart = 0;  // microseconds
    bool mFinished = false;
};

class MusicBox : public QObject {
    Q_OBJECT
public:
    explicit MusicBox(NotePlayer* player = nullptr, QObject* parent = nullptr);
    ~MusicBox() override;

    void setPlayer(NotePlayer* player) { mPlayer = player; }
    NotePlayer* player() const { return mPlayer; }
    // The microsecond clock the notes are timed with (platform::Clock in the
    // program; tests install one they advance).
    void setClock(std::function<qint64()> clock) { mClock = std::move(clock); }
    qint64 now() const;

    // The note lists of a MUSIC string, replacing the old ones.
    void ParseLine(const QString& text);
    // The blank-separated note dialect ("o+ c# l8 e-"); kept for the files
    // written in it.
    void ParseLineX(const QString& text);
    void AddNote(int pitch, int velocity, int duration);
    void AddName(const QString& name, int velocity, int duration);
    void AddNameX(const QString& name, int velocity, int duration);
    void RaiseOctave() { ++curOctave; }
    void LowerOctave() { --curOctave; }
    void ChangeOctave(int count);
    void ClearAll();

    void Play();
    void Stop();
    void SetSpeed(double speed);
    void PlayNextNote(int i);
    // Sends to the note player; a pitch it cannot sound (outside 1..127) is a rest.
    void PlayNote(int note, int velocity);
    void CallDonePlaying() { emit DonePlaying(); }
    // General MIDI program 1..128; other values leave the sound unchanged.
    void setInstrument(int program);
    int Instrument() const { return mInstrument; }

    int curOctave = 5;
    QList<int> Pitch{0};
    QList<int> Velocity{0};
    QList<int> Duration{0};
    double Speed = 1.0;
    bool isPlaying = false;
    QPointer<TimerThread> tim;

signals:
    void DonePlaying();

private:
    NotePlayer* mPlayer;
    std::function<qint64()> mClock;
    int mInstrument = 1;
};

// The 128 General MIDI program names, program 1 first.
const QStringList& InstrumentNames();

// A MIDI note as the writers of MUSIC strings write it: "O" + the octave
// (n div 12 - 2) and the note's name with sharps ("C", "C#" ... "B").
QString NoteOctaveText(int note);
QString NoteNameText(int note);
inline QString NoteText(int note) { return NoteOctaveText(note) + NoteNameText(note); }

}  // namespace music
