// The X11 side of a desktop window that SDL 2 does not reach, as the window
// manager sees it: the modal state of a dialog, the title bar buttons its
// frame offers, and whether a window manager runs at all. The window's
// pixels are x11_images.h's. Every call does nothing off X11 (Wayland).
#pragma once

#include <cstdint>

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

// The X window id; 0 off X11.
std::uint32_t WindowId(SDL_Window* window);

}  // namespace display::x11
