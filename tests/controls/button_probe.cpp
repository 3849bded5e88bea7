/*
 * Builds icons in memory from pixel values and reads single pixels back, so that tests can compare
 * icon contents without resource files; the solid icon is a pixel icon filled with one colour.
 */
#include "tests/controls/button_probe.h"

#include <vector>

namespace test {

HICON PixelIcon(int width, int height, const COLORREF* pixels) {
    // CreateBitmap takes 0x00RRGGBB pixels.
    std::vector<DWORD> bits(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        COLORREF c = pixels[i];
        // A COLORREF keeps red in the low byte, so red and blue change places: RGB(0x12, 0x34,
        // 0x56) is 0x563412 and becomes 0x123456.
        bits[i] = (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    HBITMAP color = CreateBitmap(width, height, 1, 32, bits.data());
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so these are released here.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

HICON SolidIcon(int width, int height, COLORREF color) {
    std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * height, color);
    return PixelIcon(width, height, pixels.data());
}

COLORREF IconPixel(HICON icon, int x, int y) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    // The bitmap has to be out of the device context before it can be deleted. GetIconInfo made
    // both bitmaps for the caller, who must delete them, or each call would leak two.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return c;
}

}  // namespace test
