#include "platform/gdi/painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/objects_internal.h"

namespace gdi {

Painter::Painter(Bitmap& surface, POINT offset, RECT clip) : surface_(surface), offset_(offset) {
    clip_.left = std::max<LONG>(clip.left, 0);
    clip_.top = std::max<LONG>(clip.top, 0);
    clip_.right = std::min<LONG>(clip.right, surface.width);
    clip_.bottom = std::min<LONG>(clip.bottom, surface.height);
    if (clip_.right < clip_.left) clip_.right = clip_.left;
    if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
}

RECT Painter::visible(const RECT& logical) const {
    // In 64 bits: a caller's "everything" rectangle must not wrap round.
    auto clamp = [](long long v, LONG lo, LONG hi) { return static_cast<LONG>(std::clamp<long long>(v, lo, hi)); };
    RECT r;
    r.left = clamp(static_cast<long long>(logical.left) + offset_.x, clip_.left, clip_.right);
    r.right = clamp(static_cast<long long>(logical.right) + offset_.x, r.left, clip_.right);
    r.top = clamp(static_cast<long long>(logical.top) + offset_.y, clip_.top, clip_.bottom);
    r.bottom = clamp(static_cast<long long>(logical.bottom) + offset_.y, r.top, clip_.bottom);
    return r;
}

void Painter::fillVisible(const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (surface_.isMono) {
        std::uint8_t bit = MonoBitOf(color);
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(surface_.monoRow(y) + r.left, surface_.monoRow(y) + r.right, bit);
        return;
    }
    // One row filled, the others copied from it: large fills run at memcpy speed.
    std::uint32_t* first = surface_.row(r.top) + r.left;
    std::fill(first, first + (r.right - r.left), color & 0xFFFFFF);
    std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
    for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(surface_.row(y) + r.left, first, bytes);
}

void Painter::fillRect(const RECT& rc, COLORREF color) { fillVisible(visible(rc), color); }

void Painter::invertRect(const RECT& rc) {
    RECT r = visible(rc);
    for (int y = r.top; y < r.bottom; ++y) {
        if (surface_.isMono) {
            for (int x = r.left; x < r.right; ++x) surface_.monoRow(y)[x] ^= 1;
        } else {
            for (int x = r.left; x < r.right; ++x) surface_.row(y)[x] ^= 0xFFFFFF;
        }
    }
}

void Painter::frameRect(const RECT& rc, COLORREF color) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    fillRect({rc.left, rc.top, rc.right, rc.top + 1}, color);
    fillRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, color);
    fillRect({rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, color);
    fillRect({rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, color);
}

void Painter::xorDottedFrame(const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    auto flip = [this](int x, int y) {
        int sx = x + offset_.x, sy = y + offset_.y;
        if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return;
        if (surface_.isMono)
            surface_.monoRow(sy)[sx] ^= 1;
        else
            surface_.row(sy)[sx] ^= 0xFFFFFF;
    };
    // The dots follow a checkerboard anchored at the rectangle's corner, so
    // each pixel of the frame is visited once even where sides meet.
    for (int x = rc.left; x < rc.right; ++x) {
        if (((x - rc.left) & 1) == 0) flip(x, rc.top);
        if (rc.bottom - 1 > rc.top && ((x - rc.left + rc.bottom - 1 - rc.top) & 1) == 0)
            flip(x, rc.bottom - 1);
    }
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        if (((y - rc.top) & 1) == 0) flip(rc.left, y);
        if (rc.right - 1 > rc.left && ((rc.right - 1 - rc.left + y - rc.top) & 1) == 0)
            flip(rc.right - 1, y);
    }
}

void Painter::plot(int sx, int sy, COLORREF color) {
    if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return;
    if (surface_.isMono)
        surface_.monoRow(sy)[sx] = MonoBitOf(color);
    else
        surface_.row(sy)[sx] = color & 0xFFFFFF;
}

void Painter::setPixel(int x, int y, COLORREF color) { plot(x + offset_.x, y + offset_.y, color); }

std::optional<COLORREF> Painter::pixel(int x, int y) const {
    int sx = x + offset_.x, sy = y + offset_.y;
    if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return std::nullopt;
    if (surface_.isMono) return surface_.monoRow(sy)[sx] ? kMonoWhite : 0;
    return surface_.row(sy)[sx] & 0xFFFFFF;
}

void Painter::line(POINT from, POINT to, COLORREF color) {
    if (from.y == to.y) {
        int x0, x1;
        if (to.x < from.x) x0 = to.x + 1, x1 = from.x + 1;
        else x0 = from.x, x1 = to.x;
        fillRect({x0, from.y, x1, from.y + 1}, color);
        return;
    }
    if (from.x == to.x) {
        int y0, y1;
        if (to.y < from.y) y0 = to.y + 1, y1 = from.y + 1;
        else y0 = from.y, y1 = to.y;
        fillRect({from.x, y0, from.x + 1, y1}, color);
        return;
    }
    // Bresenham; the last point is not drawn.
    int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    int stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
        plot(x + offset_.x, y + offset_.y, color);
        int twice = 2 * error;
        if (twice >= dy) error += dy, x += stepX;
        if (twice <= dx) error += dx, y += stepY;
    }
}

namespace {

// a × c + (255 − a) × d, divided by 255 and rounded, for one channel.
inline std::uint32_t Mix(std::uint32_t c, std::uint32_t d, std::uint32_t a) {
    std::uint32_t v = c * a + d * (255 - a) + 128;
    return (v + (v >> 8)) >> 8;
}

}  // namespace

void Painter::blend(int x, int y, const CoverageMask& mask, COLORREF color) {
    RECT r = visible({x, y, x + mask.width, y + mask.height});
    int maskX = r.left - x - offset_.x;
    if (surface_.isMono) {
        std::uint8_t bit = MonoBitOf(color);
        for (int sy = r.top; sy < r.bottom; ++sy) {
            const std::uint8_t* cov = mask.data + static_cast<std::ptrdiff_t>(sy - y - offset_.y) * mask.pitch + maskX;
            std::uint8_t* d = surface_.monoRow(sy) + r.left;
            for (int i = 0; i < r.right - r.left; ++i)
                if (cov[i] >= 128) d[i] = bit;
        }
        return;
    }
    std::uint32_t cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
    std::uint32_t solid = color & 0xFFFFFF;
    for (int sy = r.top; sy < r.bottom; ++sy) {
        const std::uint8_t* cov = mask.data + static_cast<std::ptrdiff_t>(sy - y - offset_.y) * mask.pitch + maskX;
        std::uint32_t* d = surface_.row(sy) + r.left;
        for (int i = 0; i < r.right - r.left; ++i) {
            std::uint32_t a = cov[i];
            if (a == 0) continue;
            if (a == 255) {
                d[i] = solid;
                continue;
            }
            std::uint32_t p = d[i];
            d[i] = Mix(cr, p & 0xFF, a) | (Mix(cg, (p >> 8) & 0xFF, a) << 8) | (Mix(cb, (p >> 16) & 0xFF, a) << 16);
        }
    }
}

}  // namespace gdi
