#include "platform/display/sdl_display_probe.h"

#include <algorithm>
#include <cstring>

#include "platform/display/sdl_display_impl.h"
#include "platform/display/sdl_keys.h"
#include "platform/display/x11_images.h"
#include "platform/display/x11_window.h"
#include "platform/gdi/dc.h"

namespace display {

SdlDisplayProbe::SdlDisplayProbe(SdlDisplay& display) : impl_(*display.impl_) {}

double SdlDisplayProbe::FirstFrameAtMs() const { return impl_.firstFrameAtMs; }

SdlDisplayProbe::NativeState SdlDisplayProbe::State(HWND hwnd) const {
    NativeState state;
    const SdlDisplay::Impl::Native* native = impl_.Find(hwnd);
    if (!native) return state;
    SDL_Window* window = native->window.get();
    Uint32 flags = SDL_GetWindowFlags(window);
    state.exists = true;
    state.shown = (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
    state.borderless = (flags & SDL_WINDOW_BORDERLESS) != 0;
    state.hasIcon = native->hasIcon;
    state.keyboard = SDL_GetKeyboardFocus() == window;
    state.title = SDL_GetWindowTitle(window);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    x += native->frameLine;
    y += native->frameLine;
    state.screenRect = {x, y, x + w, y + h};
    x11::Declaration declared = x11::Declared(window);
    state.dialog = declared.dialog;
    state.modal = declared.modal;
    state.frameLine = declared.frameLine;
    state.managed = x11::WindowManagerRunning(window);
    state.minimizeBox = !declared.actionsDeclared || declared.actions.minimize;
    state.maximizeBox = !declared.actionsDeclared || declared.actions.maximize;
    for (const auto& [other, otherNative] : impl_.natives) {
        if (declared.transientFor && x11::WindowId(otherNative.window.get()) == declared.transientFor)
            state.transientFor = other;
    }
    return state;
}

COLORREF SdlDisplayProbe::Shown::At(POINT pt) const {
    if (pt.x < 0 || pt.y < 0 || pt.x >= width || pt.y >= height) return CLR_INVALID;
    return pixels[static_cast<std::size_t>(pt.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(pt.x)];
}

SdlDisplayProbe::Shown SdlDisplayProbe::ShownImage(HWND hwnd) const {
    Shown shown;
    const SdlDisplay::Impl::Native* native = impl_.Find(hwnd);
    if (!native) return shown;
    SDL_Window* window = native->window.get();
    std::vector<std::uint32_t> rgb;
    if (x11::ShownImage(window, &shown.width, &shown.height, &rgb)) {
        for (std::uint32_t c : rgb) shown.pixels.push_back(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        return shown;
    }
    if (x11::WindowId(window)) return shown;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return shown;
    shown.width = surface->w;
    shown.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                        std::min<int>(4, surface->format->BytesPerPixel));
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            shown.pixels.push_back(RGB(r, g, b));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return shown;
}

bool SdlDisplayProbe::PushClick(HWND top, POINT surfacePoint) {
    SdlDisplay::Impl::Native* native = impl_.Find(top);
    if (!native) return false;
    Uint32 id = SDL_GetWindowID(native->window.get());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = surfacePoint.x;
    motion.motion.y = surfacePoint.y;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.clicks = 1;
    press.button.x = surfacePoint.x;
    press.button.y = surfacePoint.y;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    return SDL_PushEvent(&motion) > 0 && SDL_PushEvent(&press) > 0 && SDL_PushEvent(&release) > 0;
}

bool SdlDisplayProbe::PushKey(HWND top, UINT vk, bool down, bool alt) {
    SdlDisplay::Impl::Native* native = impl_.Find(top);
    SDL_Keycode key = sdl::Keycode(vk);
    if (!native || key == SDLK_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(native->window.get());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return SDL_PushEvent(&event) > 0;
}

bool SdlDisplayProbe::PushText(HWND top, const std::string& utf8) {
    SdlDisplay::Impl::Native* native = impl_.Find(top);
    SDL_Event event{};
    if (!native || utf8.size() >= sizeof event.text.text) return false;
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(native->window.get());
    std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
    return SDL_PushEvent(&event) > 0;
}

bool SdlDisplayProbe::PushClose(HWND top) {
    SdlDisplay::Impl::Native* native = impl_.Find(top);
    if (!native) return false;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(native->window.get());
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    return SDL_PushEvent(&close) > 0;
}

bool SdlDisplayProbe::PushMoved(HWND top, POINT screenPoint) {
    SdlDisplay::Impl::Native* native = impl_.Find(top);
    if (!native) return false;
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = SDL_GetWindowID(native->window.get());
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    // SDL places a window by the outer corner of our frame line.
    moved.window.data1 = screenPoint.x - native->frameLine;
    moved.window.data2 = screenPoint.y - native->frameLine;
    return SDL_PushEvent(&moved) > 0;
}

}  // namespace display
