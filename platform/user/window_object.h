// The window object model behind HWND handles. Internal to the window
// system: the Win32-style calls are a thin face over these objects.
//
// Objects are looked up by handle at every step; code that sends a message
// must look its window up again afterwards, since the receiver may have
// destroyed it. A destroyed window's object lives on (dead) until the
// message loop collects it, so a stale pointer never dangles inside a call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

namespace user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct DialogState;

// Pixels and bookkeeping of a window that the display shows.
struct Surface {
    HBITMAP buffer = nullptr;
    std::vector<RECT> dirty;  // client coordinates, waiting to be presented
    bool native = false;      // the display has a native window for it
    POINT lastNativeOrigin{};
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // parent's client coordinates; screen for top-level windows
    std::string text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra;

    Window* parent = nullptr;  // child windows only
    HWND owner = nullptr;      // top-level windows only
    std::vector<Window*> children;  // z-order, topmost first

    // Update area in client coordinates.
    bool hasUpdate = false;
    RECT update{};
    bool erase = false;
    bool ncPaint = false;
    int beginPaintCount = 0;

    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    bool iconic = false;
    bool dead = false;
    bool destroying = false;

    std::unique_ptr<Surface> surface;  // top-level windows only
    std::unique_ptr<DialogState> dialog;

    Window();
    ~Window();

    bool IsChild() const { return (style & 0x40000000u) != 0; }  // WS_CHILD
    bool IsTopLevel() const { return parent == nullptr; }
    // Width of the non-client edge on every side.
    int Edge() const;
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // Client rectangle in the window's own client coordinates.
    RECT ClientRect() const;
};

// The handle table. Handles are never reused.
Window* FromHandle(HWND hwnd);  // null for dead or unknown handles
Window* NewWindow();
// Marks a window dead and unlinks it; the object is freed by Collect.
void Retire(Window* w);
// Frees dead windows when no window procedure is running.
void Collect();
const std::vector<Window*>& TopLevels();  // z-order, front first
void AddTopLevel(Window* w);
void RemoveTopLevel(Window* w);
void RaiseTopLevel(Window* w);
Window* Desktop();

// Geometry shared by the paint cycle and input.
Window* RootOf(Window* w);
// Offset of w's client origin within its root's client area.
POINT ClientOriginInRoot(const Window* w);
POINT WindowOriginInRoot(const Window* w);
// Screen position of w's client origin.
POINT ClientOriginOnScreen(const Window* w);
bool IsVisibleChain(const Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);

// Dispatch: every message to a window procedure goes through here.
LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// How many window procedures are running now.
int DispatchDepth();

}  // namespace user
