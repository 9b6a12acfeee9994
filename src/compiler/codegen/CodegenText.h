#pragma once
// Message pieces the encoders share (internal to the code generator).
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <span>
#include <string_view>

#include "compiler/codegen/MRC3024_OBJECT_CODE.h"
#include "compiler/codegen/NumberText.h"
#include "compiler/codegen/ReadMarks.h"

class CodeContext;

namespace codegen {

inline QString Text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// cmd + "The <shown> cannot be used for parameter#<index>..."
QString CannotUseParam(const QString& cmd, const QString& shown, int index);
// cmd + "The value is out of range... (min - max)"
QString OutOfRange(const QString& cmd, int min, int max);

// Case-insensitive equality of two texts of the same length. Plain letters
// are compared here; a text with other characters takes Qt's general rule.
template <typename Text>
bool SameIgnoringCase(QStringView a, Text b) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = QChar(b.at(i)).unicode();
        if ((x | y) >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x >= u'a' && x <= u'z') x = char16_t(x - 0x20);
        if (y >= u'a' && y <= u'z') y = char16_t(y - 0x20);
        if (x != y) return false;
    }
    return true;
}

// Marks part as read in the marks the issues carry.
inline void Read(MRC3024_OBJECT_CODE::Issues* issues, QStringView part) {
    if (issues && issues->reads) issues->reads->Read(part);
}

// The comma-separated fields of a parameter text, cut once: commas inside
// double quotes do not split. Views into the text, which must outlive them.
class ParamFields {
public:
    // Cut only: the commas stay unread (a statement of one operand reads
    // the whole text, comma and all).
    explicit ParamFields(QStringView text);
    // A statement's fields: its commas are read, as the marks between them.
    ParamFields(CodeContext& doc, QStringView text);
    ParamFields(QStringView text, MRC3024_OBJECT_CODE::Issues* issues);
    qsizetype size() const { return mFields.size(); }
    // Field n (1-based) untrimmed; empty beyond the last.
    QStringView raw(int n) const { return n >= 1 && n <= mFields.size() ? mFields[n - 1] : QStringView(); }
    // Field n (1-based) trimmed; empty beyond the last.
    QStringView at(int n) const { return Trimmed(raw(n)); }

private:
    void ReadCommas(QStringView text, ReadMarks* reads) const;
    QVarLengthArray<QStringView, 12> mFields;
};

// The fields of a motor list, split at every comma (quotes do not matter
// there), the commas marked read. Views into the text, untrimmed.
using CommaFields = QVarLengthArray<QStringView, 40>;
CommaFields SplitAtCommas(QStringView text, MRC3024_OBJECT_CODE::Issues* issues = nullptr);

// First channel and count of a group name (case ignored); false when unknown.
bool FindMotorGroup(QStringView name, int& first, int& count);

// True, after the one message that names it, when parameter `index` is left
// out: "parameter#index of NAME is missing", NAME the command text without
// its dots ("SPEED ...", "FORMAT...").
bool ParameterLeftOut(CodeContext& doc, const ParamFields& fields, int index, std::string_view commandText);
// The rules of a statement or function table row, in order, on fields cut
// once. False, with the one message that names it, when a parameter is left
// out: then the caller encodes nothing.
bool CheckParameters(CodeContext& doc, const ParamFields& fields, std::span<const mrc3024::ParamRule> rules,
                     std::string_view commandText);
inline void AddIssue(MRC3024_OBJECT_CODE::Issues* issues, const QString& message) {
    if (issues) issues->append({message, false});
}

}  // namespace codegen
