#include "platform/display/sdl_image.h"

#include <algorithm>
#include <functional>

#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"

namespace display::sdl {

SurfacePtr SurfaceFromIcon(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return nullptr;
    gdi::PixelView color = gdi::Pixels(info.hbmColor);
    gdi::MonoView mask = gdi::MonoPixels(info.hbmMask);
    SurfacePtr surface;
    if (color.data) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, color.width, color.height, 32, SDL_PIXELFORMAT_ABGR8888));
    }
    if (surface && SDL_LockSurface(surface.get()) == 0) {
        for (int y = 0; y < color.height; ++y) {
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            const std::uint32_t* in = color.data + static_cast<std::ptrdiff_t>(y) * color.stride;
            for (int x = 0; x < color.width; ++x) {
                bool transparent = mask.data && x < mask.width && y < mask.height &&
                                   mask.data[static_cast<std::ptrdiff_t>(y) * mask.stride + x] != 0;
                out[x] = transparent ? 0u : (in[x] | 0xFF000000u);
            }
        }
        SDL_UnlockSurface(surface.get());
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return surface;
}

namespace {

// The area of the painter's pixels, each one repeated into a scale x scale
// block: nearest neighbour, so edges and text stay as sharp as drawn.
SurfacePtr Enlarged(const gdi::PixelView& view, const SDL_Rect& area, int scale) {
    SurfacePtr enlarged(SDL_CreateRGBSurfaceWithFormat(0, area.w * scale, area.h * scale, 32, SDL_PIXELFORMAT_XBGR8888));
    if (!enlarged) return nullptr;
    for (int y = 0; y < area.h; ++y) {
        const std::uint32_t* in = view.data + static_cast<std::ptrdiff_t>(area.y + y) * view.stride + area.x;
        auto* first = reinterpret_cast<Uint32*>(static_cast<Uint8*>(enlarged->pixels) + y * scale * enlarged->pitch);
        for (int x = 0; x < area.w; ++x) std::fill_n(first + x * scale, scale, in[x]);
        for (int copy = 1; copy < scale; ++copy)
            std::copy_n(first, area.w * scale, reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(first) + copy * enlarged->pitch));
    }
    return enlarged;
}

// The painter's 0x00BBGGRR words are XBGR8888 to SDL; a blit swizzles to
// whatever the target uses and ignores the undefined top byte.
SurfacePtr SourceOf(const gdi::PixelView& view) {
    SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(view.data, view.width, view.height, 32, view.stride * 4,
                                                         SDL_PIXELFORMAT_XBGR8888));
    if (source) SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    return source;
}

// The rectangles clipped to the buffer and to a target of width x height
// desktop pixels, as areas of the buffer; false when fn fails.
template <typename Fn>
bool ForEachArea(const gdi::PixelView& view, int width, int height, int scale, const RECT* rects, int count, Fn fn) {
    width = std::min(view.width, width / scale);
    height = std::min(view.height, height / scale);
    for (int i = 0; i < count; ++i) {
        int left = std::max<int>(rects[i].left, 0), top = std::max<int>(rects[i].top, 0);
        int right = std::min<int>(rects[i].right, width), bottom = std::min<int>(rects[i].bottom, height);
        if (right <= left || bottom <= top) continue;
        if (!fn(SDL_Rect{left, top, right - left, bottom - top})) return false;
    }
    return true;
}

// One area of the buffer into target at a point, each pixel as a scale x
// scale block.
bool CopyArea(const gdi::PixelView& view, SDL_Surface* source, const SDL_Rect& area, SDL_Surface* target, SDL_Point at,
              int scale) {
    SDL_Rect to{at.x, at.y, area.w * scale, area.h * scale};
    if (scale == 1) return SDL_BlitSurface(source, &area, target, &to) == 0;
    SurfacePtr enlarged = Enlarged(view, area, scale);
    if (!enlarged) return false;
    SDL_SetSurfaceBlendMode(enlarged.get(), SDL_BLENDMODE_NONE);
    return SDL_BlitSurface(enlarged.get(), nullptr, target, &to) == 0;
}

// A band's pixels: few enough that the scratch memory kept for them stays
// small beside the window's back buffer.
constexpr int kBandPixels = 8192;

// A surface of width x height in format over the scratch's pixels; the
// last one again when the band has its size.
SDL_Surface* BandOf(BandScratch& scratch, int width, int height, Uint32 format) {
    SDL_Surface* last = scratch.surface.get();
    if (last && last->w == width && last->h == height && last->format->format == format) return last;
    scratch.surface.reset();
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (scratch.pixels.size() < pixels) scratch.pixels.resize(pixels);
    scratch.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(scratch.pixels.data(), width, height, 32, width * 4, format));
    return scratch.surface.get();
}

}  // namespace

bool CopyToSurface(HBITMAP backBuffer, SDL_Surface* target, int scale, const RECT* rects, int count) {
    gdi::PixelView view = gdi::Pixels(backBuffer);
    if (!view.data || !target || scale < 1) return false;
    SurfacePtr source = SourceOf(view);
    if (!source) return false;
    return ForEachArea(view, target->w, target->h, scale, rects, count, [&](const SDL_Rect& area) {
        return CopyArea(view, source.get(), area, target, {area.x * scale, area.y * scale}, scale);
    });
}

bool CopyInBands(HBITMAP backBuffer, Uint32 format, SDL_Point targetSize, int scale, const RECT* rects, int count,
                 BandScratch& scratch, const std::function<void(const SDL_Surface& band, SDL_Point at)>& put) {
    gdi::PixelView view = gdi::Pixels(backBuffer);
    if (!view.data || scale < 1) return false;
    SurfacePtr source = SourceOf(view);
    if (!source) return false;
    return ForEachArea(view, targetSize.x, targetSize.y, scale, rects, count, [&](const SDL_Rect& area) {
        int rows = std::max(1, kBandPixels / (area.w * scale * scale));
        for (int y = area.y; y < area.y + area.h; y += rows) {
            SDL_Rect part{area.x, y, area.w, std::min(rows, area.y + area.h - y)};
            SDL_Surface* band = BandOf(scratch, part.w * scale, part.h * scale, format);
            if (!band || !CopyArea(view, source.get(), part, band, {0, 0}, scale)) return false;
            put(*band, {part.x * scale, part.y * scale});
        }
        return true;
    });
}

}  // namespace display::sdl
