/*
 * Draws an exchange's count on a progress bar, holding it within the range: 120 of 100 shows full.
 */
#include "link/gui/ProgressShown.h"

#include <algorithm>

namespace linkgui {

void ShowProgress(QProgressBar& bar, int value, int maximum) {
    if (maximum <= 0) {
        bar.setRange(0, 1);
        bar.setValue(0);
        return;
    }
    bar.setRange(0, maximum);
    bar.setValue(std::clamp(value, 0, maximum));
}

}  // namespace linkgui
