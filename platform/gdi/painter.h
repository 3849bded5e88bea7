// The painter: draws onto one bitmap, translated by an offset and limited
// by a clip rectangle. Coordinates passed in are logical (before the offset);
// rectangles are half-open. On a monochrome bitmap colours become bits
// (light colours 1, dark 0), as the platform maps them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/wintypes.h"

namespace gdi {

struct Bitmap;

// 8-bit coverage (0 transparent … 255 solid), top row first.
struct CoverageMask {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class Painter {
public:
    Painter(Bitmap& surface, POINT offset, RECT clip);

    Bitmap& surface() const { return surface_; }
    POINT offset() const { return offset_; }
    const RECT& clip() const { return clip_; }
    // The part of a logical rectangle that can be drawn, in surface coordinates.
    RECT visible(const RECT& logical) const;

    void fillRect(const RECT& rc, COLORREF color);
    void invertRect(const RECT& rc);
    // One-pixel frame just inside rc.
    void frameRect(const RECT& rc, COLORREF color);
    // Every other pixel along the inside of rc inverted, starting at its corner.
    void xorDottedFrame(const RECT& rc);
    void setPixel(int x, int y, COLORREF color);
    std::optional<COLORREF> pixel(int x, int y) const;
    // From `from` towards `to`, `to` itself left out.
    void line(POINT from, POINT to, COLORREF color);
    // Coverage blended over the destination: colour × a + destination × (1 − a).
    void blend(int x, int y, const CoverageMask& mask, COLORREF color);

private:
    void fillVisible(const RECT& rc, COLORREF color);
    void plot(int sx, int sy, COLORREF color);

    Bitmap& surface_;
    POINT offset_;
    RECT clip_;
};

}  // namespace gdi
