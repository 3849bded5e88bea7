// Window longs, text and the enabled state.
#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

using user::FromHandle;
using user::Window;

namespace {

// DWORD is unsigned, so a style with its top bit set widens to a positive LONG_PTR where that type
// has 64 bits.
LONG_PTR StyleValue(DWORD style) { return static_cast<LONG_PTR>(style); }

// The receiver of WM_STYLECHANGING gets the address of ss and may alter styleNew, so the value
// stored is read back from ss and not from the argument. Nothing is repainted here.
void ChangeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = FromHandle(hwnd);
    STYLESTRUCT ss{index == GWL_STYLE ? w->style : w->exStyle, value};
    user::Deliver(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The handler may have destroyed the window.
    if (!(w = FromHandle(hwnd))) return;
    if (index == GWL_STYLE) {
        w->style = ss.styleNew;
    } else {
        w->exStyle = ss.styleNew;
    }
    user::Deliver(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    case GWL_ID: return w->id;
    case GWL_STYLE: return StyleValue(w->style);
    case GWL_EXSTYLE: return StyleValue(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: break;
    }
    // Indexes from zero up are byte offsets into the extra bytes. With 16 extra bytes and an
    // 8-byte LONG_PTR, offset 8 is the last that fits, as 9 + 8 exceeds 16. Negative values are
    // refused first, because -1 cast to an unsigned size plus 8 would wrap to 7 and pass.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    LONG_PTR value = 0;
    // Copied bytewise because the offset need not be aligned.
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    // Read before the switch, since the old value is the result and a style change may destroy the
    // window.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWL_HWNDPARENT:
        // For a child the call changes nothing and returns the parent's handle; SetParent is what
        // moves a child.
        if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWL_ID: w->id = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: ChangeStyle(hwnd, index, static_cast<DWORD>(value)); return old;
    case GWL_USERDATA: w->userData = value; return old;
    default: break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

// The value stays LONG_PTR wide, so a pointer passes through uncut.
LONG_PTR GetWindowLongA(HWND hwnd, int index) { return GetWindowLongPtrA(hwnd, index); }
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtrA(hwnd, index, value); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!FromHandle(hwnd)) return FALSE;
    return static_cast<BOOL>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    // A negative size must stop here, as the cast to WPARAM would make it huge.
    if (!FromHandle(hwnd) || !buffer || size <= 0) return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!FromHandle(hwnd)) return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Disabling cancels modes (capture, hover) first and drops the focus held in
// the window, then WM_ENABLE reports the change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Both sides are reduced to 0 or 1, since enable may be any non-zero value. Enabling an
    // enabled window with 5 compares 0 with 0 and returns early, sending no message.
    if (!enable == !!wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        user::Deliver(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = FromHandle(hwnd))) return wasDisabled;
        w->style |= WS_DISABLED;
        Window* focus = FromHandle(GetFocus());
        // IsDescendant counts the window itself, so focus held by it or by any window below it is
        // dropped.
        if (focus && user::IsDescendant(w, focus)) SetFocus(nullptr);
        Window* capture = FromHandle(GetCapture());
        if (capture && user::IsDescendant(w, capture)) ReleaseCapture();
    }
    user::Deliver(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit; a disabled parent does not make its child report as disabled.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// A window whose own WS_VISIBLE is set still reports FALSE while a parent above it is hidden.
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return (w && user::IsVisibleChain(w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return (w && w->iconic) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND) { return FALSE; }
