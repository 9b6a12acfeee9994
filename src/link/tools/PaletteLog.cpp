/*
 * Appends traffic and text lines to a log string that grows until clear() empties it, and decides
 * whether a user's close of the palette is refused.
 */
#include "link/tools/PaletteLog.h"

#include "app/core/dazaRorirUtil.h"
#include "platform/Log.h"

namespace linktools {

void TrafficLog::SetLog(const QByteArray& read, const QByteArray& written) {
    if (!read.isEmpty()) mZelLog += QStringLiteral("R: ") + dazaRorirUtil::HexStr(read) + dazaRorirUtil::gEOM;
    if (!written.isEmpty())
        mZelLog += QStringLiteral("W: ") + dazaRorirUtil::HexStr(written) + dazaRorirUtil::gEOM;
}

void TrafficLog::SetLog(const QString& text) {
    if (!text.isEmpty()) mZelLog += text + dazaRorirUtil::gEOM;
}

bool RefusePaletteClose(bool appQuitting, const std::function<bool()>& anyUnsaved) {
    if (appQuitting) return false;
    try {
        // With no check installed the close goes ahead; a check that throws lands in the handler
        // and refuses.
        return !anyUnsaved || anyUnsaved();
    } catch (...) {
        platform::Log::error(QStringLiteral("CancelClose"), QStringLiteral("TransmitWindow"));
        return true;
    }
}

}  // namespace linktools
