/*
 * Turns two kinds of note text into a list of notes and plays that list on a NotePlayer, timed by
 * the event loop. The parsers fill three parallel lists (pitch, velocity, milliseconds) through
 * AddNote, so parsing comes before Play(). Play() creates a TimerThread, a QObject with a
 * single-shot timer despite its name, which walks the lists by index. Its step() is shared by the
 * timer, Stop() and SetSpeed(), and decides from the clock whether to wait on, start the next note
 * or end. The pitch to silence next is kept in lpitch.
 */
#include "music/MusicBox.h"

#include <cmath>
#include <iterator>

#include "music/syntax/MusicSyntax.h"
#include "platform/Clock.h"
#include "platform/Localization.h"

namespace music {

namespace {

// Milliseconds of a length digit at speed 1: its ticks x 500 / the ticks of
// digit 3, so digit 3 is 500 ms.
int digitMilliseconds(int digit) {
    // The fraction is dropped, so lengths are whole milliseconds.
    return int(std::trunc(double(kLengthTable[digit]) * 500.0 / double(kLengthTable[3])));
}

// Semitone of a note letter within its octave, in either case; text that does not start with A to
// G counts as 0.
int letterSemitone(QChar letter) {
    const char16_t c = letter.toUpper().unicode();
    if (c < u'A' || c > u'G') return 0;
    return kLetterSemitone[c - u'A'];
}

// The writers of MUSIC strings put middle C (note 60) in octave O3; this
// player sounds each octave there, one octave above the controller's
// reading of the same text.
constexpr int kSoundingOffset = 12;

}  // namespace

MusicBox::MusicBox(NotePlayer* player, QObject* parent) : QObject(parent), mPlayer(player) {}

MusicBox::~MusicBox() {
    // A box destroyed in the middle of a play would otherwise leave its last note sounding on the
    // player.
    if (tim && !tim->finished() && mPlayer) mPlayer->PlayNote(tim->lpitch, 0);
}

// Microseconds, from the injected clock when one is set; the timing code divides by 1000 to
// compare with note lengths.
qint64 MusicBox::now() const { return mClock ? mClock() : platform::Clock::microseconds(); }

// Index 0 of each list is a placeholder, so real notes start at 1 and a size of 1 means an empty
// tune.
void MusicBox::ClearAll() {
    Pitch = {0};
    Velocity = {0};
    Duration = {0};
}

void MusicBox::AddNote(int pitch, int velocity, int duration) {
    Pitch.append(pitch);
    Velocity.append(velocity);
    Duration.append(duration);
}

void MusicBox::AddName(const QString& name, int velocity, int duration) {
    int semitone = name.isEmpty() ? 0 : letterSemitone(name.at(0));
    if (name.contains(QLatin1Char('-'))) --semitone;
    else if (name.contains(QLatin1Char('#'))) ++semitone;
    // With curOctave 4, which is what "O3" sets, a letter of semitone 0 gives 12 * 4 + 0 + 12 =
    // 60, middle C.
    AddNote(12 * curOctave + semitone + kSoundingOffset, velocity, duration);
}

// Like AddName, but an octave runs from A up to G: with curOctave 4, A is 48 - 4 + 1 + 12 = 57 and
// C is 60, so A and B lie below the C of the same octave.
void MusicBox::AddNameX(const QString& name, int velocity, int duration) {
    static const int fromA[] = {1, 3, 4, 6, 8, 9, 11};
    int semitone = 0;
    if (!name.isEmpty()) {
        const char16_t c = name.at(0).toUpper().unicode();
        if (c >= u'A' && c <= u'G') semitone = fromA[c - u'A'];
    }
    if (name.contains(QLatin1Char('-'))) --semitone;
    else if (name.contains(QLatin1Char('#'))) ++semitone;
    AddNote(12 * curOctave - 4 + semitone + kSoundingOffset, velocity, duration);
}

// Moves by `count` octaves and holds the result within 1 to 7, which is O0 to O6 in the text.
void MusicBox::ChangeOctave(int count) {
    curOctave += count;
    curOctave = std::min(curOctave, 7);
    curOctave = std::max(curOctave, 1);
}

void MusicBox::ParseLine(const QString& source) {
    ClearAll();
    curOctave = 3;
    int length = 500;
    // The prefix makes every text start in O3, whatever the octave was before.
    QString text = QStringLiteral("O3") + source;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char('#'), QLatin1Char('+'));
    text.replace(QLatin1Char('$'), QLatin1Char('-'));
    // Must happen before the scan, which would read the "e" of "(rest)" as a note.
    text.replace(QStringLiteral("(rest)"), QStringLiteral("P"));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i).toUpper();
        const char16_t u = c.unicode();
        if (u == u'>' || u == u'H') {
            RaiseOctave();
        } else if (u == u'<' || u == u'L') {
            LowerOctave();
        } else if (u == u'O') {
            const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
            const int v = (next >= QLatin1Char('0') && next <= QLatin1Char('9')) ? next.unicode() - '0' : 0;
            // ChangeOctave takes a difference, so this lands on v + 1 from any octave: "O3" gives
            // 4, and O7 to O9 are held at 7 like O6.
            ChangeOctave(v + 1 - curOctave);
            ++i;
        } else if (u == u'M') {
            ChangeOctave(3);
        } else if (u == u']') {
            // Lengthening stops at the shared reader's bound, as the compiler's
            // does: a long run of "]" would overflow.
            if (length < kMaxLength) length = int(std::trunc(length * 1.5));
        } else if (u == u'[') {
            // Truncation makes "[" and "]" inexact inverses: 500 becomes 333, and "]" then gives
            // 499.
            length = int(std::trunc(length / 1.5));
        } else if (u >= u'0' && u <= u'9') {
            // The length holds for the notes and rests that follow until another sign changes it.
            length = digitMilliseconds(u - u'0');
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('.')) {
                length = int(std::trunc(length * 1.5));
                ++i;
            }
        } else if (u == u'P' || u == u',') {
            // A rest is an entry of pitch 0 and velocity 0 that still takes its time.
            AddNote(0, 0, length);
        } else if (u >= u'A' && u <= u'G') {
            QString name(c);
            if (i + 1 < n) {
                const QChar next = text.at(i + 1);
                if (next == QLatin1Char('+') || next == QLatin1Char('#')) {
                    name += QLatin1Char('#');
                    ++i;
                } else if (next == QLatin1Char('-') || next == QLatin1Char('$')) {
                    name += QLatin1Char('-');
                    ++i;
                }
            }
            AddName(name, 100, length);
        }
    }
}

