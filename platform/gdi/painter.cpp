/*
 * Draws fills, frames, lines, single pixels and coverage masks onto one bitmap, either 32-bit
 * colour or monochrome with one byte per pixel. Area operations turn logical coordinates into a
 * clipped surface rectangle through Visible and then write whole rows unchecked; single-pixel
 * operations add the offset and test the clip themselves. Both ways lean on the constructor, which
 * trims the clip to the bitmap and so keeps row access in bounds. Inversion is an XOR, so the same
 * inverted shape drawn twice restores the pixels.
 */
#include "platform/gdi/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/objects_internal.h"

namespace gdi {

Painter::Painter(Bitmap& surface, Origin offset, RECT clip) : surface_(surface), offset_(offset) {
    clip_.left = std::max<LONG>(clip.left, 0);
    clip_.top = std::max<LONG>(clip.top, 0);
    clip_.right = std::min<LONG>(clip.right, surface.width);
    clip_.bottom = std::min<LONG>(clip.bottom, surface.height);
    // A clip wholly outside the bitmap would come out reversed here. It is collapsed to an empty
    // one because Visible passes these edges to std::clamp, which requires low <= high.
    if (clip_.right < clip_.left) clip_.right = clip_.left;
    if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
}

RECT Painter::Visible(long long left, long long top, long long right, long long bottom) const {
    auto clamp = [](long long v, LONG lo, LONG hi) { return static_cast<LONG>(std::clamp<long long>(v, lo, hi)); };
    RECT r;
    r.left = clamp(left + offset_.x, clip_.left, clip_.right);
    r.right = clamp(right + offset_.x, r.left, clip_.right);
    r.top = clamp(top + offset_.y, clip_.top, clip_.bottom);
    r.bottom = clamp(bottom + offset_.y, r.top, clip_.bottom);
    return r;
}

RECT Painter::Visible(const RECT& logical) const {
    return Visible(logical.left, logical.top, logical.right, logical.bottom);
}

void Painter::FillVisible(const RECT& r, COLORREF color) {
    // r is already in surface coordinates. An empty one must stop here: its top may equal the
    // bitmap's height, where there is no row to take.
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (surface_.isMono) {
        std::uint8_t bit = MonoBitOf(color);
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(surface_.MonoRow(y) + r.left, surface_.MonoRow(y) + r.right, bit);
        return;
    }
    // One row filled, the others copied from it: large fills run at memcpy speed.
    std::uint32_t* first = surface_.Row(r.top) + r.left;
    std::fill(first, first + (r.right - r.left), color & 0xFFFFFF);
    std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
    for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(surface_.Row(y) + r.left, first, bytes);
}

void Painter::FillRect(const RECT& rc, COLORREF color) { FillVisible(Visible(rc), color); }

void Painter::FillRect(long long left, long long top, long long right, long long bottom, COLORREF color) {
    FillVisible(Visible(left, top, right, bottom), color);
}

void Painter::InvertRect(const RECT& rc) {
    RECT r = Visible(rc);
    for (int y = r.top; y < r.bottom; ++y) {
        if (surface_.isMono) {
            for (int x = r.left; x < r.right; ++x) surface_.MonoRow(y)[x] ^= 1;
        } else {
            // The mask leaves the top byte alone; a monochrome pixel holds 0 or 1, so there the
            // XOR is with 1.
            for (int x = r.left; x < r.right; ++x) surface_.Row(y)[x] ^= 0xFFFFFF;
        }
    }
}

void Painter::FrameRect(const RECT& rc, COLORREF color) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    long long l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    FillVisible(Visible(l, t, r, t + 1), color);
    FillVisible(Visible(l, b - 1, r, b), color);
    // The sides skip the two rows already filled. For a rectangle one pixel high, t + 1 lies
    // beyond b - 1 and Visible makes the sides empty.
    FillVisible(Visible(l, t + 1, l + 1, b - 1), color);
    FillVisible(Visible(r - 1, t + 1, r, b - 1), color);
}

