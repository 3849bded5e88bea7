// Device contexts: memory DCs and the state every DC carries (colours,
// modes, viewport origin, clip rectangle, saved states). Window and paint
// DCs come from the window system, the screen DC from surface.h.
#pragma once

#include "platform/base/wintypes.h"

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Clip results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

#define CLR_INVALID 0xFFFFFFFFu

// A memory DC holding a 1×1 monochrome bitmap; compatible with dc (or the
// screen when dc is null).
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory DC; the objects selected into it are left alive.
BOOL DeleteDC(HDC dc);

// SaveDC returns the new depth (1 for the first save) or 0; RestoreDC takes
// a depth, or a negative count relative to the top.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// The setters return the previous value (CLR_INVALID / 0 on a bad DC).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Logical (0,0) sits at the viewport origin, in device pixels.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
// Only the text mapping mode exists: logical = device − viewport origin.
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);

// One clip rectangle per DC. IntersectClipRect takes logical coordinates;
// GetClipBox answers in logical coordinates.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT rc);

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);

// Screen-like answers: 96 DPI, 32 bits per pixel (1 for a memory DC holding
// a monochrome bitmap), size of the selected bitmap.
int GetDeviceCaps(HDC dc, int index);