void MusicBox::ParseLineX(const QString& text) {
    ClearAll();
    curOctave = 5;
    int velocity = 100;
    int whole = 2000;
    int length = 500;
    for (const QString& field : text.split(QLatin1Char(' '))) {
        const QString f = field.toLower();
        const double n = f.mid(1).remove(QLatin1Char('.')).toDouble();
        if (f == QLatin1String("o+")) {
            RaiseOctave();
        } else if (f == QLatin1String("o-")) {
            LowerOctave();
        } else if (f.startsWith(QLatin1Char('t')) && n > 0) {
            // Length of a whole note at n quarter notes a minute: t120 gives 2000 ms. The current
            // length goes back to a quarter, 500 ms, so an "l" field has to follow the tempo to
            // count.
            whole = int(std::trunc(60.0 / n * 4000.0));
            length = whole / 4;
        } else if (f.startsWith(QLatin1Char('l')) && n > 0) {
            // A fraction of the whole note: at t120, "l8" is 250 ms and "l8." is 375 ms.
            length = int(std::trunc(whole / n));
            if (f.endsWith(QLatin1Char('.'))) length = int(std::trunc(length * 1.5));
        } else if (f.startsWith(QLatin1Char('p')) && n > 0) {
            int rest = int(std::trunc(whole / n));
            if (f.endsWith(QLatin1Char('.'))) rest = int(std::trunc(rest * 1.5));
            AddNote(0, 0, rest);
        } else if (f.startsWith(QLatin1Char('i'))) {
            velocity = int(std::trunc(n));
        } else {
            AddName(field, velocity, length);
        }
    }
}

