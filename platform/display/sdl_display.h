// The SDL display: every top-level and popup window of the program as an
// SDL window on the desktop, the dirty rectangles of its back buffer sent to
// the X server as images (copied to SDL's window surface on Wayland), and
// SDL's input handed to the window system.
//
// Keyboard: the desktop gives the keyboard to decorated windows only; popups
// (menus, combo lists) never take it, so keys keep going to the window
// system's focus. The system menu opens with Alt+Space, or with a right
// click on a dialog's background where the desktop keeps Alt+Space for its
// own menu (the desktop draws the title bar, so its icon cannot be clicked).
//
// Scale: at scale N every window is N times its size on the desktop, each of
// its pixels an N x N block, and the desktop's pixels are divided by N on
// the way back (pointer, window positions, the screen), so the window
// system never sees the desktop's pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user/display_port.h"

namespace display {

class SdlDisplay final : public user::DisplayPort {
public:
    // Null, with the reason, when no desktop can be reached. Installs
    // itself (user::SetDisplay) on success and uninstalls when destroyed.
    // scale: 1 to kLargestScale (desktop_scale.h).
    static std::unique_ptr<SdlDisplay> Open(int scale, std::string* error);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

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
    friend class SdlDisplayProbe;  // what tests and benchmarks read
    struct Impl;  // SDL stays inside platform/display (sdl_display_impl.h)
    explicit SdlDisplay(int scale);
    std::unique_ptr<Impl> impl_;
};

}  // namespace display
