// Owning handles for the SDL objects the display keeps.
#pragma once

#include <SDL.h>

#include <memory>

namespace display::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
// For surfaces made by the SDL_CreateRGBSurface family. The one SDL_GetWindowSurface returns
// belongs to its window and goes with it, so holding it in a SurfacePtr would free it twice.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;

}  // namespace display::sdl
