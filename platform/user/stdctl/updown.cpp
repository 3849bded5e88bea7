// "msctls_updown32": two arrow buttons stepping a position within a range,
// optionally bound to a buddy window that shows the position as text and
// passes its Up and Down keys on.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

// Identifies the hold timer. Setting it again under the same id replaces the running timer, which
// is how the longer first delay gives way to the shorter repeat.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// Held longer, each step moves further, as Windows' default acceleration.
struct Acceleration {
    // Held time from which `step` applies, counted in timer periods by the WM_TIMER case and not
    // read from a clock.
    UINT afterMs;
    int step;
};
// Must stay in ascending order of `afterMs`, because AcceleratedStep keeps the last entry that
// matches. The first entry starts at 0, so every held time finds a step.
constexpr Acceleration kAcceleration[] = {{0, 1}, {2000, 5}, {5000, 20}};

enum class Part { None, Up, Down };

// State of one up-down. `lower` may be greater than `upper`; code that compares against the range
// goes through Low and High, while Step uses the order of the two to decide which way "up" counts.
struct UpDown {
    int lower = 100;  // Windows' default range runs from 100 down to 0
    int upper = 0;
    int pos = 0;
    // Either 10 or 16; UDM_SETBASE refuses other values, and Format and Parse rely on that.
    int base = 10;
    HWND buddy = nullptr;
    Part held = Part::None;
    bool over = false;  // the mouse is still over the held arrow
    // Stays 0 until the first timer tick of a hold, which tells that tick to add the longer first
    // delay.
    UINT heldMs = 0;
};

// Each record is allocated on its own, so an UpDown reference stays valid while other up-downs are
// created, and ends with its window's WM_NCDESTROY.
WindowStates<UpDown> g_updowns;

// A buddy's own procedure and its up-down, while subclassed.
struct BuddyLink {
    HWND updown;
    // The procedure that was in place before BuddyProc. Messages are passed on to it, and Unlink
    // puts it back.
    WNDPROC proc;
};
// Keyed by the buddy, since BuddyProc is called with the buddy's handle and has to find its
// up-down from there.
std::unordered_map<HWND, BuddyLink> g_buddies;

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
int Low(const UpDown& u) { return std::min(u.lower, u.upper); }
int High(const UpDown& u) { return std::max(u.lower, u.upper); }

