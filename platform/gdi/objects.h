// GDI objects: stock objects, pens, brushes and bitmaps, and the calls that
// select, describe and delete any of them.
#pragma once

#include "platform/base/wintypes.h"

// Stock objects (GetStockObject). Never counted, never deleted.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

// Pen styles: solid and null are drawn; width 0 and 1 both mean one pixel.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

HGDIOBJ GetStockObject(int index);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// planes × bitsPerPixel of 1 gives a monochrome bitmap, anything up to 32 a
// 32-bit colour one. bits, when given, holds rows padded to 16 bits (mono)
// or 32-bit 0x00RRGGBB pixels, top row first; otherwise the bitmap starts black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The format of the bitmap selected in dc: a memory DC still holding its
// default 1×1 bitmap gives a monochrome bitmap, as Windows does.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Returns the previously selected object of the same kind; null on failure.
// A bitmap already selected into another DC cannot be selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Fails (FALSE) for a stock object, an unknown handle, or an object still
// selected into a DC.
BOOL DeleteObject(HGDIOBJ object);
// Copies the description (BITMAP, LOGPEN, LOGBRUSH, LOGFONTA) into buffer;
// with a null buffer returns the size needed. 0 on failure.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
#define GetObject GetObjectA
// 0 for an unknown handle.
DWORD GetObjectType(HGDIOBJ object);
