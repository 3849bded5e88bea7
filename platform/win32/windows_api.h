// The Win32 headers, as mingw-w64 ships them: what the stand-in's
// base, comm, gdi and user headers declare on Linux, Windows declares here.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>

// windowsx.h has these two, and also macros named like CWnd's members
// (SubclassWindow), so it is not included.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// The 16-bit system's one colour message: the framework files every
// WM_CTLCOLOR* handler of a message map under it.
#define WM_CTLCOLOR 0x0019
