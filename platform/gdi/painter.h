// The painter: draws onto one bitmap, translated by an offset and limited
// by a clip rectangle. Coordinates passed in are logical (before the offset);
// rectangles are half-open. On a monochrome bitmap colours become bits
// (light colours 1, dark 0), as Windows maps them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/wintypes.h"

namespace gdi {

struct Bitmap;

// Where logical (0,0) lands on the surface. 64 bits, so that no viewport
// and no coordinate a caller passes can overflow on the way.
struct Origin {
    long long x = 0;
    long long y = 0;
};

// 8-bit coverage (0 transparent … 255 solid), top row first.
struct CoverageMask {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class Painter {
public:
    Painter(Bitmap& surface, Origin offset, RECT clip);

    Bitmap& Surface() const { return surface_; }
    Origin Offset() const { return offset_; }
    const RECT& Clip() const { return clip_; }
    // The part of a logical rectangle that can be drawn, in surface coordinates.
    RECT Visible(const RECT& logical) const;
    RECT Visible(long long left, long long top, long long right, long long bottom) const;

    void FillRect(const RECT& rc, COLORREF color);
    void FillRect(long long left, long long top, long long right, long long bottom, COLORREF color);
    void InvertRect(const RECT& rc);
    // One-pixel frame just inside rc.
    void FrameRect(const RECT& rc, COLORREF color);
    // Every other pixel along the inside of rc inverted, starting at its corner.
    void XorDottedFrame(const RECT& rc);
    void SetPixel(int x, int y, COLORREF color);
    std::optional<COLORREF> Pixel(int x, int y) const;
    // From (x0, y0) towards (x1, y1), the end point itself left out.
    void Line(long long x0, long long y0, long long x1, long long y1, COLORREF color);
    // Coverage blended over the destination: colour × a + destination × (1 − a).
    void Blend(int x, int y, const CoverageMask& mask, COLORREF color);

private:
    void FillVisible(const RECT& rc, COLORREF color);
    void Plot(long long sx, long long sy, COLORREF color);
    void Flip(long long x, long long y);
    void Step(long long x0, long long y0, long long x1, long long y1, bool last, COLORREF color);

    Bitmap& surface_;
    Origin offset_;
    RECT clip_;
};

}  // namespace gdi
