#pragma once
// The editor's rules without its window: the fields of the rule group as a
// selected rule fills them, the rule list with its Set, Add and Del, the
// number modes and the "x" invert. The editor window shows what this holds.
#include <QList>
#include <QString>

#include "gamepad/PadSettingFile.h"

namespace gamepad {

// Items of the number-mode pop-up.
enum NumberMode { kFixed = 0, kDirectly = 1, kDirectly8 = 2 };

// What the rule group shows of one rule.
struct RuleFields {
    QString pad;           // element index
    QString name;          // element name
    QString value;         // the value, or the first end of a range
    bool range = false;
    QString rangeEnd;
    QString variable;
    QString mask;
    QString number;        // a number, "D" or "D8"
    int mode = kFixed;
    bool operator==(const RuleFields&) const = default;
};

// The element text "index: name" split at its first ": ". The name is all
// that follows, so a name that itself holds ": " survives a Set.
void SplitElementText(const QString& text, QString* index, QString* name);

// The mode a number text selects: Fixed for a whole number, Directly for "D",
// Directly (8bit) for "D8", -1 (the mode stays) for anything else.
int ModeOfNumber(const QString& number);
// The number text after choosing a mode: "D", "D8", or for Fixed the text
// itself when it is a number, else "1".
QString NumberForMode(int mode, const QString& number);
// The "x" button: the low 8 bits of the number, inverted ("3" -> "252";
// a text without a number counts as 0; "-1" has all bits set -> "0").
QString InvertedNumber(const QString& number);

// Whether the result field may hold `text`: anything but a whole number
// outside 32 bits, which a test would read as the nearest 32-bit value.
bool ResultFitsField(const QString& text);

// Fills the fields from a rule. Fields the rule does not speak of keep their
// text: the range's second end when the rule has no range, the mode when the
// number is neither a number nor "D" nor "D8".
void FieldsFromRule(const PadRuleRow& row, RuleFields* fields);

class PadRuleList {
public:
    QList<PadRuleRow> rows;
    int selected = -1;

    // Writes the fields into the selected rule; every rule of the same
    // variable takes the mask. Nothing is checked: texts are kept as typed.
    void Set(const RuleFields& fields);
    // Appends a rule for an element row (index, name, the value shown) and selects it.
    void Add(const QString& index, const QString& name, const QString& value);
    // Removes the selected rule and selects the one that took its place, or the new last.
    void Del();
};

}  // namespace gamepad
