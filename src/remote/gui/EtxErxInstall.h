#pragma once
// Puts the ETX/ERX port dialog and responder behind the hooks that reach
// them: the game-pad windows' EtxErxAccess and the palette's game-pad switch.
namespace linktools {
struct GamePadHooks;
}

namespace remote {

void InstallEtxErx(linktools::GamePadHooks& paletteGamePad);

}  // namespace remote
