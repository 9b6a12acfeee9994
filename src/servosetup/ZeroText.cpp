/*
 * Builds the text of 24 zero values as ZERO statements, puts whole lines into an edit buffer at a
 * line boundary, and reads control places out of a data file. The text from ZeroLinesText ends
 * each line with gEOM, which is the form InsertZeroLines expects. Its line ends are found by the
 * first character of gEOM. The reading side shares only the integer parser with them and drops a
 * section it cannot place instead of reporting it.
 */
#include "servosetup/ZeroText.h"

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/editing/EditBuffer.h"

namespace servosetup {

QString ZeroLinesText(const std::array<int, 24>& values) {
    static const char* const kGroups[4] = {"A", "B", "C", "D"};
    QString out;
    for (int g = 0; g < 4; ++g) {
        out += QStringLiteral("ZERO G6") + QLatin1String(kGroups[g]) + QLatin1Char(',');
        for (int k = 0; k < 6; ++k) {
            if (k > 0) out += QLatin1Char(',');
            // Six values go to a line, so g = 2 and k = 3 take values[15], the fourth number of
            // line C.
            out += QString::number(values[g * 6 + k]);
        }
        out += dazaRorirUtil::gEOM;
    }
    return out;
}

void InsertZeroLines(editing::EditBuffer& buffer, const QString& text) {
    const QString all = buffer.text();
    const QChar cr = dazaRorirUtil::gEOM.at(0);
    const int start = buffer.selStart();
    // The tests run in this order so that at() is never asked for index -1 or for a place past the
    // text.
    const bool atLineStart = start <= 0 || (start <= all.size() && all.at(start - 1) == cr);
    if (buffer.selLength() > 0) {
        buffer.replaceSelection(atLineStart ? text : dazaRorirUtil::gEOM + text);
        return;
    }
    if (atLineStart) {
        buffer.replaceSelection(text);
        return;
    }
    // The search starts at the caret itself: with the caret at 5 and the next CR at 9, the text
    // goes in at 10.
    const int lineEnd = all.indexOf(cr, start);
    if (lineEnd < 0) {
        // The caret's line is the last one: it gets its line end first.
        buffer.setSelection(int(all.size()), 0);
        buffer.replaceSelection(dazaRorirUtil::gEOM + text);
        return;
    }
    buffer.setSelection(lineEnd + 1, 0);
    buffer.replaceSelection(text);
}

namespace {

// The number after `key` up to the end of its line; 0 when the section has none.
int valueAfter(const QString& section, const QString& key) {
    const int at = section.indexOf(key);
    if (at < 0) return 0;
    const int from = at + int(key.size());
    int end = section.indexOf(QLatin1Char('\r'), from);
    if (end < 0) end = int(section.size());
    return dazaRorirUtil::ReadInteger(section.mid(from, end - from));
}

}  // namespace

QList<KinetraxPlace> ReadKinetraxPlaces(const QByteArray& bytes, int width, int height) {
    // Only the keys and digits matter, all ASCII: Latin-1 keeps every byte.
    QString text = QString::fromLatin1(bytes);
    // CR LF goes first; replacing the single LF before it would turn one line end into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList parts = text.split(QStringLiteral("[MOTOR"));
    QList<KinetraxPlace> out;
    // Part 0 is whatever stands before the first "[MOTOR", so it is no section.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& section = parts.at(i);
        // One or two characters hold the channel: "7_" gives "7" and "12" stays "12".
        const QString channelText = section.left(2).remove(QLatin1Char('_'));
        // A section with no channel number names no channel (not channel 0).
        if (channelText.isEmpty() || !channelText.at(0).isDigit() || channelText.at(0).unicode() > '9') continue;
        const int channel = dazaRorirUtil::ReadInteger(channelText);
        const int left = valueAfter(section, QStringLiteral("ZeroLeft= "));
        const int top = valueAfter(section, QStringLiteral("ZeroTop= "));
        if (channel < 0 || channel > 23) continue;
        // valueAfter gives 0 for a missing key, so the lower bounds also drop a section that lacks
        // either place.
        if (left <= 0 || left >= width || top <= 0 || top >= height) continue;
        out.append({channel, left, top});
    }
    return out;
}

}  // namespace servosetup
