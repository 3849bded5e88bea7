// Position, size, z-order and visibility of windows, and coordinate mapping.
#include <algorithm>

#include "platform/user/display_port.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

using user::FromHandle;
using user::Window;

namespace {

// Private WINDOWPOS flags the window system uses to tell DefWindowProc what
// changed, so WM_WINDOWPOSCHANGED can become WM_MOVE and WM_SIZE.
constexpr UINT kNoClientSize = 0x0800;
// Both bits lie outside the SWP_ values of window_api.h, so they cannot be mistaken for a caller's
// flags.
constexpr UINT kNoClientMove = 0x1000;

// Puts a window at its new place in the z-order. A top-level window is raised for every value
// except HWND_BOTTOM, and the two topmost values also set or clear its style bit. Among children,
// the front of the list is the top.
void Restack(Window* w, HWND after) {
    if (!w->parent) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        if (after != HWND_BOTTOM) user::RaiseTopLevel(w);
        return;
    }
    auto& siblings = w->parent->children;
    // Taken out first, so the window is listed once and the search below runs on the remaining
    // order. Moving A behind C in A, B, C gives B, C and then B, C, A.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), w);
    } else if (after == HWND_BOTTOM) {
        siblings.push_back(w);
    } else {
        Window* a = FromHandle(after);
        auto it = std::find(siblings.begin(), siblings.end(), a);
        // A handle that is not a sibling puts the window on top.
        siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, w);
    }
}

bool Activates(int command) {
    return command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE ||
           command == SW_SHOWDEFAULT || command == SW_SHOWMAXIMIZED;
}

// activateOther: the active window hands activation on (not with
// SWP_NOACTIVATE, where it stays active while hidden, as on Windows).
void Hide(HWND hwnd, bool activateOther) {
    Window* w = FromHandle(hwnd);
    // Cleared before anything else, so the repaint and focus steps below already see the window as
    // hidden.
    w->style &= ~WS_VISIBLE;
    if (w->parent) {
        if (user::IsVisibleChain(w->parent)) user::ExposeParentArea(w, w->rect);
        Window* focus = FromHandle(GetFocus());
        // Focus inside the hidden child moves to its parent, so keys do not go to an invisible
        // window.
        if (focus && user::IsDescendant(w, focus)) SetFocus(w->parent->handle);
        return;
    }
    if (w->surface->native && user::Display()) user::Display()->ShowNative(hwnd, user::NativeShow::Hidden);
    if (activateOther && GetActiveWindow() == hwnd) {
        Window* owner = FromHandle(w->owner);
        HWND next = nullptr;
        // A visible, enabled owner comes first, so closing a popup returns to the window it
        // belongs to. Otherwise the first suitable top-level window is taken; if none is found,
        // null is activated.
        if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) {
            next = owner->handle;
        } else {
            for (Window* top : user::TopLevels()) {
                if (top != w && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED) &&
                    !(top->exStyle & WS_EX_NOACTIVATE)) {
                    next = top->handle;
                    break;
                }
            }
        }
        SetActiveWindow(next);
    }
}

}  // namespace

