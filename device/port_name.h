// The names serial ports go by: "COM7" as the user reads and types it, and
// the name the system opens it under.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// COM1 to COM6 are offered whether or not the machine has them.
constexpr int ALWAYS_OFFERED_PORTS = 6;

// "COM" and a number from 1 to 65535, in any case and with blanks around it
// ("com7 " is port 7); nothing for anything else.
std::optional<int> ParsePortName(std::string_view text);

// "COM7".
std::string PortName(int nPort);

// What CreateFileA is given: "COM1" to "COM9" as they are, "\\.\COM10" and
// up, since Windows knows only the first nine without the device namespace.
std::string SystemPortName(int nPort);

// The ports to offer and search, in number order: COM1 to COM6, and every
// other port the system has (a USB adapter is often COM7 and up).
std::vector<int> PortsToOffer();
