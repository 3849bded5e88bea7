// "Static": text in its alignments, bitmap and icon pictures, the sunken
// edge, and the SS_NOTIFY choice of whether clicks stop here.
#include <cstdlib>
#include <string>

#include "platform/base/resources.h"
#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

struct Static {
    HFONT font = nullptr;
    // Bitmap or icon handle; nothing here records which, so code that handles it asks the window's
    // type style.
    HANDLE image = nullptr;
    bool ownsImage = false;  // loaded from the template's resource id
};

WindowStates<Static> g_statics;

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
// The type is one number held in the masked bits, not a set of flags, so it has to be compared
// whole. SS_RIGHT is 2 and SS_ICON is 3, and a bit test would take one for the other.
DWORD Type(HWND hwnd) { return Style(hwnd) & SS_TYPEMASK; }
bool IsPicture(DWORD type) { return type == SS_BITMAP || type == SS_ICON; }

// Frees the picture only when the control loaded it; one handed in by a caller is merely
// forgotten. The type comes from the live window style and picks the matching destroy call, so
// hwnd must still be valid here.
void ReleaseImage(HWND hwnd, Static& s) {
    if (s.ownsImage && s.image) {
        if (Type(hwnd) == SS_ICON) {
            DestroyIcon(static_cast<HICON>(s.image));
        } else {
            DeleteObject(s.image);
        }
    }
    s.image = nullptr;
    s.ownsImage = false;
}

