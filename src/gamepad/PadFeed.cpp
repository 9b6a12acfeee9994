#include "gamepad/PadFeed.h"

#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"

namespace gamepad {

void PadFeed::SetIgnoreText(const QString& text) { mIgnoreVal = LeadingInteger(text); }

std::optional<int> PadFeed::Tick(rbPadMgrClass* mapping, bool hasCodeWindow) const {
    if (!mapping) return std::nullopt;
    if (mapping->mVariable.size() < 2) return std::nullopt;
    // Only the first variable is passed on, so only it is evaluated: a setting
    // of many names would otherwise cost every tick in proportion to its size.
    mapping->mVariable.at(1)->Check();
    const int v = mapping->mVariable.at(1)->mNumber;
    if (!hasCodeWindow) return std::nullopt;
    if (mIgnore && v == mIgnoreVal) return std::nullopt;
    return v;
}

}  // namespace gamepad
