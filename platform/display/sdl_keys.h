// SDL keys in the platform's terms.
#pragma once

#include <SDL.h>

#include "platform/base/wintypes.h"

namespace display::sdl {

// The virtual key of an SDL key, 0 for keys the platform has no name for.
UINT VirtualKey(SDL_Keycode key);

}  // namespace display::sdl
