/*
 * Runs a combo box's drop-down list as a popup window that holds the mouse capture while open.
 * Open hands a ListInit to window creation, WM_NCCREATE copies it into the List kept in g_lists,
 * and HandleMessage works on that state from then on. The list does not close itself: it sends the
 * combo kChosen, kDismissed or kPressReleased, and Close destroys the window. Layout is worked out
 * afresh from the client rectangle on each use, so the scroll position is held only as the top
 * row's index.
 */
#include "platform/user/stdctl/combo_list_popup.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

// Lives on Open's stack and is valid only while CreateWindowExA runs, so WM_NCCREATE copies each
// field.
struct ListInit {
    HWND combo;
    combolist::Source source;
    int highlight;
    bool pressHeld;
};

struct List {
    HWND combo = nullptr;
    combolist::Source source;
    int highlight = -1;
    // Index of the first row shown; ScrollTo keeps it between 0 and MaxTop.
    int top = 0;
    bool pressHeld = false;
    // Set by Close before it gives up the capture, so that the messages this causes are not
    // reported as a dismissal.
    bool closing = false;
    int thumbGrip = -1;  // while the thumb is dragged: where it was taken, from its top
};

WindowStates<List> g_lists;

int Count(const List& l) { return l.source.items ? static_cast<int>(l.source.items->size()) : 0; }
// At least 1, because Rows and ItemAt divide by it.
int ItemHeight(const List& l) { return std::max(1, l.source.itemHeight); }

// A popup has no frame of its own in the stand-in: the list draws its one-pixel
// black frame inside its client area, and the rows lie within it.
RECT Inside(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -1, -1);
    return rc;
}

// Counts whole rows only, and at least one. An inside height of 100 with 16-pixel items gives 6,
// although Paint still draws the part of a seventh that fits.
int Rows(HWND hwnd, const List& l) {
    RECT rc = Inside(hwnd);
    return std::max(1, (rc.bottom - rc.top) / ItemHeight(l));
}

bool HasScrollBar(HWND hwnd, const List& l) { return Count(l) > Rows(hwnd, l); }
int MaxTop(HWND hwnd, const List& l) { return std::max(0, Count(l) - Rows(hwnd, l)); }

RECT ScrollBarRect(HWND hwnd) {
    RECT rc = Inside(hwnd);
    // In a list narrower than the bar, the bar shrinks to the inside width instead of crossing the
    // left frame.
    rc.left = std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL));
    return rc;
}

RECT ItemArea(HWND hwnd, const List& l) {
    RECT rc = Inside(hwnd);
    if (HasScrollBar(hwnd, l)) rc.right = ScrollBarRect(hwnd).left;
    return rc;
}

// The scroll bar's parts: the two arrow buttons and the thumb between.
struct ScrollParts {
    RECT up, down, track, thumb;
};

ScrollParts Parts(HWND hwnd, const List& l) {
    RECT bar = ScrollBarRect(hwnd);
    // Half the bar at most, so the two buttons cannot overlap in a very short list.
    int button = std::min(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2);
    ScrollParts p;
    p.up = RECT{bar.left, bar.top, bar.right, bar.top + button};
    p.down = RECT{bar.left, bar.bottom - button, bar.right, bar.bottom};
    p.track = RECT{bar.left, p.up.bottom, bar.right, p.down.top};
    int trackLength = p.track.bottom - p.track.top;
    int count = std::max(1, Count(l));
    // The thumb takes the visible share of the track: 66 pixels, 6 rows and 20 items give 19. The
    // lower bound is itself capped at trackLength because std::clamp requires its bounds to be in
    // order.
    int thumbLength = std::clamp(trackLength * Rows(hwnd, l) / count, std::min(8, trackLength), trackLength);
    int maxTop = MaxTop(hwnd, l);
    // Maps top 0 to the track's start and maxTop to its end. With that 19-pixel thumb and maxTop
    // 14, top 7 gives 47 * 7 / 14 = 23.
    int offset = maxTop > 0 ? (trackLength - thumbLength) * l.top / maxTop : 0;
    p.thumb = RECT{bar.left, p.track.top + offset, bar.right, p.track.top + offset + thumbLength};
    return p;
}

