/*
 * Turns MUSIC text into notes and rests in two passes. RewriteMusicText folds alternative
 * spellings into single characters, then ReadMusic walks the result once, carrying octave and
 * length along. Each event copies the values current at its place, so a later change leaves
 * earlier notes alone.
 */
#include "music/syntax/MusicSyntax.h"

namespace music {

QString RewriteMusicText(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('"'));
    t.replace(QLatin1Char('+'), QLatin1Char('#'));
    t.replace(QLatin1Char('-'), QLatin1Char('$'));
    // Blanks are already gone, so "( rest )" matches too. Left in place, its "e" would be read as
    // the note E.
    t.replace(QStringLiteral("(rest)"), QStringLiteral("P"), Qt::CaseSensitive);
    t.replace(QLatin1Char(','), QLatin1Char('P'));
    t.replace(QLatin1Char('>'), QLatin1Char('H'));
    t.replace(QLatin1Char('<'), QLatin1Char('L'));
    t.remove(QLatin1Char('M'), Qt::CaseSensitive);
    return t;
}

QList<MusicEvent> ReadMusic(const QString& text, QString* skipped) {
    const QString t = RewriteMusicText(text);
    QList<MusicEvent> events;
    int octave = kStartOctave;
    int length = kStartLength;
    auto at = [&t](qsizetype i) { return i < t.size() ? t.at(i).toUpper() : QChar(); };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = at(i);
        const char16_t u = c.unicode();
        if (u == 'H') {
            octave = qMin(octave + 1, kMaxRelativeOctave);
        } else if (u == 'L') {
            octave = qMax(octave - 1, 0);
        } else if (u == ']') {
            // Testing before multiplying keeps length * 3 within int, though the result may end
            // above kMaxLength.
            if (length < kMaxLength) length = length * 3 / 2;
        } else if (u == '[') {
            // Dropped fractions make this no exact inverse of "]": 24 goes to 16, then 10, and "]"
            // then gives 15.
            length = length * 2 / 3;
        } else if (u == 'O') {
            const QChar n = at(i + 1);
            // At the end of the text or before a non-digit the octave becomes 0; "OC" therefore
            // yields no note C.
            octave = (n >= QLatin1Char('0') && n <= QLatin1Char('9')) ? n.unicode() - '0' : 0;
            if (i + 1 < t.size()) ++i;
        } else if (u >= '0' && u <= '9') {
            // "8." gives 12 * 3 / 2 = 18, and a plain digit drops an earlier dot or bracket
            // change.
            length = kLengthTable[u - '0'];
            if (at(i + 1) == QLatin1Char('.')) {
                length = length * 3 / 2;
                ++i;
            }
        } else if (u >= 'A' && u <= 'G') {
            MusicEvent e;
            e.position = static_cast<int>(i);
            e.length = length;
            // "O4C#" gives 0 + 48, then 49 with the sharp.
            e.pitch = kLetterSemitone[u - 'A'] + octave * 12;
            if (at(i + 1) == QLatin1Char('#')) {
                ++e.pitch;
                ++i;
            } else if (at(i + 1) == QLatin1Char('$')) {
                --e.pitch;
                ++i;
            }
            events.append(e);
        } else if (u == 'P') {
            MusicEvent e;
            e.position = static_cast<int>(i);
            e.length = length;
            e.pitch = kRestPitch;
            e.rest = true;
            events.append(e);
        } else if (skipped && !skipped->contains(t.at(i))) {
            skipped->append(t.at(i));
        }
    }
    return events;
}

}  // namespace music
