// The SDL display's state behind its interface, shared by sdl_display.cpp
// and the probe that tests and benchmarks read it through
// (sdl_display_probe.h). Nothing outside platform/display includes it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/sdl_display.h"
#include "platform/display/sdl_handles.h"
#include "platform/display/sdl_image.h"
#include "platform/display/x11_images.h"

namespace display {

struct SdlDisplay::Impl {
    struct Native {
        sdl::WindowPtr window;
        bool decorated = false;
        bool activates = true;
        bool dialog = false;
        HWND owner = nullptr;
        int frameLine = 0;  // desktop pixels of our own frame line, on bare X
        bool hasIcon = false;
        POINT lastMouse{};
        // The pixel path, made at the first frame and kept with the window.
        std::unique_ptr<x11::WindowImages> images;
        sdl::BandScratch bands;
    };

    Impl(SdlDisplay& owner, int scale) : self(owner), scale(scale) {}
    Native* Find(HWND hwnd);
    HWND FromId(Uint32 windowId) const;
    // Whether SDL's keyboard focus sits on one of our popups.
    bool FocusOnPopup();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event);
    void HandleMouseButton(HWND hwnd, const SDL_MouseButtonEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleText(const SDL_TextInputEvent& event);
    // Without a window manager nobody keeps owned windows above their owner.
    void RaiseOwnedAbove(HWND owner);
    WPARAM MouseKeys() const;
    // Desktop pixels to the window system's, rounding down (the pointer may
    // be left of or above a window that holds the capture).
    int Unscaled(int desktop) const { return desktop >= 0 ? desktop / scale : -((-desktop + scale - 1) / scale); }
    POINT Unscaled(int x, int y) const { return {Unscaled(x), Unscaled(y)}; }

    SdlDisplay& self;
    const int scale;
    std::map<HWND, Native> natives;
    std::map<Uint32, HWND> byId;
    std::array<sdl::CursorPtr, SDL_NUM_SYSTEM_CURSORS> cursors;
    double firstFrameAtMs = -1;
    // When a window gains the keyboard SDL makes up presses of the keys that
    // are down, queued right behind the focus event; they are no new presses
    // (on Windows a focus change makes none), so they are dropped.
    void NoteMadeUpPresses();
    std::vector<SDL_KeyboardEvent> madeUpPresses;
    // Whether the desktop had no window manager when the first window came.
    std::optional<bool> bareX;
};

}  // namespace display
