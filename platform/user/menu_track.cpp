// TrackPopupMenuEx: popup windows for the menu and its open submenus, and a
// loop of its own that takes the keyboard and the mouse (by capture) until
// an item is chosen or the menu is cancelled. Other messages are dispatched
// as usual, so windows keep painting and the idle hook keeps running.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/rect_ops.h"
#include "platform/user/menu_model.h"
#include "platform/user/menu_paint.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/user.h"

namespace user::menus {
namespace {

constexpr char kMenuClass[] = "#32768";

// One open popup. An index means the same item in the menu and in the layout; -1 lights none. Its
// window keeps a pointer to it, so it lives on the heap and must not move.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    MenuLayout layout;
    int highlighted = -1;
};

class Tracker;
// The tracking in progress, or null. It points to a local of TrackPopupMenuEx and owns nothing;
// the window procedure reaches fonts and cancelling through it.
Tracker* g_active = nullptr;

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void RegisterMenuClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = kMenuClass;
    RegisterClassA(&wc);
    registered = true;
}

RECT Screen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Keeps the open popups as a stack: the front is the top menu and holds the capture for all of
// them, the back is the deepest and takes the keyboard. Input either changes the stack and the
// highlights or sets done_, which ends Run.
class Tracker {
public:
    Tracker(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}
    ~Tracker() {
        // Releases the capture only if it is still ours, since another window may have taken it.
        if (GetCapture() && IsCaptured()) ReleaseCapture();
        while (!levels_.empty()) CloseDeepest();
    }

    // Adds one popup to the stack. When the window can't be made, nothing is added and the level
    // is freed.
    bool Open(HMENU menu, POINT at, UINT align, int parentItemTop) {
        // Sent before the menu is measured, so the owner can still add or grey items in its
        // handler.
        if (!(flags_ & TPM_NONOTIFY))
            SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                         MAKELPARAM(0, IsSystemMenuOf(menu, owner_) ? 1 : 0));
        auto level = std::make_unique<Level>();
        level->menu = menu;
        level->layout = LayOutMenu(menu, fonts_);
        RECT rc = Place(at, level->layout.size, align, parentItemTop);
        level->window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kMenuClass, "",
                                        WS_POPUP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                        owner_, nullptr, nullptr, nullptr);
        if (!level->window) return false;
        // Must come before the window is shown, because UpdateWindow paints at once and the paint
        // needs the level.
        SetWindowLongPtrA(level->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
        levels_.push_back(std::move(level));
        ShowWindow(levels_.back()->window, SW_SHOWNOACTIVATE);
        UpdateWindow(levels_.back()->window);
        // The capture goes to the top menu's window even when a submenu opens, as IsCaptured
        // compares with that one.
        SetCapture(levels_.front()->window);
        return true;
    }

    // Returns the chosen command id, or 0 when the menu was cancelled or tracking broke off.
    INT_PTR Run() {
        while (!done_) {
            MSG msg;
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // WM_QUIT was meant for the program's own loop, so it is posted again for that
                // loop to see.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // The owner can be destroyed by any handler that ran meanwhile, and the code below
            // sends messages to it.
            if (!IsWindow(owner_)) break;
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                // Handled here whichever window the key was addressed to: the popups are never
                // activated, so the focus stays elsewhere.
                Key(msg);
            } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                // Positions arrive relative to the receiving window, while several popups have to
                // be tested, so screen coordinates serve as the common ground.
                ClientToScreen(msg.hwnd, &pt);
                Mouse(msg.message, pt);
            } else {
                DispatchMessageA(&msg);
            }
            if (!done_ && !IsCaptured()) break;  // someone else took the mouse
        }
        return chosen_;
    }

    // Only raises the flag, so it can be called from inside a window procedure; the popups close
    // when the tracker is destroyed.
    void Cancel() { done_ = true; }

    std::vector<OpenMenuLevel> Levels() const {
        std::vector<OpenMenuLevel> out;
        for (const auto& level : levels_) out.push_back({level->menu, level->window, level->highlighted});
        return out;
    }

    const MenuFonts& Fonts() const { return fonts_; }

