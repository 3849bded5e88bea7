// What a display (SDL or headless) implements for the window system, and
// the calls through which it hands input back.
//
// Only top-level and popup windows have native counterparts. The window
// system composes each into its own back buffer (gdi::CreateSurface) and
// presents dirty rectangles of it; the display copies them out. Screen
// coordinates are the display's; a native window's rectangle is the client
// area of its HWND (decorations, when decorated, lie outside it).
//
// Time: timers (SetTimer) run on the display's clock, NowMs. A loop with
// nothing to do runs the idle hook, then calls WaitForInput with the time
// until the next timer (-1: none pending). A real display blocks on input
// for that long; a headless display may instead advance a virtual clock by
// the timeout and return at once, so timers fire in tests without sleeping.
// With no display installed the clock is the monotonic wall clock and a
// wait sleeps at most a millisecond before the idle hook runs again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace user {

enum class CursorShape {
    Arrow, IBeam, Wait, Cross, UpArrow, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, Hand,
    AppStarting, Help, Hidden
};

enum class NativeShow { Hidden, Normal, Minimized };

struct NativeWindowInfo {
    HWND hwnd = nullptr;
    HWND owner = nullptr;  // top-level owner, or null
    RECT screenRect{};     // client area in screen coordinates
    bool decorated = false;  // WS_CAPTION: title bar and frame from the desktop
    // Decorated and owned: a dialog of its owner for the desktop, kept above
    // it; modal when the owner is disabled as it shows.
    bool dialog = false;
    bool sysMenu = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool sizable = false;    // WS_THICKFRAME
    bool activates = true;  // false for WS_EX_NOACTIVATE popups (combo lists, menus)
    bool topmost = false;
    std::string title;
};

class DisplayPort {
public:
    virtual ~DisplayPort() = default;

    virtual void CreateNative(const NativeWindowInfo& info) = 0;
    virtual void DestroyNative(HWND hwnd) = 0;
    virtual void ShowNative(HWND hwnd, NativeShow state) = 0;
    virtual void MoveNative(HWND hwnd, const RECT& screenRect) = 0;
    virtual void SetNativeTitle(HWND hwnd, const std::string& title) = 0;
    virtual void SetNativeIcon(HWND hwnd, HICON big, HICON small) = 0;
    // Raise the native window and give it the keyboard.
    virtual void ActivateNative(HWND hwnd) = 0;
    // dirty: rectangles in the window's client coordinates.
    virtual void Present(HWND hwnd, HBITMAP backBuffer, const std::vector<RECT>& dirty) = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;
    // Keep mouse events coming to hwnd's native window while a button is
    // held outside it; null releases.
    virtual void CaptureMouse(HWND hwnd) = 0;
    // Deliver pending input through the Inject calls; block for up to
    // timeoutMs (-1: until input) when none is pending.
    virtual void WaitForInput(int timeoutMs) = 0;
    virtual RECT ScreenRect() = 0;
    virtual std::uint64_t NowMs() = 0;
};

// The display in use, or null (windows in memory only). Install it before
// the first window is created; the caller keeps ownership.
void SetDisplay(DisplayPort* display);
DisplayPort* Display();

// Called by every message loop (GetMessage, modal dialogs, message boxes)
// when it finds nothing to do, before waiting; PeekMessage does not call
// it. A hook that starts a nested loop (a step that opens a modal dialog)
// is called again from inside that loop. Returns the previous hook.
std::function<void()> SetIdleHook(std::function<void()> hook);

// Input from the display. Messages are queued and reach windows through the
// message loop; hit testing, capture, focus, disabled windows and double
// clicks (CS_DBLCLKS) are the window system's.
//   msg: WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN/UP, WM_MOUSEWHEEL (wheel delta in
//   the high word of keys); point in top's client coordinates.
void InjectMouse(HWND top, UINT msg, POINT clientPoint, WPARAM keys);
// The pointer left the native window.
void InjectMouseExit(HWND top);
//   msg: WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP to the focus.
void InjectKey(UINT msg, UINT vk, LPARAM lParam);
// A typed character (Windows-1252 code; others are dropped) as WM_CHAR.
void InjectChar(unsigned codepoint);
// The desktop's close button: WM_SYSCOMMAND SC_CLOSE.
void InjectClose(HWND top);
void InjectSysCommand(HWND top, UINT command);
void InjectActivate(HWND top, bool active);
void InjectMoved(HWND top, POINT screenClientOrigin);
void InjectMinimized(HWND top, bool minimized);
// The native window lost its pixels: present the whole back buffer again.
void InjectExposed(HWND top);

// What displays and test drivers read.
HBITMAP BackBuffer(HWND top);
std::vector<HWND> TopLevelWindows();  // front to back, visible or not
CursorShape CurrentCursorShape();
// Whether any message, paint or due timer is waiting.
bool HasPendingWork();
// While on, the default WM_SETCURSOR processing of every window shows the
// wait cursor (BeginWaitCursor/EndWaitCursor); the shape changes at once.
void SetWaitCursorOverride(bool on);
bool WaitCursorOverride();
// MessageBeep calls so far (there is no sound output).
unsigned BeepCount();

}  // namespace user
