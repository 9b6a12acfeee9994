#pragma once
// The simulator feed without its window: on each tick the mapping's first
// variable is evaluated and passed on, unless it is the value the user chose
// to hold back.
#include <QString>
#include <optional>

namespace gamepad {

class rbPadMgrClass;

class PadFeed {
public:
    bool mIgnore = true;
    int mIgnoreVal = 0;

    // The held-back value from its text: the number at its start, 0 without one.
    void SetIgnoreText(const QString& text);
    // One tick: the value to pass on as variable 1, if any. Without a code
    // window to take it, nothing is passed.
    std::optional<int> Tick(rbPadMgrClass* mapping, bool hasCodeWindow) const;
};

}  // namespace gamepad
