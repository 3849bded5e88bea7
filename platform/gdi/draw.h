// Shapes, pixels and block transfers. Coordinates are logical; right and
// bottom edges lie outside, as everywhere on Windows.
#pragma once

#include "platform/base/wintypes.h"

// Raster operations (ternary: pattern, source, destination).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Returns the colour set (as stored), CLR_INVALID outside the bitmap or clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// CLR_INVALID outside the bitmap or the clip rectangle.
COLORREF GetPixel(HDC dc, int x, int y);

// Fills with the brush; the DC's pen and brush are not used.
int FillRect(HDC dc, const RECT* rc, HBRUSH brush);
// A one-pixel frame just inside rc, painted with the brush.
int FrameRect(HDC dc, const RECT* rc, HBRUSH brush);
// Inverts every colour inside rc.
BOOL InvertRect(HDC dc, const RECT* rc);
// The dotted focus frame, XORed on: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC dc, const RECT* rc);
// Outline with the pen (inside the rectangle), interior with the brush.
// With the null pen the fill stops one pixel short of right and bottom.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// From the current position to (x, y), leaving out (x, y); moves there.
BOOL LineTo(HDC dc, int x, int y);

// Monochrome ↔ colour conversions follow Windows: a mono source takes
// the destination DC's text colour for 0 bits and background colour for 1
// bits; a colour source into a mono destination gives 1 where a pixel equals
// the source DC's background colour and 0 elsewhere.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// A raster operation with the selected brush as pattern and no source.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
