/*
 * Creates the one shared set of responder hooks on first use.
 */
#include "app/core/EtxErxAccess.h"

namespace dazaRorirUtil {

EtxErxAccess& EtxErxAccess::instance() {
    static EtxErxAccess access;
    return access;
}

}  // namespace dazaRorirUtil