// Takes logical coordinates, unlike Plot. A second call on the same pixel undoes the first, so
// callers must visit each pixel once.
void Painter::Flip(long long x, long long y) {
    long long sx = x + offset_.x, sy = y + offset_.y;
    if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return;
    if (surface_.isMono)
        surface_.MonoRow(static_cast<int>(sy))[sx] ^= 1;
    else
        surface_.Row(static_cast<int>(sy))[sx] ^= 0xFFFFFF;
}

void Painter::XorDottedFrame(const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    long long l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Only the part of each side that can show is walked.
    long long x0 = std::max(l, clip_.left - offset_.x), x1 = std::min(r, clip_.right - offset_.x);
    // The corners belong to the horizontal loop, so the vertical sides start one row lower and
    // stop one row earlier.
    long long y0 = std::max(t + 1, clip_.top - offset_.y), y1 = std::min(b - 1, clip_.bottom - offset_.y);
    // The dots follow a checkerboard anchored at the rectangle's corner, so
    // each pixel of the frame is visited once even where sides meet.
    for (long long x = x0; x < x1; ++x) {
        if (((x - l) & 1) == 0) Flip(x, t);
        // A 5 by 4 rectangle at (0, 0) flips x = 0, 2, 4 in its top row and x = 1, 3 in its bottom
        // row. The test b - 1 > t keeps a one-row rectangle from flipping the same dots twice,
        // which would erase them.
        if (b - 1 > t && ((x - l + b - 1 - t) & 1) == 0) Flip(x, b - 1);
    }
    for (long long y = y0; y < y1; ++y) {
        if (((y - t) & 1) == 0) Flip(l, y);
        if (r - 1 > l && ((r - 1 - l + y - t) & 1) == 0) Flip(r - 1, y);
    }
}

// Takes surface coordinates, with the offset already added by the caller.
void Painter::Plot(long long sx, long long sy, COLORREF color) {
    if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return;
    if (surface_.isMono)
        surface_.MonoRow(static_cast<int>(sy))[sx] = MonoBitOf(color);
    else
        surface_.Row(static_cast<int>(sy))[sx] = color & 0xFFFFFF;
}

void Painter::SetPixel(int x, int y, COLORREF color) { Plot(x + offset_.x, y + offset_.y, color); }

std::optional<COLORREF> Painter::Pixel(int x, int y) const {
    long long sx = x + offset_.x, sy = y + offset_.y;
    // A pixel outside the clip gives no value, even if it exists on the bitmap.
    if (sx < clip_.left || sy < clip_.top || sx >= clip_.right || sy >= clip_.bottom) return std::nullopt;
    if (surface_.isMono) return surface_.MonoRow(static_cast<int>(sy))[sx] ? kMonoWhite : 0;
    return surface_.Row(static_cast<int>(sy))[sx] & 0xFFFFFF;
}

void Painter::Line(long long x0, long long y0, long long x1, long long y1, COLORREF color) {
    if (y0 == y1) {
        // The start is included and the end left out in either direction: from x = 4 to 10 this
        // fills 4..9, from 10 to 4 it fills 5..10. Equal ends draw nothing.
        FillVisible(x1 < x0 ? Visible(x1 + 1, y0, x0 + 1, y0 + 1) : Visible(x0, y0, x1, y0 + 1), color);
        return;
    }
    if (x0 == x1) {
        FillVisible(y1 < y0 ? Visible(x0, y1 + 1, x0 + 1, y0 + 1) : Visible(x0, y0, x0 + 1, y1), color);
        return;
    }
    // Lines of a sane length are stepped whole, so their pixels never depend
    // on the clip. An enormous one is first cut to the clip (with a margin).
    constexpr long long kLongest = 1 << 16;
    if (std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) <= kLongest) return Step(x0, y0, x1, y1, false, color);
    double lo[2] = {static_cast<double>(clip_.left - offset_.x - 2), static_cast<double>(clip_.top - offset_.y - 2)};
    double hi[2] = {static_cast<double>(clip_.right - offset_.x + 2), static_cast<double>(clip_.bottom - offset_.y + 2)};
    double p0[2] = {static_cast<double>(x0), static_cast<double>(y0)}, d[2] = {double(x1 - x0), double(y1 - y0)};
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        // Neither component of d is zero, as horizontal and vertical lines have already returned.
        // a and b are the fractions of the line at which it crosses the two edges on this axis:
        // with edges at -2 and 202 and a line from 0 to 100000, enter stays 0 and leave becomes
        // 0.00202.
        double a = (lo[axis] - p0[axis]) / d[axis], b = (hi[axis] - p0[axis]) / d[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    // The line misses the widened clip altogether.
    if (enter >= leave) return;
    // A cut end is a point in the middle of the real line, so it is drawn; with leave still 1.0 it
    // is the true end point and stays out.
    Step(std::llround(p0[0] + enter * d[0]), std::llround(p0[1] + enter * d[1]), std::llround(p0[0] + leave * d[0]),
         std::llround(p0[1] + leave * d[1]), leave < 1.0, color);
}