// Hexadecimal shows the low 16 bits in four digits, so 255 becomes "0x00FF" and -1 becomes
// "0xFFFF". Decimal gets a comma between groups of three unless UDS_NOTHOUSANDS is set.
std::string Format(HWND hwnd, const UpDown& u, int value) {
    char buffer[32];
    if (u.base == 16) {
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(value) & 0xFFFFu);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%d", value);
    std::string digits = buffer;
    if (Style(hwnd) & UDS_NOTHOUSANDS) return digits;
    size_t first = digits[0] == '-' ? 1 : 0;
    std::string grouped(digits, 0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in "1234567"
        // before index 1 (six left) and index 4 (three left), giving "1,234,567". The test against
        // `first` keeps "123" and "-123" from starting with a comma.
        if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The buddy's text as a number; false when it is none.
bool Parse(const UpDown& u, const std::string& text, int* value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t end = text.size();
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    if (u.base == 16) {
        // The "0x" prefix is optional on input, though Format writes it. A minus sign is accepted
        // in base 10 only.
        if (end - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    } else if (i < end && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Empty or blank text, a lone "-" and a bare "0x" all end here as not a number.
    if (i >= end) return false;
    long long result = 0;
    for (; i < end; ++i) {
        char ch = text[i];
        // Commas are skipped wherever they stand, so text grouped by Format reads back: "1,234"
        // gives 1234.
        if (u.base == 10 && ch == ',') continue;
        int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                    : (u.base == 16 && std::isxdigit(static_cast<unsigned char>(ch)))
                        ? std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10
                        : -1;
        if (digit < 0) return false;
        result = result * u.base + digit;
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        // The limit applies to the magnitude, before the sign is put on, and `value` is left
        // untouched on failure.
        if (result > 0x7FFFFFFF) return false;
    }
    *value = static_cast<int>(negative ? -result : result);
    return true;
}

// Both a buddy and UDS_SETBUDDYINT are needed. Without the style the buddy still takes part in
// alignment, focus and arrow keys, but its text is neither read nor written.
bool SetsBuddyText(HWND hwnd, const UpDown& u) { return u.buddy && (Style(hwnd) & UDS_SETBUDDYINT); }

void ShowInBuddy(HWND hwnd, const UpDown& u) {
    if (SetsBuddyText(hwnd, u)) SetWindowTextA(u.buddy, Format(hwnd, u, u.pos).c_str());
}

// Takes what the user typed into the buddy; false when it is not a number
// in range, and the position then stays.
bool ReadBuddy(HWND hwnd, UpDown& u) {
    // With no text to consult the stored position is already right, so this counts as success.
    if (!SetsBuddyText(hwnd, u)) return true;
    std::string text = WindowText(u.buddy);
    int value = 0;
    if (!Parse(u, text, &value) || value < Low(u) || value > High(u)) return false;
    u.pos = value;
    return true;
}

void NotifyScroll(HWND hwnd, const UpDown& u, WORD request) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    UINT message = (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The message carries only the low 16 bits of the position, so 70000 arrives as 4464. A parent
    // working with a wider range has to ask with UDM_GETPOS32.
    SendMessageA(parent, message, MAKEWPARAM(request, static_cast<WORD>(u.pos)), reinterpret_cast<LPARAM>(hwnd));
}

// One step towards the upper end (up) or the lower end of the range.
void Step(HWND hwnd, UpDown& u, bool up, int amount) {
    // Picks up an edit the user has typed, so stepping goes on from the number on screen. The
    // result is ignored: if the text is unusable, the step starts from the last good position.
    ReadBuddy(hwnd, u);
    // Up adds when `upper` is the larger end and subtracts when it is the smaller. With the
    // default range of 100 down to 0, Up therefore moves 50 to 49.
    int delta = (u.upper >= u.lower) == up ? amount : -amount;
    HWND parent = GetParent(hwnd);
    if (parent) {
        NMUPDOWN nm{{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), UDN_DELTAPOS}, u.pos, delta};
        // The parent is asked before anything changes. A nonzero answer cancels the step, and
        // otherwise it may have rewritten `iDelta`, which is read back below.
        if (SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
        delta = nm.iDelta;
    }
    // Widened to 64 bits because the parent may return any delta, and the sum could overflow an
    // int before the range check.
    long long next = static_cast<long long>(u.pos) + delta;
    if (next > High(u)) {
        // Wrapping lands on the opposite end and drops the excess: in a range of 0 to 100, 98 plus
        // 5 gives 0, not 2.
        next = (Style(hwnd) & UDS_WRAP) ? Low(u) : High(u);
    } else if (next < Low(u)) {
        next = (Style(hwnd) & UDS_WRAP) ? High(u) : Low(u);
    }
    bool moved = next != u.pos;
    u.pos = static_cast<int>(next);
    // At an end the position stays, but text that did not parse is still replaced.
    if (moved || (SetsBuddyText(hwnd, u) && WindowText(u.buddy) != Format(hwnd, u, u.pos))) ShowInBuddy(hwnd, u);
    // Sent after the buddy shows the new value, so a parent that reads the buddy's text in its
    // handler sees the current one.
    if (moved) NotifyScroll(hwnd, u, SB_THUMBPOSITION);
}

RECT PartRect(HWND hwnd, Part part) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool horizontal = Style(hwnd) & UDS_HORZ;
    // The middle line belongs to the second half, since PtInRect leaves out the right and bottom
    // edges. In a control 23 high the middle is 11: rows 0 to 10 are Up and rows 11 to 22 are
    // Down.
    int middle = horizontal ? (rc.left + rc.right) / 2 : (rc.top + rc.bottom) / 2;
    if (horizontal) {
        // Left is "down", right is "up".
        return part == Part::Up ? RECT{middle, rc.top, rc.right, rc.bottom} : RECT{rc.left, rc.top, middle, rc.bottom};
    }
    return part == Part::Up ? RECT{rc.left, rc.top, rc.right, middle} : RECT{rc.left, middle, rc.right, rc.bottom};
}

Part PartAt(HWND hwnd, POINT pt) {
    for (Part part : {Part::Up, Part::Down}) {
        RECT rc = PartRect(hwnd, part);
        if (PtInRect(&rc, pt)) return part;
    }
    return Part::None;
}

void PaintPart(HDC dc, HWND hwnd, const UpDown& u, Part part, bool enabled) {
    RECT rc = PartRect(hwnd, part);
    // An arrow that is held but no longer under the mouse is drawn raised, matching the timer,
    // which does not step then.
    bool pressed = u.held == part && u.over;
    if (pressed) {
        classic::PushedEdge(dc, rc);
    } else {
        classic::RaisedEdge(dc, rc);
    }
    classic::Fill(dc, rc, COLOR_BTNFACE);
    // Shifts the arrow by one pixel so that it appears to sink with the button.
    if (pressed) OffsetRect(&rc, 1, 1);
    bool horizontal = Style(hwnd) & UDS_HORZ;
    classic::Arrow direction = horizontal ? (part == Part::Up ? classic::Arrow::Right : classic::Arrow::Left)
                                          : (part == Part::Up ? classic::Arrow::Up : classic::Arrow::Down);
    int room = horizontal ? rc.right - rc.left : rc.bottom - rc.top;
    // About half of the room along the arrow's direction, kept between 2 and 4: a room of 5 gives
    // 3, and 10 gives 4.
    int size = std::clamp((room + 1) / 2, 2, 4);
    if (enabled) {
        classic::DrawArrow(dc, rc, direction, size, GetSysColor(COLOR_BTNTEXT));
    } else {
        classic::DrawArrowDisabled(dc, rc, direction, size);
    }
}

void Paint(HWND hwnd, UpDown& u) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    bool enabled = IsWindowEnabled(hwnd);
    PaintPart(dc, hwnd, u, Part::Up, enabled);
    PaintPart(dc, hwnd, u, Part::Down, enabled);
    EndPaint(hwnd, &ps);
}

// Stands in front of the buddy's own procedure. It turns Up and Down into steps when the up-down
// has UDS_ARROWKEYS and is enabled, and hands other messages on.
LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
    auto link = g_buddies.find(buddy);
    if (link == g_buddies.end()) return DefWindowProcA(buddy, message, wParam, lParam);
    // Copied, because the entry may be erased while a message is handled, and `proc` is still
    // needed for the call at the end.
    BuddyLink current = link->second;
    UpDown* u = g_updowns.Find(current.updown);
    if (u && message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) &&
        (Style(current.updown) & UDS_ARROWKEYS) && IsWindowEnabled(current.updown)) {
        Step(current.updown, *u, wParam == VK_UP, 1);
        return 0;
    }
    if (message == WM_GETDLGCODE) {
        // Asks the dialog manager to leave the arrow keys to the buddy; otherwise it would use
        // them to move the focus between controls and they would never get here as WM_KEYDOWN.
        return CallWindowProcA(current.proc, buddy, message, wParam, lParam) | DLGC_WANTARROWS;
    }
    // The buddy is going away first. Both directions of the link are cleared so that the up-down
    // does not keep a dead handle, and the original procedure still gets the message.
    if (message == WM_NCDESTROY) {
        g_buddies.erase(buddy);
        if (u && u->buddy == buddy) u->buddy = nullptr;
    }
    return CallWindowProcA(current.proc, buddy, message, wParam, lParam);
}