private:
    bool IsCaptured() const { return !levels_.empty() && GetCapture() == levels_.front()->window; }

    // Aligns the popup to the point, then fits it to the screen. The new level is not on the stack
    // yet, so an empty stack means the top menu and the back is the parent.
    RECT Place(POINT at, SIZE size, UINT align, int parentItemTop) {
        RECT screen = Screen();
        int x = at.x, y = at.y;
        if (align & TPM_RIGHTALIGN) x -= size.cx;
        else if (align & TPM_CENTERALIGN) x -= size.cx / 2;
        if (align & TPM_BOTTOMALIGN) y -= size.cy;
        else if (align & TPM_VCENTERALIGN) y -= size.cy / 2;
        // On a screen 800 wide, a top menu 120 wide at 790 moves to 680. A submenu whose parent
        // starts at 690 goes to 690 - 120 + 3 = 573, overlapping the parent by three pixels.
        if (x + size.cx > screen.right) {
            // A submenu flips to the left of its parent; a top menu slides in.
            x = levels_.empty() ? screen.right - size.cx : WindowLeft(levels_.back()->window) - size.cx + 3;
        }
        // A submenu slides up until it fits, while a top menu, marked by -1, opens above the
        // point. With 600 rows, a height of 100 and y at 590, that makes 500 and 490.
        if (y + size.cy > screen.bottom) y = parentItemTop >= 0 ? screen.bottom - size.cy : y - size.cy;
        // Comes last, so a menu larger than the screen still shows its top left corner.
        x = std::max<int>(x, screen.left);
        y = std::max<int>(y, screen.top);
        return {x, y, x + size.cx, y + size.cy};
    }

    static int WindowLeft(HWND hwnd) {
        RECT rc{};
        GetWindowRect(hwnd, &rc);
        return rc.left;
    }

    Level& Deepest() { return *levels_.back(); }

    // The level leaves the stack before its window is destroyed, so handlers running meanwhile see
    // only the popups that remain. The local pointer keeps it alive until the window, which refers
    // to it, is gone.
    void CloseDeepest() {
        std::unique_ptr<Level> level = std::move(levels_.back());
        levels_.pop_back();
        if (levels_.empty() && GetCapture() == level->window) ReleaseCapture();
        DestroyWindow(level->window);
    }

    // Leaves the level at this zero-based depth as the deepest: with three open, depth 0 closes
    // two.
    void CloseBelow(std::size_t depth) {
        while (levels_.size() > depth + 1) CloseDeepest();
    }

    void Highlight(Level& level, int item) {
        // Repeated mouse moves over one item neither repaint nor notify again.
        if (level.highlighted == item) return;
        level.highlighted = item;
        InvalidateRect(level.window, nullptr, TRUE);
        UpdateWindow(level.window);
        if (!(flags_ & TPM_NONOTIFY) && item >= 0) {
            Menu* menu = Find(level.menu);
            const Item& entry = menu->items[static_cast<std::size_t>(item)];
            UINT flags = entry.flags | (entry.submenu ? MF_POPUP : 0);
            // WM_MENUSELECT names a submenu by its position and a command by its id; MF_POPUP in
            // the flags tells the owner which it got.
            UINT id = entry.submenu ? static_cast<UINT>(item) : entry.id;
            SendMessageA(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
                         reinterpret_cast<LPARAM>(level.menu));
        }
    }

    // Null for no highlight, a menu that is gone or a position past its end, so callers can pass a
    // highlight unchecked.
    const Item* ItemOf(const Level& level, int item) const {
        Menu* menu = Find(level.menu);
        if (!menu || item < 0 || static_cast<std::size_t>(item) >= menu->items.size()) return nullptr;
        return &menu->items[static_cast<std::size_t>(item)];
    }

    // Works on the highlighted item of the deepest level, so callers close deeper popups and set
    // the highlight first. A grey submenu stays shut.
    void OpenSubmenu(bool selectFirst) {
        Level& level = Deepest();
        const Item* item = ItemOf(level, level.highlighted);
        if (!item || !item->submenu || !item->Selectable()) return;
        RECT itemRect = level.layout.items[static_cast<std::size_t>(level.highlighted)];
        RECT window{};
        GetWindowRect(level.window, &window);
        // Three pixels up cancels the border above the submenu's first item, which then lines up
        // with its parent: an item 20 down in a window at 100 gives 117, and the first item starts
        // at 120.
        POINT at{window.right - 3, window.top + itemRect.top - 3};
        if (!Open(item->submenu, at, 0, at.y)) return;
        // The keyboard needs a starting item; a submenu opened by the mouse starts with none lit.
        if (selectFirst) Step(Deepest(), +1);
    }

    // Closes deeper popups first, which makes this level the one OpenSubmenu works on. A grey item
    // is lit but not chosen, and the menu stays open.
    void Activate(std::size_t depth, int item) {
        CloseBelow(depth);
        Level& level = *levels_[depth];
        Highlight(level, item);
        const Item* entry = ItemOf(level, item);
        if (!entry || !entry->Selectable()) return;
        if (entry->submenu) {
            OpenSubmenu(true);
            return;
        }
        chosen_ = entry->id;
        done_ = true;
    }

    // Moves the highlight with wrap-around, passing over separators but stopping on grey items.
    // The loop makes one round at most, so a menu of nothing but separators ends it without a
    // change.
    void Step(Level& level, int direction) {
        Menu* menu = Find(level.menu);
        int count = menu ? static_cast<int>(menu->items.size()) : 0;
        if (count == 0) return;
        int at = level.highlighted;
        // With nothing lit, the start lies just outside the list: of four items, down gives (-1 +
        // 1 + 4) % 4 = 0 and up gives (4 - 1 + 4) % 4 = 3.
        if (at < 0) at = direction > 0 ? -1 : count;
        for (int tries = 0; tries < count; ++tries) {
            at = (at + direction + count) % count;
            if (!menu->items[static_cast<std::size_t>(at)].Separator()) {
                Highlight(level, at);
                return;
            }
        }
    }

    // A letter that only one item uses activates it at once. If several share it, each press just
    // moves the highlight to the next of them.
    void Mnemonic(char typed) {
        Level& level = Deepest();
        Menu* menu = Find(level.menu);
        if (!menu) return;
        char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
        std::vector<int> matches;
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (!menu->items[i].Separator() && menus::Mnemonic(menu->items[i].text) == wanted)
                matches.push_back(static_cast<int>(i));
        if (matches.size() == 1) {
            Activate(levels_.size() - 1, matches.front());
        } else if (!matches.empty()) {
            // The matches are in ascending order. With {1, 4}, a highlight at 1 moves on to 4, and
            // one at 4 wraps back to 1.
            auto next = std::upper_bound(matches.begin(), matches.end(), level.highlighted);
            Highlight(level, next == matches.end() ? matches.front() : *next);
        }
    }

    void Key(const MSG& msg) {
        bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            // Enter, Escape and the like also arrive as characters; they were dealt with as key
            // presses, so control codes and the space are dropped.
            if (static_cast<unsigned char>(msg.wParam) > ' ') Mnemonic(static_cast<char>(msg.wParam));
            return;
        }
        if (!down) {
            // Alt pressed and released alone closes the menu, as on Windows.
            if (msg.wParam == VK_MENU && altAlone_) Cancel();
            return;
        }
        // Bit 30 is set when the key was already down. Only a fresh press of Alt arms the flag and
        // any other key disarms it, so Alt+F leaves the menu open when Alt comes up.
        bool repeat = (msg.lParam & (static_cast<LPARAM>(1) << 30)) != 0;
        if (msg.wParam != VK_MENU) altAlone_ = false;
        else if (!repeat) altAlone_ = true;
        Level& level = Deepest();
        switch (msg.wParam) {
        case VK_UP: Step(level, -1); break;
        case VK_DOWN: Step(level, +1); break;
        case VK_RIGHT: OpenSubmenu(true); break;
        case VK_LEFT:
            // In the top menu there is nothing to go back to, so Left does nothing there. The
            // level reference is dead after the close and must not be used again.
            if (levels_.size() > 1) CloseDeepest();
            break;
        case VK_ESCAPE:
            if (levels_.size() > 1) CloseDeepest();
            else Cancel();
            break;
        case VK_RETURN:
            if (level.highlighted >= 0) Activate(levels_.size() - 1, level.highlighted);
            break;
        case VK_F10:
            Cancel();
            break;
        // Key codes of letters and digits equal their ASCII codes and Mnemonic lower-cases its
        // argument, so the code can be passed as the character.
        default:
            // Alt+letter arrives as a key of its own, without a character.
            if (msg.message == WM_SYSKEYDOWN && std::isalnum(static_cast<int>(msg.wParam)))
                Mnemonic(static_cast<char>(msg.wParam));
            break;
        }
    }

    // The deepest level whose window holds the point, with the item under it.
    std::optional<std::pair<std::size_t, int>> HitTest(POINT screen) const {
        // Deepest first, because a submenu overlaps its parent and lies on top of it. Testing
        // before the decrement lets the unsigned index reach 0 and stop.
        for (std::size_t depth = levels_.size(); depth-- > 0;) {
            const Level& level = *levels_[depth];
            RECT window{};
            GetWindowRect(level.window, &window);
            if (!PtInRect(&window, screen)) continue;
            POINT local{screen.x - window.left, screen.y - window.top};
            for (std::size_t i = 0; i < level.layout.items.size(); ++i)
                if (PtInRect(&level.layout.items[i], local)) return std::make_pair(depth, static_cast<int>(i));
            // Inside a popup but on no item, as on its border; a point outside every popup gives
            // nullopt instead.
            return std::make_pair(depth, -1);
        }
        return std::nullopt;
    }

    // A right release chooses only when the caller asked for it with TPM_RIGHTBUTTON.
    bool ChoosingButton(UINT msg) const {
        return msg == WM_LBUTTONUP || ((flags_ & TPM_RIGHTBUTTON) && msg == WM_RBUTTONUP);
    }

    // Moves and presses light items and open submenus; a release makes the choice.
    void Mouse(UINT msg, POINT screen) {
        auto hit = HitTest(screen);
        bool buttonDown = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                          msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
        if (!hit) {
            // Only a press outside cancels. A release there is ignored, so letting go of the
            // button that brought up the menu does not close it.
            if (buttonDown) Cancel();
            return;
        }
        auto [depth, item] = *hit;
        const Item* entry = ItemOf(*levels_[depth], item);
        // From here on a separator counts as part of the frame.
        if (entry && entry->Separator()) item = -1, entry = nullptr;
        if (msg == WM_MOUSEMOVE || buttonDown) {
            if (item < 0) {
                // Over a frame or separator: keep the path to an open submenu lit.
                if (depth + 1 == levels_.size()) Highlight(*levels_[depth], -1);
                return;
            }
            // Closing first makes this level the deepest, which OpenSubmenu requires.
            CloseBelow(depth);
            Highlight(*levels_[depth], item);
            if (entry->submenu) OpenSubmenu(false);
        } else if (ChoosingButton(msg) && entry && !entry->submenu) {
            Activate(depth, item);
        }
    }

    HWND owner_;
    UINT flags_;
    MenuFonts fonts_;
    std::vector<std::unique_ptr<Level>> levels_;
    // Stays 0 unless a command is chosen, and 0 is what the caller takes as no choice.
    UINT chosen_ = 0;
    bool done_ = false;
    // True while Alt is down and no other key has been pressed since.
    bool altAlone_ = false;
};

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive while the window is being created, before Open has stored the
    // level.
    auto* level = reinterpret_cast<Level*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // With no active tracker there are no fonts to draw with. BeginPaint and EndPaint still
        // run, as the paint request would otherwise keep coming back.
        if (level && g_active) PaintMenu(dc, level->menu, level->layout, level->highlighted, g_active->Fonts());
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_MOUSEACTIVATE:
        // A click must not take the activation away from the owner.
        return MA_NOACTIVATE;
    case WM_CANCELMODE:
        if (g_active) g_active->Cancel();
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace
}  // namespace user::menus

