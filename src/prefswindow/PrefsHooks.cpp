/*
 * Holds one process-wide hook set, created on first use.
 */
#include "prefswindow/PrefsHooks.h"

namespace prefswindow {

PrefsHooks& PrefsHooks::instance() {
    static PrefsHooks hooks;
    return hooks;
}

}  // namespace prefswindow