void Unlink(UpDown& u) {
    if (!u.buddy) return;
    auto link = g_buddies.find(u.buddy);
    if (link != g_buddies.end()) {
        // Restored only while BuddyProc is still the outermost procedure; if another subclass was
        // put on top later, writing here would cut it off.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(u.buddy, GWLP_WNDPROC)) == &BuddyProc) {
            SetWindowLongPtrA(u.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link->second.proc));
        }
        g_buddies.erase(link);
    }
    u.buddy = nullptr;
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the buddy gives up the up-down's width
// and the up-down stands against it, as tall as the buddy.
void AlignWithBuddy(HWND hwnd, const UpDown& u) {
    DWORD style = Style(hwnd);
    if (!u.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    HWND parent = GetParent(hwnd);
    RECT buddy;
    GetWindowRect(u.buddy, &buddy);
    // SetWindowPos places child windows in the parent's client coordinates, while GetWindowRect
    // reports screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
    RECT own;
    GetWindowRect(hwnd, &own);
    int width = own.right - own.left;
    // The pair keeps the space the buddy had. A buddy 100 wide at x 10 with an up-down 16 wide
    // becomes 84 wide, and the up-down goes to x 94, or with UDS_ALIGNLEFT to x 10 with the buddy
    // at 26. The width never goes below 0.
    int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
    int height = buddy.bottom - buddy.top;
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(u.buddy, nullptr, buddy.left, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, buddy.left + buddyWidth, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(hwnd, nullptr, buddy.left, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(u.buddy, nullptr, buddy.left + width, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HWND SetBuddy(HWND hwnd, UpDown& u, HWND buddy) {
    HWND previous = u.buddy;
    // Done before the new handle is looked at, so a null or invalid buddy still detaches the old
    // one. Setting the same buddy again first gets its own procedure back and then subclasses it
    // afresh.
    Unlink(u);
    if (!buddy || !IsWindow(buddy)) return previous;
    u.buddy = buddy;
    WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy, GWLP_WNDPROC));
    if (proc != &BuddyProc) {
        // Recorded before the procedure is switched, so BuddyProc finds its link from the first
        // message on.
        g_buddies[buddy] = BuddyLink{hwnd, proc};
        SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
    } else {
        // The window already runs BuddyProc. Storing that as its `proc` would make BuddyProc call
        // itself without end, so only the owner changes.
        g_buddies[buddy].updown = hwnd;
    }
    AlignWithBuddy(hwnd, u);
    ShowInBuddy(hwnd, u);
    return previous;
}

int Clamp(const UpDown& u, int value) { return std::clamp(value, Low(u), High(u)); }

// Brings the value into the range and returns the position before the call. The parent is not
// notified, as the change comes from the program and not from the user.
LRESULT SetPosition(HWND hwnd, UpDown& u, int value) {
    int previous = u.pos;
    u.pos = Clamp(u, value);
    ShowInBuddy(hwnd, u);
    return previous;
}

void Release(HWND hwnd, UpDown& u) {
    // Several messages can end the same hold, and this test lets only the first of them send
    // SB_ENDSCROLL.
    if (u.held == Part::None) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so can come back in here.
    u.held = Part::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyScroll(hwnd, u, SB_ENDSCROLL);
}

int AcceleratedStep(UINT heldMs) {
    int step = 1;
    for (const Acceleration& a : kAcceleration) {
        if (heldMs >= a.afterMs) step = a.step;
    }
    return step;
}

LRESULT HandleMessage(HWND hwnd, UpDown& u, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Takes the sibling just before this one in the Z order, so the buddy has to be
            // created ahead of the up-down. If there is none, SetBuddy gets null and links
            // nothing.
            if (Style(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, u, GetWindow(hwnd, GW_HWNDPREV));
            return 0;
        case WM_PAINT:
            Paint(hwnd, u);
            return 0;
        case WM_ERASEBKGND:
            // The two halves cover the whole client area when painted, so erasing first would only
            // add flicker.
            return 1;
        case WM_ENABLE:
            // Dispatch drops input to a disabled control, so the button-up that normally ends the
            // hold may not arrive.
            if (!wParam) Release(hwnd, u);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair can arrive as a double-click; handling it alike keeps
        // fast clicking from losing steps.
        case WM_LBUTTONDBLCLK: {
            Part part = PartAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (part == Part::None) return 0;
            // With the focus in the buddy, the arrow keys reach BuddyProc and the user can type a
            // value right away.
            if (u.buddy && GetFocus() != u.buddy) SetFocus(u.buddy);
            u.held = part;
            u.over = true;
            u.heldMs = 0;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            // The first step comes at once with the press; the timer only supplies the repeats.
            Step(hwnd, u, part == Part::Up, 1);
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (u.held != Part::None) {
                bool over = PartAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == u.held;
                if (over != u.over) {
                    u.over = over;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            Release(hwnd, u);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) Release(hwnd, u);
            return 0;
        case WM_CANCELMODE:
            Release(hwnd, u);
            return 0;
        case WM_TIMER:
            if (wParam != kRepeatTimer) break;
            // A handler run from inside Step may end the hold, for example by disabling the
            // control, and the timer is then set again after Release has stopped it. The next tick
            // ends it here.
            if (u.held == Part::None) {
                KillTimer(hwnd, kRepeatTimer);
                return 0;
            }
            // Runs 400, 500, 600 and so on, so the 17th tick reaches 2000 and steps by 5. Time
            // also counts while the mouse is off the arrow, though no step is made then.
            u.heldMs += u.heldMs == 0 ? kFirstRepeatMs : kRepeatMs;
            if (u.over) Step(hwnd, u, u.held == Part::Up, AcceleratedStep(u.heldMs));
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            return 0;
        case WM_KEYDOWN:
            // Focus on the up-down itself (no buddy to take it): its own arrow keys.
            if ((Style(hwnd) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
                Step(hwnd, u, wParam == VK_UP, 1);
                return 0;
            }
            break;
        case WM_DESTROY:
            Release(hwnd, u);
            // The buddy is let go while this window still exists. The release function given to
            // Dispatch repeats this at WM_NCDESTROY, where it does nothing if no buddy is left.
            Unlink(u);
            return 0;
        case UDM_SETRANGE:
            // The low word is the upper end and the high word the lower, both signed 16-bit
            // values. The position is not adjusted here; a later SetPosition or completed Step
            // brings it into the new range.
            u.upper = static_cast<SHORT>(LOWORD(lParam));
            u.lower = static_cast<SHORT>(HIWORD(lParam));
            return 0;
        case UDM_GETRANGE:
            return MAKELRESULT(static_cast<WORD>(u.upper), static_cast<WORD>(u.lower));
        case UDM_SETRANGE32:
            u.lower = static_cast<int>(static_cast<INT_PTR>(wParam));
            u.upper = static_cast<int>(lParam);
            return 0;
        case UDM_GETRANGE32:
            if (wParam) *reinterpret_cast<int*>(wParam) = u.lower;
            if (lParam) *reinterpret_cast<int*>(lParam) = u.upper;
            return 0;
        case UDM_SETPOS:
            return SetPosition(hwnd, u, static_cast<SHORT>(LOWORD(lParam)));
        case UDM_SETPOS32:
            return SetPosition(hwnd, u, static_cast<int>(lParam));
        case UDM_GETPOS: {
            bool ok = ReadBuddy(hwnd, u);
            // The high word is an error flag: 1 means that the buddy's text was not a number in
            // range and the low word is the last good position.
            return MAKELRESULT(static_cast<WORD>(u.pos), ok ? 0 : 1);
        }
        case UDM_GETPOS32: {
            bool ok = ReadBuddy(hwnd, u);
            // As in UDM_GETPOS the flag reports failure, so TRUE means the buddy's text was not
            // usable.
            if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
            return u.pos;
        }
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(hwnd, u, reinterpret_cast<HWND>(wParam)));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(u.buddy);
        case UDM_SETBASE: {
            // Returning 0 marks the refusal, as a previous base is never 0.
            if (wParam != 10 && wParam != 16) return 0;
            int previous = u.base;
            u.base = static_cast<int>(wParam);
            ShowInBuddy(hwnd, u);
            return previous;
        }
        case UDM_GETBASE:
            return u.base;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_updowns.Dispatch(hwnd, message, wParam, lParam, HandleMessage, [](HWND, UpDown& u) { Unlink(u); });
}

}  // namespace stdctl
