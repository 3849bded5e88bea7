// Each window's system menu: a copy of the standard one made on first use,
// its items greyed from the window's state whenever it is asked for, and
// dropped with the window.
#include <map>

#include "platform/user/menu_model.h"
#include "platform/user/user.h"

namespace {

// The copy handed out for each window. An entry and its menu are dropped together, so the handles
// in here belong to this map.
std::map<HWND, HMENU>& Copies() {
    static std::map<HWND, HMENU> copies;
    return copies;
}

HHOOK g_destroyHook = nullptr;

// For HCBT_DESTROYWND, wParam is the window about to go. Erasing its entry also keeps a later
// window with a reused handle from inheriting the old menu. The call is passed on in every case,
// since a nonzero result of its own would stop the destruction.
LRESULT DestroyHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND) {
        auto found = Copies().find(reinterpret_cast<HWND>(wParam));
        if (found != Copies().end()) {
            DestroyMenu(found->second);
            Copies().erase(found);
        }
    }
    return CallNextHookEx(g_destroyHook, code, wParam, lParam);
}

bool HasBoxes(DWORD style) { return (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) != 0; }

// A window without minimize, maximize box or sizing frame keeps only Move
// and Close, as on Windows.
HMENU StandardMenu(DWORD style) {
    // Seven entries with boxes or a sizing frame, three without: Move, the separator and Close.
    HMENU menu = CreatePopupMenu();
    if (HasBoxes(style)) AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    if (HasBoxes(style)) {
        AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
        AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

// Recomputes the grey state of the standard commands alone; entries added by the program are left
// as they are. Commands missing from a short menu are simply not found. A maximized window with
// all styles gets Restore, Minimize and Close, while Move, Size and Maximize turn grey.
void Refresh(HWND hwnd, HMENU menu) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool minimized = IsIconic(hwnd), maximized = IsZoomed(hwnd);
    auto state = [](bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); };
    EnableMenuItem(menu, SC_RESTORE, state(minimized || maximized));
    EnableMenuItem(menu, SC_MOVE, state(!maximized));
    EnableMenuItem(menu, SC_SIZE, state((style & WS_THICKFRAME) && !minimized && !maximized));
    EnableMenuItem(menu, SC_MINIMIZE, state((style & WS_MINIMIZEBOX) && !minimized));
    EnableMenuItem(menu, SC_MAXIMIZE, state((style & WS_MAXIMIZEBOX) && !maximized));
    EnableMenuItem(menu, SC_CLOSE, state(!(GetClassLongPtrA(hwnd, GCL_STYLE) & CS_NOCLOSE)));
}

}  // namespace

// Compares the top menu only, and is false until GetSystemMenu has made a copy.
bool user::menus::IsSystemMenuOf(HMENU menu, HWND hwnd) {
    auto found = Copies().find(hwnd);
    return found != Copies().end() && found->second == menu;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) return nullptr;
    auto found = Copies().find(hwnd);
    // Reverting just drops the copy; the next plain call builds a new one from the style the
    // window has then.
    if (revert) {
        if (found != Copies().end()) {
            DestroyMenu(found->second);
            Copies().erase(found);
        }
        return nullptr;
    }
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & WS_SYSMENU)) return nullptr;
    if (!g_destroyHook) g_destroyHook = SetWindowsHookExA(WH_CBT, DestroyHook, nullptr, GetCurrentThreadId());
    // Which entries exist is settled here by the style at first use. Later style changes only
    // affect what Refresh greys.
    if (found == Copies().end()) found = Copies().emplace(hwnd, StandardMenu(style)).first;
    Refresh(hwnd, found->second);
    return found->second;
}
