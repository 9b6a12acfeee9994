#pragma once
// The music editor's logic without windows: the piano keyboard's measures
// and the note a press lands on, the text a key writes into a MUSIC string
// at the caret, the key label, the tempo field's reading and the text Apply
// inserts into the source.
#include <QString>
#include <functional>
#include <optional>

namespace music {

struct KeyboardMeasures {
    int width = 0, height = 0, keyWidth = 0, blackKeyWidth = 0, blackKeyHeight = 0;
};
// 52 white keys of equal width and one pixel more; the height follows.
KeyboardMeasures MeasuresFor(int formWidth);

// The piano note under a press: white key j = (x - 1) / keyWidth (a key's
// right edge belongs to it), A0 and B0, then seven octaves from C1, then C8;
// a dark backdrop pixel in the black-key band is the black key to the right
// of the key's middle or to its left. -1 outside the keyboard.
int PressNote(int x, int y, const KeyboardMeasures& m, const std::function<bool(int, int)>& dark);

// The notes the MUSIC strings reach, O0C to O6B.
inline bool WritableNote(int note) { return note >= 24 && note <= 107; }

struct TextAndCaret {
    QString text;
    int caret = 0;
};
// The text a key writes: its name, after an octave mark when the octave in
// effect before the caret is another. Unchanged for a note no MUSIC string
// reaches.
TextAndCaret InsertKeyNote(const QString& text, int caret, int note);
// "O3C#/.500": the key's octave mark, name, and the time it was held in ms.
QString KeyLabel(int note, double heldMs);
// What the octave buttons (0..6) and the length buttons (0..11) write.
QString OctaveButtonText(int index);
QString LengthButtonText(int index);
// The tempo field's value for the slider: its leading number, fraction
// dropped, kept within 1..255; 1 for text without a number.
int TempoFromText(const QString& text);
// The same, or none for a text without a number (an emptied field), which
// leaves the tempo as it was.
std::optional<int> TypedTempo(const QString& text);
// The MIDI import's BPM field as the music editor takes it: its leading
// number (sign, digits, fraction) kept within the BPMs a TEMPO can give,
// CalcTEMPO2BPM(1) to CalcTEMPO2BPM(255); none for a text without a number,
// which keeps the BPM it had.
std::optional<double> TypedBpm(const QString& text);
// The BPM field's text for a value TypedBpm gave: the text itself when it is
// just that number, else the number.
QString BpmFieldText(const QString& text, double bpm);
// "TEMPO t" CR "MUSIC "..."", the MUSIC string without line ends and blanks.
QString ApplyText(const QString& music, int tempo);

// The demonstration melody a new editor opens with.
QString DemonstrationMelody();

}  // namespace music
