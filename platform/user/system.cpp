// System metrics and colours, beeps, strings and cursors.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/base/resources.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "platform/user/internal.h"
#include "platform/user/input.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/paint_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// The classic look's metrics at 96 DPI.
int Metric(int index) {
    RECT screen = ScreenRect();
    int cx = screen.right - screen.left;
    int cy = screen.bottom - screen.top;
    switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: return cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return cy;
    case SM_CYFULLSCREEN: return cy - 19;
    // Scroll bars (and a combo box's drop button) are 17 pixels, as Win32 has them.
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: case SM_CYMENU: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    case SM_CXMAXIMIZED: return cx + 8;
    case SM_CYMAXIMIZED: return cy + 8;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CMONITORS: return 1;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
    case SM_SWAPBUTTON: return 0;
    default: return 0;
    }
}

// System cursors are shared objects of their own: never icons, never freed.
struct SystemCursor {
    WORD id;
    CursorShape shape;
};
// The position in this table is also the position in CursorObjects, so SystemCursorIndex can lead
// from a handle back to its shape.
constexpr std::array<SystemCursor, 14> kCursors{{
    {32512, CursorShape::Arrow},   {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},   {32516, CursorShape::UpArrow},  {32642, CursorShape::SizeNWSE},
    {32643, CursorShape::SizeNESW}, {32644, CursorShape::SizeWE},  {32645, CursorShape::SizeNS},
    {32646, CursorShape::SizeAll}, {32648, CursorShape::No},       {32649, CursorShape::Hand},
    {32650, CursorShape::AppStarting}, {32651, CursorShape::Help},
}};

// Only the addresses of these objects matter: each one serves as the handle of the cursor at the
// same index. They are static, so a handle stays valid for the whole run and must not reach
// DestroyIcon.
HICON__* CursorObjects() {
    static HICON__ objects[kCursors.size()];
    return objects;
}

int SystemCursorIndex(HCURSOR cursor) {
    HICON__* base = CursorObjects();
    for (std::size_t i = 0; i < kCursors.size(); ++i) {
        if (cursor == &base[i]) return static_cast<int>(i);
    }
    // Null and cursors made from icons both end here; SetCursor tells the two apart itself.
    return -1;
}

struct CursorState {
    bool wait = false;
    HCURSOR current = nullptr;
    // The shape of `current`, kept up to date even while the cursor is hidden so that ShowCursor
    // can bring it back.
    CursorShape shape = CursorShape::Arrow;
    // The cursor is visible while this is 0 or more.
    int showCount = 0;
    unsigned beeps = 0;
};

CursorState& TheCursors() {
    static CursorState s;
    return s;
}

void SendToTree(HWND hwnd, UINT msg) {
    Deliver(hwnd, msg, 0, 0);
    // Looked up after the delivery, because the handler may have destroyed the window.
    Window* w = FromHandle(hwnd);
    if (!w) return;
    // Handles are copied first, since a child's handler may add or remove windows and change the
    // list during the walk.
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) SendToTree(c, msg);
}

}  // namespace

CursorShape CurrentCursorShape() { return TheCursors().shape; }

unsigned BeepCount() { return TheCursors().beeps; }

bool WaitCursorOverride() { return TheCursors().wait; }

void SetWaitCursorOverride(bool on) {
    auto& s = TheCursors();
    // Repeating the same state changes nothing, so a cursor chosen in the meantime is not
    // replaced.
    if (s.wait == on) return;
    s.wait = on;
    if (on) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // The window under the pointer chooses its cursor again.
    POINT at{};
    GetCursorPos(&at);
    if (HWND under = WindowFromPoint(at)) {
        // Follows the usual mouse sequence: the hit test takes screen coordinates, and its code
        // goes into the low word of WM_SETCURSOR with the mouse message in the high word.
        LRESULT code = SendMessageA(under, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(static_cast<WORD>(code), WM_MOUSEMOVE));
    }
}

}  // namespace user

int GetSystemMetrics(int index) { return user::Metric(index); }

UINT GetDoubleClickTime() { return 500; }

BOOL SetSysColors(int count, const INT* elements, const COLORREF* colors) {
    // A count of 0 is valid even with null arrays, and still sends the messages below.
    if (count < 0 || (count > 0 && (!elements || !colors))) return FALSE;
    for (int i = 0; i < count; ++i) gdi::SetSysColorForTesting(elements[i], colors[i]);
    std::vector<HWND> tops;
    for (user::Window* w : user::TopLevels()) tops.push_back(w->handle);
    // Every tree hears of the change before any window is marked for repainting, so handlers can
    // renew what they derived from the old colours.
    for (HWND top : tops) user::SendToTree(top, WM_SYSCOLORCHANGE);
    for (HWND top : tops) InvalidateRect(top, nullptr, TRUE);
    return TRUE;
}

BOOL MessageBeep(UINT) {
    ++user::TheCursors().beeps;
    return TRUE;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string* text = res::FindString(id);
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    // `size` includes the terminator. "Hello" with a size of 4 is cut to "Hel" and 3 is returned;
    // an id that is not found gives an empty string and 0.
    int n = std::min<int>(size - 1, static_cast<int>(text->size()));
    std::memcpy(buffer, text->data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
    // Only system cursors are offered: the module must be null and the name an integer id, not a
    // string.
    if (module || !IS_INTRESOURCE(name)) return nullptr;
    auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (std::size_t i = 0; i < user::kCursors.size(); ++i) {
        if (user::kCursors[i].id == id) return &user::CursorObjects()[i];
    }
    return nullptr;
}

// A cursor made from an icon of the program shows as the arrow: the
// displays offer the system shapes only.
HCURSOR SetCursor(HCURSOR cursor) {
    auto& s = user::TheCursors();
    HCURSOR old = s.current;
    s.current = cursor;
    int index = user::SystemCursorIndex(cursor);
    user::CursorShape shape = !cursor ? user::CursorShape::Hidden
                              : index >= 0 ? user::kCursors[static_cast<std::size_t>(index)].shape
                                           : user::CursorShape::Arrow;
    // The display is told only when the shape changes. While the show count is negative the new
    // shape is just remembered, and ShowCursor applies it later.
    if (shape != s.shape) {
        s.shape = shape;
        if (user::Display() && s.showCount >= 0) user::Display()->SetCursorShape(shape);
    }
    return old;
}

HCURSOR GetCursor() { return user::TheCursors().current; }

BOOL DestroyCursor(HCURSOR cursor) {
    if (!cursor) return FALSE;
    // Reports success without freeing anything, as system cursors are shared static objects. Other
    // cursors come from icons and are freed as such.
    if (user::SystemCursorIndex(cursor) >= 0) return TRUE;
    return DestroyIcon(cursor);
}

int ShowCursor(BOOL show) {
    auto& s = user::TheCursors();
    // Calls add up: after two hides the count is -2, and two shows are needed before the cursor
    // appears again.
    s.showCount += show ? 1 : -1;
    if (user::Display()) user::Display()->SetCursorShape(s.showCount >= 0 ? s.shape : user::CursorShape::Hidden);
    return s.showCount;
}
