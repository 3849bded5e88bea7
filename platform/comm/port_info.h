// What the serial layer can tell about a port beyond the serial calls
// themselves: which ports the machine has, where "COMn" leads, how the
// RS-485 transmitter is switched, and why an open failed. The line trace
// and the one line a failed open writes to stderr are made of it. Our
// stand-in answers from the terminal devices (platform/comm); a Windows
// build answers from kernel32 and the system's serial device map
// (platform/win32).
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace portinfo {

// A serial port the machine has, and what it is.
struct PresentPort {
    int nPort = 0;                // n of "COMn"
    std::string strDevice;        // where the name leads: "/dev/ttyUSB0", "\Device\VCP0"
    std::string strFriendlyName;  // Windows: the name the device manager shows
    std::string strById;          // Linux: its name under /dev/serial/by-id
    std::string strDriver;        // Linux: the kernel driver that serves it
};

// The ports present, by number; each fact left empty where the system does
// not know it. Windows: the system's serial device map. Linux: COM1 to COM6
// and every FIELDBUS_COMn whose device exists, an on-board port only where
// the kernel found a UART behind it.
// The list alone is quick; what each port is can take the system a while
// (SetupAPI on Windows), so a window that only lists them does not ask.
enum class PortDetail { ListOnly, WhatEachIs };
std::vector<PresentPort> PresentPorts(PortDetail detail);

// The device a port name leads to ("/dev/ttyUSB0" for "COM1"); empty when
// it leads nowhere.
std::string DevicePath(LPCSTR pszPortName);

// What switches the transmitter of an open port in RTS toggle mode: "RS-485
// kernel mode" (the stand-in), "RTS toggled by the driver" (Windows); empty
// when the port is not in toggle mode, or the handle not open.
std::string DirectionControl(HANDLE hPort);

// Why the last CreateFileA of a port on this thread failed, for a person to
// act on ("no such device").
std::string LastOpenFailure();

// What "COMn" names on this system, one sentence for a program's help.
std::string PortNaming();

// Whether a device path may stand for a port here (LeadPortTo accepts it).
bool PortsByPath();

// Makes "COMn" lead to the device at strPath for the rest of this process.
// False, with the reason in *pstrWhy, where a port is reached by its name
// only (Windows).
bool LeadPortTo(WORD nPort, const std::string& strPath, std::string* pstrWhy);

}  // namespace portinfo
