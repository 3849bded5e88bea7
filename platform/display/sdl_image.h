// Painter images as SDL surfaces: window icons and back-buffer copies.
#pragma once

#include <functional>
#include <vector>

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
// The memory of CopyInBands' bands, kept by the caller between frames: one
// band's pixels at the most, and the surface over them for the last band's
// size and format.
struct BandScratch {
    std::vector<Uint32> pixels;
    SurfacePtr surface;
};
// The same copy for a target of targetSize desktop pixels that is no
// surface: each rectangle in bands of a few rows, converted to format in the
// scratch band, handed to put with the band's place in the target. The
// whole window is never held twice.
bool CopyInBands(HBITMAP backBuffer, Uint32 format, SDL_Point targetSize, int scale, const RECT* rects, int count,
                 BandScratch& scratch, const std::function<void(const SDL_Surface& band, SDL_Point at)>& put);

}  // namespace display::sdl
