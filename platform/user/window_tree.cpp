// Creating and destroying windows, and walking the tree.
#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/user/dialog_state.h"
#include "platform/user/display_port.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

constexpr int kDefaultX = 100;
constexpr int kDefaultY = 100;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Needs w->surface to exist already. Without a display it leaves surface->native false, and the
// teardown code tests that flag before it touches a native window.
void CreateNativeFor(Window* w) {
    DisplayPort* display = Display();
    if (!display) return;
    NativeWindowInfo info;
    info.hwnd = w->handle;
    info.owner = w->owner;
    info.screenRect = w->rect;
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain border does not count as decorated.
    info.decorated = (w->style & WS_CAPTION) == WS_CAPTION;
    info.sysMenu = (w->style & WS_SYSMENU) != 0;
    info.dialog = info.decorated && w->owner;
    info.minimizeBox = (w->style & WS_MINIMIZEBOX) != 0 && info.decorated;
    info.maximizeBox = (w->style & WS_MAXIMIZEBOX) != 0 && info.decorated;
    info.sizable = (w->style & WS_THICKFRAME) != 0 && info.decorated;
    info.activates = !(w->exStyle & WS_EX_NOACTIVATE);
    info.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    info.title = w->text;
    display->CreateNative(info);
    w->surface->native = true;
}

// Sends WM_DESTROY to a parent before its children and WM_NCDESTROY after them. Each delivery can
// run code that removes windows, so the function works from the handle and looks the object up
// again.
void DestroyTree(Window* w) {
    HWND hwnd = w->handle;
    Deliver(hwnd, WM_DESTROY, 0, 0);
    w = FromHandle(hwnd);
    if (!w) return;
    std::vector<HWND> children;
    // Handles are copied because each child's Retire takes it out of w->children.
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) {
        if (Window* cw = FromHandle(c)) {
            // Also covers a child created during WM_DESTROY, which the earlier MarkDestroying pass
            // could not have seen.
            cw->destroying = true;
            DestroyTree(cw);
        }
    }
    KillWindowTimers(hwnd);
    PurgeMessages(hwnd);
    Deliver(hwnd, WM_NCDESTROY, 0, 0);
    w = FromHandle(hwnd);
    if (!w) return;
    ReleaseDialogState(w);
    if (w->surface) {
        if (w->surface->native && Display()) Display()->DestroyNative(hwnd);
        DropSurface(w);
    }
    Retire(w);
}

// Marks the whole subtree before any message goes out. DestroyWindow refuses a marked window, so a
// handler that calls it during teardown does not start a second one.
void MarkDestroying(Window* w) {
    w->destroying = true;
    for (Window* c : w->children) MarkDestroying(c);
}

}  // namespace

// Built on the first call and kept in a static pointer. The class "#32769" must be registered by
// then, because its procedure is read from the result.
Window* Desktop() {
    static Window* desktop = [] {
        Window* w = NewWindow();
        w->cls = FindClass("#32769");
        w->proc = w->cls->proc;
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        w->rect = ScreenRect();
        return w;
    }();
    // Refreshed on each call so that the rectangle follows the current screen size.
    desktop->rect = ScreenRect();
    return desktop;
}

LRESULT DesktopWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT || msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace user

