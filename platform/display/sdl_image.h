// Painter images as SDL surfaces: window icons and back-buffer copies.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/display/sdl_handles.h"

namespace display::sdl {

// An RGBA copy of the icon: its colour image, transparent where the mask
// is set. Null for an invalid icon.
SurfacePtr SurfaceFromIcon(HICON icon);

// Copies the rectangles of a painter back buffer into the window's surface,
// each pixel as a scale x scale block. Rectangles are in the buffer's pixels
// and are clipped to both; false when the buffer or the surface is not usable.
bool CopyToSurface(HBITMAP backBuffer, SDL_Surface* target, int scale, const RECT* rects, int count);

}  // namespace display::sdl
