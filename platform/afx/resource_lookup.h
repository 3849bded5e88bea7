// Where the program's resources live: one module holds them all.
#pragma once

#include "platform/base/wintypes.h"

#ifndef RT_CURSOR
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#endif

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module holding the named resource of that type: the program's module
// whether or not the resource exists, so a missing one fails where it is
// loaded, not here.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
