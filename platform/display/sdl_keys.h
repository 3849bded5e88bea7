// SDL keys in the terms of Windows.
#pragma once

#include <SDL.h>

#include "platform/base/wintypes.h"

namespace display::sdl {

// The virtual key of an SDL key, 0 for keys Windows has no name for.
UINT VirtualKey(SDL_Keycode key);
// The SDL key that gives the virtual key (the left one of a pair);
// SDLK_UNKNOWN for none.
SDL_Keycode Keycode(UINT vk);

}  // namespace display::sdl
