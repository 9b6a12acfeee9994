/*
 * Hands each value and index to one stored callback and drops them while none is set.
 */
#include "app/core/SimVarFeed.h"

namespace dazaRorirUtil {

namespace {
// A function-local static is built on first use, so a target can be set at any point of start-up.
std::function<void(int, int)>& target() {
    static std::function<void(int, int)> t;
    return t;
}
}  // namespace

void SetSimVarVal(int value, int index) {
    if (target()) target()(value, index);
}

void setSimVarValTarget(std::function<void(int value, int index)> t) { target() = std::move(t); }

}  // namespace dazaRorirUtil
