#pragma once
// The game-pad setting file: key lines and value lines read strictly by
// position (the key texts are for the reader's eye). The writer is the
// editor's save; one reader fills the editor's lists, the other gives the
// rule texts a mapping is built from.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/UserFile.h"

namespace gamepad {

// One row of the editor's rule list, by column: the watched element
// ("1: Fire"), the value test ("1" or "10 - 3"), the variable fed, the XOR
// mask and the result ("D", "D8" or a number).
struct PadRuleRow {
    QString element, value, variable, mask, number;
    bool operator==(const PadRuleRow&) const = default;
};

struct PadSettingModel {
    QString deviceName;
    QStringList elementLabels;  // one per element of the device
    QList<PadRuleRow> rules;
};

// The file's text, LF line ends.
// A setting file holds a line pair for each rule: even tens of thousands of
// rules stay far below the limit. A larger file, or no file at all (a pipe,
// a device), is refused.
platform::UserFileRead ReadPadSettingFile(const QString& path);

QByteArray WritePadSetting(const PadSettingModel& model);
// Writes the file atomically: a failed save leaves the old file whole.
// False with a reason in *error when it could not be written.
bool SavePadSetting(const QString& path, const PadSettingModel& model, QString* error);

// What the editor reads: labels for its rows (a file with more labels than
// the device has elements keeps reading in step), the rules, and for a damaged
// file a note naming its first damaged line: a line cut off at the end, text
// in neither UTF-8 nor Shift-JIS, a count that promises more lines than the
// file holds, or a count or mask that is not a number (what the file does
// hold is still read).
struct PadEditorRead {
    QStringList labels;  // at most `elementRows` entries
    QList<PadRuleRow> rules;
    QString problem;
};
PadEditorRead ReadPadSettingForEditor(const QByteArray& data, int elementRows);

// One rule as a mapping takes it.
struct PadRuleText {
    QString element, valueTest, variable, result;
    int mask = 0;
};
QList<PadRuleText> ReadPadSettingRules(const QByteArray& data, QString* problem = nullptr);

// The number at the start of a text: an optional sign and the digits that
// follow, 0 when there are none (the files' lenient reading).
int LeadingInteger(const QString& text);
// A whole number: an optional sign and at least one digit, blanks around
// allowed (the data port's channel names and a fixed rule result).
bool IsWholeNumber(const QString& text);

}  // namespace gamepad
