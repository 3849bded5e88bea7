// What tests and benchmarks read of the SDL display and the events they
// queue on it, beside its interface to the window system (sdl_display.h),
// which the program uses alone.
#pragma once

#include <string>
#include <vector>

#include "platform/display/sdl_display.h"

namespace display {

class SdlDisplayProbe {
public:
    explicit SdlDisplayProbe(SdlDisplay& display);

    // What the desktop shows of a window, for tests; rectangles and points
    // in the desktop's pixels.
    struct NativeState {
        bool exists = false;
        bool shown = false;
        bool borderless = false;
        bool hasIcon = false;
        std::string title;
        RECT screenRect{};
        bool keyboard = false;  // the desktop's keyboard focus is on it
        // What it declares to the window manager.
        bool dialog = false;         // of the dialog type
        bool modal = false;
        HWND transientFor = nullptr;  // the owner it stays with
        bool minimizeBox = false;
        bool maximizeBox = false;
        bool managed = false;  // a window manager runs and frames it
        int frameLine = 0;     // the line drawn around it where none does
    };
    NativeState State(HWND hwnd) const;
    // The window's pixels as the desktop holds them, in its pixels.
    struct Shown {
        int width = 0;
        int height = 0;
        std::vector<COLORREF> pixels;  // row by row
        COLORREF At(POINT surfacePoint) const;  // CLR_INVALID outside
    };
    Shown ShownImage(HWND hwnd) const;
    // When the first frame reached the desktop, in milliseconds of
    // CLOCK_MONOTONIC; -1 before it.
    double FirstFrameAtMs() const;

    // Real SDL events for a window, queued as the desktop would send them
    // (tests): pointer motion, a press and a release at a point of the
    // window's surface (a client point times the scale); a
    // key going down or up, with Alt held or not; typed text (UTF-8); the
    // title bar's close button; the window moved by the desktop to a point
    // of the screen. False when SDL refused the event.
    bool PushClick(HWND top, POINT surfacePoint);
    bool PushKey(HWND top, UINT vk, bool down, bool alt);
    bool PushText(HWND top, const std::string& utf8);
    bool PushClose(HWND top);
    bool PushMoved(HWND top, POINT screenPoint);

private:
    SdlDisplay::Impl& impl_;
};

}  // namespace display
