#include "gamepad/PadSettingFile.h"

#include "platform/Localization.h"

#include "app/core/PreferClass.h"
#include "app/core/SettingsFile.h"
#include "platform/SaveFile.h"

namespace gamepad {

platform::UserFileRead ReadPadSettingFile(const QString& path) {
    constexpr qint64 kMaxPadSettingFileBytes = 16LL * 1024 * 1024;
    return platform::ReadUserFile(path, kMaxPadSettingFileBytes,
                                  KV7_TEXT("PadSettingFile.kLargest", "the largest game-pad setting file"));
}


namespace {

// The file's lines, ended by CR, LF or CR LF and decoded as every settings
// file is (a cut last line left out, text not in UTF-8 read as Shift-JIS);
// a line past the end reads as empty text, as the format says of a short
// file.
class Lines {
public:
    explicit Lines(const QByteArray& data) : mDecoded(dazaRorirUtil::SettingsFile::Decode(data)), mLines(mDecoded.lines) {}
    // How the bytes themselves were damaged, as the notes word it.
    QString decodeProblems() const {
        return dazaRorirUtil::SettingsFile::DecodeProblems(mDecoded).join(QStringLiteral("; "));
    }
    QString next() { return mPos < mLines.size() ? mLines.at(mPos++) : (++mPos, QString()); }
    void skip(qsizetype n) { mPos += n; }
    qsizetype position() const { return mPos; }  // lines read so far; the next is line position()+1
    qsizetype remaining() const { return mPos >= mLines.size() ? 0 : mLines.size() - mPos; }

private:
    dazaRorirUtil::SettingsFile::Decoded mDecoded;
    QStringList mLines;
    qsizetype mPos = 0;
};

void noteProblem(QString* problem, const QString& note) {
    if (problem && problem->isEmpty()) *problem = note;
}

// A count as the file gives it: the text, for the notes, and its value.
struct Count {
    QString text;
    int value = 0;
};

// The count on the next line. Text there, or a count below 0, is a damaged
// file, not an empty setting: the count reads as 0 and the note names the
// line. A line past the end of a short file is not noted here (it reads as
// 0, as the format says).
Count readCount(Lines& lines, QString* problem) {
    const bool present = lines.remaining() > 0;
    Count c{lines.next().trimmed(), 0};
    if (!present) return c;
    if (!IsWholeNumber(c.text)) {
        noteProblem(problem, KV7_TEXT("GamePadEditorWindow.kCountNoNumber", "line %1: the count \"%2\" is not a number")
                                 .arg(lines.position())
                                 .arg(c.text));
        return c;
    }
    c.value = LeadingInteger(c.text);
    if (c.value < 0) {
        noteProblem(problem, KV7_TEXT("GamePadEditorWindow.kCountNegative", "line %1: the count \"%2\" is below 0")
                                 .arg(lines.position())
                                 .arg(c.text));
        c.value = 0;
    }
    return c;
}

// A count read at line `line` that promises more lines than the file holds
// (a file cut short, even inside its last group) is noted, and cut to the
// groups that start inside the file: what they hold is still read. The note
// quotes the count as written: one past 32 bits reads as the largest.
int boundedCount(const Count& count, qsizetype line, qsizetype remaining, int groupLines, QString* problem) {
    const qsizetype fits = (remaining + groupLines - 1) / groupLines;
    if (qint64(count.value) * groupLines > remaining) {
        noteProblem(problem, KV7_TEXT("GamePadEditorWindow.kCountTooLarge",
                                      "line %1: the count %2 is larger than the file holds")
                                 .arg(line)
                                 .arg(count.text));
        return int(qMin<qint64>(count.value, fits));
    }
    return count.value;
}

// Lines 1 to 4 and the element labels; returns n.
int readElements(Lines& lines, QStringList* labels, int keep, QString* problem) {
    lines.skip(3);
    const Count count = readCount(lines, problem);
    const int n = boundedCount(count, lines.position(), lines.remaining(), 2, problem);
    for (int i = 0; i < n; ++i) {
        lines.skip(1);
        const QString label = lines.next();
        if (labels && i < keep) labels->append(label);
    }
    return n;
}

int readRuleCount(Lines& lines, QString* problem) {
    lines.skip(1);
    const Count count = readCount(lines, problem);
    return boundedCount(count, lines.position(), lines.remaining(), 8, problem);
}

}  // namespace

int LeadingInteger(const QString& text) { return dazaRorirUtil::ReadInteger(text.trimmed()); }

bool IsWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9')) return false;
    return true;
}

QByteArray WritePadSetting(const PadSettingModel& m) {
    QByteArray out;
    auto line = [&out](const QString& text) { out += text.toUtf8() + '\n'; };
    line(QStringLiteral("DeviceName"));
    line(m.deviceName);
    line(QStringLiteral("ElementCount"));
    line(QString::number(m.elementLabels.size()));
    for (const QString& label : m.elementLabels) {
        line(QStringLiteral("ElementName"));
        line(label);
    }
    line(QStringLiteral("PadCount"));
    line(QString::number(m.rules.size()));
    for (const PadRuleRow& r : m.rules) {
        line(QStringLiteral("PadName"));
        line(r.element);
        line(QStringLiteral("PadValue"));
        line(r.value);
        line(QStringLiteral("PadVariable"));
        line(r.variable);
        line(QStringLiteral("PadNumber"));
        line(r.number + QLatin1Char('/') + r.mask);
    }
    return out;
}

bool SavePadSetting(const QString& path, const PadSettingModel& model, QString* error) {
    return platform::SaveFileAtomically(path, WritePadSetting(model), error);
}

PadEditorRead ReadPadSettingForEditor(const QByteArray& data, int elementRows) {
    PadEditorRead r;
    Lines lines(data);
    r.problem = lines.decodeProblems();
    readElements(lines, &r.labels, elementRows, &r.problem);
    const int m = readRuleCount(lines, &r.problem);
    for (int i = 0; i < m; ++i) {
        PadRuleRow row;
        lines.skip(1);
        row.element = lines.next();
        lines.skip(1);
        row.value = lines.next();
        lines.skip(1);
        row.variable = lines.next();
        lines.skip(1);
        const QString number = lines.next();
        row.number = number.section(QLatin1Char('/'), 0, 0);
        // An empty mask is the writer's own (0); text there is damage.
        const QString mask = number.section(QLatin1Char('/'), 1, 1);
        if (!mask.trimmed().isEmpty() && !IsWholeNumber(mask))
            noteProblem(&r.problem,
                        KV7_TEXT("GamePadEditorWindow.kMaskNoNumber", "line %1: the mask \"%2\" is not a number")
                            .arg(lines.position())
                            .arg(mask));
        row.mask = QString::number(LeadingInteger(mask));
        r.rules.append(row);
    }
    return r;
}

QList<PadRuleText> ReadPadSettingRules(const QByteArray& data, QString* problem) {
    // Both readers go by the same positions; the mapping takes the editor's
    // rows with the mask as a number.
    const PadEditorRead read = ReadPadSettingForEditor(data, 0);
    if (problem && problem->isEmpty()) *problem = read.problem;
    QList<PadRuleText> rules;
    for (const PadRuleRow& row : read.rules)
        rules.append({row.element, row.value, row.variable, row.number, LeadingInteger(row.mask)});
    return rules;
}

}  // namespace gamepad
