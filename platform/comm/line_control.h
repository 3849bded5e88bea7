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

// Whether the driver switches the transmitter itself (its RS-485 mode, the
// stand-in's RTS toggle mode) or leaves RTS to the program.
enum class Direction { Kernel, None };

// Asks the driver for its RS-485 mode (or, with toggle false, out of it)
// and says what it got.
Direction ApplyDirection(LineControl& control, bool toggle);

}  // namespace comm
