// Creating bitmaps in either format.
#include <climits>
#include <cstring>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/objects.h"

using namespace gdi;

// Makes bitmaps and hands them out through Register: one function unpacks the caller's pixels, the
// other takes its format from the surface a DC draws on. Sizes that AcceptableSize rejects give
// null. Mono pixels are held one per byte, colour pixels as 32-bit values.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (!AcceptableSize(width, height) || planes == 0 || bitsPerPixel == 0 || planes * bitsPerPixel > 32)
        return nullptr;
    bool mono = planes * bitsPerPixel == 1;
    auto bitmap = std::make_unique<Bitmap>(width, height, mono);
    if (bits) {
        const auto* source = static_cast<const std::uint8_t*>(bits);
        if (mono) {
            // Mono rows are padded to 16 bits: a width of 17 takes (17 + 15) / 16 * 2 = 4 bytes.
            // The leftmost pixel is the top bit.
            std::size_t rowBytes = static_cast<std::size_t>((width + 15) / 16 * 2);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bitmap->MonoRow(y)[x] = (source[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        } else if (planes * bitsPerPixel == 32) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, source + (static_cast<std::size_t>(y) * width + x) * 4, 4);
                    // Red and blue trade places: a source value of 0x00FF0000 is stored as
                    // 0x000000FF.
                    bitmap->Row(y)[x] = RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
                }
        } else {
            return nullptr;  // only 1- and 32-bit layouts are understood
        }
    }
    return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    Dc* dc = FindDc(handle);
    if (!dc || !AcceptableSize(width, height)) return nullptr;
    return static_cast<HBITMAP>(Register(std::make_unique<Bitmap>(width, height, dc->DrawsMono())));
}