void MusicBox::SetSpeed(double speed) {
    // Note lengths are divided by Speed, so zero, negative, infinite and NaN values are refused
    // and the old speed stays.
    if (!(speed > 0) || !std::isfinite(speed)) return;
    Speed = speed;
    // With 100 ms of a 500 ms note gone, speed 2 leaves 150 ms; with 300 ms gone, the 250 ms limit
    // is past and the next note starts now.
    if (tim && !tim->finished()) tim->step();  // the sounding note's rest changes at once
}

void MusicBox::setInstrument(int program) {
    if (program < 1 || program > 128) return;
    mInstrument = program;
    if (mPlayer) mPlayer->SetInstrument(program);
}

void MusicBox::PlayNote(int note, int velocity) {
    if (!mPlayer) return;
    if (note < 1 || note > 127) {
        // Nothing sounds; a rest ends nothing more than the note before it.
        if (velocity == 0 && note == 0) mPlayer->PlayNote(0, 0);
        return;
    }
    mPlayer->PlayNote(note, velocity);
}

void MusicBox::PlayNextNote(int i) {
    if (i < 1 || i >= Pitch.size()) return;
    PlayNote(Pitch.at(i), Velocity.at(i));
    // Remembered for the note-off that ends this note; a rest stores 0, which startNote() takes as
    // nothing to end.
    if (tim) tim->lpitch = Pitch.at(i);
}

void MusicBox::Play() {
    if (isPlaying) return;
    isPlaying = true;
    // Deleted later, not here, because Play() may be reached from the old object's own finish(),
    // which is then still on the call stack.
    if (tim) tim->deleteLater();
    tim = new TimerThread(this);
    tim->lpitch = 0;
    tim->start();
}

// Ends the play within this call instead of waiting for the timer. CallDonePlaying() is not
// called, unless the last note's time had already run out.
void MusicBox::Stop() {
    if (!tim || tim->finished()) return;
    tim->StopNext = true;
    tim->step();
}

TimerThread::TimerThread(MusicBox* box) : QObject(box), np(box) {
    mTimer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, which would be heard in the rhythm.
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, &TimerThread::step);
}

void TimerThread::start() {
    if (np->Duration.size() <= 1) {
        // Nothing to play: the end comes on the next turn of the event loop.
        mTimer.start(0);
        return;
    }
    startNote();
}

void TimerThread::startNote() {
    // The old note ends before the next begins: PlayNextNote() overwrites lpitch, and for a
    // repeated pitch a later note-off would silence the new note.
    if (lpitch != 0) np->PlayNote(lpitch, 0);
    np->PlayNextNote(mIndex);
    mStart = np->now();
    arm();
}

void TimerThread::arm() {
    if (mIndex >= np->Duration.size()) {
        mTimer.start(0);
        return;
    }
    const double limitMs = np->Duration.at(mIndex) / np->Speed;
    const double elapsedMs = (np->now() - mStart) / 1000.0;
    const double rest = limitMs - elapsedMs;
    // The timer counts whole milliseconds and may fire a little early; it is
    // armed for the rest less a quarter millisecond, and a step that comes
    // early re-arms for what is left.
    mTimer.start(rest <= 0.25 ? 0 : int(std::ceil(rest - 0.25)));
}

