// Icons (a monochrome AND mask plus a colour image), images loaded from the
// program's resources, and DrawState's normal and embossed drawing.
#pragma once

#include "platform/base/wintypes.h"

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

// LoadImageA types and flags.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;

// DrawIconEx flags.
constexpr UINT DI_MASK = 0x1;
constexpr UINT DI_IMAGE = 0x2;
constexpr UINT DI_NORMAL = 0x3;
constexpr UINT DI_DEFAULTSIZE = 0x8;

// DrawStateA kinds and states.
constexpr UINT DST_COMPLEX = 0x0;
constexpr UINT DST_TEXT = 0x1;
constexpr UINT DST_PREFIXTEXT = 0x2;
constexpr UINT DST_ICON = 0x3;
constexpr UINT DST_BITMAP = 0x4;
constexpr UINT DSS_NORMAL = 0x00;
constexpr UINT DSS_DISABLED = 0x20;

// The system's icon size (LR_DEFAULTSIZE, LoadIconA, DrawIcon).
constexpr int ICON_DEFAULT_SIZE = 32;

// The icon keeps copies of the two bitmaps; the caller still owns its own.
// A null colour bitmap is not supported (no two-tone mask-only icons).
HICON CreateIconIndirect(PICONINFO info);
// Hands out fresh copies of mask and colour bitmap that the caller deletes;
// the hotspot is the centre.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);

// Through the mask (AND), then the colour image (XOR), at the system size.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// width/height 0 with DI_DEFAULTSIZE: system size; 0 otherwise: own size.
// Other sizes stretch (nearest pixel). step and flickerFreeBrush unused.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flickerFreeBrush, UINT flags);

// Loads by resource id from the program's module (res::ProgramModule, or a
// null module). IMAGE_ICON with size 0 picks the resource's own (first)
// image, LR_DEFAULTSIZE the system size, other sizes the nearest image
// scaled. Null when the resource is missing or its PNG cannot be decoded.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags);
#define LoadImage LoadImageA
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
#define LoadBitmap LoadBitmapA
// The icon nearest the system size.
HICON LoadIconA(HINSTANCE module, LPCSTR name);
#define LoadIcon LoadIconA

using DRAWSTATEPROC = BOOL (*)(HDC dc, LPARAM data, WPARAM wdata, int width, int height);

// DST_ICON (data = HICON), DST_BITMAP (data = HBITMAP), DST_TEXT and
// DST_PREFIXTEXT (data = LPCSTR, wdata = length or 0) and DST_COMPLEX (the
// callback draws into width × height). Icons and bitmaps are drawn at their
// own size, top-left at (x, y); a non-zero width and height only bound the
// area. DSS_DISABLED draws the embossed look: the image's shape in
// COLOR_BTNHIGHLIGHT at (+1,+1), then in COLOR_BTNSHADOW on top; the shape
// is whatever the image leaves other than white when drawn on white (an
// icon through its mask). brush is unused (the shape colours are fixed).
BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wdata,
                int x, int y, int width, int height, UINT flags);
#define DrawState DrawStateA
