// Window classes: registration and lookup by name or atom.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/dialog_api.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// Holds the registered window classes in one registry and finds them by name, ignoring case, or by
// atom. RegisterClassA copies a caller's WNDCLASSA into an entry owned by the registry, and the
// queries read it back. FindClass registers the built-in dialog, desktop and control classes on
// its first call, then looks up the name. Windows point at these entries directly, so an entry
// must outlive the windows that use it.
struct Caseless {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The cast matters because tolower is undefined for negative char values. "EDIT" and
            // "edit" compare as neither less, so they are one key.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

struct Registry {
    // Entries are held by pointer, so their addresses stay fixed while other classes come and go.
    std::map<std::string, std::unique_ptr<WindowClass>, Caseless> byName;
    ATOM nextAtom = 0xC000;
    bool builtinsDone = false;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Lies below 0xC000, where the counter for registered classes starts.
constexpr ATOM kDialogAtom = 0x8002;

WindowClass* Lookup(LPCSTR name) {
    if (!name) return nullptr;
    auto& r = TheRegistry();
    // A small integer in place of a pointer is an atom; the map is keyed by name, so this takes a
    // scan of the entries.
    if (IS_INTRESOURCE(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (auto& [key, cls] : r.byName) {
            if (cls->atom == atom) return cls.get();
        }
        return nullptr;
    }
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

void RegisterBuiltins() {
    auto& r = TheRegistry();
    if (r.builtinsDone) return;
    // Set before the registrations, so a FindClass call made during them cannot start the work
    // again.
    r.builtinsDone = true;
    WNDCLASSA dialog{};
    dialog.lpfnWndProc = DefDlgProcA;
    dialog.cbWndExtra = DLGWINDOWEXTRA;
    dialog.lpszClassName = "#32770";
    RegisterClassA(&dialog);
    // Replaces the atom the counter has just given the dialog class.
    Lookup("#32770")->atom = kDialogAtom;
    WNDCLASSA desktop{};
    desktop.lpfnWndProc = DesktopWindowProc;
    desktop.lpszClassName = "#32769";
    RegisterClassA(&desktop);
    stdctl::RegisterStandardControls();
}

}  // namespace

const WindowClass* FindClass(LPCSTR name) {
    RegisterBuiltins();
    return Lookup(name);
}

}  // namespace user

using user::TheRegistry;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) return 0;
    auto& r = TheRegistry();
    // A name already taken in any case fails, whichever module registered it.
    if (r.byName.count(wc->lpszClassName)) return 0;
    auto cls = std::make_unique<user::WindowClass>();
    cls->name = wc->lpszClassName;
    cls->atom = r.nextAtom++;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->clsExtra = std::max(0, wc->cbClsExtra);
    cls->wndExtra = std::max(0, wc->cbWndExtra);
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    // Read before the move below, which leaves cls null.
    ATOM atom = cls->atom;
    r.byName.emplace(cls->name, std::move(cls));
    return atom;
}

// The instance plays no part, since names are unique across modules. A class still used by a
// top-level window stays registered.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    const user::WindowClass* cls = user::FindClass(className);
    if (!cls) return FALSE;
    for (user::Window* top : user::TopLevels()) {
        if (top->cls == cls) return FALSE;
    }
    TheRegistry().byName.erase(cls->name);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA wc) {
    const user::WindowClass* cls = user::FindClass(className);
    if (!cls || !wc) return FALSE;
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc;
    wc->cbClsExtra = cls->clsExtra;
    wc->cbWndExtra = cls->wndExtra;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->lpszMenuName = nullptr;
    // Points into the registry's own string, so it is valid only while the class stays registered.
    wc->lpszClassName = cls->name.c_str();
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR name, int size) {
    user::Window* w = user::FromHandle(hwnd);
    if (!w || !name || size <= 0) return 0;
    // Leaves room for the terminator: "Button" with size 5 gives "Butt" and returns 4.
    int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
    std::memcpy(name, w->cls->name.data(), n);
    name[n] = '\0';
    return n;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    user::Window* w = user::FromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GCL_STYLE: return w->cls->style;
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(w->cls->icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(w->cls->proc);
    default: return 0;
    }
}
