/*
 * Pure functions that turn presses, button indexes and typed field text into MUSIC text, tempos
 * and BPMs, with no state kept between calls. A press goes through PressNote, using the sizes from
 * MeasuresFor, to a MIDI note number, and InsertKeyNote writes that note into the string at the
 * caret. Typed numbers are read from their leading digits and clamped; an empty optional tells the
 * caller that there was no number.
 */
#include "music/MusicEditing.h"

#include "music/Tempo.h"

#include <algorithm>
#include <cmath>

#include "app/core/dazaRorirUtil.h"
#include "music/MusicBox.h"
#include "platform/NumberFormat.h"

namespace music {

// The division drops the remainder so that 52 whole keys fit: 677 gives keys of 13, a width of
// 677, a height of 113 and black keys of 9 by 72. A width below 52 gives keyWidth 0, which
// PressNote answers with -1.
KeyboardMeasures MeasuresFor(int formWidth) {
    KeyboardMeasures m;
    m.width = (formWidth / 52) * 52 + 1;
    m.height = m.width / 6 + 1;
    m.keyWidth = m.width / 52;
    m.blackKeyWidth = int(m.keyWidth * 0.75);
    m.blackKeyHeight = int(m.height * 0.64);
    return m;
}

int PressNote(int x, int y, const KeyboardMeasures& m, const std::function<bool(int, int)>& dark) {
    if (m.keyWidth <= 0 || x < 0 || y < 0 || x >= m.width || y >= m.height) return -1;
    const int j = std::max(0, (x - 1) / m.keyWidth);
    static const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    int note;
    if (j == 0) note = 21;
    else if (j == 1) note = 23;
    else if (j >= 51) note = 108;
    else note = 24 + 12 * ((j - 2) / 7) + semitones[(j - 2) % 7];
    // With keys 13 wide, x = 50 lies 11 past the start of key 3 (note 26), beyond 6.5, so the note
    // becomes 27; x = 40 lies 1 past it and gives 25.
    if (y <= m.blackKeyHeight && dark && dark(x, y)) note += (x - j * m.keyWidth > m.keyWidth / 2.0) ? 1 : -1;
    return note;
}

TextAndCaret InsertKeyNote(const QString& text, int caret, int note) {
    TextAndCaret out{text, caret};
    if (!WritableNote(note)) return out;
    const QString mark = NoteOctaveText(note);
    const QString name = NoteNameText(note);
    int p = std::clamp(caret, 0, int(text.size()));
    QString insert;
    if (p == 0) {
        insert = mark == QLatin1String("O3") ? name : mark + name;
    } else {
        // Between an octave mark's "O" and its digit: the note goes after the digit.
        if (text.at(p - 1).toUpper() == QLatin1Char('O') && p < text.size()) ++p;
        // Starts at 3, as the caret-at-0 case above assumes. "O4C>" before the caret leaves 5
        // here, so note 84 (mark "O5") goes in as a bare "C".
        int octave = 3;
        for (int i = 0; i < p; ++i) {
            const QChar c = text.at(i).toUpper();
            if (c == QLatin1Char('O')) {
                const QChar d = i + 1 < text.size() ? text.at(i + 1) : QChar();
                octave = d.isDigit() ? d.digitValue() : 0;
                // The character after an "O" belongs to the mark and is not looked at again.
                ++i;
            } else if (c == QLatin1Char('>')) {
                ++octave;
            } else if (c == QLatin1Char('<')) {
                --octave;
            }
        }
        insert = (QStringLiteral("O") + QString::number(octave) == mark) ? name : mark + name;
    }
    out.text = text.left(p) + insert + text.mid(p);
    out.caret = p + int(insert.size());
    return out;
}

QString KeyLabel(int note, double heldMs) {
    return NoteOctaveText(note) + NoteNameText(note) + QLatin1Char('/') + platform::FormatNumber(heldMs, u"#.000");
}

QString OctaveButtonText(int index) { return QStringLiteral("O") + QString::number(index); }

// The index is the row in MusicWindow's table of length buttons, so both orders have to change
// together.
QString LengthButtonText(int index) {
    if (index == 0) return QStringLiteral(".");
    if (index == 10) return QStringLiteral(",");
    if (index == 11) return QStringLiteral("0");
    return QString::number(index);
}

int TempoFromText(const QString& text) { return TypedTempo(text).value_or(1); }

std::optional<int> TypedTempo(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) negative = t.at(i++) == QLatin1Char('-');
    qint64 v = 0;
    bool digits = false;
    for (; i < t.size() && t.at(i).isDigit(); ++i) {
        digits = true;
        // The cap holds v at 100000 or less, so a long run of digits cannot overflow and still
        // clamps to 255.
        v = std::min<qint64>(v * 10 + t.at(i).digitValue(), 100000);
    }
    if (!digits) return std::nullopt;
    return int(std::clamp<qint64>(negative ? -v : v, 1, 255));
}

namespace {
// The decimal number at the start of `t` and where it ends; none without digits.
std::optional<double> leadingDecimal(const QString& t, qsizetype* end) {
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) ++i;
    const auto digit = [&t](qsizetype k) { return k < t.size() && t.at(k) >= u'0' && t.at(k) <= u'9'; };
    bool digits = false;
    for (; digit(i); ++i) digits = true;
    if (i < t.size() && t.at(i) == QLatin1Char('.'))
        for (++i; digit(i); ++i) digits = true;
    // A lone sign or "." gives none, while ".5" gives 0.5. An exponent is not read, so "1e3" stops
    // after the 1.
    if (!digits) return std::nullopt;
    *end = i;
    return t.left(i).toDouble();
}
}  // namespace

// The limits work out as 25 and 1353, so "10" becomes 25.
std::optional<double> TypedBpm(const QString& text) {
    qsizetype end = 0;
    const std::optional<double> v = leadingDecimal(text.trimmed(), &end);
    if (!v) return std::nullopt;
    // A number too long for a double reads as infinite and is kept within too.
    return std::clamp(std::isnan(*v) ? 0.0 : *v, double(CalcTEMPO2BPM(1)), double(CalcTEMPO2BPM(255)));
}

QString BpmFieldText(const QString& text, double bpm) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    const std::optional<double> v = leadingDecimal(t, &end);
    // "120.50" for 120.5 keeps its zero; "10", raised to 25, no longer equals bpm and shows as
    // "25".
    if (v && end == t.size() && *v == bpm) return t;
    return QString::number(bpm);
}

QString ApplyText(const QString& music, int tempo) {
    QString m = music;
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    m.remove(QLatin1Char('\r'));
    m.remove(QLatin1Char('\n'));
    m.remove(QLatin1Char(' '));
    return QStringLiteral("TEMPO ") + QString::number(tempo) + dazaRorirUtil::gEOM + QStringLiteral("MUSIC \"") + m +
           QLatin1Char('"');
}

QString DemonstrationMelody() {
    const QStringList lines = {QStringLiteral("4O4CDEFG2A4G"), QStringLiteral("1,"),
                               QStringLiteral("8O4FFEE4D#D 2C"), QStringLiteral("1,"),
                               QStringLiteral("4O5C8O4BA4GE2C")};
    QString text;
    for (const QString& l : lines) text += l + dazaRorirUtil::gEOM;
    return text;
}

}  // namespace music
