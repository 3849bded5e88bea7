// "SysTabControl32": one row of text tabs over a raised panel, the
// selected tab drawn raised and joined to the panel.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

constexpr int kFirstTabX = 2;
constexpr int kTextPadding = 6;
// A tab is never narrower than this, as Win32 draws it (measured: a label
// of 7 or 26 pixels gets a 54-pixel tab).
constexpr int kMinTabWidth = 54;
constexpr int kSelectedRise = 2;
// Panel edge plus the margin left free around the display area.
constexpr int kPanelInset = 4;

// ReadItem and WriteItem carry all three fields to and from TCITEMA, while painting and measuring
// use the text alone.
struct Tab {
    std::string text;
    int image = -1;
    LPARAM param = 0;
};

struct TabControl {
    HFONT font = nullptr;
    std::vector<Tab> tabs;
    // Either -1 for no selection or a valid index into tabs. Inserting and deleting shift it so
    // that it stays on the same tab.
    int current = -1;
    bool focused = false;
};

WindowStates<TabControl> g_tabs;

int Count(const TabControl& t) { return static_cast<int>(t.tabs.size()); }
// Measured on Win32: 18 pixels for the 13-pixel line of the 8-point face.
int RowHeight(const TabControl& t) { return classic::LineHeight(t.font) + 5; }
// The panel starts below the row of tabs, which stand kSelectedRise lower than the selected one.
int PanelTop(const TabControl& t) { return RowHeight(t) + kSelectedRise; }

int TabWidth(const TabControl& t, int index) {
    const std::string& text = t.tabs[static_cast<size_t>(index)].text;
    return std::max(kMinTabWidth,
                    classic::TextWidth(t.font, text.c_str(), static_cast<int>(text.size())) + 2 * kTextPadding);
}

RECT TabRect(const TabControl& t, int index) {
    int x = kFirstTabX;
    for (int i = 0; i < index; ++i) x += TabWidth(t, i);
    return RECT{x, kSelectedRise, x + TabWidth(t, index), PanelTop(t)};
}

// Grows the plain rectangle by two pixels on each side, up to the top of the control and one pixel
// down into the panel. A tab from 2 to 34 becomes 0 to 36 and so overlaps its neighbour.
RECT SelectedRect(const TabControl& t, int index) {
    RECT rc = TabRect(t, index);
    return RECT{rc.left - 2, rc.top - kSelectedRise, rc.right + 2, rc.bottom + 1};
}

