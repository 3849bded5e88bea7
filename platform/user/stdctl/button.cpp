// "Button": push, default push, automatic radio, check box, group box,
// owner-drawn.
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

// State of one button window. The kind of button is not stored here but read from the window style
// whenever it is needed.
struct Button {
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false;    // drawn held down: mouse held inside, space held, BM_SETSTATE
    bool tracking = false;  // the left button went down on us and we hold the capture
    // Set by the first key-down of the space bar; a key-up without it does not click.
    bool spaceHeld = false;
    bool focused = false;
};

WindowStates<Button> g_buttons;

// Read afresh on each call, so a change through BM_SETSTYLE counts from the next message on.
UINT Type(HWND hwnd) { return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// The other automatic radio buttons of hwnd's group: the siblings between
// the group's first control (WS_GROUP) and the next group's first.
void UncheckGroupSiblings(HWND hwnd) {
    // Walks back to the control that opens the group, or to the first sibling if none has
    // WS_GROUP. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C finds A, unchecks A and B,
    // and stops at D.
    HWND first = hwnd;
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first control is exempt from this test because it normally carries WS_GROUP itself.
        if (sibling != first && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP)) break;
        if (sibling != hwnd && Type(sibling) == BS_AUTORADIOBUTTON) {
            // Sent as a message so that the sibling changes its own state, repaints and gives up
            // its tab stop in its own SetCheck.
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Shared by clicks and BM_SETCHECK. Buttons without a mark ignore it, values above the third state
// count as checked, and a radio button has no third state.
void SetCheck(HWND hwnd, Button& b, UINT check) {
    UINT type = Type(hwnd);
    if (!IsRadio(type) && !IsCheck(type)) return;
    if (check > BST_INDETERMINATE) check = BST_CHECKED;
    if (IsRadio(type) && check == BST_INDETERMINATE) check = BST_CHECKED;
    if (b.check != check) {
        b.check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    // A group is entered by Tab at its checked button, so the check carries the tab stop.
    if (type == BS_AUTORADIOBUTTON) {
        // Done even if the check did not change, so the tab stop is corrected when the style had
        // got out of step.
        LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
        LONG_PTR wanted = check ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        if (wanted != style) SetWindowLongA(hwnd, GWL_STYLE, wanted);
    }
}

// The new state is in place before BN_CLICKED goes out, so the parent can read it in its handler.
// That handler may also destroy the button, so b is not used after the notification, and callers
// make this their last step.
void Click(HWND hwnd, Button& b) {
    switch (Type(hwnd)) {
        case BS_AUTORADIOBUTTON:
            SetCheck(hwnd, b, BST_CHECKED);
            UncheckGroupSiblings(hwnd);
            break;
        case BS_AUTOCHECKBOX:
            // A box in the third state is nonzero as well and so becomes unchecked.
            SetCheck(hwnd, b, b.check ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked, checked, indeterminate: 0, 1, 2, then (2 + 1) % 3 = 0.
            SetCheck(hwnd, b, (b.check + 1) % 3);
            break;
        default:
            break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
    // Mouse moves call this constantly while a press is tracked; only a real change causes a
    // repaint.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Ends a press by mouse or space bar without a click.
void CancelPress(HWND hwnd, Button& b) {
    b.spaceHeld = false;
    if (b.tracking) {
        // Cleared before the capture is released, because the release brings WM_CAPTURECHANGED to
        // this same window, and that handler acts only while tracking is set.
        b.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SetPushed(hwnd, b, false);
}

UINT TextFormat(HWND hwnd, UINT centredByDefault) {
    LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the two bits are compared as one value;
    // testing them singly would take centred text for left-aligned. With neither bit set, the
    // caller's default decides.
    UINT horizontal = static_cast<UINT>(style) & BS_CENTER;
    if (horizontal == BS_LEFT) {
        format |= DT_LEFT;
    } else if (horizontal == BS_RIGHT) {
        format |= DT_RIGHT;
    } else if (horizontal == BS_CENTER || centredByDefault) {
        format |= DT_CENTER;
    }
    UINT vertical = static_cast<UINT>(style) & BS_VCENTER;
    // The vertical DT_ flags work on single lines only. Wrapped text is placed by VerticallyPlaced
    // instead.
    if (!(format & DT_WORDBREAK)) {
        if (vertical == BS_TOP) {
            format |= DT_TOP;
        } else if (vertical == BS_BOTTOM) {
            format |= DT_BOTTOM;
        } else {
            format |= DT_VCENTER;
        }
    }
    return format;
}

// Word-wrapped text is centred vertically by measuring it first.
RECT VerticallyPlaced(HDC dc, const std::string& text, RECT area, UINT format) {
    if (!(format & DT_WORDBREAK)) return area;
    RECT measured = area;
    DrawTextA(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    int top = area.top + (area.bottom - area.top - height) / 2;
    // Text 26 high in an area of 40 moves down by 7. Text 60 high would get -10, so it keeps the
    // top of the area and loses its end rather than its beginning.
    if (top > area.top) area.top = top;
    return area;
}

void DrawCaption(HDC dc, HWND hwnd, const std::string& text, const RECT& area, UINT format) {
    RECT placed = VerticallyPlaced(dc, text, area, format);
    if (IsWindowEnabled(hwnd)) {
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text.c_str(), -1, &placed, format);
    } else {
        classic::DrawEmbossedText(dc, text.c_str(), placed, format);
    }
}

void PaintPush(HWND hwnd, Button& b, HDC dc, RECT rc) {
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORBTN);
    bool isDefault = Type(hwnd) == BS_DEFPUSHBUTTON;
    if (isDefault) {
        FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The black frame of a default button takes one pixel on each side, so the edge, the face
        // and the focus rectangle all move inward with it.
        InflateRect(&rc, -1, -1);
    }
    RECT face = rc;
    if (b.pushed) {
        classic::PushedEdge(dc, face);
    } else {
        classic::RaisedEdge(dc, face);
    }
    FillRect(dc, &face, back);
    std::string text = WindowText(hwnd);
    if (!text.empty()) {
        RECT caption = face;
        InflateRect(&caption, -1, -1);
        // The caption moves one pixel right and down with the face, which makes the button look
        // pressed.
        if (b.pushed) OffsetRect(&caption, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        classic::FontScope font(dc, b.font);
        DrawCaption(dc, hwnd, text, caption, TextFormat(hwnd, TRUE));
    }
    if (b.focused) {
        // Measured from rc, not from the face, so it stays put while the button goes up and down.
        RECT focus = rc;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

// Radio buttons and check boxes: the mark on the left, the caption after it.
void PaintMarked(HWND hwnd, Button& b, HDC dc, const RECT& rc) {
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &rc, back);
    bool radio = IsRadio(Type(hwnd));
    // Both marks take a check box's width; the round one stands a pixel in.
    int size = classic::kCheckBoxSize;
    int top = (rc.top + rc.bottom - (radio ? classic::kRadioSize : size)) / 2;
    if (radio) {
        classic::DrawRadio(dc, rc.left + 1, top, b.check != BST_UNCHECKED, b.pushed, !IsWindowEnabled(hwnd));
    } else {
        classic::DrawCheckBox(dc, rc.left, top, b.check, b.pushed, !IsWindowEnabled(hwnd));
    }
    std::string text = WindowText(hwnd);
    if (text.empty()) return;
    classic::FontScope font(dc, b.font);
    RECT caption{rc.left + size + 4, rc.top, rc.right, rc.bottom};
    UINT format = TextFormat(hwnd, FALSE);
    DrawCaption(dc, hwnd, text, caption, format);
    if (b.focused) {
        RECT extent = VerticallyPlaced(dc, text, caption, format);
        RECT measured = extent;
        DrawTextA(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
        int height = measured.bottom - measured.top;
        if (!(format & DT_WORDBREAK)) {
            measured.top = (caption.top + caption.bottom - height) / 2;
            measured.bottom = measured.top + height;
        }
        RECT focus{measured.left - 1, measured.top, measured.right + 1, measured.bottom};
        IntersectRect(&focus, &focus, &rc);
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroupBox(HWND hwnd, Button& b, HDC dc, const RECT& rc) {
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
    classic::FontScope font(dc, b.font);
    int lineHeight = classic::LineHeight(b.font);
    // The frame runs a pixel above the middle of the caption's line, and
    // the caption stands in a gap a pixel wider than it each side, as
    // Win32 draws it (measured with lines of 13 to 33 pixels).
    RECT frame{rc.left, rc.top + lineHeight / 2 - 1, rc.right, rc.bottom};
    classic::EtchedFrame(dc, frame);
    std::string text = WindowText(hwnd);
    if (text.empty()) return;
    RECT caption{rc.left + 8, rc.top, rc.right - 8, rc.top + lineHeight};
    RECT measured = caption;
    DrawTextA(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    RECT gap{measured.left - 1, caption.top, std::min(measured.right, caption.right) + 1, caption.bottom};
    IntersectRect(&gap, &gap, &rc);
    FillRect(dc, &gap, back);
    DrawCaption(dc, hwnd, text, caption, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

void PaintOwnerDrawn(HWND hwnd, Button& b, HDC dc, const RECT& rc) {
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORBTN);
    // The background is filled before the owner draws, so an owner that draws only part of the
    // area leaves no old pixels behind.
    FillRect(dc, &rc, back);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    if (b.pushed) item.itemState |= ODS_SELECTED;
    if (b.focused) item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = rc;
    // The owner draws its caption in the button's font, as Windows hands it over.
    classic::FontScope font(dc, b.font);
    HWND parent = GetParent(hwnd);
    // The item lives on this stack frame. Sending waits for the owner to finish, so the pointer
    // holds for the whole call; the owner must not keep it.
    if (parent) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND hwnd, Button& b) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT rc = paint.Client();
    UINT type = Type(hwnd);
    if (type == BS_OWNERDRAW) {
        PaintOwnerDrawn(hwnd, b, dc, rc);
    } else if (type == BS_GROUPBOX) {
        PaintGroupBox(hwnd, b, dc, rc);
    } else if (IsRadio(type) || IsCheck(type)) {
        PaintMarked(hwnd, b, dc, rc);
    } else {
        // Every type not matched above ends up here, including the plain and default push buttons.
        PaintPush(hwnd, b, dc, rc);
    }
}

// Tells the dialog code how to treat the button, for example which push button is currently the
// default one and which could become it.
LRESULT DialogCode(HWND hwnd) {
    UINT type = Type(hwnd);
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

LRESULT HandleMessage(HWND hwnd, Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(hwnd, b);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // A group box is a frame around other controls: clicks reach what lies beneath.
            if (Type(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            break;
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_SETFONT:
            b.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(b.font);
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_ENABLE:
            if (!wParam) CancelPress(hwnd, b);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            b.focused = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            b.focused = false;
            CancelPress(hwnd, b);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (Type(hwnd) == BS_GROUPBOX) return 0;
            b.tracking = true;
            SetCapture(hwnd);
            if (GetFocus() != hwnd) SetFocus(hwnd);
            SetPushed(hwnd, b, true);
            return 0;
        case WM_MOUSEMOVE:
            if (b.tracking) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                SetPushed(hwnd, b, PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            }
            return 0;
        case WM_LBUTTONUP:
            if (b.tracking) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                bool inside = PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                b.tracking = false;
                ReleaseCapture();
                SetPushed(hwnd, b, false);
                if (inside) Click(hwnd, b);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (b.tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
                b.tracking = false;
                SetPushed(hwnd, b, false);
            }
            return 0;
        case WM_CANCELMODE:
            CancelPress(hwnd, b);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && Type(hwnd) != BS_GROUPBOX) {
                if (!(lParam & (1 << 30))) {
                    b.spaceHeld = true;
                    SetPushed(hwnd, b, true);
                }
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && b.spaceHeld) {
                b.spaceHeld = false;
                SetPushed(hwnd, b, false);
                Click(hwnd, b);
                return 0;
            }
            break;
        case BM_CLICK:
            // As a click of the mouse: the button takes the focus first.
            if (IsWindowEnabled(hwnd) && Type(hwnd) != BS_GROUPBOX) {
                SetFocus(hwnd);
                if (IsWindow(hwnd)) Click(hwnd, b);
            }
            return 0;
        case BM_GETCHECK:
            return b.check;
        case BM_SETCHECK:
            SetCheck(hwnd, b, static_cast<UINT>(wParam));
            return 0;
        case BM_GETSTATE:
            return b.check | (b.pushed ? BST_PUSHED : 0) | (b.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPushed(hwnd, b, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
            LONG_PTR wanted = (style & static_cast<LONG_PTR>(0xFFFF0000u)) | LOWORD(wParam);
            if (wanted != style) SetWindowLongA(hwnd, GWL_STYLE, wanted);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // g_buttons supplies the Button that belongs to hwnd, so HandleMessage and its helpers need no
    // global state of their own.
    return g_buttons.Dispatch(hwnd, message, wParam, lParam, HandleMessage);
}

}  // namespace stdctl
