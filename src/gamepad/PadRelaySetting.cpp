/*
 * Lists the mapping's variables from index 1 up with their stored numbers, which are read here
 * without calling GetNumber.
 */
#include "gamepad/PadRelaySetting.h"

namespace gamepad {

QList<linktools::PadVariable> PadRelaySetting::variables() const {
    QList<linktools::PadVariable> out;
    for (qsizetype i = 1; i < mMapping->mVariable.size(); ++i) {
        const auto& v = mMapping->mVariable.at(i);
        out.append({v->Variable(), v->mNumber, v->mRequestType});
    }
    return out;
}

}  // namespace gamepad