void TimerThread::step() {
    if (mFinished) return;
    // SetSpeed() and Stop() come here while a wait is pending; if it stayed active, the check at
    // the end would keep the old wait.
    mTimer.stop();
    // Lists rebuilt during the play: never read past their end.
    if (mIndex >= np->Duration.size()) {
        finish();
        return;
    }
    const double elapsedMs = (np->now() - mStart) / 1000.0;
    const double limitMs = np->Duration.at(mIndex) / np->Speed;
    if (elapsedMs >= limitMs) {
        ++mIndex;
        if (mIndex >= np->Duration.size()) {
            finish();
            return;
        }
        startNote();
    }
    // The wait's look at a stop request, the first look of a new note too:
    // a stop that finds the note's time over must not be carried past it.
    if (StopNext) {
        // startNote() may just have armed the timer for the next note.
        mTimer.stop();
        np->isPlaying = false;
        np->PlayNote(lpitch, 0);
        StopNext = false;
        mFinished = true;
        return;
    }
    if (!mTimer.isActive()) arm();
}

void TimerThread::finish() {
    mFinished = true;
    np->PlayNote(lpitch, 0);
    // Cleared before the call below, so that a Play() reached from it is not refused.
    np->isPlaying = false;
    np->CallDonePlaying();
}

void RecordingNotePlayer::PlayNote(int note, int velocity) {
    // Keeps the call with its time instead of sounding it; the time is 0 without a clock.
    calls.append({note, velocity, clock ? clock() : 0});
}

const QStringList& InstrumentNames() {
    // The General MIDI programs, each a localized constant
    // "MusicWindow.kInstrument<program number>".
    static const char* const english[] = {
        "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honkytonk Piano",
        "Electric Piano 1", "Chorused Piano", "Harpsichord", "Clavi", "Celesta", "Glockenspiel", "Music Box",
        "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ",
        "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
        "Acoustic Nylon Guitar", "Acoustic Steel Guitar", "Electric Jazz Guitar", "Electric Clean Guitar",
        "Electric Guitar Muted", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
        "Acoustic Fretless Bass", "Electric Bass Fingered", "Electric Bass Picked", "Fretless Bass", "Slap Bass 1",
        "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings",
        "Pizzicato Strings", "Orchestra Harp", "Timpani", "Acoustic String Ensemble", "Acoustic String Ensemble 2",
        "Synth Strings 1", "Synth Strings 2", "Aah Choir", "Ooh Choir", "SynthVox", "Orchestra Hit", "Trumpet",
        "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
        "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
        "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
        "Square Wave", "Saw Wave", "Calliope", "Chiffer", "Charang", "Solo Vox", "5th Saw Wave", "Bass & Lead",
        "Fantasy", "Warm", "Polysynth", "Choir", "Bowed", "Metal", "Halo", "Sweep", "Ice Rain", "Sound Tracks",
        "Crystal", "Atmosphere", "Brightness", "Goblins", "Echoes", "Space", "Sitar", "Banjo", "Shamisen", "Koto",
        "Kalimba", "Bag Pipe", "Fiddle", "Shannai", "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
        "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise",
        "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gunshot"};
    // Built once, on the first call, so the names keep the language of that moment. Index i is
    // program i + 1, as setInstrument() counts.
    static const QStringList names = [] {
        QStringList out;
        for (int i = 0; i < int(std::size(english)); ++i)
            out << platform::Localization::text(QStringLiteral("MusicWindow.kInstrument%1").arg(i + 1),
                                                QString::fromLatin1(english[i]));
        return out;
    }();
    return names;
}

QString NoteOctaveText(int note) {
    // Rounds down below zero too, where C++ division would round towards zero: note 60 gives O3,
    // note -1 gives O-3.
    const int octave = (note >= 0 ? note / 12 : -((-note + 11) / 12)) - 2;
    return QStringLiteral("O") + QString::number(octave);
}

QString NoteNameText(int note) {
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The added 12 keeps the index in range for negative notes: -1 gives 11, "B".
    return QString::fromLatin1(names[((note % 12) + 12) % 12]);
}

}  // namespace music
