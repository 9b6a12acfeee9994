#pragma once
// The MUSIC note text of dazaRORIR ("O4C8.D8E4P4G"): one reader shared by the
// compiler's MUSIC encoder, the music tools and the source player, so that a
// melody sounds the same in the simulator as on the robot.
//
// Syntax, letter case ignored after the rewrite below:
//   A..G      a note; "#" or "+" after it raises it a semitone, "$" or "-" lowers it
//   P , (rest)  a rest
//   0..9      sets the length of the following notes (table kLengthTable);
//             a "." right after the digit makes it 1.5 times as long
//   ] [       length times 1.5 / divided by 1.5 (fractions dropped)
//   O n       octave n (the next character, consumed whatever it is)
//   H > / L < octave up / down, kept in 0..6
//   blanks, double quotes and "M" are ignored; every other character is skipped.
#include <QList>
#include <QString>
#include <array>

namespace music {

constexpr int kRestPitch = 127;
constexpr int kStartOctave = 3;
constexpr int kStartLength = 24;
constexpr int kMaxRelativeOctave = 6;  // H and L keep the octave in 0..6
// "]" stops lengthening here: a long run of them would overflow, and any
// length above 255 is already out of the instruction's range.
constexpr int kMaxLength = 1 << 20;
// Length of a note in controller units, by length digit.
constexpr std::array<int, 10> kLengthTable = {6, 96, 48, 32, 24, 19, 16, 13, 12, 10};
// Semitone of the letters A..G within an octave.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

struct MusicEvent {
    int length = 0;       // controller length units (may leave 0..255 after many ] or [)
    int pitch = 0;        // octave * 12 + semitone, or kRestPitch for a rest (may be < 0)
    bool rest = false;
    int position = 0;     // 0-based index in the rewritten text of the note or rest
};

// Step one of reading: blanks and quotes removed, "+" -> "#", "-" -> "$",
// "(rest)" and "," -> "P", ">" -> "H", "<" -> "L", upper-case "M" removed.
QString RewriteMusicText(const QString& text);

// The notes and rests of a MUSIC text, in order. Octave and length start at
// kStartOctave and kStartLength for every text. *skipped (when given) gets
// the characters of the rewritten text that are no part of a melody, each
// once, in the order they stand.
QList<MusicEvent> ReadMusic(const QString& text, QString* skipped = nullptr);

}  // namespace music
