/*
 * Moves a rule between its row of texts and the editor's separate fields. FieldsFromRule takes the
 * element and value texts apart at the two separators below, and Set joins them again with the
 * same ones, so both directions must keep using these constants. Set and Del act on the selected
 * row and do nothing when the selection is outside the list.
 */
#include "gamepad/PadRuleList.h"

namespace gamepad {

namespace {
const QString kElementSeparator = QStringLiteral(": ");
const QString kRangeSeparator = QStringLiteral(" - ");
}  // namespace

void SplitElementText(const QString& text, QString* index, QString* name) {
    const qsizetype at = text.indexOf(kElementSeparator);
    if (at < 0) {
        *index = text;
        // Without a separator the whole text counts as the index, and a name left from an earlier
        // rule is cleared.
        name->clear();
        return;
    }
    *index = text.left(at);
    *name = text.mid(at + kElementSeparator.size());
}

int ModeOfNumber(const QString& number) {
    if (IsWholeNumber(number)) return kFixed;
    if (number == QLatin1String("D")) return kDirectly;
    if (number == QLatin1String("D8")) return kDirectly8;
    return -1;
}

QString NumberForMode(int mode, const QString& number) {
    switch (mode) {
    case kDirectly: return QStringLiteral("D");
    case kDirectly8: return QStringLiteral("D8");
    default: return IsWholeNumber(number) ? number : QStringLiteral("1");
    }
}

QString InvertedNumber(const QString& number) {
    // Only the low byte takes part: 256 becomes 0 here and gives 255.
    const quint32 low = quint32(LeadingInteger(number)) & 0xFFu;
    return QString::number(low ^ 0xFFu);
}

bool ResultFitsField(const QString& text) {
    if (!IsWholeNumber(text)) return true;
    bool ok = false;
    // A number too large for int, such as 2147483648, makes toInt clear ok.
    text.trimmed().toInt(&ok);
    return ok;
}

void FieldsFromRule(const PadRuleRow& row, RuleFields* f) {
    SplitElementText(row.element, &f->pad, &f->name);
    f->variable = row.variable;
    f->mask = QString::number(LeadingInteger(row.mask));
    f->number = row.number;
    const int mode = ModeOfNumber(row.number);
    if (mode >= 0) f->mode = mode;
    f->range = row.value.contains(kRangeSeparator);
    if (f->range) {
        // The spaces in the separator keep minus signs apart from it: "-5 - -1" gives -5 and -1.
        f->value = row.value.section(kRangeSeparator, 0, 0);
        f->rangeEnd = row.value.section(kRangeSeparator, 1, 1);
    } else {
        f->value = row.value;
    }
}

void PadRuleList::Set(const RuleFields& f) {
    if (selected < 0 || selected >= rows.size()) return;
    PadRuleRow& r = rows[selected];
    r.element = f.pad + kElementSeparator + f.name;
    r.variable = f.variable;
    r.number = f.number;
    r.value = f.range ? f.value + kRangeSeparator + f.rangeEnd : f.value;
    // The selected row already has its new variable here, so this loop gives it the mask too.
    for (PadRuleRow& other : rows)
        if (other.variable == f.variable) other.mask = f.mask;
}

void PadRuleList::Add(const QString& index, const QString& name, const QString& value) {
    PadRuleRow r;
    r.element = index + kElementSeparator + name;
    r.value = value;
    r.variable = QStringLiteral("1");
    r.number = QStringLiteral("1");
    rows.append(r);
    selected = int(rows.size()) - 1;
}

void PadRuleList::Del() {
    if (selected < 0 || selected >= rows.size()) return;
    const int r = selected;
    rows.removeAt(r);
    // Of three rows, deleting row 0 keeps 0 selected, while deleting row 2 selects row 1.
    if (rows.isEmpty()) selected = -1;
    else selected = r < rows.size() ? r : r - 1;
}

}  // namespace gamepad