// Bresenham from (x0, y0) to (x1, y1), the last point drawn only when asked.
void Painter::Step(long long x0, long long y0, long long x1, long long y1, bool last, COLORREF color) {
    // dy is kept negative so that one error term serves both axes and all directions. From (0, 0)
    // to (4, 2), dx = 4, dy = -2 and error starts at 2; the points plotted are (0, 0), (1, 1), (2,
    // 1) and (3, 2).
    long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    long long error = dx + dy;
    long long x = x0, y = y0;
    while (x != x1 || y != y1) {
        Plot(x + offset_.x, y + offset_.y, color);
        // Both tests must see the value from before either update; when both pass, the step is
        // diagonal.
        long long twice = 2 * error;
        if (twice >= dy) error += dy, x += stepX;
        if (twice <= dx) error += dx, y += stepY;
    }
    if (last) Plot(x + offset_.x, y + offset_.y, color);
}

namespace {

// a × c + (255 − a) × d, divided by 255 and rounded, for one channel.
inline std::uint32_t Mix(std::uint32_t c, std::uint32_t d, std::uint32_t a) {
    // Adding 128 and folding v >> 8 back in replaces the division. For c = 200, d = 100, a = 128,
    // v is 38428 and the result 150, the rounded value of 38300 / 255.
    std::uint32_t v = c * a + d * (255 - a) + 128;
    return (v + (v >> 8)) >> 8;
}

}  // namespace

void Painter::Blend(int x, int y, const CoverageMask& mask, COLORREF color) {
    RECT r = Visible(x, y, static_cast<long long>(x) + mask.width, static_cast<long long>(y) + mask.height);
    // Counts the mask columns cut off on the left: a mask placed at x = -3 with no offset and a
    // clip starting at 0 is read from column 3. Rows are skipped likewise through sy - y -
    // offset_.y.
    long long maskX = r.left - x - offset_.x;
    if (surface_.isMono) {
        std::uint8_t bit = MonoBitOf(color);
        for (int sy = r.top; sy < r.bottom; ++sy) {
            const std::uint8_t* cov = mask.data + static_cast<std::ptrdiff_t>(sy - y - offset_.y) * mask.pitch + maskX;
            std::uint8_t* d = surface_.MonoRow(sy) + r.left;
            // A monochrome pixel cannot be mixed, so coverage of 128 or more sets it and less
            // leaves it as it was.
            for (int i = 0; i < r.right - r.left; ++i)
                if (cov[i] >= 128) d[i] = bit;
        }
        return;
    }
    std::uint32_t cr = GetRValue(color), cg = GetGValue(color), cb = GetBValue(color);
    std::uint32_t solid = color & 0xFFFFFF;
    for (int sy = r.top; sy < r.bottom; ++sy) {
        const std::uint8_t* cov = mask.data + static_cast<std::ptrdiff_t>(sy - y - offset_.y) * mask.pitch + maskX;
        std::uint32_t* d = surface_.Row(sy) + r.left;
        for (int i = 0; i < r.right - r.left; ++i) {
            std::uint32_t a = cov[i];
            if (a == 0) continue;
            if (a == 255) {
                d[i] = solid;
                continue;
            }
            std::uint32_t p = d[i];
            // Red sits in the lowest byte, then green, then blue. The top byte of the result is
            // zero.
            d[i] = Mix(cr, p & 0xFF, a) | (Mix(cg, (p >> 8) & 0xFF, a) << 8) | (Mix(cb, (p >> 16) & 0xFF, a) << 16);
        }
    }
}

}  // namespace gdi
