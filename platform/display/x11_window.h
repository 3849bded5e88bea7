// The X11 side of a desktop window that SDL 2 does not reach: the modal
// state of a dialog, the title bar buttons its frame offers, and whether a
// window manager runs at all. Every call does nothing off X11 (Wayland).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace display::x11 {

// SDL 2.26 can still send an event to a window it has just destroyed (seen
// on a busy machine while message boxes and menus come and go); the X
// server answers with BadWindow, which Xlib's default handler turns into the
// end of the program. From this call on such errors are dropped; every
// other error still goes to the handler that was there before.
void SurviveVanishedWindows();

// The window manager's own check window on the root, per the desktop
// standard (_NET_SUPPORTING_WM_CHECK); false on bare X.
bool WindowManagerRunning(SDL_Window* window);

// _NET_WM_STATE_MODAL, for a window not yet mapped: the window manager keeps
// it above its owner and treats the owner as blocked.
void DeclareModal(SDL_Window* window);

// Which buttons and actions the frame offers (the Motif hints every X window
// manager reads): moving and closing always; minimising, maximising and
// resizing as asked.
struct FrameActions {
    bool minimize = false;
    bool maximize = false;
    bool resize = false;
};
void SetFrameActions(SDL_Window* window, const FrameActions& actions);

// A line of the window frame's colour around a window, drawn by the X
// server outside it: on bare X nobody frames a decorated window, and a
// message box would run into the page behind it. The window's content moves
// by the width; the caller places it back.
void SetFrameLine(SDL_Window* window, int width);

// What the window declares to the window manager, read back from X.
struct Declaration {
    bool dialog = false;              // _NET_WM_WINDOW_TYPE_DIALOG
    bool modal = false;               // _NET_WM_STATE_MODAL
    std::uint32_t transientFor = 0;   // WM_TRANSIENT_FOR, an X window id
    FrameActions actions;
    bool actionsDeclared = false;     // the Motif hints name functions
    int frameLine = 0;                // the X border's width
};
Declaration Declared(SDL_Window* window);

// Pixels put into the window by the X server from images sent to it, past
// SDL's window surface: that is a shared-memory image of the whole window
// kept for the window's life, a second copy of the back buffer.
class WindowImages {
public:
    explicit WindowImages(SDL_Window* window);
    ~WindowImages();  // waits until the X server has shown what was put
    WindowImages(const WindowImages&) = delete;
    WindowImages& operator=(const WindowImages&) = delete;

    // The SDL pixel format the window takes; 0 when it takes none (not X11,
    // or a visual other than 24-bit true or direct colour).
    std::uint32_t Format() const { return format_; }
    // Rows of 32-bit pixels in that format, at (x, y) of the window.
    void Put(const void* pixels, int pitch, int width, int height, int x, int y);

private:
    struct Target;
    std::unique_ptr<Target> target_;
    std::uint32_t format_ = 0;
};

// What the X server holds of the window: width x height pixels as
// 0x00RRGGBB, row by row; false off X11 or for a window not viewable.
bool ShownImage(SDL_Window* window, int* width, int* height, std::vector<std::uint32_t>* rgb);
std::uint32_t WindowId(SDL_Window* window);

}  // namespace display::x11