// Applies the requested position, size, order and visibility in one step, between two messages.
// The first lets the window change the request and the second reports what was applied. Child
// positions are relative to the parent, top-level ones to the screen.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || w == user::Desktop()) return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    // Filled with current values so that the WM_WINDOWPOSCHANGING handler sees a real rectangle,
    // not the caller's unused arguments.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->Width();
        pos.cy = w->Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        user::Deliver(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        // The handler may have destroyed the window, so the pointer is looked up again. From here
        // on pos counts, not the arguments.
        if (!(w = FromHandle(hwnd))) return FALSE;
    }
    RECT old = w->rect;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // A negative size becomes zero: x 10 with cx -5 gives left 10 and right 10.
    RECT now{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    bool moved = now.left != old.left || now.top != old.top;
    bool sized = (now.right - now.left) != (old.right - old.left) || (now.bottom - now.top) != (old.bottom - old.top);
    if (!(pos.flags & SWP_NOZORDER)) Restack(w, pos.hwndInsertAfter);
    w->rect = now;
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    // Hiding also moves focus and activation away, as ShowWindow does.
    bool hiding = wasVisible && (pos.flags & SWP_HIDEWINDOW);
    // The style bit is still set while hiding, because Hide clears it later, so the pending hide
    // must be counted here.
    bool isVisible = (w->style & WS_VISIBLE) != 0 && !hiding;
    // Without SWP_NOZORDER the call counts as a change even if the order ends up the same.
    bool changed = moved || sized || wasVisible != isVisible || (pos.flags & SWP_FRAMECHANGED) ||
                   !(pos.flags & SWP_NOZORDER);
    if (w->parent) {
        if (changed && !(pos.flags & SWP_NOREDRAW) && user::IsVisibleChain(w->parent)) {
            // The old area shows what lay behind the child; the new one needs the child itself
            // painted.
            if (wasVisible) user::ExposeParentArea(w, old);
            if (isVisible) user::InvalidateWhole(w);
        }
    } else {
        if (sized) user::ResizeSurface(w);
        if ((moved || sized) && w->surface->native && user::Display()) user::Display()->MoveNative(hwnd, now);
        if (!wasVisible && isVisible && w->surface->native && user::Display())
            user::Display()->ShowNative(hwnd, user::NativeShow::Normal);
        if (isVisible && (pos.flags & SWP_FRAMECHANGED)) user::InvalidateWhole(w);
        if (!wasVisible && isVisible) user::InvalidateWhole(w);
    }
    if (hiding) Hide(hwnd, !(pos.flags & SWP_NOACTIVATE));
    // Losing focus or activation can run window procedures that destroy the window.
    if (!(w = FromHandle(hwnd))) return FALSE;
    if (!moved) pos.flags |= kNoClientMove;
    if (!sized) pos.flags |= kNoClientSize;
    // Reports the rectangle as applied, with negative sizes already raised to zero. The message
    // goes out even when nothing changed; the two private flags then tell DefWindowProc so.
    pos.x = now.left;
    pos.y = now.top;
    pos.cx = now.right - now.left;
    pos.cy = now.bottom - now.top;
    user::Deliver(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // The zeros are ignored because SWP_NOMOVE and SWP_NOSIZE keep the current rectangle.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before the call, not whether the call worked. Hiding,
// first showing, minimising, restoring and activation are handled in that order, with a fresh
// lookup after each message in case the window is gone.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = FromHandle(hwnd);
    if (!w || w == user::Desktop()) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (command == SW_HIDE) {
        // Hiding a hidden window sends no message.
        if (!wasVisible) return FALSE;
        user::Deliver(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (FromHandle(hwnd)) Hide(hwnd, true);
        return TRUE;
    }
    bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
                    command == SW_SHOWMINNOACTIVE || command == SW_FORCEMINIMIZE;
    if (!wasVisible) {
        user::Deliver(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = FromHandle(hwnd))) return FALSE;
        w->style |= WS_VISIBLE;
        if (w->parent) {
            if (user::IsVisibleChain(w->parent)) user::InvalidateWhole(w);
        } else {
            // When minimising, the native window is not first shown at normal size; the step below
            // shows it minimised.
            if (w->surface->native && user::Display() && !minimize)
                user::Display()->ShowNative(hwnd, user::NativeShow::Normal);
            user::InvalidateWhole(w);
        }
    }
    // Child windows stop here: they are neither minimised nor activated.
    if (w->parent) return wasVisible;
    if (minimize && !w->iconic) {
        // The flag and the WS_MINIMIZE style bit must change together, here and on restoring.
        w->iconic = true;
        w->style |= WS_MINIMIZE;
        if (w->surface->native && user::Display()) user::Display()->ShowNative(hwnd, user::NativeShow::Minimized);
        RECT client = w->ClientRect();
        user::Deliver(hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(client.right, client.bottom));
        if ((w = FromHandle(hwnd))) user::InvalidateWhole(w);
        return wasVisible;
    }
    // SW_SHOW, SW_SHOWNA and SW_SHOWNOACTIVATE are not in this list, so they leave a minimised
    // window minimised.
    if (!minimize && w->iconic &&
        (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT ||
         command == SW_SHOWMAXIMIZED)) {
        w->iconic = false;
        w->style &= ~WS_MINIMIZE;
        if (w->surface->native && user::Display()) user::Display()->ShowNative(hwnd, user::NativeShow::Normal);
        RECT client = w->ClientRect();
        user::Deliver(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        if (!(w = FromHandle(hwnd))) return wasVisible;
        user::InvalidateWhole(w);
    }
    if (!minimize && Activates(command) && !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_DISABLED))
        SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL GetClientRect(HWND hwnd, LPRECT rc) {
    Window* w = FromHandle(hwnd);
    if (!w || !rc) return FALSE;
    *rc = w->ClientRect();
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rc) {
    Window* w = FromHandle(hwnd);
    if (!w || !rc) return FALSE;
    if (!w->parent) {
        *rc = w->rect;
        return TRUE;
    }
    // A child's rectangle is relative to its parent, so its origin in the root is added to the
    // root's screen position. A root at (100, 50) with an 80 by 24 child at (10, 20) gives {110,
    // 70, 190, 94}.
    POINT origin = user::WindowOriginInRoot(w);
    Window* root = user::RootOf(w);
    origin.x += root->rect.left;
    origin.y += root->rect.top;
    *rc = {origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

namespace {
// Null and the desktop give (0, 0), which lets MapWindowPoints treat them as screen coordinates.
POINT ScreenOrigin(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || w == user::Desktop()) return {0, 0};
    return user::ClientOriginOnScreen(w);
}
}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    if (!FromHandle(hwnd) || !pt) return FALSE;
    POINT o = ScreenOrigin(hwnd);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    if (!FromHandle(hwnd) || !pt) return FALSE;
    POINT o = ScreenOrigin(hwnd);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// Shifts points by the difference of the two client origins: from (100, 50) to (30, 20), the point
// (5, 5) becomes (75, 35). An invalid handle returns 0, as does a zero offset, so the result alone
// cannot tell them apart.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    if ((from && !FromHandle(from)) || (to && !FromHandle(to))) return 0;
    POINT a = ScreenOrigin(from);
    POINT b = ScreenOrigin(to);
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    // Null points are allowed; the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each offset is cut to 16 bits, so a dx of -70 is stored as 0xFFBA and must be read back as a
    // signed word.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL, DWORD exStyle) {
    if (!rc) return FALSE;
    // Top-level windows have no edges of their own here, so the rectangle stays as it is and the
    // call succeeds.
    if (!(style & WS_CHILD)) return TRUE;
    // The edges add up: WS_BORDER with WS_EX_CLIENTEDGE makes 3, so {0, 0, 100, 20} becomes {-3,
    // -3, 103, 23}.
    int edge = ((style & WS_BORDER) ? 1 : 0) + ((exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) +
               ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
    rc->left -= edge;
    rc->top -= edge;
    rc->right += edge;
    rc->bottom += edge;
    return TRUE;
}
