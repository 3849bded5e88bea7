// Rectangles, lines and single pixels.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

Dc* DrawableDc(HDC handle) {
    Dc* dc = FindDc(handle);
    return dc && dc->surface() ? dc : nullptr;
}

bool Paints(const Brush* brush) { return brush && brush->style == BS_SOLID; }
bool Paints(const Pen* pen) { return pen && pen->style != PS_NULL; }

}  // namespace

int FillRect(HDC handle, const RECT* rc, HBRUSH brushHandle) {
    Dc* dc = DrawableDc(handle);
    Brush* brush = FindBrush(brushHandle);
    if (!dc || !rc || !brush) return 0;
    if (Paints(brush)) dc->painter().fillRect(*rc, brush->color);
    return 1;
}

int FrameRect(HDC handle, const RECT* rc, HBRUSH brushHandle) {
    Dc* dc = DrawableDc(handle);
    Brush* brush = FindBrush(brushHandle);
    if (!dc || !rc || !brush) return 0;
    if (Paints(brush)) dc->painter().frameRect(*rc, brush->color);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rc) {
    Dc* dc = DrawableDc(handle);
    if (!dc || !rc) return FALSE;
    dc->painter().invertRect(*rc);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rc) {
    Dc* dc = DrawableDc(handle);
    if (!dc || !rc) return FALSE;
    dc->painter().xorDottedFrame(*rc);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Painter painter = dc->painter();
    const Pen* pen = dc->state.pen;
    if (!Paints(pen)) {
        if (Paints(dc->state.brush)) painter.fillRect({left, top, right - 1, bottom - 1}, dc->state.brush->color);
        return TRUE;
    }
    int w = std::max(pen->width, 1);
    RECT inner{left + w, top + w, right - w, bottom - w};
    if (Paints(dc->state.brush) && inner.right > inner.left && inner.bottom > inner.top)
        painter.fillRect(inner, dc->state.brush->color);
    for (int i = 0; i < w; ++i) painter.frameRect({left + i, top + i, right - i, bottom - i}, pen->color);
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    dc->state.position = {x, y};
    const Pen* pen = dc->state.pen;
    if (!Paints(pen)) return TRUE;
    Painter painter = dc->painter();
    int w = std::max(pen->width, 1);
    if (w == 1) {
        painter.line(from, {x, y}, pen->color);
        return TRUE;
    }
    // A wide pen is a square nib dragged along the one-pixel line.
    int half = w / 2;
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < w; ++dx)
            painter.line({from.x - half + dx, from.y - half + dy}, {x - half + dx, y - half + dy}, pen->color);
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return CLR_INVALID;
    Painter painter = dc->painter();
    painter.setPixel(x, y, color);
    return painter.pixel(x, y).value_or(CLR_INVALID);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    Dc* dc = DrawableDc(handle);
    if (!dc) return CLR_INVALID;
    return dc->painter().pixel(x, y).value_or(CLR_INVALID);
}
