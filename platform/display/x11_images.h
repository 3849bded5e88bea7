// The pixel path of a desktop window on X11, past SDL's window surface: the
// back buffer's dirty bands are sent to the X server as images (SDL's
// surface would be a shared-memory image of the whole window kept for the
// window's life, a second copy of the back buffer), and what the server
// shows can be read back. Every call does nothing off X11 (Wayland).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace display::x11 {

// Made once for a window and kept while it lives, so that a frame costs
// its images and one wait, not a question to the server and a new context.
class WindowImages {
public:
    explicit WindowImages(SDL_Window* window);
    ~WindowImages();
    WindowImages(const WindowImages&) = delete;
    WindowImages& operator=(const WindowImages&) = delete;

    // The SDL pixel format the window takes; 0 when it takes none (not X11,
    // or a visual other than 24-bit true or direct colour).
    std::uint32_t Format() const { return format_; }
    // Rows of 32-bit pixels in that format, at (x, y) of the window.
    void Put(const void* pixels, int pitch, int width, int height, int x, int y);
    // Waits until the X server has shown what was put: a frame is on the
    // screen when Present returns, as it was with SDL's window surface.
    void Finish();

private:
    struct Target;
    std::unique_ptr<Target> target_;
    std::uint32_t format_ = 0;
};

// What the X server holds of the window: width x height pixels as
// 0x00RRGGBB, row by row; false off X11 or for a window not viewable.
bool ShownImage(SDL_Window* window, int* width, int* height, std::vector<std::uint32_t>* rgb);

}  // namespace display::x11
