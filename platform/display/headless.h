// The headless display: native windows kept in memory, a virtual clock,
// and no input but what a test injects. What tests run on; the test driver
// (driver.h) acts through it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/display_port.h"

namespace display {

class HeadlessDisplay final : public user::DisplayPort {
public:
    // What the display knows of one native window.
    struct Native {
        user::NativeWindowInfo info;  // as created, then moved and retitled
        user::NativeShow show = user::NativeShow::Hidden;
        HICON bigIcon = nullptr;
        HICON smallIcon = nullptr;
        int presents = 0;
        std::vector<RECT> lastDirty;
    };

    static constexpr RECT kDefaultScreen{0, 0, 1024, 768};

    // Installs itself (user::SetDisplay) and uninstalls when destroyed.
    explicit HeadlessDisplay(RECT screen = kDefaultScreen);
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // Null for a window without a native counterpart.
    const Native* Find(HWND hwnd) const;
    // The window last given the keyboard (ActivateNative), or null.
    HWND Activated() const { return activated_; }
    HWND MouseCapture() const { return capture_; }
    user::CursorShape Cursor() const { return cursor_; }

    // Called when a loop waits with no timer pending: nothing can ever
    // happen again unless someone acts. Without a handler that is a hung
    // test, and the display says so on stderr and aborts.
    void SetStallHandler(std::function<void()> handler) { stall_ = std::move(handler); }
    void AdvanceClock(std::uint64_t ms) { now_ += ms; }

    void CreateNative(const user::NativeWindowInfo& info) override;
    void DestroyNative(HWND hwnd) override;
    void ShowNative(HWND hwnd, user::NativeShow state) override;
    void MoveNative(HWND hwnd, const RECT& screenRect) override;
    void SetNativeTitle(HWND hwnd, const std::string& title) override;
    void SetNativeIcon(HWND hwnd, HICON big, HICON small) override;
    void ActivateNative(HWND hwnd) override;
    void Present(HWND hwnd, HBITMAP backBuffer, const std::vector<RECT>& dirty) override;
    void SetCursorShape(user::CursorShape shape) override { cursor_ = shape; }
    void CaptureMouse(HWND hwnd) override { capture_ = hwnd; }
    // Advances the virtual clock by the timeout and returns at once.
    void WaitForInput(int timeoutMs) override;
    RECT ScreenRect() override { return screen_; }
    std::uint64_t NowMs() override { return now_; }

private:
    RECT screen_;
    std::uint64_t now_ = 0;
    std::map<HWND, Native> natives_;
    HWND activated_ = nullptr;
    HWND capture_ = nullptr;
    user::CursorShape cursor_ = user::CursorShape::Arrow;
    std::function<void()> stall_;
};

}  // namespace display
