// The default answers to every message a window procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/gdi/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/rect_ops.h"
#include "platform/user/display_port.h"
#include "platform/user/input.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/paint_api.h"
#include "platform/user/popup_api.h"
#include "platform/user/styles.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// A class brush may be a system colour index plus one, as on Windows.
HBRUSH ClassBrush(const Window* w) {
    HBRUSH brush = w->cls->background;
    auto value = reinterpret_cast<ULONG_PTR>(brush);
    // Values 1 to 31 stand for indices 0 to 30, so COLOR_WINDOW + 1 yields the COLOR_WINDOW brush.
    // Zero falls through as a null brush, meaning the class has no background.
    if (value > 0 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

LRESULT EraseBackground(HWND hwnd, HDC dc) {
    Window* w = FromHandle(hwnd);
    HBRUSH brush = w ? ClassBrush(w) : nullptr;
    // Returning 0 reports that nothing was erased, which leaves the background to whoever paints.
    if (!brush) return 0;
    RECT rc = w->ClientRect();
    FillRect(dc, &rc, brush);
    return 1;
}

void PaintFrame(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || w->Edge() == 0) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    // A window DC has its origin at the window's outer corner, so the frame starts at 0,0 and not
    // at the screen position.
    RECT rc{0, 0, w->Width(), w->Height()};
    if (w->style & WS_BORDER) {
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rc, -1, -1);
    }
    // BF_ADJUST shrinks rc past each edge drawn, so the styles nest inward. With WS_BORDER the
    // border takes the outermost pixel and the sunken edge the next two.
    if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    ReleaseDC(hwnd, dc);
}

LRESULT HitTestArea(HWND hwnd, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    // The point arrives in screen coordinates and is tested against the window rectangle before
    // conversion to client ones. Right and bottom are exclusive: a window from 10 to 20 contains x
    // = 19 but not x = 20.
    if (p.x < wr.left || p.x >= wr.right || p.y < wr.top || p.y >= wr.bottom) return HTNOWHERE;
    ScreenToClient(hwnd, &p);
    RECT client = w->ClientRect();
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom) return HTCLIENT;
    return HTBORDER;
}

// WM_SETCURSOR: a parent may decide first; otherwise the class cursor in the
// client area and the arrow elsewhere.
LRESULT ChooseCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The wait cursor outranks both the parent and the class cursor.
    if (WaitCursorOverride()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    Window* w = FromHandle(hwnd);
    if (w->parent && Deliver(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's handler can run any code, including destroying this window, so the pointer is
    // looked up again before use.
    if (!(w = FromHandle(hwnd))) return FALSE;
    // Hit codes may be negative, as HTERROR is, so the low word has to be sign-extended before it
    // is compared.
    auto ht = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    if (ht == HTCLIENT) {
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    }
    // The high word carries the mouse message that caused the query. Only a button press beeps;
    // mere movement over the window stays silent.
    if (ht == HTERROR) {
        UINT mouse = HIWORD(static_cast<DWORD_PTR>(lParam));
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
    }
    // The arrow is set, yet the answer is FALSE, so a child that asked this window first still
    // goes on to choose its own cursor.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

void OpenSystemMenu(HWND hwnd, const POINT* screen) {
    Window* w = FromHandle(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu) return;
    POINT at = screen ? *screen : ClientOriginOnScreen(w);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it, with 0 for a
    // dismissed menu. Messages are handled while the menu is open, so the window must be checked
    // again before the command is sent.
    UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, hwnd, nullptr));
    if (command && IsWindow(hwnd)) SendMessageA(hwnd, WM_SYSCOMMAND, command, 0);
}

LRESULT SystemCommand(HWND hwnd, WPARAM wParam) {
    // The system uses the low four bits of the command itself, so they are masked off: 0xF012 is
    // handled as 0xF010, SC_MOVE.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: OpenSystemMenu(hwnd, nullptr); break;
    case SC_MOVE: TrackKeyboardMove(hwnd); break;
    default: break;  // sizing belongs to the desktop
    }
    return 0;
}

