// Input from the display: hit testing, capture, cursor requests, double
// clicks, mouse-leave tracking and keyboard routing.
#include <cstdlib>

#include "platform/user/dialog_api.h"
#include "platform/user/display_port.h"
#include "platform/user/input.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// Turns raw display events into window messages, keeping the pointer position, modifier keys, last
// click and leave-tracked window in one shared state. A mouse event is placed on the screen, hit
// tested down the window tree, redirected to the capture window if there is one, and queued in
// client or non-client form. Key events go to the focus or active window instead. Hit testing,
// cursor requests and activation run window procedures at once, so windows are kept as handles and
// looked up again afterwards. The public pointer and tracking calls at the end read the same
// state.
struct InputState {
    POINT cursor{};
    bool shift = false;
    bool control = false;
    bool alt = false;
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    std::uint64_t lastClickTime = 0;
    POINT lastClickPoint{};
    HWND tracked = nullptr;
};

InputState& TheState() {
    static InputState s;
    return s;
}

// Right and bottom edges are outside: a rectangle from 0 to 10 contains 9 but not 10, so adjoining
// windows never both claim a point.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT ScreenWindowRect(Window* w) {
    RECT r{};
    GetWindowRect(w->handle, &r);
    return r;
}

RECT ScreenClientRect(Window* w) {
    POINT o = ClientOriginOnScreen(w);
    RECT c = w->ClientRect();
    return RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

// Searches depth first, children in list order before the window itself. Null means the window is
// transparent or gone, and the caller goes on to the next sibling.
Window* Descend(Window* w, POINT screen, LRESULT* code) {
    HWND hwnd = w->handle;
    if (Contains(ScreenClientRect(w), screen)) {
        std::vector<HWND> children;
        // Handles are copied because WM_NCHITTEST handlers may create or destroy children during
        // the walk.
        for (Window* c : w->children) children.push_back(c->handle);
        for (HWND ch : children) {
            Window* c = FromHandle(ch);
            if (!c || !(c->style & WS_VISIBLE) || !Contains(ScreenWindowRect(c), screen)) continue;
            // A disabled control takes no input; what falls on it goes to its parent.
            if (c->style & WS_DISABLED) break;
            if (Window* hit = Descend(c, screen, code)) return hit;
        }
    }
    if (!(w = FromHandle(hwnd))) return nullptr;
    LRESULT ht = Deliver(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    if (ht == HTTRANSPARENT) return nullptr;
    *code = ht;
    return FromHandle(hwnd);
}

// Zero for anything but a button press, so InjectMouse also uses it to tell presses from other
// messages.
UINT DoubleClickOf(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN: return WM_LBUTTONDBLCLK;
    case WM_RBUTTONDOWN: return WM_RBUTTONDBLCLK;
    case WM_MBUTTONDOWN: return WM_MBUTTONDBLCLK;
    default: return 0;
    }
}

// Tracking ends with the one WM_MOUSELEAVE; a window that wants another must ask again. Null means
// the pointer is over no client area.
void CheckLeave(HWND hover) {
    auto& s = TheState();
    if (s.tracked && s.tracked != hover) {
        HWND left = s.tracked;
        s.tracked = nullptr;
        PostMessageA(left, WM_MOUSELEAVE, 0, 0);
    }
}

// Stamps the message with the stored pointer position, so InjectMouse must update that before
// calling it.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(NowMs());
    m.pt = TheState().cursor;
    return m;
}

// Clicking a window disabled by a modal dialog brings the dialog forward.
void ActivateEnabledPopup(Window* top) {
    HWND popup = GetWindow(top->handle, GW_ENABLEDPOPUP);
    // Follows the chain to the last dialog: if the window opened A and A opened B, B is activated.
    while (popup) {
        HWND next = GetWindow(popup, GW_ENABLEDPOPUP);
        if (!next) break;
        popup = next;
    }
    if (popup) ActivateWindow(popup, WA_ACTIVE, false);
}

// Null while the top-level window is disabled, so keys typed at a window blocked by a modal dialog
// are dropped.
HWND KeyTarget() {
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    Window* w = FromHandle(target);
    if (!w || (RootOf(w)->style & WS_DISABLED)) return nullptr;
    return target;
}

}  // namespace

// A disabled top-level window is returned itself with HTERROR and its children are not asked.
// Callers must look at the code as well as the window.
Window* HitTest(Window* top, POINT screen, LRESULT* code) {
    *code = HTNOWHERE;
    if (!top || !(top->style & WS_VISIBLE) || top->iconic || !Contains(top->rect, screen)) return nullptr;
    if (top->style & WS_DISABLED) {
        *code = HTERROR;
        return top;
    }
    HWND hwnd = top->handle;
    if (Window* hit = Descend(top, screen, code)) return hit;
    *code = HTNOWHERE;
    return FromHandle(hwnd);
}

// Drops handles to the dying window or its descendants, so no later leave message or double-click
// test uses them.
void ForgetInputState(Window* dying) {
    auto& s = TheState();
    if (Window* t = FromHandle(s.tracked); t && IsDescendant(dying, t)) s.tracked = nullptr;
    if (Window* c = FromHandle(s.lastClickWindow); c && IsDescendant(dying, c)) s.lastClickWindow = nullptr;
}

