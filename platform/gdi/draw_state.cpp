// DrawStateA: an image drawn as it is, or embossed as Windows shows
// disabled things.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/icon_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

using namespace gdi;

namespace {

// Which pixels of a picture make its shape, one byte per pixel.
struct Shape {
    // Coverage is row by row: pixel (x, y) is on[y * width + x], and nonzero means the pixel
    // belongs to the shape.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> on;
};

// The shape of whatever draw() paints on white: every pixel it leaves other
// than white, or for antialiased text every pixel at least half covered.
enum class Edge { AnyInk, HalfCoverage };

template <class Draw>
Shape ShapeOnWhite(int width, int height, Draw draw, Edge edge = Edge::AnyInk) {
    // The canvas starts all white, so a pixel that draw() never touches stays out of the shape,
    // and so does one it paints white.
    Bitmap canvas(width, height, false);
    std::fill(canvas.color.begin(), canvas.color.end(), 0xFFFFFFu);
    draw(canvas);
    Shape shape{width, height, std::vector<std::uint8_t>(canvas.color.size())};
    for (std::size_t i = 0; i < canvas.color.size(); ++i) {
        COLORREF c = canvas.color[i] & 0xFFFFFF;
        // Black text on white gets darker as coverage grows, so a green of 127 is in and 128 is
        // out. Counting any ink instead would turn the faint rims of antialiased letters solid and
        // thicken them.
        shape.on[i] = edge == Edge::AnyInk ? c != 0xFFFFFF : GetGValue(c) < 128;
    }
    return shape;
}

// Paints one flat colour where the shape is on. x and y are in the painter's own coordinates and
// 64-bit, so adding the size or the +1 of the highlight can't overflow.
void PaintShape(Painter& painter, const Shape& shape, long long x, long long y, COLORREF colour) {
    RECT area = painter.Visible(x, y, x + shape.width, y + shape.height);
    Origin o = painter.Offset();
    Bitmap& surface = painter.Surface();
    for (int ty = area.top; ty < area.bottom; ++ty)
        for (int tx = area.left; tx < area.right; ++tx)
            if (shape.on[static_cast<std::size_t>(ty - o.y - y) * shape.width + static_cast<std::size_t>(tx - o.x - x)])
                StorePixel(surface, tx, ty, colour);
}

void Emboss(Painter& painter, const Shape& shape, long long x, long long y) {
    // The highlight has to go first. The shadow then covers it wherever the two overlap, leaving
    // light only along the lower right edges.
    PaintShape(painter, shape, x + 1, y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    PaintShape(painter, shape, x, y, GetSysColor(COLOR_BTNSHADOW));
}

// A bitmap's pixels, stretched, onto a surface: mono bits take the DC's
// text colour (0) and background colour (1).
void CopyBitmap(Painter& painter, const Bitmap& source, long long x, long long y, int width, int height,
                COLORREF zero, COLORREF one) {
    RECT area = painter.Visible(x, y, x + width, y + height);
    Origin o = painter.Offset();
    Bitmap& surface = painter.Surface();
    for (int ty = area.top; ty < area.bottom; ++ty) {
        // Nearest sample, rounded down: 4 source rows stretched to 8 give 0, 0, 1, 1, 2, 2, 3, 3.
        // Both callers pass the bitmap's own size, which maps pixels one to one.
        long long sy = (ty - o.y - y) * source.height / height;
        for (int tx = area.left; tx < area.right; ++tx) {
            long long sx = (tx - o.x - x) * source.width / width;
            std::size_t i = static_cast<std::size_t>(sy) * source.width + static_cast<std::size_t>(sx);
            COLORREF c = source.isMono ? (source.mono[i] ? one : zero) : source.color[i];
            StorePixel(surface, tx, ty, c);
        }
    }
}

// Images are drawn at their own size; a width and height, when given, only
// bound the area they may cover (the highlight copy at +1,+1 included).
Painter Bounded(const Dc& dc, int x, int y, int width, int height) {
    Painter full = dc.MakePainter();
    // Both dimensions are needed for a bound; if either is zero or negative, only the DC's own
    // clipping applies.
    if (width <= 0 || height <= 0) return full;
    return Painter(full.Surface(), full.Offset(),
                   full.Visible(x, y, static_cast<long long>(x) + width + 1, static_cast<long long>(y) + height + 1));
}

// A memory DC drawing into a bitmap that is not a handle, with the drawing
// state of another DC, for text and callbacks rendered off to the side.
struct ScratchDc {
    ScratchDc(Bitmap& canvas, const Dc& like) : dc(CreateCompatibleDC(nullptr)) {
        Dc* d = FindDc(dc);
        // The state about to be overwritten is released first, and the copy is held only after its
        // bitmap has been swapped, so Hold sees the canvas and not the other DC's bitmap.
        Dc::Release(d->state);
        d->state = like.state;
        d->state.bitmap = &canvas;
        // The canvas has its own origin at (0, 0); the other DC's viewport and clip region belong
        // to its surface and would shift or cut the drawing.
        d->state.viewport = {0, 0};
        d->state.userClip.reset();
        Dc::Hold(d->state);
    }
    // The canvas must outlive this object, since the DC points at it. The users declare it inside
    // the draw lambda, so the DC is gone before the canvas is read.
    ~ScratchDc() { DeleteDC(dc); }
    ScratchDc(const ScratchDc&) = delete;
    ScratchDc& operator=(const ScratchDc&) = delete;

    HDC dc;
};

}  // namespace

// The low four bits of flags choose how data is read: an icon or bitmap handle, a string, or a
// value passed through to the callback. Normal drawing goes straight to the DC; disabled drawing
// is first rendered on a scratch canvas, reduced to a shape and then embossed.
BOOL DrawStateA(HDC handle, HBRUSH, DRAWSTATEPROC callback, LPARAM data, WPARAM wdata, int x, int y, int width,
                int height, UINT flags) {
    Dc* dc = FindDc(handle);
    if (!dc || !dc->Surface()) return FALSE;
    UINT kind = flags & 0xF;
    bool disabled = flags & DSS_DISABLED;
    switch (kind) {
        case DST_ICON: {
            Icon* icon = FindIcon(reinterpret_cast<HICON>(data));
            if (!icon) return FALSE;
            int w = icon->image->width, h = icon->image->height;
            Painter painter = Bounded(*dc, x, y, width, height);
            if (!disabled) {
                DrawIconOnto(painter, *icon, x, y, w, h, DI_NORMAL);
                return TRUE;
            }
            // Only the shape survives, so white parts of the icon drop out just like its
            // transparent ones.
            Emboss(painter, ShapeOnWhite(w, h, [&](Bitmap& canvas) {
                       Painter p(canvas, {0, 0}, {0, 0, w, h});
                       DrawIconOnto(p, *icon, 0, 0, w, h, DI_NORMAL);
                   }), x, y);
            return TRUE;
        }
        case DST_BITMAP: {
            Bitmap* bitmap = FindBitmap(reinterpret_cast<HBITMAP>(data));
            if (!bitmap) return FALSE;
            int w = bitmap->width, h = bitmap->height;
            Painter painter = Bounded(*dc, x, y, width, height);
            if (!disabled) {
                CopyBitmap(painter, *bitmap, x, y, w, h, dc->state.textColor, dc->state.bkColor);
                return TRUE;
            }
            Emboss(painter, ShapeOnWhite(w, h, [&](Bitmap& canvas) {
                       Painter p(canvas, {0, 0}, {0, 0, w, h});
                       // Fixed black and white replace the DC's colours here: 0 bits become the
                       // shape and 1 bits the background, whatever text colour is selected.
                       CopyBitmap(p, *bitmap, 0, 0, w, h, 0x000000, 0xFFFFFF);
                   }), x, y);
            return TRUE;
        }
        case DST_TEXT:
        case DST_PREFIXTEXT: {
            const char* text = reinterpret_cast<const char*>(data);
            if (!text) return FALSE;
            // A zero wdata means the string is null-terminated and is measured here.
            int length = wdata ? static_cast<int>(wdata) : static_cast<int>(std::strlen(text));
            UINT format = DT_SINGLELINE | DT_NOCLIP | (kind == DST_TEXT ? DT_NOPREFIX : 0);
            // Only a dimension given as zero is measured; one that was given stays as it is. Text
            // that measures to nothing then counts as drawn.
            if (width == 0 || height == 0) {
                RECT measure{0, 0, 0, 0};
                DrawTextA(handle, text, length, &measure, format | DT_CALCRECT);
                if (width == 0) width = measure.right;
                if (height == 0) height = measure.bottom;
            }
            if (width <= 0 || height <= 0) return TRUE;
            if (!disabled) {
                // The far edges are summed in 64 bits and capped: x = 2147483000 with a width of
                // 1000 ends at 2147483647 instead of wrapping negative.
                RECT rc{x, y, static_cast<LONG>(std::min<long long>(static_cast<long long>(x) + width, INT32_MAX)),
                        static_cast<LONG>(std::min<long long>(static_cast<long long>(y) + height, INT32_MAX))};
                return DrawTextA(handle, text, length, &rc, format) > 0;
            }
            // Checked only on this path, because only embossing allocates a canvas of this size.
            if (!AcceptableSize(width, height)) return FALSE;
            Painter painter = dc->MakePainter();
            Emboss(painter, ShapeOnWhite(width, height, [&](Bitmap& canvas) {
                       ScratchDc scratch(canvas, *dc);
                       // The half-coverage test needs black letters on untouched white, so the
                       // copied text colour and background mode are overridden. The font is kept,
                       // so the text fits the size measured above.
                       SetTextColor(scratch.dc, 0);
                       SetBkMode(scratch.dc, TRANSPARENT);
                       RECT local{0, 0, width, height};
                       DrawTextA(scratch.dc, text, length, &local, format);
                   }, Edge::HalfCoverage), x, y);
            return TRUE;
        }
        case DST_COMPLEX: {
            if (!callback || !AcceptableSize(width, height)) return FALSE;
            if (!disabled) {
                POINT saved = dc->state.viewport;
                // The callback draws from (0, 0), so the viewport carries the position: 5 with an
                // x of 20 becomes 25.
                dc->state.viewport = {saved.x + x, saved.y + y};
                BOOL ok = callback(handle, data, wdata, width, height);
                // The callback may have deleted the DC, so the handle is looked up again rather
                // than trusting the old pointer.
                if (Dc* again = FindDc(handle)) again->state.viewport = saved;
                return ok;
            }
            BOOL ok = TRUE;
            Painter painter = dc->MakePainter();
            Emboss(painter, ShapeOnWhite(width, height, [&](Bitmap& canvas) {
                       ScratchDc scratch(canvas, *dc);
                       // The result is only passed back to the caller; whatever was painted is
                       // embossed even when the callback returns FALSE.
                       ok = callback(scratch.dc, data, wdata, width, height);
                   }), x, y);
            return ok;
        }
        default: return FALSE;
    }
}
