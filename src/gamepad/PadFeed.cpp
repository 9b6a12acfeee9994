#include "gamepad/PadFeed.h"

#include "gamepad/PadSettingFile.h"
#include "gamepad/rbPadMgrClass.h"

namespace gamepad {

void PadFeed::SetIgnoreText(const QString& text) { mIgnoreVal = LeadingInteger(text); }

std::optional<int> PadFeed::Tick(rbPadMgrClass* mapping, bool hasCodeWindow) const {
    if (!mapping) return std::nullopt;
    mapping->GetNumber();
    if (mapping->mVariable.size() < 2) return std::nullopt;
    const int v = mapping->mVariable.at(1)->mNumber;
    if (!hasCodeWindow) return std::nullopt;
    if (mIgnore && v == mIgnoreVal) return std::nullopt;
    return v;
}

}  // namespace gamepad