void InjectMouse(HWND top, UINT msg, POINT clientPoint, WPARAM keys) {
    auto& s = TheState();
    Window* t = FromHandle(top);
    if (!t || t->parent) return;
    // A native window's rectangle is its client area, so its corner is the client origin: left 100
    // and client x 20 give screen x 120.
    POINT screen{t->rect.left + clientPoint.x, t->rect.top + clientPoint.y};
    s.cursor = screen;
    if (msg == WM_MOUSEWHEEL) {
        // The wheel follows the keyboard target, not the pointer, and carries screen coordinates.
        if (HWND target = KeyTarget())
            PostInput(Make(target, msg, keys, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
        return;
    }
    bool down = DoubleClickOf(msg) != 0;
    LRESULT ht = HTNOWHERE;
    Window* under = HitTest(t, screen, &ht);
    HWND underHandle = under ? under->handle : nullptr;
    // Uses the window really under the pointer, before capture replaces the target, so a capturing
    // window still learns that the pointer has left it.
    CheckLeave(ht == HTCLIENT ? underHandle : nullptr);
    HWND target = GetCapture();
    if (target) {
        // Captured input is treated as client input wherever the pointer is, and skips the cursor
        // request and activation below.
        ht = HTCLIENT;
    } else {
        if (!underHandle) return;
        if (ht == HTERROR) {
            if (down) {
                MessageBeep(0);
                ActivateEnabledPopup(FromHandle(underHandle));
            }
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            return;
        }
        Deliver(underHandle, WM_SETCURSOR, reinterpret_cast<WPARAM>(underHandle), MAKELPARAM(static_cast<WORD>(ht), static_cast<WORD>(msg)));
        Window* u = FromHandle(underHandle);
        if (!u) return;
        Window* root = RootOf(u);
        // Activation comes before the click is queued, so the window is already active when it
        // handles the press.
        if (down && GetActiveWindow() != root->handle && !(root->exStyle & WS_EX_NOACTIVATE))
            ActivateWindow(root->handle, WA_CLICKACTIVE, false);
        target = underHandle;
    }
    Window* w = FromHandle(target);
    if (!w) return;
    if (ht != HTCLIENT) {
        // Both message ranges run in the same order, so the offset carries over: WM_LBUTTONDOWN
        // 0x0201 - 0x0200 + 0x00A0 gives 0x00A1, WM_NCLBUTTONDOWN.
        UINT nc = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        PostInput(Make(target, nc, static_cast<WPARAM>(ht), MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
        return;
    }
    if (down) {
        std::uint64_t now = NowMs();
        // The metric is the full width of the area, so half is allowed to each side: a width of 4
        // accepts a second press up to 2 pixels away.
        int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        int dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool twice = s.lastClickWindow == target && s.lastClickMessage == msg &&
                     now - s.lastClickTime <= GetDoubleClickTime() && std::abs(screen.x - s.lastClickPoint.x) <= dx &&
                     std::abs(screen.y - s.lastClickPoint.y) <= dy;
        if (twice && (w->cls->style & CS_DBLCLKS)) {
            msg = DoubleClickOf(msg);
            // Forgetting the click makes a third quick press start a new pair instead of a second
            // double click.
            s.lastClickWindow = nullptr;
        } else {
            s.lastClickWindow = target;
            s.lastClickMessage = msg;
            s.lastClickTime = now;
            s.lastClickPoint = screen;
        }
    }
    // Under capture the point may lie outside the client area. A local x of -10 is packed as
    // 0xFFF6 and must be read back as a signed 16-bit value.
    POINT origin = ClientOriginOnScreen(w);
    POINT local{screen.x - origin.x, screen.y - origin.y};
    PostInput(Make(target, msg, keys, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y))));
}

void InjectMouseExit(HWND top) {
    Window* t = FromHandle(top);
    Window* tracked = FromHandle(TheState().tracked);
    // An exit from one native window leaves tracking in another untouched.
    if (t && tracked && IsDescendant(t, tracked)) CheckLeave(nullptr);
}

void InjectKey(UINT msg, UINT vk, LPARAM lParam) {
    auto& s = TheState();
    bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    if (vk == VK_SHIFT || vk == VK_LSHIFT || vk == VK_RSHIFT) s.shift = down;
    if (vk == VK_CONTROL || vk == VK_LCONTROL || vk == VK_RCONTROL) s.control = down;
    bool altKey = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
    // Alt is set before the message is classified and cleared only after it, so both the press and
    // the release of Alt count as system keys.
    if (altKey && down) s.alt = true;
    // Keys with Alt held, Alt itself and F10 are system keys.
    if ((s.alt || vk == VK_F10) && !s.control) {
        // With Ctrl held as well, as AltGr reports itself, the message keeps its ordinary form.
        if (msg == WM_KEYDOWN) msg = WM_SYSKEYDOWN;
        if (msg == WM_KEYUP) msg = WM_SYSKEYUP;
        // F10 pressed alone becomes a system key without this bit.
        if (s.alt) lParam |= KF_ALTDOWN_LPARAM;
    }
    if (altKey && !down) s.alt = false;
    // Bits 30 and 31 mark a release: the key was down before and is now going up.
    if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
    if (HWND target = KeyTarget()) PostInput(Make(target, msg, vk, lParam));
}

void InjectChar(unsigned codepoint) {
    if (codepoint > 0xFF) return;
    if (HWND target = KeyTarget()) PostInput(Make(target, WM_CHAR, codepoint, 1));
}

void InjectSysCommand(HWND top, UINT command) {
    Window* t = FromHandle(top);
    if (!t) return;
    // A window blocked by a modal dialog does not get the command, not even close; its dialog
    // comes forward instead.
    if (t->style & WS_DISABLED) {
        ActivateEnabledPopup(t);
        return;
    }
    PostMessageA(top, WM_SYSCOMMAND, command, 0);
}

void InjectClose(HWND top) { InjectSysCommand(top, SC_CLOSE); }

void InjectActivate(HWND top, bool active) {
    Window* t = FromHandle(top);
    if (!t) return;
    if (active) {
        if (t->style & WS_DISABLED) {
            ActivateEnabledPopup(t);
        } else if (!(t->exStyle & WS_EX_NOACTIVATE)) {
            ActivateWindow(top, WA_ACTIVE, true);
        }
        return;
    }
    // The desktop may report the loss after another window has become active; that late report
    // must not clear the new one.
    if (GetActiveWindow() != top) return;
    // Modes end while the window is still active, so their handlers run before it hears of the
    // deactivation.
    CancelModes();
    ActivateWindow(nullptr, WA_INACTIVE, true);
}

void InjectMoved(HWND top, POINT origin) {
    Window* t = FromHandle(top);
    // A position already recorded sends no WM_MOVE, so a display echoing a move causes no second
    // message.
    if (!t || t->parent || (t->rect.left == origin.x && t->rect.top == origin.y)) return;
    int w = t->Width();
    int h = t->Height();
    t->rect = RECT{origin.x, origin.y, origin.x + w, origin.y + h};
    Deliver(top, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

void InjectMinimized(HWND top, bool minimized) {
    Window* t = FromHandle(top);
    if (!t || t->parent || t->iconic == minimized) return;
    t->iconic = minimized;
    if (minimized) {
        t->style |= WS_MINIMIZE;
    } else {
        t->style &= ~WS_MINIMIZE;
    }
    RECT client = t->ClientRect();
    Deliver(top, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // Looked up again because the WM_SIZE handler may have destroyed the window.
    if ((t = FromHandle(top))) InvalidateWhole(t);
}

void InjectExposed(HWND top) {
    if (Window* t = FromHandle(top); t && !t->parent) PresentWhole(t);
}

}  // namespace user

using user::FromHandle;
using user::Window;

// Asks the top-level windows in turn, sending WM_NCHITTEST as it goes, hence the copied handles. A
// disabled top-level window counts as a hit.
HWND WindowFromPoint(POINT screen) {
    std::vector<HWND> tops;
    for (Window* t : user::TopLevels()) tops.push_back(t->handle);
    for (HWND h : tops) {
        LRESULT code = HTNOWHERE;
        if (Window* hit = user::HitTest(FromHandle(h), screen, &code)) return hit->handle;
    }
    return nullptr;
}

// Compares rectangles of direct children only and sends no messages, so hidden, disabled and
// transparent children are found too. A point on no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = FromHandle(parent);
    if (!p || !user::Contains(p->ClientRect(), pt)) return nullptr;
    for (Window* c : p->children) {
        if (user::Contains(c->rect, pt)) return c->handle;
    }
    return parent;
}

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = user::TheState().cursor;
    return TRUE;
}

// Changes only the stored position; the display is not told and no mouse message follows.
BOOL SetCursorPos(int x, int y) {
    user::TheState().cursor = POINT{x, y};
    return TRUE;
}

// Leave tracking only; hover notifications are not offered.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    if (!tme || tme->cbSize < 16) return FALSE;
    auto& s = user::TheState();
    if (tme->dwFlags & TME_QUERY) {
        tme->dwFlags = s.tracked ? TME_LEAVE : 0;
        tme->hwndTrack = s.tracked;
        return TRUE;
    }
    if (tme->dwFlags & TME_HOVER) return FALSE;
    if (!(tme->dwFlags & TME_LEAVE)) return FALSE;
    // Cancelling needs TME_LEAVE set too, and leaves another window's tracking alone.
    if (tme->dwFlags & TME_CANCEL) {
        if (s.tracked == tme->hwndTrack) s.tracked = nullptr;
        return TRUE;
    }
    Window* w = FromHandle(tme->hwndTrack);
    if (!w) return FALSE;
    // The pointer is already elsewhere, so the leave is posted at once rather than waiting for a
    // mouse event to reveal it.
    if (WindowFromPoint(s.cursor) != tme->hwndTrack) {
        PostMessageA(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // One window is tracked at a time; a new request replaces the previous one without a leave
    // message.
    s.tracked = tme->hwndTrack;
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }
