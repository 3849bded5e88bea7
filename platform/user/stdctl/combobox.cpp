// "ComboBox": the drop-down list (CBS_DROPDOWNLIST) and the drop-down with
// its own edit field (CBS_DROPDOWN). The list drops in a popup
// (combo_list_popup.cpp) whose height comes from the window height the
// template gave; the combo box itself keeps the height of its field.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/combo_list_popup.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

// WM_COMMAND tells the edit field by its window handle, so nothing here depends on this id.
constexpr int kEditId = 1001;

// State of one combo box. items and data run in parallel: an insert or erase in one must be made
// in the other at the same index. current is -1 or a valid index into both.
struct Combo {
    HFONT font = nullptr;
    std::vector<std::string> items;
    std::vector<LPARAM> data;
    int current = -1;
    int droppedHeight = 0;  // field and dropped list together: the template's height
    // Stays null for a drop-down list; much of the code tests it to tell the two kinds apart.
    HWND edit = nullptr;
    WNDPROC editProc = nullptr;  // the edit's own procedure, under our subclass
    HWND list = nullptr;         // the popup while dropped
    // The arrow is drawn pushed in. Set when a mouse press opened the list, cleared on release or
    // when the list closes.
    bool buttonHeld = false;
    // With an edit field ComboEditProc keeps this flag, since the edit holds the real focus.
    bool focused = false;
};

// Keyed by the combo's window; ComboEditProc looks its parent up here to reach the same state.
WindowStates<Combo> g_combos;

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
// The kind is a two-bit number, not a flag: CBS_DROPDOWNLIST (3) contains the bit of CBS_DROPDOWN
// (2), so the masked value has to be compared whole.
bool HasEdit(HWND hwnd) { return (Style(hwnd) & 0x3) == CBS_DROPDOWN; }
int Count(const Combo& c) { return static_cast<int>(c.items.size()); }

// List rows are one text line high; the field adds its edge and a margin, as on Windows.
int ItemHeight(const Combo& c) { return classic::LineHeight(c.font); }
// A 13-pixel text line gives a 21-pixel field. WM_WINDOWPOSCHANGING holds the window to this
// height.
int FieldHeight(const Combo& c) { return ItemHeight(c) + 8; }

// The button lies inside the two-pixel edge and is as wide as a scroll bar. In a 100 by 21 client
// area with 16-pixel scroll bars it spans x 82 to 98 and y 2 to 19. A narrower window gives it all
// the inner width.
RECT ButtonRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -2, -2);
    rc.left = std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL));
    return rc;
}

// What the button leaves of the inner area: x 2 to 82 in the same 100-pixel example.
RECT FieldRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -2, -2);
    rc.right = ButtonRect(hwnd).left;
    return rc;
}

// The selection's text of a drop-down list: a pixel inside the highlight
// on the left, and on to the button on the right, so that an entry as wide
// as the highlight shows whole (glyphs leave their last pixel blank).
RECT LabelRect(HWND hwnd) {
    RECT rc = FieldRect(hwnd);
    rc.left += 2;
    InflateRect(&rc, 0, -1);
    return rc;
}