void ScrollTo(HWND hwnd, List& l, int top) {
    // Callers pass unchecked rows, such as top - 1 or a whole page past the end, and rely on this
    // clamp.
    top = std::clamp(top, 0, MaxTop(hwnd, l));
    if (top == l.top) return;
    l.top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SetHighlight(HWND hwnd, List& l, int index) {
    // -1 means no highlight, and it is also what an empty list yields.
    index = std::clamp(index, -1, Count(l) - 1);
    if (index >= 0) {
        int rows = Rows(hwnd, l);
        if (index < l.top) ScrollTo(hwnd, l, index);
        // Scrolls just far enough to make the row the last whole one: with 6 rows, top 0 and index
        // 8, top becomes 3.
        if (index >= l.top + rows) ScrollTo(hwnd, l, index - rows + 1);
    }
    // Tested only after scrolling, so highlighting the current row again still brings it into
    // view. Open depends on this.
    if (index == l.highlight) return;
    l.highlight = index;
    InvalidateRect(hwnd, nullptr, TRUE);
}

int ItemAt(HWND hwnd, const List& l, POINT pt) {
    RECT area = ItemArea(hwnd, l);
    // Besides rejecting points outside, this keeps the row offset below from going negative. Blank
    // space under the last item also gives -1.
    if (!PtInRect(&area, pt)) return -1;
    int index = l.top + (pt.y - area.top) / ItemHeight(l);
    return index < Count(l) ? index : -1;
}

void PaintScrollBar(HDC dc, HWND hwnd, const List& l) {
    ScrollParts p = Parts(hwnd, l);
    // The classic track: a checkerboard of highlight and face.
    classic::Fill(dc, p.track, COLOR_BTNFACE);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    for (int y = p.track.top; y < p.track.bottom; ++y) {
        // Alternate lines start one pixel further right. The sum y + top has the same parity as y
        // - top, so the first line of the track starts at its left edge.
        for (int x = p.track.left + ((y + p.track.top) & 1); x < p.track.right; x += 2) {
            RECT dot{x, y, x + 1, y + 1};
            FillRect(dc, &dot, light);
        }
    }
    bool canUp = l.top > 0;
    bool canDown = l.top < MaxTop(hwnd, l);
    for (int i = 0; i < 2; ++i) {
        RECT button = i == 0 ? p.up : p.down;
        classic::RaisedEdge(dc, button);
        classic::Fill(dc, button, COLOR_BTNFACE);
        classic::Arrow direction = i == 0 ? classic::Arrow::Up : classic::Arrow::Down;
        if (i == 0 ? canUp : canDown) {
            classic::DrawArrow(dc, button, direction, 4, GetSysColor(COLOR_BTNTEXT));
        } else {
            classic::DrawArrowDisabled(dc, button, direction, 4);
        }
    }
    RECT thumb = p.thumb;
    // RaisedEdge uses two pixels at the top and two at the bottom, so a thumb under 4 pixels high
    // is not drawn.
    if (thumb.bottom - thumb.top >= 4) {
        classic::RaisedEdge(dc, thumb);
        classic::Fill(dc, thumb, COLOR_BTNFACE);
    }
}

void Paint(HWND hwnd, List& l) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT frame = paint.Client();
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT area = ItemArea(hwnd, l);
    classic::Fill(dc, area, COLOR_WINDOW);
    // Declared after paint and so destroyed first: the old font returns while the DC is still
    // valid.
    classic::FontScope font(dc, l.source.font);
    SetBkMode(dc, TRANSPARENT);
    int height = ItemHeight(l);
    for (int i = l.top; i < Count(l); ++i) {
        RECT row{area.left, area.top + (i - l.top) * height, area.right, area.top + (i - l.top + 1) * height};
        if (row.top >= area.bottom) break;
        bool marked = i == l.highlight;
        if (marked) classic::Fill(dc, row, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = row;
        text.left += 2;
        DrawTextA(dc, (*l.source.items)[static_cast<size_t>(i)].c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (HasScrollBar(hwnd, l)) PaintScrollBar(dc, hwnd, l);
}

void ScrollBarClick(HWND hwnd, List& l, POINT pt) {
    ScrollParts p = Parts(hwnd, l);
    int rows = Rows(hwnd, l);
    // The thumb and arrows are tested before the last two branches, which look only at y.
    // Otherwise a click on the up arrow would count as above the thumb and scroll a page.
    if (PtInRect(&p.thumb, pt)) {
        l.thumbGrip = pt.y - p.thumb.top;
    } else if (PtInRect(&p.up, pt)) {
        ScrollTo(hwnd, l, l.top - 1);
    } else if (PtInRect(&p.down, pt)) {
        ScrollTo(hwnd, l, l.top + 1);
    } else if (pt.y < p.thumb.top) {
        ScrollTo(hwnd, l, l.top - rows);
    } else if (pt.y >= p.thumb.bottom) {
        ScrollTo(hwnd, l, l.top + rows);
    }
}

// The top row that puts the dragged thumb under the pointer.
void DragThumb(HWND hwnd, List& l, POINT pt) {
    ScrollParts p = Parts(hwnd, l);
    int travel = (p.track.bottom - p.track.top) - (p.thumb.bottom - p.thumb.top);
    // No room to move, and travel is the divisor below.
    if (travel <= 0) return;
    int offset = pt.y - l.thumbGrip - p.track.top;
    int maxTop = MaxTop(hwnd, l);
    // Reverses the offset computed in Parts, rounding to the nearest row. With travel 47 and
    // maxTop 14, offset 23 gives (322 + 23) / 47 = 7, the row it came from; plain division would
    // give 6 and shift the list before the pointer had moved.
    ScrollTo(hwnd, l, (offset * maxTop + travel / 2) / travel);
}

// The capture also delivers clicks made outside the window, so a press has to be checked against
// the window's own rectangle.
bool OnPopup(HWND hwnd, POINT clientPoint) {
    POINT screen = clientPoint;
    ClientToScreen(hwnd, &screen);
    RECT window;
    GetWindowRect(hwnd, &window);
    return PtInRect(&window, screen);
}

LRESULT HandleMessage(HWND hwnd, List& l, UINT message, WPARAM wParam, LPARAM lParam) {
    // Decoded for every message but meaningful only for the mouse button and move cases that use
    // it.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_NCCREATE: {
            const auto* init = static_cast<const ListInit*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            l.combo = init->combo;
            l.source = init->source;
            l.highlight = init->highlight;
            l.pressHeld = init->pressHeld;
            // Goes on to DefWindowProcA, whose nonzero result lets creation continue.
            break;
        }
        case WM_PAINT:
            Paint(hwnd, l);
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done: Paint covers the background itself, which avoids a flash.
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE: {
            if (l.thumbGrip >= 0) {
                DragThumb(hwnd, l, pt);
                return 0;
            }
            int index = ItemAt(hwnd, l, pt);
            // Off the items the last highlight stays, rather than being cleared.
            if (index >= 0) SetHighlight(hwnd, l, index);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!OnPopup(hwnd, pt)) {
                SendMessageA(l.combo, combolist::kDismissed, 0, 0);
            } else if (HasScrollBar(hwnd, l) && pt.x >= ScrollBarRect(hwnd).left) {
                ScrollBarClick(hwnd, l, pt);
            } else {
                int index = ItemAt(hwnd, l, pt);
                // A press only highlights; the choice waits for the button to come up.
                if (index >= 0) SetHighlight(hwnd, l, index);
            }
            return 0;
        case WM_LBUTTONUP: {
            // Only a release over an item chooses; elsewhere the list stays for the next click.
            bool dragged = l.thumbGrip >= 0;
            l.thumbGrip = -1;
            if (l.pressHeld) {
                // Cleared before sending, so the combo hears only of the first release after
                // opening.
                l.pressHeld = false;
                SendMessageA(l.combo, combolist::kPressReleased, 0, 0);
            }
            // A thumb drag may end with the pointer over an item, and that release must not choose
            // it.
            if (dragged || (HasScrollBar(hwnd, l) && pt.x >= ScrollBarRect(hwnd).left)) return 0;
            int index = ItemAt(hwnd, l, pt);
            if (index >= 0) SendMessageA(l.combo, combolist::kChosen, static_cast<WPARAM>(index), 0);
            return 0;
        }
        case WM_MOUSEWHEEL:
            // One notch is a delta of 120 and moves three rows, up for a positive delta and down
            // for a negative one.
            ScrollTo(hwnd, l, l.top - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            return 0;
        case WM_CAPTURECHANGED:
            // lParam names the window gaining the capture. Once it is lost, clicks elsewhere no
            // longer reach the list, so the combo is told to dismiss it.
            if (!l.closing && reinterpret_cast<HWND>(lParam) != hwnd) {
                SendMessageA(l.combo, combolist::kDismissed, 0, 0);
            }
            return 0;
        case WM_CANCELMODE:
            if (!l.closing) SendMessageA(l.combo, combolist::kDismissed, 0, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_lists.Dispatch(hwnd, message, wParam, lParam, HandleMessage, WindowStates<List>::Input::AlwaysHandle);
}

namespace combolist {

HWND Open(HWND combo, const Source& source, int highlight, const RECT& screenRect, bool pressHeld) {
    ListInit init{combo, source, highlight, pressHeld};
    HWND list = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboListClass, "",
                                WS_POPUP, screenRect.left, screenRect.top,
                                screenRect.right - screenRect.left, screenRect.bottom - screenRect.top, combo,
                                nullptr, nullptr, &init);
    if (!list) return nullptr;
    // WM_NCCREATE has already stored this highlight; the call brings its row into view and clamps
    // an index out of range. The three-argument overload is found through List's own namespace.
    if (List* l = g_lists.Find(list)) SetHighlight(list, *l, highlight);
    // Shown without activation, so the focus stays where it was. The capture that follows brings
    // in clicks outside the list.
    ShowWindow(list, SW_SHOWNA);
    SetCapture(list);
    return list;
}

void Close(HWND list) {
    List* l = g_lists.Find(list);
    if (!l) return;
    // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED to the list at once; without
    // the flag the combo would get kDismissed in the middle of closing.
    l->closing = true;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
}

int Highlight(HWND list) {
    List* l = g_lists.Find(list);
    return l ? l->highlight : -1;
}

void SetHighlight(HWND list, int index) {
    if (List* l = g_lists.Find(list)) SetHighlight(list, *l, index);
}

int VisibleRows(HWND list) {
    List* l = g_lists.Find(list);
    // 0 means there is no such list, since an open one reports at least 1.
    return l ? Rows(list, *l) : 0;
}

}  // namespace combolist

}  // namespace stdctl