// Runs the whole menu before returning. Cancelling still counts as success, unless TPM_RETURNCMD
// asks for the id.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    using user::menus::Tracker;
    // One menu at a time: a call made from a handler during tracking is refused.
    if (user::menus::g_active || !user::menus::Find(menu) || !IsWindow(owner)) return FALSE;
    user::menus::RegisterMenuClass();
    UINT chosen = 0;
    {
        Tracker tracker(owner, flags);
        user::menus::g_active = &tracker;
        if (tracker.Open(menu, POINT{x, y}, flags, -1)) chosen = static_cast<UINT>(tracker.Run());
        // Cleared before the tracker is destroyed at the end of the scope, so the window procedure
        // no longer reaches it while the popups are torn down.
        user::menus::g_active = nullptr;
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) {
        // The test uses the top menu, so a command from a submenu of the system menu also goes out
        // as WM_SYSCOMMAND.
        UINT message = user::menus::IsSystemMenuOf(menu, owner) ? WM_SYSCOMMAND : WM_COMMAND;
        // Posted, not sent, so the owner handles the command after this call has closed its
        // popups.
        PostMessageA(owner, message, chosen, 0);
    }
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

namespace user {

std::vector<OpenMenuLevel> OpenMenus() {
    return menus::g_active ? menus::g_active->Levels() : std::vector<OpenMenuLevel>{};
}

// Gives an empty rectangle for a window that is not an open popup or a position outside its
// layout.
RECT MenuItemScreenRect(HWND menuWindow, int position) {
    for (const OpenMenuLevel& level : OpenMenus()) {
        // This check comes before the user data is read as a Level, since any other window may
        // keep something else there.
        if (level.window != menuWindow) continue;
        auto* data = reinterpret_cast<menus::Level*>(GetWindowLongPtrA(menuWindow, GWLP_USERDATA));
        if (!data || position < 0 || static_cast<std::size_t>(position) >= data->layout.items.size()) break;
        RECT rc = data->layout.items[static_cast<std::size_t>(position)];
        POINT origin{0, 0};
        ClientToScreen(menuWindow, &origin);
        // With the client area at (100, 50), an item at {3, 20, 155, 37} becomes {103, 70, 255,
        // 87}.
        OffsetRect(&rc, origin.x, origin.y);
        return rc;
    }
    return RECT{0, 0, 0, 0};
}

}  // namespace user
