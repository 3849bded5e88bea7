// Drawing text: formatted (DrawText) and positioned (TextOut, ExtTextOut).
// Text is 8-bit, one character per byte; bytes without a glyph are drawn as
// the face's replacement glyph, never dropped silently into a crash.
#pragma once

#include "platform/base/wintypes.h"

// DrawText formats.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;

// Text alignment (SetTextAlign): the reference point's place on the text.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
#define GDI_ERROR 0xFFFFFFFFu

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;

// count −1 means up to the terminating zero. Returns the height of the text
// drawn (from rc's top; with DT_VCENTER/DT_BOTTOM the offset is included),
// 0 on failure. DT_CALCRECT changes rc's right and bottom and draws nothing.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rc, UINT format);
#define DrawText DrawTextA

// Draws at the reference point given by the text alignment, along the
// font's escapement; OPAQUE mode fills the text cell with the background
// colour first.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
#define TextOut TextOutA
// ETO_OPAQUE fills rc with the background colour (text may be empty: the
// classic solid-rectangle fill); ETO_CLIPPED clips the text to rc.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                 const INT* dx);
#define ExtTextOut ExtTextOutA

// Return the previous alignment, GDI_ERROR on a bad DC.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
