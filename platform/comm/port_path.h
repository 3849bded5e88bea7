// Where a "COMn" name leads on this machine.
#pragma once

#include <string>

namespace comm {

// FIELDBUS_COMn when set and not empty, else /dev/ttyS<n-1>; empty when the
// name is not "COM" followed by a decimal number from 1 up, with or without
// the device namespace ("\\.\COM12").
std::string ResolvePortName(const char* name);

}  // namespace comm
