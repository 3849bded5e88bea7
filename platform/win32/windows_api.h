// The real system's own headers, as mingw-w64 ships them: what the stand-in's
// base, comm, gdi and user headers declare on Linux, Windows declares here.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>