using user::FromHandle;
using user::Window;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    const user::WindowClass* cls = user::FindClass(className);
    if (!cls) return nullptr;
    Window* parentWindow = FromHandle(parent);
    if (parentWindow == user::Desktop()) parentWindow = nullptr;
    bool child = (style & WS_CHILD) != 0;
    // A child's rectangle is measured in its parent's client area, so it cannot exist without one.
    if (child && !parentWindow) return nullptr;
    if (parent && !parentWindow && parent != HWND_DESKTOP) return nullptr;

    // From here on the window is in the table, so a refusal has to go through fail to take it out
    // again.
    Window* w = user::NewWindow();
    HWND hwnd = w->handle;
    w->cls = cls;
    w->proc = cls->proc;
    // The window stays hidden until ShowWindow at the end, while the CREATESTRUCT still carries
    // the style as requested.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    // The default in x decides both coordinates, and the y passed with it is ignored. Width and
    // height work the same way.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : user::kDefaultX;
        y = child ? 0 : user::kDefaultY;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : user::kDefaultWidth;
        height = child ? 0 : user::kDefaultHeight;
    }
    // Negative sizes collapse to empty: x = 10 with width -5 gives left = right = 10.
    w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    if (child) {
        // For a child the menu argument carries the control id, which GetDlgItem later compares.
        w->id = reinterpret_cast<LONG_PTR>(menu);
        w->parent = parentWindow;
        // New children go to the back of the z-order, whereas SetParent puts a moved one in front.
        parentWindow->children.push_back(w);
    } else {
        // Passing a control as parent makes its root window the owner.
        if (parentWindow) w->owner = user::RootOf(parentWindow)->handle;
        w->surface = std::make_unique<user::Surface>();
        // The extended style must be set by now, as it decides the place among the topmost
        // windows.
        user::AddTopLevel(w);
        user::ResizeSurface(w);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    CBT_CREATEWNDA cbt{&cs, HWND_TOP};
    // Finds the window by handle, since the callback that refused may have destroyed it already,
    // and then tears it down in the order DestroyWindow uses.
    auto fail = [&] {
        if (Window* dying = FromHandle(hwnd)) {
            user::MarkDestroying(dying);
            user::DestroyTree(dying);
        }
        user::Collect();
        return static_cast<HWND>(nullptr);
    };
    if (user::RunCbtHook(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)))
        return fail();
    // A window destroyed by the callback needs no cleanup, just a null result. The same check
    // follows the later messages.
    if (!FromHandle(hwnd)) return nullptr;
    if (!user::Deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return fail();
    if (!FromHandle(hwnd)) return nullptr;
    // The two messages refuse differently: WM_NCCREATE with zero, WM_CREATE with -1.
    if (user::Deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) return fail();
    w = FromHandle(hwnd);
    if (!w) return nullptr;
    // Made after WM_CREATE, so a refused window does not reach the display and a title or style
    // set in the handler is picked up.
    if (!child) user::CreateNativeFor(w);
    RECT client = w->ClientRect();
    user::Deliver(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (!(w = FromHandle(hwnd))) return nullptr;
    // Reports the client origin: a child at (10, 20) with edge 2 sends (12, 22). Top-level windows
    // have no edge to add.
    POINT origin = child ? POINT{w->rect.left + w->Edge(), w->rect.top + w->Edge()}
                         : POINT{w->rect.left, w->rect.top};
    user::Deliver(hwnd, WM_MOVE, 0,
                  MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if (!FromHandle(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, child ? SW_SHOW : SW_SHOWNORMAL);
    return FromHandle(hwnd) ? hwnd : nullptr;
}

// Runs in a fixed order: the hook may veto, owned windows go, the subtree is marked, the window is
// hidden and loses its input and focus state, and then DestroyTree sends the final messages.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || w->destroying || w == user::Desktop()) return FALSE;
    if (user::RunCbtHook(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
    if (!(w = FromHandle(hwnd))) return FALSE;
    // Owned windows go first, as Windows does.
    std::vector<HWND> owned;
    // Handles are gathered first because each nested DestroyWindow changes the top-level list.
    // Deeper levels of ownership are reached by the recursion.
    for (Window* top : user::TopLevels()) {
        if (top->owner == hwnd) owned.push_back(top->handle);
    }
    for (HWND o : owned) DestroyWindow(o);
    // Handlers of the owned windows may have destroyed this one, or begun to.
    if (!(w = FromHandle(hwnd)) || w->destroying) return FALSE;
    user::MarkDestroying(w);
    // Has to come before WS_VISIBLE is cleared below, since it tests that bit.
    if ((w->style & WS_VISIBLE) && w->parent && user::IsVisibleChain(w->parent))
        user::ExposeParentArea(w, w->rect);
    if (w->surface && w->surface->native && user::Display()) user::Display()->ShowNative(hwnd, user::NativeShow::Hidden);
    w->style &= ~WS_VISIBLE;
    user::ForgetInputState(w);
    user::ForgetFocusState(w);
    if ((w = FromHandle(hwnd))) user::DestroyTree(w);
    // Does nothing when called from inside a window procedure; the object then waits for a later
    // Collect.
    user::Collect();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FromHandle(hwnd) != nullptr; }

HWND GetDesktopWindow() { return user::Desktop()->handle; }

// An owned window with neither WS_CHILD nor WS_POPUP gives null here, though GWL_HWNDPARENT still
// returns its owner.
HWND GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = FromHandle(child);
    Window* p = FromHandle(newParent);
    // Moves children, not top-level windows. A new parent at or below w is refused, since the link
    // would form a ring and the climbs through parent would not end.
    if (!w || !w->parent || !p || user::IsDescendant(w, p)) return nullptr;
    HWND old = w->parent->handle;
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Done before unlinking, while the rectangle still refers to the old parent.
    if (visible) user::ExposeParentArea(w, w->rect);
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    // The rectangle keeps its numbers, so left = 10 now means 10 pixels into the new parent's
    // client area.
    w->parent = p;
    p->children.insert(p->children.begin(), w);
    if (visible) user::InvalidateWhole(w);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || w == user::Desktop()) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : user::Desktop()->handle;
    case GA_ROOT: return user::RootOf(w)->handle;
    // Climbs from each root to its owner's window until an owner is null or no longer resolves.
    case GA_ROOTOWNER: {
        Window* root = user::RootOf(w);
        while (Window* o = FromHandle(root->owner)) root = o;
        return root->handle;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) {
        // Top-level windows have no parent link, so the desktop's children come from the top-level
        // list.
        if (w == user::Desktop()) return user::TopLevels().empty() ? nullptr : user::TopLevels().front()->handle;
        return w->children.empty() ? nullptr : w->children.front()->handle;
    }
    if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
    const std::vector<Window*>& siblings = w->parent ? w->parent->children : user::TopLevels();
    auto it = std::find(siblings.begin(), siblings.end(), w);
    // The desktop ends here, as Desktop does not add itself to the list.
    if (it == siblings.end()) return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    // Gives the frontmost visible, enabled window owned directly by this one, or null.
    case GW_ENABLEDPOPUP: {
        for (Window* top : user::TopLevels()) {
            if (top->owner == hwnd && !(top->style & WS_DISABLED) && (top->style & WS_VISIBLE)) return top->handle;
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = FromHandle(parent);
    Window* w = FromHandle(hwnd);
    // A window is not its own child, unlike in IsDescendant.
    if (!p || !w || p == w) return FALSE;
    for (Window* a = w->parent; a; a = a->parent) {
        if (a == p) return TRUE;
        // The climb stops at a window without WS_CHILD, even if it has a parent.
        if (!(a->style & WS_CHILD)) break;
    }
    return FALSE;
}

// Searches direct children in z-order, so with duplicate ids the frontmost one is returned.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = FromHandle(dialog);
    if (!d) return nullptr;
    for (Window* c : d->children) {
        if (static_cast<int>(c->id) == id) return c->handle;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

namespace {
// Visits each window before its own children: A, A1, B when A holds A1. A false from the callback
// ends the whole walk, not just the current level.
bool EnumDescendants(Window* w, WNDENUMPROC proc, LPARAM param) {
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) {
        if (!FromHandle(c)) continue;
        if (!proc(c, param)) return false;
        // The callback may have destroyed the window, in which case its children are skipped.
        if (Window* cw = FromHandle(c)) {
            if (!EnumDescendants(cw, proc, param)) return false;
        }
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    Window* p = FromHandle(parent);
    if (!p || !proc) return FALSE;
    // The result is dropped, so stopping early still returns TRUE.
    EnumDescendants(p, proc, param);
    return TRUE;
}

namespace user {

HBITMAP BackBuffer(HWND top) {
    Window* w = FromHandle(top);
    return (w && w->surface) ? w->surface->buffer : nullptr;
}

// Returns copied handles, so the caller can destroy windows while going through them.
std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    for (Window* w : TopLevels()) out.push_back(w->handle);
    return out;
}

}  // namespace user
