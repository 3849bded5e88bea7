// Rectangles, lines and single pixels.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

// Gives null both for an unknown handle and for a DC without a surface, so callers have one test
// to make.
Dc* DrawableDc(HDC handle) {
    Dc* dc = FindDc(handle);
    return dc && dc->Surface() ? dc : nullptr;
}

// A null brush or one of another style paints nothing, as does a null or PS_NULL pen.
bool Paints(const Brush* brush) { return brush && brush->style == BS_SOLID; }
bool Paints(const Pen* pen) { return pen && pen->style != PS_NULL; }

}  // namespace

int FillRect(HDC handle, const RECT* rc, HBRUSH brushHandle) {
    Dc* dc = DrawableDc(handle);
    Brush* brush = FindBrush(brushHandle);
    if (!dc || !rc || !brush) return 0;
    // A valid brush that does not paint still counts as success; 0 is kept for a missing DC,
    // rectangle or brush.
    if (Paints(brush)) dc->MakePainter().FillRect(*rc, brush->color);
    return 1;
}

int FrameRect(HDC handle, const RECT* rc, HBRUSH brushHandle) {
    Dc* dc = DrawableDc(handle);
    Brush* brush = FindBrush(brushHandle);
    if (!dc || !rc || !brush) return 0;
    if (Paints(brush)) dc->MakePainter().FrameRect(*rc, brush->color);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rc) {
    Dc* dc = DrawableDc(handle);
    if (!dc || !rc) return FALSE;
    dc->MakePainter().InvertRect(*rc);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rc) {
    Dc* dc = DrawableDc(handle);
    if (!dc || !rc) return FALSE;
    dc->MakePainter().XorDottedFrame(*rc);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    long long l = left, t = top, r = right, b = bottom;
    Painter painter = dc->MakePainter();
    const Pen* pen = dc->state.pen;
    const Brush* brush = dc->state.brush;
    if (!Paints(pen)) {
        // Without an outline the fill stops one pixel short at the right and bottom: corners (0,
        // 0) and (10, 10) fill 0..8 each way.
        if (Paints(brush)) painter.FillRect(l, t, r - 1, b - 1, brush->color);
        return TRUE;
    }
    long long w = std::max(pen->width, 1);
    // The interior is filled only where the outline leaves room: 10 pixels wide with a pen of 3
    // leaves columns 3..6.
    if (Paints(brush) && r - l > 2 * w && b - t > 2 * w) painter.FillRect(l + w, t + w, r - w, b - w, brush->color);
    // The outline lies inside the rectangle, w pixels thick.
    long long band = std::min(w, (b - t + 1) / 2), side = std::min(w, (r - l + 1) / 2);
    // Bands are limited to half the size, rounded up, so a thick pen cannot spill outside. At
    // height 5 with a pen of 4, band is 3: rows 0..2 and 2..4, which together cover the rectangle.
    painter.FillRect(l, t, r, t + band, pen->color);
    painter.FillRect(l, b - band, r, b, pen->color);
    painter.FillRect(l, t + band, l + side, b - band, pen->color);
    painter.FillRect(r - side, t + band, r, b - band, pen->color);
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    // The position moves even when the pen draws nothing, so a following LineTo starts from the
    // right point.
    dc->state.position = {x, y};
    const Pen* pen = dc->state.pen;
    if (!Paints(pen)) return TRUE;
    Painter painter = dc->MakePainter();
    int w = std::max(pen->width, 1);
    // A wide pen is a square nib dragged along the one-pixel line.
    long long half = w / 2;
    // The nib offsets run from -half to w - half - 1: -1..1 for a width of 3, -2..1 for 4. Each
    // offset draws a complete line, so the work grows with the square of the width.
    for (long long dy = 0; dy < w; ++dy)
        for (long long dx = 0; dx < w; ++dx)
            painter.Line(from.x - half + dx, from.y - half + dy, x - half + dx, y - half + dy, pen->color);
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return CLR_INVALID;
    Painter painter = dc->MakePainter();
    painter.SetPixel(x, y, color);
    // Reads back what was stored, which on a monochrome bitmap is black or white and not the
    // colour asked for. A point outside the clip gives CLR_INVALID.
    return painter.Pixel(x, y).value_or(CLR_INVALID);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return CLR_INVALID;
    return dc->MakePainter().Pixel(x, y).value_or(CLR_INVALID);
}
