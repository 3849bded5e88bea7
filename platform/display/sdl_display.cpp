#include "platform/display/sdl_display.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <ctime>
#include <vector>

#include "platform/display/sdl_display_impl.h"
#include "platform/display/sdl_handles.h"
#include "platform/display/sdl_image.h"
#include "platform/display/sdl_keys.h"
#include "platform/display/sdl_startup.h"
#include "platform/display/text_encoding.h"
#include "platform/display/x11_images.h"
#include "platform/display/x11_window.h"
#include "platform/gdi/dc.h"
#include "platform/user/user.h"

namespace display {
namespace {

// The monotonic clock does not jump when the wall clock is set. 2 s and 500,000,000 ns give
// 2500.0.
double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Hidden is dealt with in SetCursorShape before this is called. Shapes not listed, the plain arrow
// among them, become SDL's arrow. The result also serves as an index into Impl::cursors.
SDL_SystemCursor SystemCursor(user::CursorShape shape) {
    using user::CursorShape;
    switch (shape) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Packs the lParam of a key message: repeat count 1 in the low word, the low byte of SDL's
// scancode from bit 16, bit 30 for a key that was already down, bit 31 for a release. With
// scancode 4 a first press gives 0x00040001, a repeat 0x40040001 and a release 0xC0040001.
LPARAM KeyData(const SDL_KeyboardEvent& event, bool alt) {
    bool up = event.type == SDL_KEYUP;
    LPARAM data = 1 | static_cast<LPARAM>(event.keysym.scancode & 0xFF) << 16;
    if (alt) data |= KF_ALTDOWN_LPARAM;
    if (up || event.repeat) data |= static_cast<LPARAM>(1) << 30;
    if (up) data |= static_cast<LPARAM>(static_cast<DWORD>(1u) << 31);
    return data;
}

}  // namespace

SdlDisplay::SdlDisplay(int scale) : impl_(std::make_unique<Impl>(*this, scale)) {}

// On failure returns null and, if error is given, puts the reason there. On success the display is
// already installed in the user layer, so the caller must keep the returned object alive for as
// long as windows are in use.
std::unique_ptr<SdlDisplay> SdlDisplay::Open(int scale, std::string* error) {
    // Without a desktop to talk to, SDL would fall back to its offscreen
    // driver and show nothing; ask for the desktop's own driver instead.
    if (!Set("SDL_VIDEODRIVER")) {
        // A driver named in SDL_VIDEODRIVER wins over this choice. Where both DISPLAY and
        // WAYLAND_DISPLAY are set, X11 is taken.
        if (Set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // A Wayland session always has its runtime directory; without it the
        // client library would only add a complaint of its own.
        else if (Set("WAYLAND_DISPLAY") && Set("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        else {
            if (error) *error = "neither DISPLAY nor a Wayland session is set";
            return nullptr;
        }
    }
    // SDL by default asks an X11 compositor to step aside for its windows, which suits full-screen
    // games rather than ordinary windows.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Our pixels are painted in memory: the desktop's own shared-memory
    // images show them at once, where SDL's default (a GPU texture behind
    // the window surface) first spends a hundred milliseconds or more
    // bringing up OpenGL for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C ends the program as usual
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on a window counts
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    int initialised = -1;
    {
        // The inner braces limit this object's life to the initialisation; the result is declared
        // outside so that it can be checked afterwards.
        sdl::StartupEnvironment lean;
        initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (initialised != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Asked only now, because the driver in use is known only once the video subsystem runs.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) x11::SurviveVanishedWindows();
    // Without text input switched on SDL sends no SDL_TEXTINPUT events, and HandleText would get
    // nothing.
    SDL_StartTextInput();
    std::unique_ptr<SdlDisplay> display(new SdlDisplay(scale));
    user::SetDisplay(display.get());
    return display;
}

// The order matters. The user layer lets go first so that it makes no more calls here. Then Impl
// is destroyed by hand, because its windows and cursors must be freed while SDL's video still
// runs; left to the member destructors, that would happen after the quit.
SdlDisplay::~SdlDisplay() {
    if (user::Display() == this) user::SetDisplay(nullptr);
    impl_.reset();
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlDisplay::Impl::Native* SdlDisplay::Impl::Find(HWND hwnd) {
    auto found = natives.find(hwnd);
    return found == natives.end() ? nullptr : &found->second;
}

// Asks SDL for the focus as it is now, not as it was when an event was queued. No focus, or focus
// on a window not in the maps, counts as no popup.
bool SdlDisplay::Impl::FocusOnPopup() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    HWND hwnd = focus ? FromId(SDL_GetWindowID(focus)) : nullptr;
    Native* native = hwnd ? Find(hwnd) : nullptr;
    return native && !native->activates;
}

// Null for a window already destroyed. Events for it may still be queued, and Handle drops window
// and mouse events that find no HWND here.
HWND SdlDisplay::Impl::FromId(Uint32 windowId) const {
    auto found = byId.find(windowId);
    return found == byId.end() ? nullptr : found->second;
}

// Makes the window hidden; ShowNative puts it on the desktop later, after its frame, owner and
// declared actions are in place. The hints and flags must be settled before SDL_CreateWindow.
void SdlDisplay::CreateNative(const user::NativeWindowInfo& info) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!info.decorated) flags |= SDL_WINDOW_BORDERLESS;
    // Menus and lists: override-redirect on X11, so the desktop neither
    // decorates them nor moves the keyboard to them.
    if (!info.activates) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
    if (info.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const int scale = impl_->scale;
    // An empty or reversed rectangle still gives a window one unit wide and high.
    int width = std::max<int>(1, info.screenRect.right - info.screenRect.left);
    int height = std::max<int>(1, info.screenRect.bottom - info.screenRect.top);
    // Dialogs are dialogs to the window manager: a frame of their kind, and
    // kept with their owner.
    if (info.dialog) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    // Our frame line goes around the window, where nobody else frames it.
    const int line = info.decorated && impl_->bareX.value_or(false) ? scale : 0;
    // With scale 2, left 50 and a frame line of 2, SDL gets 98 and the content lands at 100. For
    // the first window bareX is still unset, so the line is 0 here and the position is put right
    // further down.
    SDL_Window* window = SDL_CreateWindow(info.title.c_str(), info.screenRect.left * scale - line,
                                          info.screenRect.top * scale - line, width * scale, height * scale, flags);
    // Hints hold for the whole process, so the dialog type must be taken back before another
    // window is created.
    if (info.dialog) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, nullptr);
    // No entry is made for a window that failed, so later calls for this HWND find nothing and
    // return.
    if (!window) return;
    Impl::Native native;
    native.window.reset(window);
    native.decorated = info.decorated;
    native.activates = info.activates;
    native.dialog = info.dialog;
    native.owner = info.owner;
    if (info.dialog) {
        if (Impl::Native* owner = impl_->Find(info.owner)) SDL_SetWindowModalFor(window, owner->window.get());
    }
    if (info.decorated) x11::SetFrameActions(window, {info.minimizeBox, info.maximizeBox, info.sizable});
    // Looking for a window manager takes a window, so the first one created answers for those that
    // follow. If it is decorated and the desktop is bare, it was placed without room for its frame
    // line and is moved out by one line now.
    if (!impl_->bareX) {
        impl_->bareX = !x11::WindowManagerRunning(window);
        if (info.decorated && *impl_->bareX)
            SDL_SetWindowPosition(window, info.screenRect.left * scale - scale, info.screenRect.top * scale - scale);
    }
    if (info.decorated && *impl_->bareX) {
        native.frameLine = scale;
        x11::SetFrameLine(window, native.frameLine);
    }
    impl_->byId[SDL_GetWindowID(window)] = info.hwnd;
    impl_->natives[info.hwnd] = std::move(native);
}

void SdlDisplay::DestroyNative(HWND hwnd) {
    auto found = impl_->natives.find(hwnd);
    if (found == impl_->natives.end()) return;
    // These facts and the window id are read before the entry is erased, since erasing it destroys
    // the SDL window.
    bool hadKeyboard = SDL_GetKeyboardFocus() == found->second.window.get();
    bool popup = !found->second.activates;
    bool bareX = !x11::WindowManagerRunning(found->second.window.get());
    impl_->byId.erase(SDL_GetWindowID(found->second.window.get()));
    impl_->natives.erase(found);
    // A desktop without a window manager may have handed the keyboard to the
    // popup, and gives it to nobody when a window it sat on goes; it goes back
    // to the window that is active for the window system.
    if ((hadKeyboard && popup) || bareX) {
        // With no active window, or one without a native counterpart, the focus is left alone.
        if (Impl::Native* active = impl_->Find(GetActiveWindow())) SDL_SetWindowInputFocus(active->window.get());
    }
}

void SdlDisplay::ShowNative(HWND hwnd, user::NativeShow state) {
    Impl::Native* native = impl_->Find(hwnd);
    if (!native) return;
    SDL_Window* window = native->window.get();
    switch (state) {
    case user::NativeShow::Hidden: SDL_HideWindow(window); break;
    case user::NativeShow::Normal:
        // A minimised window has to be restored; showing it would not bring it back.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
        // A dialog whose owner waits for it (the owner is disabled) says so
        // before it maps, when the window manager reads its state.
        if (native->dialog && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) && !IsWindowEnabled(native->owner))
            x11::DeclareModal(window);
        SDL_ShowWindow(window);
        break;
    case user::NativeShow::Minimized:
        // CreateNative leaves windows hidden, so one that starts out minimised is shown first.
        SDL_ShowWindow(window);
        SDL_MinimizeWindow(window);
        break;
    }
}

void SdlDisplay::MoveNative(HWND hwnd, const RECT& screenRect) {
    Impl::Native* native = impl_->Find(hwnd);
    if (!native) return;
    SDL_Window* window = native->window.get();
    const int scale = impl_->scale;
    int width = std::max<int>(1, screenRect.right - screenRect.left) * scale;
    int height = std::max<int>(1, screenRect.bottom - screenRect.top) * scale;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A plain move leaves the size alone and so causes no resize.
    if (w != width || h != height) SDL_SetWindowSize(window, width, height);
    // The given rectangle is the content's, so the frame line is taken off: left 50 at scale 2
    // with a line of 2 gives 98. HandleWindowEvent adds the line again when the move is reported.
    SDL_SetWindowPosition(window, screenRect.left * scale - native->frameLine, screenRect.top * scale - native->frameLine);
}

void SdlDisplay::SetNativeTitle(HWND hwnd, const std::string& title) {
    if (Impl::Native* native = impl_->Find(hwnd)) SDL_SetWindowTitle(native->window.get(), title.c_str());
}

void SdlDisplay::SetNativeIcon(HWND hwnd, HICON big, HICON small) {
    Impl::Native* native = impl_->Find(hwnd);
    if (!native) return;
    // The desktop scales one image for the title bar and the task list; the
    // big one scales down better than the small one scales up.
    sdl::SurfacePtr icon = sdl::SurfaceFromIcon(big ? big : small);
    // If no image can be made, the window keeps the icon it had.
    if (!icon) return;
    // SDL keeps its own copy, so the surface may be freed on return.
    SDL_SetWindowIcon(native->window.get(), icon.get());
    native->hasIcon = true;
}

void SdlDisplay::ActivateNative(HWND hwnd) {
    Impl::Native* native = impl_->Find(hwnd);
    if (!native) return;
    SDL_Window* window = native->window.get();
    SDL_RaiseWindow(window);
    // On bare X raising asks nobody for the keyboard: take it.
    if (x11::WindowManagerRunning(window)) return;
    // X refuses the keyboard to a window that is not on the screen, so a hidden one is left out.
    // Popups are not given it either.
    if (native->activates && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(window);
    impl_->RaiseOwnedAbove(hwnd);
}

// Goes down the ownership tree, raising each owned window before those it owns itself: where A
// owns B and B owns C, B comes up first and C lands on top. A hidden window is skipped together
// with what it owns. Ownership must not form a circle, or the recursion would not end.
void SdlDisplay::Impl::RaiseOwnedAbove(HWND owner) {
    for (auto& [hwnd, native] : natives) {
        if (native.owner != owner || !(SDL_GetWindowFlags(native.window.get()) & SDL_WINDOW_SHOWN)) continue;
        SDL_RaiseWindow(native.window.get());
        RaiseOwnedAbove(hwnd);
    }
}

void SdlDisplay::Present(HWND hwnd, HBITMAP backBuffer, const std::vector<RECT>& dirty) {
    Impl::Native* native = impl_->Find(hwnd);
    if (!native || dirty.empty()) return;
    SDL_Window* window = native->window.get();
    const int scale = impl_->scale;
    if (!native->images) native->images = std::make_unique<x11::WindowImages>(window);
    x11::WindowImages& images = *native->images;
    if (images.Format()) {
        SDL_Point size{};
        SDL_GetWindowSize(window, &size.x, &size.y);
        auto put = [&](const SDL_Surface& band, SDL_Point at) {
            images.Put(band.pixels, band.pitch, band.w, band.h, at.x, at.y);
        };
        const bool copied = sdl::CopyInBands(backBuffer, images.Format(), size, scale, dirty.data(),
                                             static_cast<int>(dirty.size()), native->bands, put);
        images.Finish();
        if (!copied) return;
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!sdl::CopyToSurface(backBuffer, surface, scale, dirty.data(), static_cast<int>(dirty.size()))) return;
        std::vector<SDL_Rect> rects;
        rects.reserve(dirty.size());
        for (const RECT& rc : dirty) {
            int left = std::max<int>(rc.left * scale, 0), top = std::max<int>(rc.top * scale, 0);
            int right = std::min<int>(rc.right * scale, surface->w), bottom = std::min<int>(rc.bottom * scale, surface->h);
            if (right > left && bottom > top) rects.push_back({left, top, right - left, bottom - top});
        }
        if (rects.empty()) return;
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    }
    if (impl_->firstFrameAtMs < 0 && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
        impl_->firstFrameAtMs = MonotonicMs();
}

void SdlDisplay::SetCursorShape(user::CursorShape shape) {
    if (shape == user::CursorShape::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SystemCursor id = SystemCursor(shape);
    // A reference into the cache, so a cursor made below stays there for the next use. If SDL
    // cannot make it, the previous shape remains.
    sdl::CursorPtr& cursor = impl_->cursors[id];
    if (!cursor) cursor.reset(SDL_CreateSystemCursor(id));
    if (cursor) SDL_SetCursor(cursor.get());
    // Needed even when the shape is unchanged, since an earlier Hidden may have switched the
    // cursor off.
    SDL_ShowCursor(SDL_ENABLE);
}

// SDL's call names no window, so the handle only decides between on and off.
void SdlDisplay::CaptureMouse(HWND hwnd) { SDL_CaptureMouse(hwnd ? SDL_TRUE : SDL_FALSE); }

// A negative timeout waits until something comes, and zero only looks. After the first event the
// rest of the queue is emptied without waiting, so the caller sees all pending input at once.
void SdlDisplay::WaitForInput(int timeoutMs) {
    SDL_Event event;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (!got) return;
    impl_->Handle(event);
    while (SDL_PollEvent(&event)) impl_->Handle(event);
}

// If SDL cannot tell the bounds, 1024 by 768 stands. Both corners are converted, so a 1920 by 1080
// display at scale 2 is reported as 960 by 540.
RECT SdlDisplay::ScreenRect() {
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &bounds);
    POINT topLeft = impl_->Unscaled(bounds.x, bounds.y);
    POINT bottomRight = impl_->Unscaled(bounds.x + bounds.w, bounds.y + bounds.h);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::uint64_t SdlDisplay::NowMs() { return SDL_GetTicks64(); }

// Gives the state SDL holds at the time of the call, which need not be that of the event being
// handled; HandleMouseButton corrects for its own button.
WPARAM SdlDisplay::Impl::MouseKeys() const {
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    SDL_Keymod mods = SDL_GetModState();
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
    if (mods & KMOD_SHIFT) keys |= MK_SHIFT;
    if (mods & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

// Must run while the focus event is being handled, when the next events in the queue are those
// right behind it. It only peeks, so the presses still come through Handle, where they are
// recognised and dropped. Looks at 16 events at most and stops at the first that is not a fresh
// key press.
void SdlDisplay::Impl::NoteMadeUpPresses() {
    SDL_Event queued[16];
    int count = SDL_PeepEvents(queued, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count && queued[i].type == SDL_KEYDOWN && !queued[i].key.repeat; ++i)
        madeUpPresses.push_back(queued[i].key);
}

void SdlDisplay::Impl::Handle(const SDL_Event& event) {
    // Each key press uses up one noted entry, whether it matches or not, and any other kind of
    // event clears the list. Ctrl and A held while focus arrives are thus dropped once each, and a
    // later press of A gets through.
    if (event.type == SDL_KEYDOWN && !madeUpPresses.empty()) {
        const SDL_KeyboardEvent& next = madeUpPresses.front();
        bool madeUp = next.timestamp == event.key.timestamp && next.keysym.scancode == event.key.keysym.scancode;
        // The comparison comes first because next refers to the entry erased here.
        madeUpPresses.erase(madeUpPresses.begin());
        if (madeUp) return;
    } else {
        madeUpPresses.clear();
    }
    // After the clearing above, which would otherwise wipe the new list at once.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) NoteMadeUpPresses();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (HWND hwnd = FromId(event.window.windowID)) HandleWindowEvent(hwnd, event.window);
        break;
    case SDL_MOUSEMOTION:
        if (HWND hwnd = FromId(event.motion.windowID)) {
            POINT pt = Unscaled(event.motion.x, event.motion.y);
            if (Native* native = Find(hwnd)) native->lastMouse = pt;
            user::InjectMouse(hwnd, WM_MOUSEMOVE, pt, MouseKeys());
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (HWND hwnd = FromId(event.button.windowID)) HandleMouseButton(hwnd, event.button);
        break;
    case SDL_MOUSEWHEEL:
        if (HWND hwnd = FromId(event.wheel.windowID)) {
            Native* native = Find(hwnd);
            // One notch away from the user gives 120. A flipped wheel reports the opposite sign,
            // which is turned back.
            int delta = event.wheel.y * WHEEL_DELTA;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            // The delta goes in the high word. Casting through SHORT and WORD keeps a negative
            // value from spilling over: -120 becomes 0xFF88 there, and the key flags below it stay
            // intact.
            WPARAM keys = MouseKeys() | (static_cast<WPARAM>(static_cast<WORD>(static_cast<SHORT>(delta))) << 16);
            user::InjectMouse(hwnd, WM_MOUSEWHEEL, native ? native->lastMouse : POINT{0, 0}, keys);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text);
        break;
    default:
        break;
    }
}

void SdlDisplay::Impl::HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event) {
    Native* native = Find(hwnd);
    bool popup = native && !native->activates;
    // Popups never take part in activation, whatever the desktop does with
    // its keyboard focus: a menu opening must not deactivate its dialog.
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (popup) return;
        // The focus went from a window to one of our popups, so the window remains the active one.
        if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && FocusOnPopup()) return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: user::InjectClose(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: user::InjectActivate(hwnd, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: user::InjectActivate(hwnd, false); break;
    case SDL_WINDOWEVENT_MINIMIZED: user::InjectMinimized(hwnd, true); break;
    case SDL_WINDOWEVENT_RESTORED: user::InjectMinimized(hwnd, false); break;
    case SDL_WINDOWEVENT_MOVED: {
        // Reverses MoveNative: SDL reports 98, a line of 2 makes it 100, and at scale 2 the user
        // layer gets 50.
        int line = native ? native->frameLine : 0;
        user::InjectMoved(hwnd, Unscaled(event.data1 + line, event.data2 + line));
        break;
    }
    // In all three cases the window needs its pixels again, so the user layer is told to repaint.
    // The new size carried by a resize event is not passed on.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: user::InjectExposed(hwnd); break;
    case SDL_WINDOWEVENT_LEAVE: user::InjectMouseExit(hwnd); break;
    default: break;
    }
}

// Buttons other than left, right and middle have no message here and are dropped.
void SdlDisplay::Impl::HandleMouseButton(HWND hwnd, const SDL_MouseButtonEvent& event) {
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    UINT msg;
    WPARAM flag;
    switch (event.button) {
    case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP, flag = MK_LBUTTON; break;
    case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP, flag = MK_RBUTTON; break;
    case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP, flag = MK_MBUTTON; break;
    default: return;
    }
    // SDL's button state may lag the event (and does for queued ones).
    WPARAM keys = down ? (MouseKeys() | flag) : (MouseKeys() & ~flag);
    if (down && !IsWindowEnabled(hwnd)) {
        // A click on an owner that a modal dialog disabled brings the dialog
        // forward, as on Windows; the window system drops the click.
        HWND active = GetActiveWindow();
        if (active && active != hwnd) self.ActivateNative(active);
    }
    POINT pt = Unscaled(event.x, event.y);
    if (Native* native = Find(hwnd)) native->lastMouse = pt;
    user::InjectMouse(hwnd, msg, pt, keys);
}

void SdlDisplay::Impl::HandleKey(const SDL_KeyboardEvent& event) {
    UINT vk = sdl::VirtualKey(event.keysym.sym);
    // A key without a virtual key code is dropped here; any text it types still arrives through
    // HandleText.
    if (!vk) return;
    bool up = event.type == SDL_KEYUP;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Alt combinations and F10 are the system's keys on Windows.
    bool system = alt || vk == VK_MENU || vk == VK_F10;
    UINT msg = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    // The Alt key itself makes a system message but does not carry the Alt flag, and neither does
    // F10 pressed alone. F10 with Alt held carries it.
    user::InjectKey(msg, vk, KeyData(event, alt && vk != VK_MENU));
}

void SdlDisplay::Impl::HandleText(const SDL_TextInputEvent& event) {
    // Alt+key and Ctrl+key are commands, not typing (AltGr is typing).
    SDL_Keymod mods = SDL_GetModState();
    // Left Alt blocks text in any combination. Ctrl blocks it unless right Alt is down too, which
    // is how AltGr can show up.
    if ((mods & KMOD_LALT) || ((mods & KMOD_CTRL) && !(mods & KMOD_RALT))) return;
    // One message per converted byte. The cast matters where char is signed: byte 0xE9 must arrive
    // as 233, not as a negative number.
    for (char c : ToWindows1252(event.text)) user::InjectChar(static_cast<unsigned char>(c));
}

}  // namespace display
