// Block transfers with raster operations, and the colour/monochrome
// conversions between source and destination.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

constexpr std::uint32_t kAllBits = 0xFFFFFF;

bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// Any of the 256 ternary operations, bit by bit: the operation's index byte
// is its truth table over pattern (0xF0), source (0xCC) and destination (0xAA).
std::uint32_t Ternary(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (unsigned k = 0; k < 8; ++k) {
        if (!((index >> k) & 1)) continue;
        result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return result;
}

// One transfer: the destination rectangle in surface coordinates, and where
// its top-left pixel comes from in the source surface.
struct Transfer {
    Bitmap* dst = nullptr;
    RECT area{};
    const Bitmap* src = nullptr;
    int srcX = 0, srcY = 0;
    COLORREF monoZero = 0, monoOne = 0;  // colours of mono source bits (destination DC)
    COLORREF srcBackground = 0;          // colour that becomes 1 in a mono destination
    std::uint32_t pattern = 0;
};

// The source row converted to the destination's representation.
void FetchSource(const Transfer& t, int y, std::vector<std::uint32_t>& out) {
    int width = t.area.right - t.area.left;
    int sy = t.srcY + (y - t.area.top);
    out.resize(static_cast<std::size_t>(width));
    if (t.src->isMono) {
        const std::uint8_t* row = const_cast<Bitmap*>(t.src)->MonoRow(sy) + t.srcX;
        if (t.dst->isMono) {
            for (int i = 0; i < width; ++i) out[i] = row[i] ? kAllBits : 0;
        } else {
            for (int i = 0; i < width; ++i) out[i] = row[i] ? t.monoOne : t.monoZero;
        }
        return;
    }
    const std::uint32_t* row = const_cast<Bitmap*>(t.src)->Row(sy) + t.srcX;
    if (t.dst->isMono) {
        for (int i = 0; i < width; ++i) out[i] = (row[i] & kAllBits) == t.srcBackground ? kAllBits : 0;
    } else {
        std::memcpy(out.data(), row, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
}

template <class Op>
void Run(const Transfer& t, Op op) {
    int width = t.area.right - t.area.left;
    std::vector<std::uint32_t> source;
    // Rows are visited away from the source so that a transfer within one
    // bitmap reads every row before it is overwritten.
    bool upward = t.src == t.dst && t.srcY < t.area.top;
    for (int n = 0; n < t.area.bottom - t.area.top; ++n) {
        int y = upward ? t.area.bottom - 1 - n : t.area.top + n;
        if (t.src) FetchSource(t, y, source);
        const std::uint32_t* s = t.src ? source.data() : nullptr;
        if (t.dst->isMono) {
            std::uint8_t* d = t.dst->MonoRow(y) + t.area.left;
            for (int i = 0; i < width; ++i)
                d[i] = op(t.pattern, s ? s[i] : 0, d[i] ? kAllBits : 0u) & 1;
        } else {
            std::uint32_t* d = t.dst->Row(y) + t.area.left;
            for (int i = 0; i < width; ++i) d[i] = op(t.pattern, s ? s[i] : 0, d[i]) & kAllBits;
        }
    }
}

// Colour to colour without conversion: whole rows at once.
void CopyRows(const Transfer& t) {
    std::size_t bytes = static_cast<std::size_t>(t.area.right - t.area.left) * sizeof(std::uint32_t);
    bool upward = t.src == t.dst && t.srcY < t.area.top;
    for (int n = 0; n < t.area.bottom - t.area.top; ++n) {
        int y = upward ? t.area.bottom - 1 - n : t.area.top + n;
        std::memmove(t.dst->Row(y) + t.area.left,
                     const_cast<Bitmap*>(t.src)->Row(t.srcY + (y - t.area.top)) + t.srcX, bytes);
    }
}

void Execute(const Transfer& t, DWORD rop) {
    unsigned index = (rop >> 16) & 0xFF;
    if (rop == SRCCOPY && !t.src->isMono && !t.dst->isMono) return CopyRows(t);
    switch (rop) {
        case SRCCOPY: return Run(t, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; });
        case SRCAND: return Run(t, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; });
        case SRCPAINT: return Run(t, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; });
        case SRCINVERT: return Run(t, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; });
        case PATCOPY: return Run(t, [](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; });
        default:
            return Run(t, [index](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return Ternary(index, p, s, d); });
    }
}

// Sets up the destination side; false when the DC cannot be drawn on.
bool Prepare(Dc* dst, int x, int y, int width, int height, DWORD rop, Transfer& t) {
    if (!dst || !dst->Surface() || width < 0 || height < 0) return false;
    t.dst = dst->Surface();
    t.area = dst->MakePainter().Visible(x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
    if (UsesPattern(rop)) {
        const Brush* brush = dst->state.brush;
        COLORREF colour = brush && brush->style == BS_SOLID ? brush->color : 0;
        t.pattern = t.dst->isMono ? (MonoBitOf(colour) ? kAllBits : 0) : colour;
    }
    return true;
}

}  // namespace

BOOL BitBlt(HDC dstHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY, DWORD rop) {
    Dc* dst = FindDc(dstHandle);
    Transfer t;
    if (!Prepare(dst, x, y, width, height, rop, t)) return FALSE;
    if (UsesSource(rop)) {
        Dc* src = FindDc(srcHandle);
        if (!src || !src->Surface()) return FALSE;
        t.src = src->Surface();
        t.monoZero = dst->state.textColor;
        t.monoOne = dst->state.bkColor;
        t.srcBackground = src->state.bkColor & kAllBits;
        // Source pixel of surface point (u, v): (u − dstOffset − x + srcX + srcOffset, ...).
        Origin dOff = dst->Offset(), sOff = src->Offset();
        long long shiftX = srcX + sOff.x - x - dOff.x, shiftY = srcY + sOff.y - y - dOff.y;
        long long left = std::max<long long>(t.area.left, -shiftX), top = std::max<long long>(t.area.top, -shiftY);
        long long right = std::min<long long>(t.area.right, t.src->width - shiftX);
        long long bottom = std::min<long long>(t.area.bottom, t.src->height - shiftY);
        if (right <= left || bottom <= top) return TRUE;
        t.area = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
        t.srcX = static_cast<int>(left + shiftX);
        t.srcY = static_cast<int>(top + shiftY);
    }
    if (t.area.right <= t.area.left || t.area.bottom <= t.area.top) return TRUE;
    Execute(t, rop);
    return TRUE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(rop)) return FALSE;
    Dc* dc = FindDc(handle);
    Transfer t;
    if (!Prepare(dc, x, y, width, height, rop, t)) return FALSE;
    if (t.area.right <= t.area.left || t.area.bottom <= t.area.top) return TRUE;
    Execute(t, rop);
    return TRUE;
}
