// SDL keyboard input in the platform's terms: virtual keys and 8-bit text.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/base/wintypes.h"

namespace display::sdl {

// The virtual key of an SDL key, 0 for keys the platform has no name for.
UINT VirtualKey(SDL_Keycode key);

// UTF-8 text as Windows-1252 bytes, '?' for characters it cannot hold.
std::string ToWindows1252(const char* utf8);

}  // namespace display::sdl