// The background colour set in the DC and the returned brush use the same system colour, so the
// cells behind the text match the rest of the control. Edit and list boxes get the window colour,
// the other kinds the button face.
LRESULT ControlColors(WPARAM wParam, UINT msg) {
    auto dc = reinterpret_cast<HDC>(wParam);
    bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int back = field ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

LRESULT CopyText(const Window* w, WPARAM size, LPARAM buffer) {
    auto out = reinterpret_cast<LPSTR>(buffer);
    if (!out || size == 0) return 0;
    // size includes the terminating zero: with size 4, "Hello" is copied as "Hel" and 3 is
    // returned.
    std::size_t n = std::min<std::size_t>(size - 1, w->text.size());
    std::memcpy(out, w->text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

}  // namespace
}  // namespace user

using user::FromHandle;
using user::Window;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This pointer is good only while the window exists. Cases that send messages and then need
    // the window again must look it up anew.
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name may be a resource id packed into the pointer, which must not be read as a string.
        // The text then stays as it was.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        // Null or a resource id clears the text.
        w->text = (text && !IS_INTRESOURCE(text)) ? text : "";
        if (w->surface && w->surface->native && user::Display()) user::Display()->SetNativeTitle(hwnd, w->text);
        return TRUE;
    }
    case WM_GETTEXT: return user::CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the update region even though nothing is
        // drawn. Without it WM_PAINT would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return user::EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ICONERASEBKGND: {
        RECT rc = w->ClientRect();
        HBRUSH brush = user::ClassBrush(w);
        // Unlike WM_ERASEBKGND, this fills even when the class has no brush, using the button
        // face.
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_NCPAINT: user::PaintFrame(hwnd); return 0;
    case WM_NCHITTEST: return user::HitTestArea(hwnd, lParam);
    case WM_SETCURSOR: return user::ChooseCursor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // Each parent using this default asks its own parent in turn, so the outermost nonzero
        // answer wins; the window activates if none is given.
        if (w->parent) {
            LRESULT r = SendMessageA(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return user::ControlColors(wParam, msg);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return user::SystemCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
        if (lParam & KF_ALTDOWN_LPARAM) {
            // The shortcuts go to the top-level window, so Alt+Space and Alt+F4 work while a child
            // control has the focus.
            HWND root = GetAncestor(hwnd, GA_ROOT);
            if (wParam == VK_SPACE) SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            if (wParam == VK_F4) SendMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and it then takes no focus. Otherwise
        // focus moves here only if it is outside this window, so a child control that already has
        // it keeps it.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            HWND focus = GetFocus();
            Window* f = FromHandle(focus);
            if (!f || !user::IsDescendant(w, f)) SetFocus(hwnd);
        }
        return 0;
    case WM_SETICON: {
        auto icon = reinterpret_cast<HICON>(lParam);
        // The previous icon goes back to the sender. Any wParam other than ICON_BIG selects the
        // small one.
        HICON old = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
        (wParam == ICON_BIG ? w->iconBig : w->iconSmall) = icon;
        if (w->surface && w->surface->native && user::Display())
            user::Display()->SetNativeIcon(hwnd, w->iconBig, w->iconSmall);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(w->cls->icon);
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & 0x1000)) {
            // WM_MOVE reports the client area's corner, not the window's: a window at 100,50 with
            // an edge of 3 sends 103,53.
            POINT origin{pos->x + w->Edge(), pos->y + w->Edge()};
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
        // The WM_MOVE handler may have destroyed the window, so it is looked up again before its
        // size is read.
        if (!(pos->flags & 0x0800) && (w = FromHandle(hwnd))) {
            RECT client = w->ClientRect();
            SendMessageA(hwnd, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                         MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
        }
        return 0;
    }
    case WM_CANCELMODE:
        // Capture held by another window is left alone.
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU screen ones. As the message
        // travels up through parents, the point therefore needs no further conversion.
        ClientToScreen(hwnd, &p);
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return 0;
    }
    case WM_CONTEXTMENU: {
        if (w->parent) return SendMessageA(w->parent->handle, msg, wParam, lParam);
        // The desktop owns the title bar; a right click on the window itself
        // is where its user finds the system menu.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        user::OpenSystemMenu(hwnd, (at.x == -1 && at.y == -1) ? nullptr : &at);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Wheel positions are already in screen coordinates, so lParam can be passed up unchanged.
        if (w->parent) return SendMessageA(w->parent->handle, msg, wParam, lParam);
        return 0;
    case WM_SETREDRAW:
        // Only the style bit changes; nothing is repainted here, so a caller turning redraw back
        // on has to invalidate the window itself.
        if (wParam) {
            w->style |= WS_VISIBLE;
        } else {
            w->style &= ~WS_VISIBLE;
        }
        return 0;
    case WM_QUERYOPEN:
    case WM_NCACTIVATE: return TRUE;
    default: return 0;
    }
}

// Draws up to two one-pixel rings from the outside in, using rc as the working rectangle.
// EDGE_SUNKEN with BF_RECT on a 100 by 20 rectangle leaves 96 by 16 inside.
BOOL DrawEdge(HDC dc, LPRECT rc, UINT edge, UINT flags) {
    if (!dc || !rc) return FALSE;
    auto line = [&](UINT side, int color) {
        RECT r = *rc;
        switch (side) {
        // Left and top lines stop one pixel short, so the bottom-left and top-right corners take
        // the bottom and right lines' colour.
        case BF_LEFT: r.right = r.left + 1; r.bottom -= 1; break;
        case BF_TOP: r.bottom = r.top + 1; r.right -= 1; break;
        case BF_RIGHT: r.left = r.right - 1; break;
        case BF_BOTTOM: r.top = r.bottom - 1; break;
        default: return;
        }
        if (flags & side) FillRect(dc, &r, GetSysColorBrush(color));
    };
    auto ring = [&](int topLeft, int bottomRight) {
        line(BF_LEFT, topLeft);
        line(BF_TOP, topLeft);
        line(BF_RIGHT, bottomRight);
        line(BF_BOTTOM, bottomRight);
        // Only sides that were drawn move inward, so the next ring and the middle fill still reach
        // the rectangle's edge on an omitted side.
        if (flags & BF_LEFT) rc->left += 1;
        if (flags & BF_TOP) rc->top += 1;
        if (flags & BF_RIGHT) rc->right -= 1;
        if (flags & BF_BOTTOM) rc->bottom -= 1;
    };
    RECT original = *rc;
    // Raised wins if both outer bits are set; the inner ring follows the same rule.
    if (edge & BDR_RAISEDOUTER) ring(COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER) ring(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER) ring(COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER) ring(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    // Filling after the rings covers only what they left inside.
    if (flags & BF_MIDDLE) FillRect(dc, rc, GetSysColorBrush(COLOR_BTNFACE));
    // Without BF_ADJUST the caller gets its rectangle back unchanged.
    if (!(flags & BF_ADJUST)) *rc = original;
    return TRUE;
}
