#pragma once
// Message pieces the encoders share (internal to the code generator).
#include <QString>
#include <string_view>

#include "compiler/codegen/MRC3024_OBJECT_CODE.h"

namespace codegen {

inline QString Text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// cmd + "The <shown> cannot be used for parameter#<index>..."
QString CannotUseParam(const QString& cmd, const QString& shown, int index);
// cmd + "The value is out of range... (min - max)"
QString OutOfRange(const QString& cmd, int min, int max);

inline void AddIssue(MRC3024_OBJECT_CODE::Issues* issues, const QString& message) {
    if (issues) issues->append({message, false});
}

}  // namespace codegen
