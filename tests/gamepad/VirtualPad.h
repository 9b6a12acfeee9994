#pragma once
// SDL's virtual joystick "KV7 Test Pad": 2 axes, 4 buttons, 1 hat.
#include <SDL.h>

namespace padtest {

// Starts SDL's joysticks and attaches the pad; its device index, or -1 (SDL_GetError says why).
inline int AttachTestPad() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.nhats = 1;
    desc.name = "KV7 Test Pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace padtest
