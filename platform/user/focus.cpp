// Keyboard focus, window activation and mouse capture.
#include "platform/user/display_port.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// Keeps one shared record of the focus window, the active top-level window and the capture window,
// and sends the messages that go with each change. The record is updated before the messages go
// out, so a handler that asks or calls back in sees the new state. Handlers may also destroy
// windows or move the focus again, which is why handles are looked up afresh after deliveries.
// SetFocus activates the top-level window first, and ForgetFocusState moves all three away from a
// window that is being destroyed.
struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};

FocusState& TheState() {
    static FocusState s;
    return s;
}

bool InSubtree(HWND root, HWND hwnd) {
    Window* r = FromHandle(root);
    Window* w = FromHandle(hwnd);
    return r && w && IsDescendant(r, w);
}

bool Activatable(const Window* w) {
    return w && !w->parent && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !(w->exStyle & WS_EX_NOACTIVATE) && !w->destroying;
}

}  // namespace

// Returns the previously active window. A child, a WS_EX_NOACTIVATE window or a dead handle
// changes nothing and gets the current active window back.
HWND ActivateWindow(HWND hwnd, UINT how, bool fromDisplay) {
    auto& s = TheState();
    Window* w = FromHandle(hwnd);
    if (hwnd && (!w || w->parent || (w->exStyle & WS_EX_NOACTIVATE))) return s.active;
    HWND old = s.active;
    if (old == hwnd) return old;
    s.active = hwnd;
    if (FromHandle(old)) {
        Deliver(old, WM_NCACTIVATE, FALSE, 0);
        Deliver(old, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(WA_INACTIVE), IsIconic(old) ? 1 : 0),
                reinterpret_cast<LPARAM>(hwnd));
        // The focus is dropped only if it lies in the window losing activation, since a handler
        // may already have moved it elsewhere.
        if (s.focus && InSubtree(old, s.focus)) {
            HWND lost = s.focus;
            s.focus = nullptr;
            Deliver(lost, WM_KILLFOCUS, 0, 0);
        }
    }
    // Stops if a handler has activated another window or destroyed this one; otherwise two windows
    // would be told they are active.
    if (s.active != hwnd || !(w = FromHandle(hwnd))) return old;
    RaiseTopLevel(w);
    // When the display reported the activation, asking it to activate again would only echo its
    // own event.
    if (!fromDisplay && w->surface && w->surface->native && Display()) Display()->ActivateNative(hwnd);
    Deliver(hwnd, WM_NCACTIVATE, TRUE, 0);
    Deliver(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), IsIconic(hwnd) ? 1 : 0),
            reinterpret_cast<LPARAM>(old));
    return old;
}

// Capture goes first, then focus, then activation, each step sending its messages. Focus passes to
// the parent unless that is being destroyed too.
void ForgetFocusState(Window* dying) {
    auto& s = TheState();
    HWND hwnd = dying->handle;
    if (s.capture && InSubtree(hwnd, s.capture)) ReleaseCapture();
    if (s.focus && InSubtree(hwnd, s.focus)) {
        Window* w = FromHandle(hwnd);
        if (w && w->parent && !w->parent->destroying) {
            SetFocus(w->parent->handle);
        } else {
            HWND lost = s.focus;
            s.focus = nullptr;
            Deliver(lost, WM_KILLFOCUS, 0, 0);
        }
    }
    if (s.active == hwnd) {
        Window* w = FromHandle(hwnd);
        Window* owner = w ? FromHandle(w->owner) : nullptr;
        HWND next = nullptr;
        // The owner comes first, so closing a dialog returns to the window that opened it;
        // otherwise the first other activatable top-level window is taken.
        if (Activatable(owner)) {
            next = owner->handle;
        } else {
            for (Window* top : TopLevels()) {
                if (top != w && Activatable(top)) {
                    next = top->handle;
                    break;
                }
            }
        }
        ActivateWindow(next, WA_ACTIVE, false);
        // Covers a refused activation or a handler that activated the dying window again.
        if (s.active == hwnd) s.active = nullptr;
    }
}

void CancelModes() {
    HWND capture = TheState().capture;
    if (capture) Deliver(capture, WM_CANCELMODE, 0, 0);
    // Read again, because the WM_CANCELMODE handler may have released the capture itself.
    if (TheState().capture) ReleaseCapture();
}

}  // namespace user

using user::FromHandle;
using user::Window;

// Fails for a disabled window or one inside a disabled window of its own
// top-level window (the owner of a modal dialog, for one).
HWND SetFocus(HWND hwnd) {
    auto& s = user::TheState();
    if (!hwnd) {
        HWND old = s.focus;
        s.focus = nullptr;
        if (FromHandle(old)) user::Deliver(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    for (Window* a = w; a; a = a->parent) {
        if (a->style & WS_DISABLED) return nullptr;
    }
    Window* root = user::RootOf(w);
    // Activation clears a focus held in the old window, so the focus read afterwards may be null,
    // or already hwnd if a handler set it.
    if (root->handle != s.active && !(root->exStyle & WS_EX_NOACTIVATE)) {
        user::ActivateWindow(root->handle, WA_ACTIVE, false);
        if (!FromHandle(hwnd)) return nullptr;
    }
    HWND old = s.focus;
    if (old == hwnd) return old;
    s.focus = hwnd;
    if (FromHandle(old)) user::Deliver(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // WM_SETFOCUS is sent only if the WM_KILLFOCUS handler left the focus here, and the dialog
    // manager hears of it only if WM_SETFOCUS did too.
    if (s.focus == hwnd && FromHandle(hwnd)) {
        user::Deliver(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (s.focus == hwnd) user::DialogFocusChanged(hwnd);
    }
    return FromHandle(old) ? old : nullptr;
}

HWND GetFocus() { return FromHandle(user::TheState().focus) ? user::TheState().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) { return user::ActivateWindow(hwnd, WA_ACTIVE, false); }

HWND GetActiveWindow() { return FromHandle(user::TheState().active) ? user::TheState().active : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    user::ActivateWindow(user::RootOf(w)->handle, WA_ACTIVE, false);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd) {
    auto& s = user::TheState();
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    HWND old = s.capture;
    s.capture = hwnd;
    // The display knows only native windows, so it captures for the top-level window around hwnd.
    if (user::Display()) user::Display()->CaptureMouse(user::RootOf(w)->handle);
    if (old && old != hwnd && FromHandle(old))
        user::Deliver(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return FromHandle(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
    auto& s = user::TheState();
    HWND old = s.capture;
    // Cleared before the message, so a handler that releases again finds no capture and sends
    // nothing.
    s.capture = nullptr;
    if (old && user::Display()) user::Display()->CaptureMouse(nullptr);
    if (old && FromHandle(old)) user::Deliver(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return FromHandle(user::TheState().capture) ? user::TheState().capture : nullptr; }
