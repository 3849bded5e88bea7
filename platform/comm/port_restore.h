// A serial port goes back to what its owner left in it: the line settings,
// time-outs and modem lines it held when this program opened it are put
// back when the program closes it, and when the program is ended from
// outside while it is open (Linux: SIGINT, SIGTERM, SIGHUP; Windows: Ctrl+C,
// Ctrl+Break, closing the console), after which the program ends as it
// would have without us.
//
// The stand-in's CreateFileA and CloseHandle do this by themselves
// (serial_device.cpp, signal_restore.cpp); Windows' own do not, so the
// serial port class hands each port it opens and closes to these calls,
// which are Windows' part (platform/win32/port_restore.cpp).
#pragma once

#include "platform/base/wintypes.h"

namespace portrestore {

// Right after the port is opened, before anything about it is changed.
void KeepAsFound(HANDLE hPort);
// Right before the port is closed: puts back what KeepAsFound saw.
void GiveBack(HANDLE hPort);

}  // namespace portrestore