// Keeps the edit one pixel inside the field. The edit is created with no size, so it is invisible
// until this has run; WM_SIZE repeats it.
void PlaceEdit(HWND hwnd, const Combo& c) {
    if (!c.edit) return;
    RECT field = FieldRect(hwnd);
    InflateRect(&field, -1, -1);
    SetWindowPos(c.edit, nullptr, field.left, field.top, field.right - field.left, field.bottom - field.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Copies the selection into the edit, or empties it when there is none, and marks the whole text
// so that typing replaces it.
void ShowSelectionInEdit(const Combo& c) {
    if (!c.edit) return;
    const char* text = c.current >= 0 ? c.items[static_cast<size_t>(c.current)].c_str() : "";
    SetWindowTextA(c.edit, text);
    SendMessageA(c.edit, EM_SETSEL, 0, -1);
}

// Sets the selection for program and user alike, without telling the parent. An index outside the
// list means no selection.
void SetCurrent(HWND hwnd, Combo& c, int index) {
    c.current = (index >= 0 && index < Count(c)) ? index : -1;
    ShowSelectionInEdit(c);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A change the user made: CBN_SELCHANGE follows, never for CB_SETCURSEL.
void UserSelect(HWND hwnd, Combo& c, int index) {
    // KeyDown relies on this check: Up on entry 0 passes -1 and ends here. Choosing the current
    // entry again is no change and sends nothing.
    if (index < 0 || index >= Count(c) || index == c.current) return;
    // The new selection is in place before the parent is told, because the parent may ask for it
    // while handling the message.
    SetCurrent(hwnd, c, index);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Does nothing when no list is open, so callers need not check. accepted only picks the
// notification; a choice has to be made with UserSelect beforehand, which also puts CBN_SELCHANGE
// ahead of CBN_SELENDOK and CBN_CLOSEUP.
void CloseList(HWND hwnd, Combo& c, bool accepted) {
    if (!c.list) return;
    HWND list = c.list;
    // Cleared before the popup goes: a kDismissed that arrives while it closes then finds no list,
    // and the parent is not told twice.
    c.list = nullptr;
    c.buttonHeld = false;
    combolist::Close(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

// Works out where the list drops. With 13-pixel rows, a 21-pixel field and a template height of
// 100, 79 pixels remain; less the two border pixels that is 5 whole rows, so the list is 67 high.
// With only 3 items it shrinks to 41.
RECT DroppedRect(HWND hwnd, const Combo& c) {
    RECT window;
    GetWindowRect(hwnd, &window);
    int itemHeight = ItemHeight(c);
    // A template height no larger than the field still leaves room for one row.
    int available = std::max(c.droppedHeight - FieldHeight(c), itemHeight + 2);
    // The upper bound is at least 1 because std::clamp needs its bounds in order; an empty list
    // therefore shows one blank row.
    int rows = std::clamp((available - 2) / itemHeight, 1, std::max(1, Count(c)));
    int height = rows * itemHeight + 2;
    RECT dropped{window.left, window.bottom, window.right, window.bottom + height};
    // On a screen 600 high, a window from 569 to 590 with a 67-pixel list would reach 657, so the
    // list goes to 502 to 569. If there is no room above either, it stays below.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Open upwards when the list would leave the screen below.
    if (screen.bottom > 0 && dropped.bottom > screen.bottom && window.top - height >= screen.top) {
        dropped.top = window.top - height;
        dropped.bottom = window.top;
    }
    return dropped;
}

void OpenList(HWND hwnd, Combo& c, bool pressHeld) {
    if (c.list) return;
    // Sent before anything is measured, so a parent that fills the list in its handler gets a
    // popup sized for the new items.
    NotifyParent(hwnd, CBN_DROPDOWN);
    // Source holds a pointer to the items, so the vector has to outlive the popup.
    combolist::Source source{&c.items, c.font, ItemHeight(c)};
    c.list = combolist::Open(hwnd, source, c.current, DroppedRect(hwnd, c), pressHeld);
    // If the popup could not be created the arrow must not stay pushed in.
    c.buttonHeld = pressHeld && c.list;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Searches without regard to case, starting behind `after`, wrapping round and trying `after`
// itself last. With 4 items and after = 2 the order is 3, 0, 1, 2; after = -1 starts at 0. An
// empty list skips the loop, so the remainder is not taken with zero.
int FindPrefix(const Combo& c, int after, const std::string& prefix, bool exact) {
    int n = Count(c);
    for (int step = 1; step <= n; ++step) {
        int i = (after + step + n) % n;
        const std::string& item = c.items[static_cast<size_t>(i)];
        // Besides telling the two kinds of match apart, this keeps std::equal from reading past a
        // shorter item.
        if (exact ? item.size() != prefix.size() : item.size() < prefix.size()) continue;
        // tolower is undefined for negative values, which plain char can give for letters beyond
        // ASCII; hence the casts.
        bool same = std::equal(prefix.begin(), prefix.end(), item.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same) return i;
    }
    return CB_ERR;
}

// Keys for the combo box, whether they reached it or its edit field.
bool KeyDown(HWND hwnd, Combo& c, UINT vk, bool alt) {
    // F4 counts only without Alt: Alt+F4 must fall through to the default handling, which closes
    // the window.
    if ((alt && (vk == VK_DOWN || vk == VK_UP)) || (vk == VK_F4 && !alt)) {
        if (c.list) {
            CloseList(hwnd, c, true);
        } else {
            OpenList(hwnd, c, false);
        }
        return true;
    }
    // False means the key was not used, and the caller passes it on to the edit field or to
    // DefWindowProcA.
    if (alt) return false;
    if (c.list) {
        // While the list is open the keys move only its mark. The selection changes, and the
        // parent hears of it, when Return is pressed.
        int mark = combolist::Highlight(c.list);
        // A page is one row less than is visible, so one row stays in sight as a guide: 5 visible
        // rows move the mark by 4.
        int page = std::max(1, combolist::VisibleRows(c.list) - 1);
        // -1 for an empty list, which makes Down and Page Down mark nothing.
        int last = Count(c) - 1;
        switch (vk) {
            case VK_UP: combolist::SetHighlight(c.list, mark < 0 ? 0 : std::max(0, mark - 1)); return true;
            case VK_DOWN: combolist::SetHighlight(c.list, std::min(last, mark + 1)); return true;
            case VK_PRIOR: combolist::SetHighlight(c.list, std::max(0, mark - page)); return true;
            case VK_NEXT: combolist::SetHighlight(c.list, std::min(last, mark + page)); return true;
            case VK_HOME:
            case VK_END:
                // With an edit field these move its caret.
                if (c.edit) return false;
                combolist::SetHighlight(c.list, vk == VK_HOME ? 0 : last);
                return true;
            case VK_RETURN:
                // With nothing marked the index is -1, which UserSelect refuses; the list then
                // closes with the selection as it was.
                UserSelect(hwnd, c, mark);
                CloseList(hwnd, c, true);
                return true;
            case VK_ESCAPE:
                // The mark is dropped, and since current was not touched there is nothing to
                // restore.
                CloseList(hwnd, c, false);
                return true;
            default: return false;
        }
    }
    // With no items Up and Down are still swallowed; other keys go on to the caller.
    if (Count(c) == 0) return vk == VK_UP || vk == VK_DOWN;
    int last = Count(c) - 1;
    switch (vk) {
        // With nothing selected, Up picks the first entry, and so does Down, as -1 + 1 is 0.
        case VK_UP: UserSelect(hwnd, c, c.current < 0 ? 0 : c.current - 1); return true;
        case VK_DOWN: UserSelect(hwnd, c, std::min(last, c.current + 1)); return true;
        case VK_PRIOR: UserSelect(hwnd, c, 0); return true;
        case VK_NEXT: UserSelect(hwnd, c, last); return true;
        default: break;
    }
    // Left, Right, Home and End move within the edit field when there is one.
    if (c.edit) return false;
    switch (vk) {
        case VK_LEFT: UserSelect(hwnd, c, c.current < 0 ? 0 : c.current - 1); return true;
        case VK_RIGHT: UserSelect(hwnd, c, std::min(last, c.current + 1)); return true;
        case VK_HOME: UserSelect(hwnd, c, 0); return true;
        case VK_END: UserSelect(hwnd, c, last); return true;
        default: return false;
    }
}

// Jumps to the next entry that begins with the typed character; an edit field handles its own
// typing. Return and Escape also arrive as characters, below 0x20, and are left to KeyDown.
void Typed(HWND hwnd, Combo& c, char ch) {
    if (c.edit || static_cast<unsigned char>(ch) < 0x20 || Count(c) == 0) return;
    // The search starts behind the present entry, so repeating a letter walks through the matches:
    // in Ape, Bat, Ant, from Ape, "a" goes to Ant and then back to Ape.
    int from = c.list ? combolist::Highlight(c.list) : c.current;
    int found = FindPrefix(c, from, std::string(1, ch), false);
    if (found < 0) return;
    if (c.list) {
        combolist::SetHighlight(c.list, found);
    } else {
        UserSelect(hwnd, c, found);
    }
}

void PaintButton(HDC dc, HWND hwnd, const Combo& c) {
    RECT button = ButtonRect(hwnd);
    bool held = c.buttonHeld;
    if (held) {
        classic::PushedEdge(dc, button);
    } else {
        // A raised edge whose outer light line is the face's light colour,
        // as Win32 draws the drop button.
        classic::Frame(dc, button, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        InflateRect(&button, -1, -1);
        classic::Frame(dc, button, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        InflateRect(&button, -1, -1);
    }
    classic::Fill(dc, button, COLOR_BTNFACE);
    if (held) OffsetRect(&button, 1, 1);
    // The arrow stands centred in the face less its top row, as Win32 draws it.
    button.top += 1;
    if (IsWindowEnabled(hwnd)) {
        classic::DrawArrow(dc, button, classic::Arrow::Down, 4, GetSysColor(COLOR_BTNTEXT));
    } else {
        classic::DrawArrowDisabled(dc, button, classic::Arrow::Down, 4);
    }
}

void Paint(HWND hwnd, Combo& c) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT rc = paint.Client();
    bool enabled = IsWindowEnabled(hwnd);
    RECT inner = rc;
    classic::SunkenEdge(dc, inner);
    // The parent may choose the colours here. The highlight and grey text colours below come later
    // so that they win over its choice.
    HBRUSH back = classic::ControlColor(hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT field = FieldRect(hwnd);
    FillRect(dc, &field, back);
    PaintButton(dc, hwnd, c);
    if (!c.edit) {
        RECT text = field;
        InflateRect(&text, -1, -1);
        // While the list is open its own mark shows the choice, so the field drops both highlight
        // and focus rectangle.
        bool marked = c.focused && !c.list && enabled;
        if (marked) {
            classic::Fill(dc, text, COLOR_HIGHLIGHT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else if (!enabled) {
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        }
        if (c.current >= 0) {
            classic::FontScope font(dc, c.font);
            SetBkMode(dc, TRANSPARENT);
            RECT label = LabelRect(hwnd);
            DrawTextA(dc, c.items[static_cast<size_t>(c.current)].c_str(), -1, &label,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (c.focused && !c.list) DrawFocusRect(dc, &text);
    }
}

// Declared ahead because WM_CREATE needs it, while its definition needs ComboEditProc further
// down.
void CreateEditField(HWND hwnd, Combo& c);

// Adds an item with item data 0 and returns its index. A null text is stored as an empty one.
int Insert(HWND hwnd, Combo& c, int index, LPCSTR text) {
    std::string item = text ? text : "";
    if (Style(hwnd) & CBS_SORT) {
        auto lower = [](const std::string& s) {
            std::string out = s;
            for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return out;
        };
        std::string key = lower(item);
        // Equal keys are passed over, so a new entry lands behind its equals: "bat" put into Ant,
        // Bat, Cat gets index 2.
        index = 0;
        while (index < Count(c) && lower(c.items[static_cast<size_t>(index)]) <= key) ++index;
    } else if (index < 0 || index > Count(c)) {
        // A negative index appends, which is how CB_ADDSTRING uses it; one beyond the end is
        // refused.
        if (index > Count(c)) return CB_ERR;
        index = Count(c);
    }
    c.items.insert(c.items.begin() + index, item);
    c.data.insert(c.data.begin() + index, 0);
    // Keeps the same entry selected: with entry 2 current, an insert at 1 moves it to 3.
    if (c.current >= index) ++c.current;
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT ItemMessage(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    // The signed cast keeps a caller's -1 as -1. For messages whose wParam is no index, index and
    // valid are simply not used.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    bool valid = index >= 0 && index < Count(c);
    switch (message) {
        case CB_ADDSTRING:
            return Insert(hwnd, c, -1, reinterpret_cast<LPCSTR>(lParam));
        case CB_INSERTSTRING:
            return Insert(hwnd, c, index, reinterpret_cast<LPCSTR>(lParam));
        case CB_DELETESTRING:
            if (!valid) return CB_ERR;
            c.items.erase(c.items.begin() + index);
            c.data.erase(c.data.begin() + index);
            // Deleting the selected entry leaves none selected; deleting one before it moves the
            // index down, so 2 becomes 1 and still names the same entry.
            if (c.current == index) {
                SetCurrent(hwnd, c, -1);
            } else if (c.current > index) {
                --c.current;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return Count(c);
        case CB_RESETCONTENT:
            // The list closes first because the popup was given a pointer to these items.
            CloseList(hwnd, c, false);
            c.items.clear();
            c.data.clear();
            SetCurrent(hwnd, c, -1);
            return CB_OKAY;
        case CB_GETCOUNT:
            return Count(c);
        case CB_GETCURSEL:
            return c.current;
        case CB_SETCURSEL:
            // -1 is the customary way to clear the selection; it too returns CB_ERR, although it
            // did its work.
            SetCurrent(hwnd, c, valid ? index : -1);
            if (c.list) combolist::SetHighlight(c.list, c.current);
            return valid ? index : CB_ERR;
        case CB_GETLBTEXT: {
            if (!valid) return CB_ERR;
            const std::string& item = c.items[static_cast<size_t>(index)];
            // The terminating null is copied as well, so the caller's buffer needs one byte more
            // than CB_GETLBTEXTLEN returns.
            if (lParam) std::copy(item.c_str(), item.c_str() + item.size() + 1, reinterpret_cast<char*>(lParam));
            return static_cast<LRESULT>(item.size());
        }
        case CB_GETLBTEXTLEN:
            return valid ? static_cast<LRESULT>(c.items[static_cast<size_t>(index)].size()) : CB_ERR;
        case CB_GETITEMDATA:
            // CB_ERR is -1, so a caller that stores -1 as item data cannot tell it from a bad
            // index.
            return valid ? c.data[static_cast<size_t>(index)] : CB_ERR;
        case CB_SETITEMDATA:
            if (!valid) return CB_ERR;
            c.data[static_cast<size_t>(index)] = lParam;
            return CB_OKAY;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            if (Count(c) == 0 || !lParam) return CB_ERR;
            // The search begins behind the given index; an index out of range starts it at the
            // first item.
            int from = (index < 0 || index >= Count(c)) ? -1 : index;
            int found = FindPrefix(c, from, reinterpret_cast<LPCSTR>(lParam), message == CB_FINDSTRINGEXACT);
            // The program asked for this selection, so it goes through SetCurrent and no
            // CBN_SELCHANGE is sent.
            if (message == CB_SELECTSTRING && found >= 0) SetCurrent(hwnd, c, found);
            return found;
        }
        default:
            return CB_ERR;
    }
}

// Cases that return have dealt with the message; those that break leave it to DefWindowProcA.
LRESULT HandleMessage(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // Must be saved before the SetWindowPos below shrinks the window, or the height meant
            // for the list is lost.
            c.droppedHeight = cs->cy;
            if (HasEdit(hwnd)) CreateEditField(hwnd, c);
            // Back to the field's height; the template's height stays with the list.
            SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, FieldHeight(c), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // A greater height is taken as the new drop height, then the window is cut back to its
            // field. With a 21-pixel field, a request for 120 stores 120 and gives 21; a request
            // for 10 gives 21 and stores nothing.
            if (!(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight(c)) {
                if (pos->cy > FieldHeight(c)) c.droppedHeight = pos->cy;
                pos->cy = FieldHeight(c);
            }
            return 0;
        }
        case WM_SIZE:
            PlaceEdit(hwnd, c);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            Paint(hwnd, c);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE: {
            // In a dialog, arrow keys would otherwise move between controls. While the list is
            // open all keys are claimed, so that Return and Escape act on the list and not on the
            // dialog's buttons.
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            // This makes the dialog select the text by EM_SETSEL when the user tabs here; that
            // message is passed to the edit below.
            if (c.edit) code |= DLGC_HASSETSEL;
            if (c.list) code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETFONT: {
            // Stored first, because FieldHeight below measures the new font.
            c.font = reinterpret_cast<HFONT>(wParam);
            if (c.edit) SendMessageA(c.edit, WM_SETFONT, wParam, lParam);
            RECT window;
            GetWindowRect(hwnd, &window);
            SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, FieldHeight(c),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(c.font);
        case WM_SETTEXT:
            if (c.edit) return SendMessageA(c.edit, WM_SETTEXT, wParam, lParam);
            if (lParam) {
                // Without an edit, setting the text means choosing the entry equal to it, case
                // aside. A text not in the list is refused and the selection stays.
                int found = FindPrefix(c, -1, reinterpret_cast<LPCSTR>(lParam), true);
                if (found < 0) return CB_ERR;
                SetCurrent(hwnd, c, found);
            }
            return TRUE;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            if (c.edit) return SendMessageA(c.edit, message, wParam, lParam);
            std::string text = c.current >= 0 ? c.items[static_cast<size_t>(c.current)] : "";
            if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
            if (wParam == 0 || !lParam) return 0;
            // wParam counts the terminating null: with room for 4, "Apple" is cut to "App" and 3
            // is returned. Zero was turned away above, so the subtraction cannot wrap.
            size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
            std::copy(text.begin(), text.begin() + static_cast<long>(n), reinterpret_cast<char*>(lParam));
            reinterpret_cast<char*>(lParam)[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_ENABLE:
            if (c.edit) EnableWindow(c.edit, static_cast<BOOL>(wParam));
            if (!wParam) CloseList(hwnd, c, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            // The focus is handed on at once; ComboEditProc then sends CBN_SETFOCUS.
            if (c.edit) {
                SetFocus(c.edit);
                return 0;
            }
            c.focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Here the focus is only passing on to the edit, so it is no loss. ComboEditProc
            // reports the real one.
            if (c.edit) return 0;
            c.focused = false;
            CloseList(hwnd, c, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            HWND target = c.edit ? c.edit : hwnd;
            // Taken before the list opens, so the parent hears CBN_SETFOCUS ahead of CBN_DROPDOWN.
            if (GetFocus() != target) SetFocus(target);
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT button = ButtonRect(hwnd);
            // With an edit only the arrow drops the list; without one the whole field does.
            if (c.edit && !PtInRect(&button, pt)) return 0;
            if (c.list) {
                CloseList(hwnd, c, false);
            } else {
                OpenList(hwnd, c, true);
            }
            return 0;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (KeyDown(hwnd, c, static_cast<UINT>(wParam), message == WM_SYSKEYDOWN)) return 0;
            break;
        case WM_CHAR:
            Typed(hwnd, c, static_cast<char>(wParam));
            return 0;
        case WM_COMMAND:
            // The edit field's changes, passed on as the combo box's own.
            if (c.edit && reinterpret_cast<HWND>(lParam) == c.edit) {
                if (HIWORD(wParam) == EN_UPDATE) NotifyParent(hwnd, CBN_EDITUPDATE);
                if (HIWORD(wParam) == EN_CHANGE) NotifyParent(hwnd, CBN_EDITCHANGE);
            }
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            // The edit asks its parent, this window, for colours. Passing the question up lets the
            // dialog colour it like its other fields.
            if (GetParent(hwnd)) return SendMessageA(GetParent(hwnd), message, wParam, lParam);
            break;
        case EM_SETSEL:
        case CB_SETEDITSEL:
            // EM_SETSEL has the start in wParam and the end in lParam, CB_SETEDITSEL both in
            // lParam. The cast to SHORT keeps an end of 0xFFFF as -1, meaning the end of the text.
            if (c.edit) SendMessageA(c.edit, EM_SETSEL, message == EM_SETSEL ? wParam : LOWORD(lParam),
                                     message == EM_SETSEL ? lParam : static_cast<SHORT>(HIWORD(lParam)));
            return c.edit ? TRUE : CB_ERR;
        case CB_GETEDITSEL:
            return c.edit ? SendMessageA(c.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_LIMITTEXT:
            if (c.edit) SendMessageA(c.edit, EM_LIMITTEXT, wParam, 0);
            return c.edit ? TRUE : CB_ERR;
        case CB_SHOWDROPDOWN:
            if (wParam) {
                OpenList(hwnd, c, false);
            } else {
                CloseList(hwnd, c, false);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return c.list != nullptr;
        case CB_GETDROPPEDCONTROLRECT: {
            if (!lParam) return CB_ERR;
            RECT window;
            GetWindowRect(hwnd, &window);
            // Computed afresh, so the answer is also available while the list is closed.
            RECT dropped = DroppedRect(hwnd, c);
            UnionRect(reinterpret_cast<RECT*>(lParam), &window, &dropped);
            return CB_OKAY;
        }
        case CB_GETCOMBOBOXINFO: {
            auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
            // The caller has to fill in cbSize; a structure of another size is left untouched.
            if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
            info->rcItem = c.edit ? FieldRect(hwnd) : LabelRect(hwnd);
            info->rcButton = ButtonRect(hwnd);
            info->stateButton = c.list ? STATE_SYSTEM_PRESSED : 0;
            info->hwndCombo = hwnd;
            info->hwndItem = c.edit ? c.edit : hwnd;
            info->hwndList = c.list;
            return TRUE;
        }
        case CB_GETITEMHEIGHT:
            // Index -1 asks for the field, any other for a list row; all rows have the same
            // height.
            return static_cast<INT_PTR>(wParam) == -1 ? FieldHeight(c) : ItemHeight(c);
        case combolist::kChosen:
            // Selects before closing, as Return does, so the notifications come in the same order.
            UserSelect(hwnd, c, static_cast<int>(wParam));
            CloseList(hwnd, c, true);
            return 0;
        case WM_LBUTTONUP:
        case combolist::kPressReleased:
            // The opening press ends here or at the list, whichever held the mouse by then.
            if (c.buttonHeld) {
                c.buttonHeld = false;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case combolist::kDismissed:
            CloseList(hwnd, c, false);
            return 0;
        case WM_CANCELMODE:
            CloseList(hwnd, c, false);
            return 0;
        case WM_DESTROY:
            // The popup is a separate window; closed here, it does not outlast its combo box.
            CloseList(hwnd, c, false);
            return 0;
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_DELETESTRING:
        case CB_RESETCONTENT:
        case CB_GETCOUNT:
        case CB_GETCURSEL:
        case CB_SETCURSEL:
        case CB_GETLBTEXT:
        case CB_GETLBTEXTLEN:
        case CB_GETITEMDATA:
        case CB_SETITEMDATA:
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING:
            return ItemMessage(hwnd, c, message, wParam, lParam);
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The edit field's keys that belong to the combo box, and its focus, which
// is the combo box's focus.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = GetParent(edit);
    Combo* c = g_combos.Find(hwnd);
    // Without the combo's state the edit's own procedure is unknown, so the default one answers.
    if (!c || !c->editProc) return DefWindowProcA(edit, message, wParam, lParam);
    WNDPROC original = c->editProc;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Keys that KeyDown uses do not reach the edit; the rest, such as Left and Home, move
            // its caret.
            if (KeyDown(hwnd, *c, static_cast<UINT>(wParam), message == WM_SYSKEYDOWN)) return 0;
            break;
        case WM_CHAR:
            if (c->list && (wParam == '\r' || wParam == 0x1B)) return 0;
            break;
        case WM_GETDLGCODE:
            // Adds to the edit's own answer, so that Return and Escape reach an open list.
            return CallWindowProcA(original, edit, message, wParam, lParam) | (c->list ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS: {
            LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
            // Still set when the focus only went to the combo box and came straight back, so the
            // parent is not told a second time.
            if (!c->focused) {
                c->focused = true;
                NotifyParent(hwnd, CBN_SETFOCUS);
            }
            return result;
        }
        case WM_KILLFOCUS: {
            LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
            // wParam is the window that gets the focus. If it is the combo box, WM_SETFOCUS there
            // returns it to the edit, and neither the list nor the parent need notice.
            if (reinterpret_cast<HWND>(wParam) != hwnd) {
                c->focused = false;
                CloseList(hwnd, *c, false);
                NotifyParent(hwnd, CBN_KILLFOCUS);
            }
            return result;
        }
        default:
            break;
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

void CreateEditField(HWND hwnd, Combo& c) {
    // Without ES_AUTOHSCROLL the edit takes no more text than fits its width, so the combo's style
    // decides that.
    DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT | ((Style(hwnd) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    c.edit = CreateWindowExA(0, WC_EDITA, "", style, 0, 0, 0, 0, hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
    if (!c.edit) return;
    // The old procedure has to be stored before the new one is installed, since ComboEditProc
    // forwards to it.
    c.editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(c.edit, GWLP_WNDPROC));
    SetWindowLongPtrA(c.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    PlaceEdit(hwnd, c);
}

}  // namespace

// g_combos supplies the Combo belonging to the window and calls HandleMessage with it.
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_combos.Dispatch(hwnd, message, wParam, lParam, HandleMessage);
}

}  // namespace stdctl
