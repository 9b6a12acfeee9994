#pragma once
// The BlueSMiRF modem's command set as the modem panel offers it: one table
// of every button (its group, index, caption, sent text, help text and the
// parameter controls beside it), and the composer that turns a press into
// the bytes on the line and the text echoed into the terminal.
// The panel (gui/BlueSMiRFWindow) builds its controls from this table.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace terminal {

enum class ModemGroup { Action, Set, Get, Change };

// How a parameter control gives its part of the line.
enum class ModemValue {
    FieldText,  // the edit field's text exactly as typed
    RowText,    // the pop-up's current row as shown
    Key,        // the pop-up row's text before its first ":", the whole row without one
};

struct ModemParam {
    QString control;   // "ActEF", "SetEF", "AcPPM", "PopupMenu", "ChgPM"
    int controlIndex;  // its index in the control array; -1 for a single control
    ModemValue value;
    QString defaultText;  // edit fields
    QStringList rows;     // pop-ups
    int initialRow = 0;
    bool isField() const { return value == ModemValue::FieldText; }
};

struct ModemCommand {
    ModemGroup group;
    int index;  // in the group's button array; the Change button is index 0
    QString caption;
    QString sent;  // the text sent: the caption as it reads
    QString help;
    QList<ModemParam> params;  // their values follow the sent text, joined by ","
    QString note;              // the two-line note under some Get buttons
    bool lineEnd = true;       // only command mode's "$$$" goes out alone
    bool secret = false;       // the PIN: refused empty, masked in the echo
};

// The pickers beside two Set fields: choosing a row puts its key in the field.
struct ModemPicker {
    QString control;  // "PopupMenu"
    int controlIndex;
    int besideField;  // the SetEF index it fills
    QStringList rows;
};

const QList<ModemCommand>& ModemCommands();
const QList<ModemPicker>& ModemPickers();
const ModemCommand* FindModemCommand(ModemGroup group, int index);
QString ModemGroupHeading(ModemGroup group);

// "2: 18.5ms" gives "2", "115K" gives "115K".
QString ModemKey(const QString& row);

struct ModemLine {
    QByteArray bytes;  // what goes on the line
    QString echo;      // what the terminal shows for it
};

// The line of a press, given each parameter's current text (field text or
// the pop-up's current row, in the order of `params`). None for a press that
// must send nothing: the PIN with an empty field.
std::optional<ModemLine> ComposeModemLine(const ModemCommand& command, const QStringList& current);

// The free send line: the text exactly as typed, no line end.
ModemLine FreeModemLine(const QString& text);

}  // namespace terminal
