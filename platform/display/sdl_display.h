// The SDL display: every top-level and popup window of the program as an
// SDL window on the desktop, its back buffer copied to the window surface
// by dirty rectangles, and SDL's input handed to the window system.
//
// Keyboard: the desktop gives the keyboard to decorated windows only; popups
// (menus, combo lists) never take it, so keys keep going to the window
// system's focus. The system menu opens with Alt+Space, or with a right
// click on a dialog's background where the desktop keeps Alt+Space for its
// own menu (the desktop draws the title bar, so its icon cannot be clicked).
#pragma once

#include <memory>
#include <string>

#include "platform/user/display_port.h"

namespace display {

class SdlDisplay final : public user::DisplayPort {
public:
    // Null, with the reason, when no desktop can be reached. Installs
    // itself (user::SetDisplay) on success and uninstalls when destroyed.
    static std::unique_ptr<SdlDisplay> Open(std::string* error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // What the desktop shows of a window, for tests.
    struct NativeState {
        bool exists = false;
        bool shown = false;
        bool borderless = false;
        bool hasIcon = false;
        std::string title;
        RECT screenRect{};
    };
    NativeState State(HWND hwnd) const;
    // A pixel of the window's surface as the desktop was given it, as a
    // COLORREF; CLR_INVALID outside it.
    COLORREF SurfacePixel(HWND hwnd, POINT clientPoint) const;
    // When the first frame reached the desktop, in milliseconds of
    // CLOCK_MONOTONIC; -1 before it.
    double FirstFrameAtMs() const;

    // Real SDL events for a window, queued as the desktop would send them
    // (tests): pointer motion, a press and a release at a client point; a
    // key going down or up, with Alt held or not; typed text (UTF-8); the
    // title bar's close button. False when SDL refused the event.
    bool PushClick(HWND top, POINT clientPoint);
    bool PushKey(HWND top, UINT vk, bool down, bool alt);
    bool PushText(HWND top, const std::string& utf8);
    bool PushClose(HWND top);

    void CreateNative(const user::NativeWindowInfo& info) override;
    void DestroyNative(HWND hwnd) override;
    void ShowNative(HWND hwnd, user::NativeShow state) override;
    void MoveNative(HWND hwnd, const RECT& screenRect) override;
    void SetNativeTitle(HWND hwnd, const std::string& title) override;
    void SetNativeIcon(HWND hwnd, HICON big, HICON small) override;
    void ActivateNative(HWND hwnd) override;
    void Present(HWND hwnd, HBITMAP backBuffer, const std::vector<RECT>& dirty) override;
    void SetCursorShape(user::CursorShape shape) override;
    void CaptureMouse(HWND hwnd) override;
    void WaitForInput(int timeoutMs) override;
    RECT ScreenRect() override;
    std::uint64_t NowMs() override;

private:
    struct Impl;  // SDL stays inside sdl_display.cpp
    SdlDisplay();
    std::unique_ptr<Impl> impl_;
};

}  // namespace display
