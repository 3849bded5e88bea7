// What the serial layer can tell about a port beyond the serial calls
// themselves: where "COMn" leads, how the RS-485 transmitter is switched,
// and why an open failed. The line trace and the one line a failed open
// writes to stderr are made of it. Our stand-in answers from the terminal
// device (platform/comm); a Windows build answers from kernel32 (the
// device's name, GetLastError).
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace portinfo {

// The device behind an open port handle ("/dev/ttyUSB0"); empty for any other handle.
std::string DevicePath(HANDLE hPort);

// How the transmitter goes onto the pair while a request is sent:
// "RS-485 kernel mode" or "RTS by hand"; empty for a handle not open.
std::string DirectionControl(HANDLE hPort);

// The last failed CreateFileA of a port on this thread: the device it tried
// (empty when the name leads nowhere) and why, for a person to act on.
struct OpenFailure {
    std::string path;
    std::string reason;
};
OpenFailure LastOpenFailure();

}  // namespace portinfo