int HitTest(HWND hwnd, const TabControl& t, POINT pt) {
    // The selected tab is tried first because its enlarged rectangle covers the edges of its
    // neighbours, and a click there belongs to the tab seen on top.
    if (t.current >= 0) {
        RECT selected = SelectedRect(t, t.current);
        if (PtInRect(&selected, pt)) return t.current;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    for (int i = 0; i < Count(t); ++i) {
        RECT rc = TabRect(t, i);
        // Tabs run left to right, so once one starts past the client edge the later ones do too.
        if (rc.left >= client.right) break;
        if (PtInRect(&rc, pt)) return i;
    }
    return -1;
}

// SendMessageA returns only after the parent has handled the notification, which is why the header
// can live on the stack. The parent's answer is passed back; without a parent the result is 0,
// which UserSelect takes as consent.
LRESULT Notify(HWND hwnd, UINT code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    NMHDR header{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
    return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The click path: the parent may refuse the change at TCN_SELCHANGING.
void UserSelect(HWND hwnd, TabControl& t, int index) {
    // Callers pass unchecked values: a miss from HitTest is -1, and an arrow key at either end
    // steps outside the range. Choosing the current tab again sends no notifications.
    if (index < 0 || index >= Count(t) || index == t.current) return;
    if (Notify(hwnd, TCN_SELCHANGING)) return;
    // Set before TCN_SELCHANGE goes out, so a parent that asks for TCM_GETCURSEL while handling it
    // gets the new tab.
    t.current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, TCN_SELCHANGE);
}

void PaintTab(HDC dc, const TabControl& t, int index, bool selected, bool focused, bool enabled) {
    RECT rc = selected ? SelectedRect(t, index) : TabRect(t, index);
    // The selected tab reaches one pixel into the panel, covering its top edge.
    int bottom = rc.bottom;
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // The two rightmost columns are left out because the shadow and dark lines fill them below.
    RECT inside{rc.left + 1, rc.top + 1, rc.right - 2, bottom};
    FillRect(dc, &inside, face);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH dark = GetSysColorBrush(COLOR_3DDKSHADOW);
    auto fill = [&](int l, int tp, int r, int b, HBRUSH brush) {
        RECT part{l, tp, r, b};
        FillRect(dc, &part, brush);
    };
    // Rounded top corners: the edges stop one pixel short, a diagonal pixel joins them.
    fill(rc.left, rc.top + 2, rc.left + 1, bottom, light);
    fill(rc.left + 1, rc.top + 1, rc.left + 2, rc.top + 2, light);
    fill(rc.left + 2, rc.top, rc.right - 2, rc.top + 1, light);
    fill(rc.right - 2, rc.top + 1, rc.right - 1, rc.top + 2, dark);
    fill(rc.right - 1, rc.top + 2, rc.right, bottom, dark);
    fill(rc.right - 2, rc.top + 2, rc.right - 1, bottom, shadow);
    const std::string& text = t.tabs[static_cast<size_t>(index)].text;
    // The selected label takes back the sideways growth and the extra bottom row but keeps the
    // higher top. With the panel at 21 it spans 0 to 21 where a plain label spans 2 to 21, so its
    // centred text sits one pixel higher.
    RECT label = selected ? RECT{rc.left + 2, rc.top, rc.right - 2, rc.bottom - 1} : rc;
    classic::FontScope font(dc, t.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    if (enabled) {
        DrawTextA(dc, text.c_str(), -1, &label, format);
    } else {
        classic::DrawEmbossedText(dc, text.c_str(), label, format);
    }
    if (focused) {
        RECT focus = label;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void Paint(HWND hwnd, TabControl& t, bool enabled) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT rc = paint.Client();
    HBRUSH back = classic::ControlColor(hwnd, dc, WM_CTLCOLORDLG);
    // In a control shorter than the tab row the strip stops at the client bottom, which leaves the
    // panel empty rather than inverted.
    RECT strip{rc.left, rc.top, rc.right, std::min(rc.bottom, static_cast<LONG>(PanelTop(t)))};
    FillRect(dc, &strip, back);
    RECT panel{rc.left, strip.bottom, rc.right, rc.bottom};
    classic::RaisedEdge(dc, panel);
    classic::Fill(dc, panel, COLOR_BTNFACE);
    IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    // The selected tab is painted after all others and after the panel, since it has to cover its
    // neighbours' edges and the panel's top line.
    for (int i = 0; i < Count(t); ++i) {
        if (i != t.current) PaintTab(dc, t, i, false, false, enabled);
    }
    if (t.current >= 0) PaintTab(dc, t, t.current, true, t.focused && enabled, enabled);
}

// Window rectangle to display area (larger FALSE) and back (TRUE).
void AdjustRect(const TabControl& t, BOOL larger, RECT* rc) {
    // One sign serves both directions, which makes them exact inverses. With the panel top at 21,
    // a window rectangle of 0, 0, 200, 100 becomes a display area of 4, 25, 196, 96, and the
    // larger form turns that back.
    int sign = larger ? -1 : 1;
    rc->left += sign * kPanelInset;
    rc->right -= sign * kPanelInset;
    rc->top += sign * (PanelTop(t) + kPanelInset);
    rc->bottom -= sign * kPanelInset;
}

// Fills only the fields named in the mask and leaves the rest of the caller's structure alone.
void ReadItem(const Tab& tab, TCITEMA* item) {
    if (item->mask & TCIF_TEXT && item->pszText && item->cchTextMax > 0) {
        // One place is kept for the terminator: with cchTextMax 4, "General" is returned as "Gen".
        size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy(tab.text.begin(), tab.text.begin() + static_cast<long>(n), item->pszText);
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
    if (item->mask & TCIF_PARAM) item->lParam = tab.param;
}

void WriteItem(Tab& tab, const TCITEMA* item) {
    // The text is copied, so the caller's buffer need not outlive the call. A null pointer with
    // TCIF_TEXT set empties the label, as a std::string cannot be assigned from null.
    if (item->mask & TCIF_TEXT) tab.text = item->pszText ? item->pszText : "";
    if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
    if (item->mask & TCIF_PARAM) tab.param = item->lParam;
}

LRESULT HandleMessage(HWND hwnd, TabControl& t, UINT message, WPARAM wParam, LPARAM lParam) {
    // Worked out for every message but meaningful only for those that carry a tab index in wParam.
    // The signed cast keeps a passed -1 negative, so the range check rejects it.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    bool valid = index >= 0 && index < Count(t);
    switch (message) {
        case WM_PAINT:
            Paint(hwnd, t, IsWindowEnabled(hwnd));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFONT:
            t.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(t.font);
        case WM_SIZE:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            t.focused = message == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN: {
            int hit = HitTest(hwnd, t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (hit >= 0 && (GetWindowLongA(hwnd, GWL_STYLE) & TCS_FOCUSONBUTTONDOWN)) SetFocus(hwnd);
            UserSelect(hwnd, t, hit);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                // With nothing selected, Right goes from -1 to 0 and picks the first tab, while
                // Left gives -2, which UserSelect rejects.
                UserSelect(hwnd, t, t.current + (wParam == VK_LEFT ? -1 : 1));
                return 0;
            }
            break;
        case TCM_GETITEMCOUNT:
            return Count(t);
        case TCM_INSERTITEMA: {
            const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
            if (!item || index < 0) return -1;
            // A position past the end appends, and the position really used is returned.
            index = std::min(index, Count(t));
            Tab tab;
            WriteItem(tab, item);
            t.tabs.insert(t.tabs.begin() + index, tab);
            // The first tab becomes the selected one, as Windows does.
            if (t.current < 0 && Count(t) == 1) {
                t.current = 0;
            } else if (t.current >= index) {
                // An insertion at or before the selected tab pushes it right: with current 1,
                // inserting at 0 or at 1 makes it 2. With no selection, -1 is below any accepted
                // index and stays.
                ++t.current;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return index;
        }
        case TCM_DELETEITEM:
            if (!valid) return FALSE;
            t.tabs.erase(t.tabs.begin() + index);
            if (t.current == index) {
                // Deleting the selected tab leaves none selected; no neighbour takes over and the
                // parent is not notified. Deleting an earlier one moves the index down, so current
                // 3 becomes 2 when tab 1 goes.
                t.current = -1;
            } else if (t.current > index) {
                --t.current;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_DELETEALLITEMS:
            t.tabs.clear();
            t.current = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETITEMA:
            if (!valid || !lParam) return FALSE;
            ReadItem(t.tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEMA*>(lParam));
            return TRUE;
        case TCM_SETITEMA:
            if (!valid || !lParam) return FALSE;
            WriteItem(t.tabs[static_cast<size_t>(index)], reinterpret_cast<const TCITEMA*>(lParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETCURSEL:
        // Selection and focus share one index in this control, so both queries give the same
        // answer.
        case TCM_GETCURFOCUS:
            return t.current;
        case TCM_SETCURSEL:
        case TCM_SETCURFOCUS: {
            int previous = t.current;
            if (!valid) return -1;
            // Unlike UserSelect, this path sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so a
            // program that sets the tab must update its own page. An index out of range returns -1
            // and changes nothing.
            t.current = index;
            if (previous != index) InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case TCM_GETITEMRECT:
            if (!valid || !lParam) return FALSE;
            *reinterpret_cast<RECT*>(lParam) = TabRect(t, index);
            return TRUE;
        case TCM_HITTEST: {
            auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!info) return -1;
            int hit = HitTest(hwnd, t, info->pt);
            // Any hit counts as a label hit, because tabs are tested as whole rectangles with no
            // separate icon zone.
            info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
            return hit;
        }
        case TCM_GETROWCOUNT:
            return Count(t) > 0 ? 1 : 0;
        case TCM_ADJUSTRECT:
            if (lParam) AdjustRect(t, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK TabControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // No release step is passed, unlike for the static control: the strings and vector free
    // themselves, and the font handle is only borrowed from WM_SETFONT.
    return g_tabs.Dispatch(hwnd, message, wParam, lParam, HandleMessage);
}

}  // namespace stdctl
