// The X11 window behind an SDL window, for the two X11 sides of the SDL
// display: what a window declares to the window manager (x11_window.h) and
// its pixels (x11_images.h). Nothing outside platform/display includes it.
#pragma once

#include <X11/Xlib.h>

struct SDL_Window;

namespace display::x11 {

struct Handle {
    Display* display = nullptr;
    Window window = 0;
};

// The display and window, both null off X11 (Wayland) or for no window.
Handle HandleOf(SDL_Window* window);

}  // namespace display::x11