// Yields 0 by 0 for a null handle or a failed query.
SIZE ImageSize(HANDLE image, DWORD type) {
    SIZE size{0, 0};
    if (!image) return size;
    if (type == SS_ICON) {
        ICONINFO info{};
        if (GetIconInfo(static_cast<HICON>(image), &info)) {
            BITMAP bm{};
            GetObjectA(info.hbmColor, sizeof bm, &bm);
            size = SIZE{bm.bmWidth, bm.bmHeight};
            // GetIconInfo hands out fresh copies of both bitmaps, so they are deleted here or
            // every measurement would leak two GDI objects.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
    } else {
        BITMAP bm{};
        if (GetObjectA(image, sizeof bm, &bm)) size = SIZE{bm.bmWidth, bm.bmHeight};
    }
    return size;
}

// A picture control takes the size of its picture unless told to centre it.
void FitToImage(HWND hwnd, const Static& s) {
    DWORD style = Style(hwnd);
    if (!s.image || (style & SS_CENTERIMAGE)) return;
    SIZE size = ImageSize(s.image, style & SS_TYPEMASK);
    // SetWindowPos takes the outer size, so the one-pixel sunken edge counts on both sides: a 32
    // by 32 picture needs a 34 by 34 window.
    int edge = (style & SS_SUNKEN) ? 2 : 0;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx + edge, size.cy + edge,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The template names the picture by resource id: a pseudo-pointer, or "#id".
WORD ResourceId(LPCSTR name) {
    // Zero means no resource. MAKEINTRESOURCE(101) and "#101" both give 101, while ordinary text
    // such as "logo" gives 0 and loads nothing.
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    if (name[0] == '#') return static_cast<WORD>(std::strtoul(name + 1, nullptr, 10));
    return 0;
}

void LoadTemplateImage(HWND hwnd, Static& s, const CREATESTRUCTA* cs) {
    DWORD type = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
    WORD id = ResourceId(cs->lpszName);
    if (!IsPicture(type) || id == 0) return;
    HINSTANCE module = cs->hInstance ? cs->hInstance : res::ProgramModule();
    s.image = type == SS_ICON ? static_cast<HANDLE>(LoadIconA(module, MAKEINTRESOURCEA(id)))
                              : static_cast<HANDLE>(LoadBitmapA(module, MAKEINTRESOURCEA(id)));
    // A failed load leaves the control without a picture and owning nothing, and FitToImage then
    // keeps the template's size.
    s.ownsImage = s.image != nullptr;
    FitToImage(hwnd, s);
}

UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
        // SS_SIMPLE assigns instead of adding, which also drops the tab expansion set at the top.
        case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
        case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
        default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    // DT_VCENTER works only on single-line text, so word wrapping has to go. Horizontal alignment
    // chosen above is kept.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void PaintPicture(HDC dc, const Static& s, DWORD style, const RECT& area) {
    if (!s.image) return;
    DWORD type = style & SS_TYPEMASK;
    SIZE size = ImageSize(s.image, type);
    int x = area.left;
    int y = area.top;
    if (style & SS_CENTERIMAGE) {
        // In an area from 0 to 100, a picture 32 wide starts at 34. One larger than the area
        // starts before its left edge, and the clip set in Paint trims it.
        x = (area.left + area.right - size.cx) / 2;
        y = (area.top + area.bottom - size.cy) / 2;
    }
    if (type == SS_ICON) {
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(dc, x, y, static_cast<HICON>(s.image), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    // A bitmap can be copied only through a memory DC that has it selected. The earlier object
    // goes back in before the DC is deleted, which frees the picture for the next paint.
    HGDIOBJ previous = SelectObject(memory, s.image);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void Paint(HWND hwnd, Static& s) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT rc = paint.Client();
    DWORD style = Style(hwnd);
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
    // The whole background is filled here because WM_ERASEBKGND reports the erasing as done
    // without drawing.
    FillRect(dc, &rc, back);
    IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    if (IsPicture(style & SS_TYPEMASK)) {
        PaintPicture(dc, s, style, rc);
    } else {
        std::string text = WindowText(hwnd);
        classic::FontScope font(dc, s.font);
        if (IsWindowEnabled(hwnd)) {
            DrawTextA(dc, text.c_str(), -1, &rc, TextFormat(style));
        } else {
            classic::DrawEmbossedText(dc, text.c_str(), rc, TextFormat(style));
        }
    }
}

void Notify(HWND hwnd, WORD code) {
    if (Style(hwnd) & SS_NOTIFY) NotifyParent(hwnd, code);
}

HANDLE SetImage(HWND hwnd, Static& s, HANDLE image) {
    // Read before ReleaseImage, which clears both fields. A picture the control loaded itself is
    // destroyed in that call, so the caller gets null instead of a dead handle. A caller's own
    // picture is returned for the caller to dispose of, and the new one likewise stays the
    // caller's.
    HANDLE previous = s.ownsImage ? nullptr : s.image;
    ReleaseImage(hwnd, s);
    s.image = image;
    FitToImage(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

LRESULT HandleMessage(HWND hwnd, Static& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            // The sunken look is Windows' one-pixel static edge around the client area.
            if (reinterpret_cast<const CREATESTRUCTA*>(lParam)->style & SS_SUNKEN) {
                SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
            }
            // DefWindowProcA must still see WM_NCCREATE: it stores the window text and returns the
            // TRUE without which creation fails.
            break;
        case WM_CREATE:
            if (Style(hwnd) & SS_SUNKEN) {
                // Nothing moves or resizes; SWP_FRAMECHANGED makes the window system recompute the
                // client area with the new edge.
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
            LoadTemplateImage(hwnd, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
            return 0;
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // HTTRANSPARENT passes the mouse on to the window underneath, so without SS_NOTIFY a
            // click on a label reaches what lies behind it.
            return (Style(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_SETTEXT: {
            // The default procedure stores the new text first; Paint reads it back from the
            // window, as no copy is kept in the state.
            LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_ENABLE:
            Notify(hwnd, static_cast<WORD>(wParam ? STN_ENABLE : STN_DISABLE));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
            Notify(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            Notify(hwnd, STN_DBLCLK);
            return 0;
        case STM_SETIMAGE:
            // The image kind must match the control's type, since later drawing and freeing go by
            // that type. A mismatch returns 0 and keeps the current picture.
            if ((wParam == IMAGE_BITMAP && Type(hwnd) == SS_BITMAP) ||
                (wParam == IMAGE_ICON && Type(hwnd) == SS_ICON)) {
                return reinterpret_cast<LRESULT>(SetImage(hwnd, s, reinterpret_cast<HANDLE>(lParam)));
            }
            return 0;
        case STM_GETIMAGE:
            // This may be a picture the control owns; it stays owned, and the next SetImage
            // destroys it.
            return reinterpret_cast<LRESULT>(s.image);
        case STM_SETICON:
            if (Type(hwnd) != SS_ICON) return 0;
            return reinterpret_cast<LRESULT>(SetImage(hwnd, s, reinterpret_cast<HANDLE>(wParam)));
        case STM_GETICON:
            return Type(hwnd) == SS_ICON ? reinterpret_cast<LRESULT>(s.image) : 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The lambda gives Dispatch the release step for a picture the control loaded itself.
    return g_statics.Dispatch(hwnd, message, wParam, lParam, HandleMessage, [](HWND h, Static& s) { ReleaseImage(h, s); });
}

}  // namespace stdctl
