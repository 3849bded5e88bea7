// What the rest of platform/ builds on: back buffers, DCs that draw into a
// part of one, the screen DC, object accounting, PNG output and system
// colour changes for tests. Not part of the API the program is written against.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

namespace gdi {

// A 32-bit colour bitmap: a top-level window's back buffer.
HBITMAP CreateSurface(int width, int height);

// Pixels are COLORREF-compatible (0x00BBGGRR: R in the lowest byte), which
// SDL reads as ABGR8888 without conversion; the top byte is undefined.
struct PixelView {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};
// Null data for an invalid handle or a monochrome bitmap.
PixelView Pixels(HBITMAP bitmap);
// A monochrome bitmap's bits, one byte (0 or 1) per pixel; null data for an
// invalid handle or a colour bitmap.
struct MonoView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};
MonoView MonoPixels(HBITMAP bitmap);

// A DC drawing into target with its logical (0,0) at origin (target
// coordinates) and every pixel clipped to clip (target coordinates).
// SetViewportOrgEx works relative to origin, IntersectClipRect narrows clip,
// and SelectObject of a bitmap is refused. What GetDC and BeginPaint return.
HDC CreateTargetDC(HBITMAP target, POINT origin, const RECT& clip);
// Releases it (restoring whatever objects were selected) without touching
// the target bitmap. FALSE for a handle that is not a target DC.
BOOL DeleteTargetDC(HDC dc);
// What GetDC(NULL) returns: 96 DPI, 32-bit compatible bitmaps, and a
// drawing surface of its own that nobody shows. Release with DeleteTargetDC.
HDC CreateScreenDC();

// Live objects, stock objects excluded.
struct ObjectCounts {
    int dcs = 0;
    int bitmaps = 0;
    int pens = 0;
    int brushes = 0;
    int fonts = 0;
    int icons = 0;
    int total = 0;
    bool operator==(const ObjectCounts&) const = default;
};
ObjectCounts LiveObjectCounts();

// PNG (RGB, 8 bits per channel) through libpng; false on any failure.
bool SavePng(HBITMAP bitmap, const std::string& path);
// The bitmap selected into dc (for a target DC, its whole target).
bool SavePng(HDC dc, const std::string& path);

// The window system broadcasts WM_SYSCOLORCHANGE itself.
void SetSysColorForTesting(int index, COLORREF color);
void ResetSysColors();

}  // namespace gdi
