// The modem lines and the RS-485 mode of a terminal: the ioctls behind the
// transmitter's direction and behind what a port gives back when it closes.
// A test stands in for a device that has them.
#pragma once

#include <linux/serial.h>

#include <memory>

namespace comm {

class LineControl {
public:
    virtual ~LineControl() = default;
    // Each false when the driver lacks the feature (a pseudo-terminal has
    // neither RS-485 mode nor modem lines).
    virtual bool GetRs485(serial_rs485* rs) = 0;
    virtual bool SetRs485(const serial_rs485& rs) = 0;
    virtual bool GetModemLines(int* lines) = 0;
    virtual bool SetModemLines(int lines) = 0;
    virtual bool SetModemLine(int line, bool on) = 0;
};

std::unique_ptr<LineControl> TerminalLineControl(int fd);

// How the transmitter is switched for RTS toggle mode: by the driver's
// RS-485 mode where it has one; else RTS raised by hand before each write
// and dropped once the bytes have left; else not at all (the adapter
// switches direction itself, or there is no RTS to switch).
enum class Direction { Kernel, RtsByHand, None };

// Asks the driver for toggle mode (or, with toggle false, out of its RS-485
// mode) and says what it got; RTS by hand starts dropped, receiving.
Direction ApplyDirection(LineControl& control, bool toggle);

}  // namespace comm
