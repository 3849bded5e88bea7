#include "platform/display/x11_images.h"

#include <bit>

#include <SDL.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/display/x11_handle.h"

namespace display::x11 {

struct WindowImages::Target {
    Handle h;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

WindowImages::WindowImages(SDL_Window* window) {
    Handle h = HandleOf(window);
    XWindowAttributes attributes{};
    // SDL picks a direct colour visual where there is one (for gamma
    // ramps) and fills its colour map with the identity.
    if (!h.display || !XGetWindowAttributes(h.display, h.window, &attributes) || !attributes.visual ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        attributes.depth != 24)
        return;
    Visual* visual = attributes.visual;
    format_ = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual->red_mask),
                                         static_cast<Uint32>(visual->green_mask),
                                         static_cast<Uint32>(visual->blue_mask), 0);
    if (format_ == SDL_PIXELFORMAT_UNKNOWN) return;
    target_.reset(new Target{h, visual, attributes.depth, XCreateGC(h.display, h.window, 0, nullptr)});
}

WindowImages::~WindowImages() {
    if (target_) XFreeGC(target_->h.display, target_->gc);
}

void WindowImages::Finish() {
    if (target_) XSync(target_->h.display, False);
}

void WindowImages::Put(const void* pixels, int pitch, int width, int height, int x, int y) {
    if (!target_) return;
    XImage* image = XCreateImage(target_->h.display, target_->visual, static_cast<unsigned>(target_->depth), ZPixmap,
                                 0, static_cast<char*>(const_cast<void*>(pixels)), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, pitch);
    if (!image) return;
    // The words are in this machine's order; Xlib swaps for a server of
    // the other.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(target_->h.display, target_->h.window, target_->gc, image, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // the caller's
    XDestroyImage(image);
}

bool ShownImage(SDL_Window* window, int* width, int* height, std::vector<std::uint32_t>* rgb) {
    Handle h = HandleOf(window);
    XWindowAttributes attributes{};
    if (!h.display || !XGetWindowAttributes(h.display, h.window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(h.display, h.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const Visual* visual = attributes.visual;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xFF;
    };
    rgb->clear();
    rgb->reserve(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            rgb->push_back(channel(pixel, visual->red_mask) << 16 | channel(pixel, visual->green_mask) << 8 |
                           channel(pixel, visual->blue_mask));
        }
    }
    XDestroyImage(image);
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

}  // namespace display::x11
