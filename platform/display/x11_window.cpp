#include "platform/display/x11_window.h"

#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/display/x11_handle.h"

namespace display::x11 {
namespace {

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window manager's check window can go at any moment (a manager that
// quits or restarts); asking about it then is an error that Xlib's default
// handler answers by ending the program.
class ErrorsIgnored {
public:
    // X errors arrive later than the requests that caused them. Syncing before the switch lets
    // errors of earlier requests reach the handler they belong to.
    explicit ErrorsIgnored(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(&IgnoreError);
    }
    // Waits for the answers to everything asked inside the scope before the old handler returns;
    // without it a late error would reach that handler.
    ~ErrorsIgnored() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

bool g_survivingVanishedWindows = false;
int (*g_previousErrorHandler)(Display*, XErrorEvent*) = nullptr;

// Drops BadWindow alone and passes other errors to the handler found at installation.
int DropVanishedWindowErrors(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// The Motif hints' layout and flags, as every window manager reads them.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncResize = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncMinimize = 1L << 3;
constexpr long kMwmFuncMaximize = 1L << 4;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorResizeHandle = 1L << 2;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;
constexpr long kMwmDecorMinimize = 1L << 5;
constexpr long kMwmDecorMaximize = 1L << 6;
constexpr int kMwmHintsLength = 5;

// The property's 32-bit items (longs, as Xlib hands them); empty when unset.
template <typename Item>
std::vector<Item> Property(const Handle& h, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    // Reads at most 64 items and leaves the property in place. A property of another type comes
    // back with a count of 0. Xlib stores each 32-bit item in a long, so Item must be as wide as a
    // long, as Atom and Window are.
    if (XGetWindowProperty(h.display, window, property, 0, 64, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<Item*>(data);
        items.assign(values, values + count);
    }
    // Xlib can allocate a buffer even for a property without items, so freeing depends on the
    // pointer and not on the count.
    if (data) XFree(data);
    return items;
}

}  // namespace

// The flag makes repeated calls harmless: a second installation would record
// DropVanishedWindowErrors as its own predecessor, and the first other error would recurse without
// end.
void SurviveVanishedWindows() {
    if (g_survivingVanishedWindows) return;
    g_previousErrorHandler = XSetErrorHandler(&DropVanishedWindowErrors);
    g_survivingVanishedWindows = true;
}

bool WindowManagerRunning(SDL_Window* window) {
    Handle h = HandleOf(window);
    if (!h.display) return true;  // not X11: the compositor manages every window
    Atom check = Intern(h.display, "_NET_SUPPORTING_WM_CHECK");
    std::vector<Window> root = Property<Window>(h, DefaultRootWindow(h.display), check, XA_WINDOW);
    if (root.empty()) return false;
    // A window manager that died leaves its property behind, but not its window.
    ErrorsIgnored gone(h.display);
    std::vector<Window> own = Property<Window>(h, root.front(), check, XA_WINDOW);
    // The check window has to name itself: if the root says 0x400001, window 0x400001 must carry
    // the same property with the value 0x400001. A vanished window gives an empty list, hence
    // false.
    return !own.empty() && own.front() == root.front();
}

// Appends, so states already in the list stay. Window managers read this property when a window is
// mapped and own it afterwards, so the call belongs before the window is shown.
void DeclareModal(SDL_Window* window) {
    Handle h = HandleOf(window);
    if (!h.display) return;
    Atom modal = Intern(h.display, "_NET_WM_STATE_MODAL");
    XChangeProperty(h.display, h.window, Intern(h.display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&modal), 1);
    XFlush(h.display);
}

void SetFrameActions(SDL_Window* window, const FrameActions& actions) {
    Handle h = HandleOf(window);
    if (!h.display) return;
    // Moving and closing are granted to every window; the rest is added in pairs, the permission
    // and its button or handle. With minimize alone, functions are 4 + 32 + 8 = 44 and decorations
    // 2 + 8 + 16 + 32 = 58.
    long functions = kMwmFuncMove | kMwmFuncClose;
    long decorations = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu;
    if (actions.minimize) functions |= kMwmFuncMinimize, decorations |= kMwmDecorMinimize;
    if (actions.maximize) functions |= kMwmFuncMaximize, decorations |= kMwmDecorMaximize;
    if (actions.resize) functions |= kMwmFuncResize, decorations |= kMwmDecorResizeHandle;
    // An array of long although the format is 32, because Xlib takes 32-bit items as longs. The
    // first item says which of the following ones count.
    long hints[kMwmHintsLength] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
    Atom property = Intern(h.display, "_MOTIF_WM_HINTS");
    XChangeProperty(h.display, h.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), kMwmHintsLength);
    XFlush(h.display);
}

// The X border lies outside the window's own pixels, so the drawing area and its coordinates stay
// the same. A width of 0 removes the line.
void SetFrameLine(SDL_Window* window, int width) {
    Handle h = HandleOf(window);
    if (!h.display) return;
    XSetWindowBorder(h.display, h.window, BlackPixel(h.display, DefaultScreen(h.display)));
    XSetWindowBorderWidth(h.display, h.window, static_cast<unsigned>(width));
    XFlush(h.display);
}

// Reads the properties back from the X server instead of remembering what was set, so it also
// shows what SDL or the window manager wrote.
Declaration Declared(SDL_Window* window) {
    Declaration declared;
    Handle h = HandleOf(window);
    if (!h.display) return declared;
    Atom dialog = Intern(h.display, "_NET_WM_WINDOW_TYPE_DIALOG");
    for (Atom type : Property<Atom>(h, h.window, Intern(h.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM))
        declared.dialog = declared.dialog || type == dialog;
    Atom modal = Intern(h.display, "_NET_WM_STATE_MODAL");
    for (Atom state : Property<Atom>(h, h.window, Intern(h.display, "_NET_WM_STATE"), XA_ATOM))
        declared.modal = declared.modal || state == modal;
    Window owner = 0;
    // X ids fit in 32 bits, so the cast loses nothing and the value compares directly with
    // WindowId.
    if (XGetTransientForHint(h.display, h.window, &owner)) declared.transientFor = static_cast<std::uint32_t>(owner);
    Atom motif = Intern(h.display, "_MOTIF_WM_HINTS");
    std::vector<long> hints = Property<long>(h, h.window, motif, motif);
    // The functions item counts only when its flag is set; otherwise actionsDeclared stays as it
    // was, telling no declaration from one that allows nothing.
    if (hints.size() >= 2 && (hints[0] & kMwmHintsFunctions)) {
        declared.actionsDeclared = true;
        declared.actions.minimize = (hints[1] & kMwmFuncMinimize) != 0;
        declared.actions.maximize = (hints[1] & kMwmFuncMaximize) != 0;
        declared.actions.resize = (hints[1] & kMwmFuncResize) != 0;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(h.display, h.window, &attributes)) declared.frameLine = attributes.border_width;
    return declared;
}

// 0 when the window is null or not an X11 one.
std::uint32_t WindowId(SDL_Window* window) { return static_cast<std::uint32_t>(HandleOf(window).window); }

}  // namespace display::x11
