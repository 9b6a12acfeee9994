/*
 * Fills the two sets of hooks with callbacks that open the port dialog or drive the one responder
 * window, which is not built until a callback asks for it.
 */
#include "remote/gui/EtxErxInstall.h"

#include "app/core/EtxErxAccess.h"
#include "app/core/PreferClass.h"
#include "link/tools/RemoteRelay.h"
#include "remote/EtxErxResponder.h"
#include "remote/gui/ETXERXControlWindow.h"
#include "remote/gui/ETXERXSettingWindow.h"

namespace remote {

void InstallEtxErx(linktools::GamePadHooks& paletteGamePad) {
    auto& access = dazaRorirUtil::EtxErxAccess::instance();
    access.showPortDialog = [] { return ETXERXSettingWindow::ShowModal(); };
    access.showResponder = [] { ETXERXControlWindow::Instance()->show(); };
    access.portLabel = [] { return EtxErxPortLabel(dazaRorirUtil::Pref()); };

    paletteGamePad.etxStart = [] { return ETXERXControlWindow::Instance()->Start(); };
    // Goes through Existing, because Instance would build a new window just to close it.
    paletteGamePad.etxStop = [] {
        if (ETXERXControlWindow* w = ETXERXControlWindow::Existing()) w->Stop();
    };
    paletteGamePad.etxCloseWindow = [] {
        if (ETXERXControlWindow* w = ETXERXControlWindow::Existing()) w->CloseWindow();
    };
}

}  // namespace remote
