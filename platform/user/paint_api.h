// The paint cycle: invalid areas, WM_ERASEBKGND and WM_PAINT, window DCs.
//
// Each window keeps one update rectangle (the union of what was
// invalidated). Invalidating a window without WS_CLIPCHILDREN also
// invalidates its children under the area, as on Windows; a window
// paints before its children and siblings paint bottom of the z-order
// first. DCs are clipped to the window's client area within every
// ancestor's; WS_CLIPCHILDREN and WS_CLIPSIBLINGS keep a paint off the
// children and higher siblings. A top-level window is composed into one
// back buffer, handed to the display as dirty rectangles after painting.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// PRF_ flags of WM_PRINT / WM_PRINTCLIENT.
constexpr LPARAM PRF_CHECKVISIBLE = 0x01;
constexpr LPARAM PRF_NONCLIENT = 0x02;
constexpr LPARAM PRF_CLIENT = 0x04;
constexpr LPARAM PRF_ERASEBKGND = 0x08;
constexpr LPARAM PRF_CHILDREN = 0x10;

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rc);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
// Paints the window (and its invalid children) at once if it has an
// update area, then shows the result.
BOOL UpdateWindow(HWND hwnd);
// rc in client coordinates; the region is not supported (must be null).
BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase);

// WM_ERASEBKGND is sent from BeginPaint when the erase was asked for.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC on the client area (GetDC) or the whole window (GetWindowDC); what
// is drawn is shown at ReleaseDC. GetDC(NULL) is a screen DC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Edges as Windows draws them around controls.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_ADJUST = 0x2000;
// Two-colour bevels from the system colours; BF_ADJUST shrinks rc by the
// edges drawn.
BOOL DrawEdge(HDC dc, LPRECT rc, UINT edge, UINT flags);
