// A port's state as another program would find it, for the tests that check
// it is given back: what a fresh open of the port reads.
#pragma once

#include <windows.h>

#include <string>

namespace winetest {

// Leaves the port at 9600 with two stop bits and RTS/CTS handshake, nothing
// like the instrument's 57600 8E1 (a pseudo-terminal keeps the speed, the
// stop bits and the handshake, not the character size or parity). False when
// the port cannot be opened or set.
bool LeaveForeignState(const char* pszSystemName);

// The line settings and time-outs a fresh open of the port reads, as one
// text to compare and show; empty when the port cannot be opened.
std::string PortStateText(const char* pszSystemName);

// What of a port's state the serial port class changes, as text.
std::string StateText(const DCB& dcb, const COMMTIMEOUTS& timeouts);

}  // namespace winetest
